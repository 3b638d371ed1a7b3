#pragma once

#include <sys/types.h>

#include <string>

// Whether an executable of that name is on PATH (tests of the real programs
// skip when a tool they drive is missing).
bool OnPath(const std::string& tool);

// A private X server (Xvfb) for tests and benchmarks of the real programs.
// The server picks a free display itself (-displayfd) and reports it, so
// parallel tests and other servers on the machine never collide.
class XvfbServer {
 public:
  // Starts a server with one screen of width x height pixels, 24 bits deep.
  // running() tells whether it came up within a generous bound.
  XvfbServer(int width, int height);
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  bool running() const { return pid_ > 0; }
  // ":N", the value for DISPLAY.
  const std::string& display() const { return display_; }
  // Why the server is not running, for a skip message.
  const std::string& failure() const { return failure_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
  std::string failure_;
};

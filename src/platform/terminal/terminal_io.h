#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Time on the steady clock, in nanoseconds.
std::int64_t MonotonicNs();

// The moment a wait ends, kept as a point in time so that a wait taken up
// again after a signal or a few bytes waits only for what is left of it.
class Deadline {
 public:
  static Deadline after(int ms);
  static Deadline at(std::int64_t monotonicNs) { return Deadline(monotonicNs); }
  static Deadline never() { return Deadline(-1); }
  bool passed() const;
  // What poll takes: -1 for no limit, 0 once passed, else the milliseconds
  // left, rounded up so that a wait never ends just before its moment.
  int pollTimeoutMs() const;

 private:
  explicit Deadline(std::int64_t atNs) : atNs_(atNs) {}
  std::int64_t atNs_;  // -1: never
};

// The terminal's two file descriptors: what it sent read as it comes, what
// the program shows written to it, with a bound on the wait where the
// terminal may not read.
class TerminalIo {
 public:
  enum class Ready { Input, Signal, Timeout };

  TerminalIo(int inFd, int outFd) : in_(inFd), out_(outFd) {}

  // Blocks until the terminal has sent something, `signalFd` (-1: none) is
  // readable or `until` has passed.
  Ready wait(int signalFd, Deadline until) const;
  // Whether the terminal has sent something that is not read yet.
  bool inputWaiting() const;
  // Appends what the terminal sent (nothing when a signal interrupted the
  // read). False once the input has ended or the terminal hung up: like
  // Ctrl-Break, once and for all, so that no wait spins on a dead terminal.
  bool read(std::string& out);
  bool endOfInput() const { return endOfInput_; }

  // Writes to the terminal, giving up once an ending signal has come or a
  // stop signal waits: a terminal that has stopped reading blocks the
  // write, and the signal interrupts it.
  void write(std::string_view bytes) const;
  // Writes without waiting past `until` for a terminal that does not read.
  void writeBounded(std::string_view bytes, Deadline until) const;

  int outFd() const { return out_; }

 private:
  int in_;
  int out_;
  bool endOfInput_ = false;
};

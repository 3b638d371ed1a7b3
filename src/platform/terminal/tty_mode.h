#pragma once

#include <termios.h>

// The terminal's line discipline switched to raw keys and back. Raw: no
// echo, no line editing, no signals from Ctrl-C, Ctrl-Z or Ctrl-\, no flow
// control (Ctrl-S and Ctrl-Q are keys), no CR/LF translation either way.
class TtyMode {
 public:
  explicit TtyMode(int fd) : fd_(fd) {}
  ~TtyMode() { restore(); }
  TtyMode(const TtyMode&) = delete;
  TtyMode& operator=(const TtyMode&) = delete;

  // False (errno set) when the terminal's modes cannot be read or set.
  bool enterRaw();
  // Puts back the modes found by enterRaw; does nothing a second time.
  void restore();
  // Sets the raw modes again (after a stop, when the shell may have put
  // its own back).
  void reapply();

 private:
  int fd_;
  bool raw_ = false;
  termios saved_{};
  termios rawModes_{};
};

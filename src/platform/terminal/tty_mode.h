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

  // Whether termios has ICANON and ECHO set: the state a shell expects.
  static bool isCooked(int fd);

 private:
  int fd_;
  bool raw_ = false;
  termios saved_{};
};

// Signals as events of the one flow of control: the handlers only note the
// signal and write a byte into a pipe, which the key wait polls with the
// terminal. Handles SIGWINCH (resize) and SIGINT, SIGTERM, SIGHUP, which end
// the program the normal way, through the terminal's restore.
class SignalPipe {
 public:
  SignalPipe();
  ~SignalPipe();
  SignalPipe(const SignalPipe&) = delete;
  SignalPipe& operator=(const SignalPipe&) = delete;

  // Readable when a signal has come; -1 when the pipe could not be made.
  int fd() const { return readFd_; }
  // Empties the pipe; true when a resize came since the last call.
  bool drainResized();
  // The first ending signal that came, or 0. A plain load: cheap enough to
  // ask at every console write.
  static int endingSignal();

  // What a second ending signal does at once, if the program does not come
  // round to its orderly end after the first: the modes of `fd` put back
  // to `cooked`, `reset` (a string that lives as long as the program)
  // written to `outFd`, then _exit(128 + signal).
  static void setEmergencyRestore(int fd, const termios& cooked);
  static void setEmergencyOutput(int outFd, const char* reset);
  static void clearEmergencyRestore();

 private:
  int readFd_ = -1;
  int writeFd_ = -1;
};

#pragma once

#include <termios.h>

// The process's signals as events of the one flow of control: the handlers only
// note the signal and write a byte into a pipe, which the key wait polls with
// the terminal.
//
// Ending signals are those whose default action ends the process
// (SIGHUP, SIGINT, SIGTERM, SIGQUIT, SIGPIPE, SIGALRM, the user, timer,
// CPU-time limit and real-time signals): they end the program the normal
// way, through the terminal's restore. Their handlers do not restart system
// calls, so a write to a terminal that has stopped reading gives up; from
// the first of them until the end holds them back, an alarm interrupts such
// a write once a second as well (SIGALRM then being no second signal), for
// a write that began just after the signal came.
// SIGXFSZ is none of them: the programs ignore it (ProgramStart), so that a
// write past the file-size limit fails as any other.
// SIGTSTP, SIGTTIN and SIGTTOU ask the program to hand the terminal back and
// stop; SIGCONT to take it again. SIGWINCH is a resize. The signals of the
// program's own faults (SIGSEGV, SIGABRT, ...) restore the terminal at once
// and then take their course.
class SignalState {
 public:
  SignalState();
  ~SignalState();
  SignalState(const SignalState&) = delete;
  SignalState& operator=(const SignalState&) = delete;

  // Readable when a signal has come; -1 when the pipe could not be made.
  int fd() const { return readFd_; }
  // Empties the pipe once poll has found it readable.
  void drain();
  // Whether a resize came since the last call. A plain load, as are the
  // others below: cheap enough to ask at every key.
  static bool takeResized();
  // The first ending signal that came, or 0. A plain load: cheap enough to
  // ask at every console write.
  static int endingSignal();
  // The stop signal that came since the last call, or 0.
  static int takeSuspend();
  // Whether a SIGCONT came since the last call.
  static bool takeContinued();
  // Whether a stop signal waits to be handled (a read interrupted by one
  // must not be retried).
  static bool suspendPending();

  // Takes over the stop signals. Only once the terminal's modes are set:
  // started in the background, the program stops at its first terminal
  // change as any other, until it is brought to the foreground.
  static void handleStops();

  // Stops the process by `signo` (one of the stop signals), after the
  // caller has handed the terminal back; returns once it is continued.
  // The stop signals' handlers are set aside meanwhile, and while
  // `whileResuming` (the terminal taken again) runs, so that a program
  // continued in the background stops again at its first terminal change
  // instead of spinning on it.
  static void stopBy(int signo, void (*whileResuming)(void*), void* context);

  // The program is ending: every signal that could change how (the
  // ending and stop signals) is held back from here on, and discarded
  // when the process exits.
  static void holdBackAll();

  // Ends the process by `signo` with its default action, as if the
  // program had never handled it, so that the shell sees 128 + signo.
  // Returns only if that action does not end the process.
  static void endBy(int signo);

  // What a second ending signal does at once, if the program does not come
  // round to its orderly end after the first: the modes of `fd` put back
  // to `cooked`, `reset` (a string that lives as long as the program)
  // written to `outFd` without waiting for a terminal that does not read,
  // then the end by the first signal.
  static void setEmergencyRestore(int fd, const termios& cooked);
  static void setEmergencyOutput(int outFd, const char* reset);
  static void clearEmergencyRestore();

 private:
  int readFd_ = -1;
  int writeFd_ = -1;
};

#include "platform/terminal/signal_state.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

volatile sig_atomic_t g_endingSignal = 0;
volatile sig_atomic_t g_suspendSignal = 0;
volatile sig_atomic_t g_continued = 0;
volatile sig_atomic_t g_resized = 0;
// Set from the first ending signal until the program holds the signals
// back: SIGALRM is then the program's own wake-up (see OnEnding).
volatile sig_atomic_t g_wakingWrites = 0;
int g_pipeWrite = -1;

// The emergency restore, set up before any signal can use it.
volatile sig_atomic_t g_emergencyArmed = 0;
int g_emergencyFd = -1;
int g_emergencyOutFd = -1;
termios g_emergencyModes{};
const char* g_emergencyReset = nullptr;

// Every signal whose default action ends the process and that comes from
// outside it (the program's own faults are kFaultSignals), but SIGXFSZ,
// which the programs ignore.
constexpr int kFixedEndingSignals[] = {
    SIGHUP,    SIGINT,  SIGQUIT,   SIGPIPE, SIGALRM, SIGTERM, SIGUSR1,
    SIGUSR2,   SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
};
constexpr int kStopSignals[] = {SIGTSTP, SIGTTIN, SIGTTOU};
// The signals of the program's own faults (and abort), which end it at
// once: the terminal is restored on the way, and the signal then does what
// it did before (a sanitizer's report, a core dump).
constexpr int kFaultSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE,
                                 SIGABRT, SIGSYS, SIGTRAP};

template <class Visit>
void ForEachEndingSignal(Visit visit) {
  for (const int signo : kFixedEndingSignals) visit(signo);
  for (int signo = SIGRTMIN; signo <= SIGRTMAX; ++signo) visit(signo);
}

void Notify(char what) {
  const int saved = errno;
  if (g_pipeWrite >= 0) {
    [[maybe_unused]] const ssize_t n = write(g_pipeWrite, &what, 1);
  }
  errno = saved;
}

void OnResize(int) {
  g_resized = 1;
  Notify('w');
}

void OnStop(int signo) {
  g_suspendSignal = signo;
  Notify('s');
}

void OnContinue(int) {
  g_continued = 1;
  Notify('c');
}

void DefaultAndRaise(int signo) {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = SIG_DFL;
  sigaction(signo, &action, nullptr);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signo);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(signo);
}

// Restores what matters with async-signal-safe calls only. The reset is
// written without blocking: a terminal that does not read must not keep
// the program.
void EmergencyRestore() {
  if (!g_emergencyArmed) return;
  g_emergencyArmed = 0;
  tcsetattr(g_emergencyFd, TCSANOW, &g_emergencyModes);
  if (g_emergencyOutFd >= 0 && g_emergencyReset != nullptr) {
    const int flags = fcntl(g_emergencyOutFd, F_GETFL);
    fcntl(g_emergencyOutFd, F_SETFL, flags | O_NONBLOCK);
    [[maybe_unused]] const ssize_t n = write(g_emergencyOutFd, g_emergencyReset,
                                             std::strlen(g_emergencyReset));
    fcntl(g_emergencyOutFd, F_SETFL, flags);
  }
}

void OnEnding(int signo) {
  if (signo == SIGALRM && g_wakingWrites) {
    alarm(1);
    return;
  }
  if (g_endingSignal != 0 && g_emergencyArmed) {
    // The program did not get round to ending after the first signal:
    // restore and go.
    EmergencyRestore();
    DefaultAndRaise(g_endingSignal);
    _exit(128 + g_endingSignal);
  }
  if (g_endingSignal == 0) {
    g_endingSignal = signo;
    // A write looks for an ending signal before it begins: one that lands
    // between the look and the write finds nothing to interrupt, and a
    // terminal that does not read would keep the write. Such a write is
    // interrupted once a second until the program's end holds the signals
    // back, and gives up.
    g_wakingWrites = 1;
    alarm(1);
  }
  Notify('e');
}

struct sigaction g_previous[NSIG];
bool g_installed[NSIG] = {};

void OnFault(int signo, siginfo_t* info, void*) {
  EmergencyRestore();
  // Sent (kill, abort): it ends the program as it would have. A fault of
  // the program: what was there before (a sanitizer, the default) takes
  // over when the faulting instruction runs again on return.
  if (info == nullptr || info->si_code <= 0) DefaultAndRaise(signo);
  sigaction(signo, &g_previous[signo], nullptr);
}

void SetNonBlockingCloseOnExec(int fd) {
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  fcntl(fd, F_SETFD, FD_CLOEXEC);
}

// Installs `action` for `signo`, keeping what was there to put back. A
// signal ignored by whoever started the program (nohup) stays ignored.
void Install(int signo, const struct sigaction& action) {
  struct sigaction previous {};
  if (sigaction(signo, &action, &previous) != 0) return;
  if (previous.sa_handler == SIG_IGN) {
    sigaction(signo, &previous, nullptr);
    return;
  }
  if (!g_installed[signo]) g_previous[signo] = previous;
  g_installed[signo] = true;
}

void Install(int signo, void (*handler)(int), int flags) {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  action.sa_handler = handler;
  Install(signo, action);
}

void PutBack(int signo) {
  if (!g_installed[signo]) return;
  sigaction(signo, &g_previous[signo], nullptr);
  g_installed[signo] = false;
}

// No SA_RESTART: a read or write from the background that raised the signal
// returns, instead of raising it again at once, for ever.
void InstallStopHandlers() {
  for (const int signo : kStopSignals) Install(signo, OnStop, 0);
}

void SetStopSignals(void (*handler)(int)) {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = handler;
  for (const int signo : kStopSignals) {
    if (g_installed[signo]) sigaction(signo, &action, nullptr);
  }
}

}  // namespace

SignalState::SignalState() {
  int fds[2];
  if (pipe(fds) == 0) {
    readFd_ = fds[0];
    writeFd_ = fds[1];
    SetNonBlockingCloseOnExec(readFd_);
    SetNonBlockingCloseOnExec(writeFd_);
    g_pipeWrite = writeFd_;
  }
  g_endingSignal = 0;
  g_suspendSignal = 0;
  g_continued = 0;
  g_resized = 0;
  Install(SIGWINCH, OnResize, SA_RESTART);
  Install(SIGCONT, OnContinue, SA_RESTART);
  // No SA_RESTART: a write blocked on a terminal that has stopped reading
  // returns, so that the program can end.
  ForEachEndingSignal([](int signo) { Install(signo, OnEnding, 0); });
  struct sigaction fault {};
  sigemptyset(&fault.sa_mask);
  fault.sa_flags = SA_SIGINFO;
  fault.sa_sigaction = OnFault;
  for (const int signo : kFaultSignals) Install(signo, fault);
}

SignalState::~SignalState() {
  // Before SIGALRM gets its old action back: the wake-up must not outlive
  // its handler.
  alarm(0);
  g_wakingWrites = 0;
  PutBack(SIGWINCH);
  PutBack(SIGCONT);
  for (const int signo : kStopSignals) PutBack(signo);
  for (const int signo : kFaultSignals) PutBack(signo);
  ForEachEndingSignal(PutBack);
  g_pipeWrite = -1;
  if (readFd_ >= 0) close(readFd_);
  if (writeFd_ >= 0) close(writeFd_);
}

void SignalState::drain() {
  char buffer[64];
  while (read(readFd_, buffer, sizeof buffer) > 0) {
  }
}

bool SignalState::takeResized() {
  const bool resized = g_resized != 0;
  g_resized = 0;
  return resized;
}

int SignalState::endingSignal() { return g_endingSignal; }

int SignalState::takeSuspend() {
  const int signo = g_suspendSignal;
  g_suspendSignal = 0;
  return signo;
}

bool SignalState::takeContinued() {
  const bool continued = g_continued != 0;
  g_continued = 0;
  return continued;
}

bool SignalState::suspendPending() { return g_suspendSignal != 0; }

void SignalState::handleStops() { InstallStopHandlers(); }

void SignalState::stopBy(int signo, void (*whileResuming)(void*),
                         void* context) {
  // Ignored while stopping: handing the terminal back from the background
  // would otherwise raise SIGTTOU again.
  SetStopSignals(SIG_IGN);
  DefaultAndRaise(signo);  // stopped here until SIGCONT
  // Default while the terminal is taken again: continued in the
  // background, the program stops at once at its first terminal change and
  // goes on when brought to the foreground.
  SetStopSignals(SIG_DFL);
  whileResuming(context);
  InstallStopHandlers();
  g_suspendSignal = 0;
  g_continued = 0;
}

void SignalState::holdBackAll() {
  sigset_t set;
  sigemptyset(&set);
  ForEachEndingSignal([&](int signo) { sigaddset(&set, signo); });
  for (const int signo : kStopSignals) sigaddset(&set, signo);
  sigprocmask(SIG_BLOCK, &set, nullptr);
  // No wake-up from here on: a signal left pending is discarded at the exit.
  alarm(0);
  g_wakingWrites = 0;
}

void SignalState::endBy(int signo) { DefaultAndRaise(signo); }

void SignalState::setEmergencyRestore(int fd, const termios& cooked) {
  g_emergencyArmed = 0;
  g_emergencyFd = fd;
  g_emergencyModes = cooked;
  g_emergencyArmed = 1;
}

void SignalState::setEmergencyOutput(int outFd, const char* reset) {
  g_emergencyOutFd = outFd;
  g_emergencyReset = reset;
}

void SignalState::clearEmergencyRestore() { g_emergencyArmed = 0; }

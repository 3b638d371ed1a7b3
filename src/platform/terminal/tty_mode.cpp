#include "platform/terminal/tty_mode.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

bool TtyMode::enterRaw() {
  if (raw_) return true;
  if (tcgetattr(fd_, &saved_) != 0) return false;
  termios raw = saved_;
  raw.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP |
                                        INLCR | IGNCR | ICRNL | IXON | IXOFF);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
  raw.c_cflag |= CS8;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  // TCSANOW, not TCSAFLUSH: keys typed while the program was starting are
  // the student's and stay.
  if (tcsetattr(fd_, TCSANOW, &raw) != 0) return false;
  raw_ = true;
  SignalPipe::setEmergencyRestore(fd_, saved_);
  return true;
}

void TtyMode::restore() {
  if (!raw_) return;
  raw_ = false;
  SignalPipe::clearEmergencyRestore();
  // TCSANOW: a hung-up terminal must not keep the program waiting for its
  // output to drain.
  tcsetattr(fd_, TCSANOW, &saved_);
}

bool TtyMode::isCooked(int fd) {
  termios t{};
  if (tcgetattr(fd, &t) != 0) return false;
  return (t.c_lflag & ICANON) && (t.c_lflag & ECHO);
}

namespace {

volatile sig_atomic_t g_endingSignal = 0;
int g_pipeWrite = -1;

// The emergency restore, set up before any signal can use it.
volatile sig_atomic_t g_emergencyArmed = 0;
int g_emergencyFd = -1;
int g_emergencyOutFd = -1;
termios g_emergencyModes{};
const char* g_emergencyReset = nullptr;

constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction g_previous[3];
struct sigaction g_previousWinch;

void Notify(char what) {
  const int saved = errno;
  if (g_pipeWrite >= 0) {
    [[maybe_unused]] const ssize_t n = write(g_pipeWrite, &what, 1);
  }
  errno = saved;
}

void OnResize(int) { Notify('w'); }

void OnEnding(int signo) {
  if (g_endingSignal != 0 && g_emergencyArmed) {
    // The program did not get round to ending after the first signal:
    // restore what matters with async-signal-safe calls only, and go.
    tcsetattr(g_emergencyFd, TCSANOW, &g_emergencyModes);
    if (g_emergencyOutFd >= 0 && g_emergencyReset != nullptr) {
      [[maybe_unused]] const ssize_t n = write(
          g_emergencyOutFd, g_emergencyReset, std::strlen(g_emergencyReset));
    }
    _exit(128 + signo);
  }
  if (g_endingSignal == 0) g_endingSignal = signo;
  Notify('e');
}

void SetNonBlockingCloseOnExec(int fd) {
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
  fcntl(fd, F_SETFD, FD_CLOEXEC);
}

}  // namespace

SignalPipe::SignalPipe() {
  int fds[2];
  if (pipe(fds) == 0) {
    readFd_ = fds[0];
    writeFd_ = fds[1];
    SetNonBlockingCloseOnExec(readFd_);
    SetNonBlockingCloseOnExec(writeFd_);
    g_pipeWrite = writeFd_;
  }
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  action.sa_handler = OnResize;
  sigaction(SIGWINCH, &action, &g_previousWinch);
  action.sa_handler = OnEnding;
  for (int i = 0; i < 3; ++i) {
    sigaction(kEndingSignals[i], &action, &g_previous[i]);
    // A signal ignored by whoever started the program (nohup) stays
    // ignored.
    if (g_previous[i].sa_handler == SIG_IGN) {
      sigaction(kEndingSignals[i], &g_previous[i], nullptr);
    }
  }
}

SignalPipe::~SignalPipe() {
  sigaction(SIGWINCH, &g_previousWinch, nullptr);
  for (int i = 0; i < 3; ++i) {
    sigaction(kEndingSignals[i], &g_previous[i], nullptr);
  }
  g_pipeWrite = -1;
  if (readFd_ >= 0) close(readFd_);
  if (writeFd_ >= 0) close(writeFd_);
}

bool SignalPipe::drainResized() {
  bool resized = false;
  char buffer[64];
  for (;;) {
    const ssize_t n = read(readFd_, buffer, sizeof buffer);
    if (n <= 0) break;
    for (ssize_t i = 0; i < n; ++i) resized |= buffer[i] == 'w';
  }
  return resized;
}

int SignalPipe::endingSignal() { return g_endingSignal; }

void SignalPipe::setEmergencyRestore(int fd, const termios& cooked) {
  g_emergencyArmed = 0;
  g_emergencyFd = fd;
  g_emergencyModes = cooked;
  g_emergencyArmed = 1;
}

void SignalPipe::setEmergencyOutput(int outFd, const char* reset) {
  g_emergencyOutFd = outFd;
  g_emergencyReset = reset;
}

void SignalPipe::clearEmergencyRestore() { g_emergencyArmed = 0; }

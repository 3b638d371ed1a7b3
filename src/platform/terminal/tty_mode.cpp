#include "platform/terminal/tty_mode.h"

#include "platform/terminal/signal_state.h"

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
  rawModes_ = raw;
  SignalState::setEmergencyRestore(fd_, saved_);
  return true;
}

void TtyMode::restore() {
  if (!raw_) return;
  raw_ = false;
  SignalState::clearEmergencyRestore();
  // TCSANOW: a hung-up terminal must not keep the program waiting for its
  // output to drain.
  tcsetattr(fd_, TCSANOW, &saved_);
}

void TtyMode::reapply() {
  if (raw_) tcsetattr(fd_, TCSANOW, &rawModes_);
}

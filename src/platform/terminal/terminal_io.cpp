#include "platform/terminal/terminal_io.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "platform/terminal/signal_state.h"

std::int64_t MonotonicNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

Deadline Deadline::after(int ms) {
  if (ms < 0) return never();
  return Deadline(MonotonicNs() + std::int64_t{ms} * 1'000'000);
}

bool Deadline::passed() const { return atNs_ >= 0 && MonotonicNs() >= atNs_; }

int Deadline::pollTimeoutMs() const {
  if (atNs_ < 0) return -1;
  const std::int64_t left = atNs_ - MonotonicNs();
  if (left <= 0) return 0;
  return static_cast<int>((left + 999'999) / 1'000'000);
}

TerminalIo::Ready TerminalIo::wait(int signalFd, Deadline until) const {
  pollfd fds[2] = {{in_, POLLIN, 0}, {signalFd, POLLIN, 0}};
  const int ready = poll(fds, signalFd >= 0 ? 2 : 1, until.pollTimeoutMs());
  if (ready < 0) return Ready::Signal;  // EINTR: the pipe tells what came
  if (ready == 0) return Ready::Timeout;
  if (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) {
    return Ready::Input;
  }
  return Ready::Signal;
}

bool TerminalIo::inputWaiting() const {
  pollfd fd = {in_, POLLIN, 0};
  return poll(&fd, 1, 0) > 0;
}

bool TerminalIo::read(std::string& out) {
  if (endOfInput_) return false;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(in_, buffer, sizeof buffer);
    if (n > 0) {
      out.append(buffer, static_cast<std::size_t>(n));
      return true;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
      // A stop signal (a read from the background) is dealt with by the
      // caller's wait; retrying here would only raise it again.
      if (errno == EAGAIN || SignalState::suspendPending() ||
          SignalState::endingSignal() != 0)
        return true;
      continue;
    }
    endOfInput_ = true;
    return false;
  }
}

void TerminalIo::write(std::string_view bytes) const {
  while (!bytes.empty()) {
    if (SignalState::endingSignal() != 0) return;
    const ssize_t n = ::write(out_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      // Written from the background: the stop comes first, and the whole
      // screen is drawn again after it.
      if (SignalState::suspendPending()) return;
    } else {
      return;  // the terminal is gone: nothing to show anything on
    }
  }
}

void TerminalIo::writeBounded(std::string_view bytes, Deadline until) const {
  // Non-blocking for these bytes only: the terminal's file is the shell's
  // too, and gets its flags back at once.
  const int flags = fcntl(out_, F_GETFL);
  if (flags >= 0) fcntl(out_, F_SETFL, flags | O_NONBLOCK);
  while (!bytes.empty()) {
    const ssize_t n = ::write(out_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) break;
    if (until.passed()) break;  // the terminal does not read: given up
    pollfd fd = {out_, POLLOUT, 0};
    poll(&fd, 1, until.pollTimeoutMs());
  }
  if (flags >= 0) fcntl(out_, F_SETFL, flags);
}

/*
 * Sends output to a collecting string, a held buffer or the terminal, and reads the window size
 * and environment.
 */
#include "platform/terminal/terminal_output.h"

#include <sys/ioctl.h>

#include <cstdlib>

#include "platform/terminal/signal_state.h"

std::string TerminalOutput::takeHeld() {
  std::string held;
  held.swap(held_);
  return held;
}

std::string TerminalOutput::collect(const std::function<void()>& draw) {
  std::string out;
  collecting_ = &out;
  try {
    draw();
  } catch (...) {  // the terminal's modes come back whatever happens
  }
  // Left set, the pointer would outlive this call's string and the next writeOut would append
  // through it.
  collecting_ = nullptr;
  return out;
}

void TerminalOutput::writeOut(std::string_view bytes) {
  // Collecting is tested first, so what draw writes after an ending signal reaches collect's
  // caller and not held_.
  if (collecting_ != nullptr) {
    collecting_->append(bytes);
  } else if (holdAfterSignals_ && SignalState::endingSignal() != 0) {
    held_ += bytes;
  } else {
    io_.write(bytes);
  }
}

TerminalChannel::Size TerminalOutput::size() {
  winsize ws{};
  Size result;
  // A successful call that reports zero columns or rows also leaves the default Size.
  if (ioctl(io_.outFd(), TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 &&
      ws.ws_row > 0) {
    result.columns = ws.ws_col;
    result.rows = ws.ws_row;
    result.pixelWidth = ws.ws_xpixel;
    result.pixelHeight = ws.ws_ypixel;
  }
  return result;
}

std::string TerminalOutput::environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

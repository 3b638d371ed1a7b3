#include "platform/terminal/terminal_frontend.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

#include "console/program_exit.h"
#include "console/utf8.h"
#include "platform/terminal/escape_sequences.h"

namespace {

// What a second ending signal writes on its way out: the terminal's own
// colours, attributes off, cursor visible, a fresh line for the shell.
// Both forms are made once and never change, so that the signal handler
// can write either at any time.
const char* EmergencyReset(const TerminalColours& colours) {
  static const std::string plain =
      std::string(vt::kAttributesOff) + std::string(vt::kShowCursor) + "\r\n";
  static const std::string console =
      std::string(vt::kResetConsolePalette) + plain;
  return colours.consolePalette ? console.c_str() : plain.c_str();
}

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      return;  // the terminal is gone: nothing to show anything on
    }
  }
}

}  // namespace

TerminalFrontend::TerminalFrontend(int inFd, int outFd)
    : in_(inFd), out_(outFd), tty_(inFd) {}

TerminalFrontend::~TerminalFrontend() { shutdown(); }

bool TerminalFrontend::start() {
  signals_ = std::make_unique<SignalPipe>();
  if (!tty_.enterRaw()) return false;
  SignalPipe::setEmergencyOutput(out_, EmergencyReset(colours_));
  size_ = size();
  graphics_ = std::make_unique<TerminalGraphics>(*this);
  started_ = true;
  // The colours the terminal takes are asked for once, before the first
  // screen, in the one wait that also asks about pixels.
  colours_ = graphics_->abilities().colours;
  SignalPipe::setEmergencyOutput(out_, EmergencyReset(colours_));
  renderer_.setColourDepth(colours_.depth);
  WriteAll(out_, ColoursOn(colours_));
  return true;
}

void TerminalFrontend::shutdown() {
  if (!started_) return;
  started_ = false;
  if (graphicsShown_) {
    graphicsShown_ = false;
    try {
      graphics_->leave();
    } catch (...) {  // the terminal's modes come back whatever happens
    }
    // Taking the picture down emptied the screen: the shell's prompt goes
    // to its top, not below a text screen that is no longer there.
    renderer_.erased();
  }
  std::string out;
  if (noticeShown_) {
    // The notice no longer holds once the program ends; what the screen
    // says last ("^C", the failure lines) is left instead, as plain lines
    // in the terminal's own colours.
    out += vt::kAttributesOff;
    out += vt::kCursorHome;
    out += vt::kEraseScreen;
    if (lastScreen_) out += ScreenRenderer::plainText(*lastScreen_);
    out += vt::kShowCursor;
  } else {
    out += renderer_.farewell();
  }
  out += ColoursOff(colours_);
  WriteAll(out_, out);
  tty_.restore();
  signals_.reset();
}

bool TerminalFrontend::fits() const {
  return size_.columns >= ScreenRenderer::kMinColumns &&
         size_.rows >= ScreenRenderer::kMinRows;
}

// ---- the keyboard

KeyEvent TerminalFrontend::readKey() {
  for (;;) {
    handleSignals();
    // A Ctrl-Break gets through even while the keys wait for the terminal
    // to be large enough.
    if (decoder_.discardUpToBreak()) return *decoder_.takeKey();
    const bool holding = !graphicsShown_ && !fits();
    if (!holding && decoder_.hasKey()) return *decoder_.takeKey();
    if (endOfInput_) return KeyEvent::breakKey();
    if (waitOnce(decoder_.pendingTimeoutMs()) == Wait::Timeout) {
      decoder_.timeoutExpired();
    }
  }
}

bool TerminalFrontend::breakPending() {
  if (SignalPipe::endingSignal() != 0) handleSignals();
  readAvailable();
  return decoder_.discardUpToBreak() || endOfInput_;
}

TerminalFrontend::Wait TerminalFrontend::waitOnce(int timeoutMs) {
  pollfd fds[2] = {{in_, POLLIN, 0}, {signals_->fd(), POLLIN, 0}};
  const int ready = poll(fds, signals_->fd() >= 0 ? 2 : 1, timeoutMs);
  if (ready < 0) return Wait::Signal;  // EINTR: the pipe tells what came
  if (ready == 0) return Wait::Timeout;
  if (fds[1].revents & POLLIN) resizePending_ |= signals_->drainResized();
  if (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) {
    std::string bytes;
    if (!readInto(bytes)) return Wait::EndOfInput;
    decoder_.feed(bytes);
    return Wait::Input;
  }
  return Wait::Signal;
}

void TerminalFrontend::readAvailable() {
  if (endOfInput_) return;
  pollfd fd = {in_, POLLIN, 0};
  if (poll(&fd, 1, 0) <= 0) return;
  std::string bytes;
  if (readInto(bytes)) decoder_.feed(bytes);
}

bool TerminalFrontend::readInto(std::string& out) {
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(in_, buffer, sizeof buffer);
    if (n > 0) {
      out.append(buffer, static_cast<std::size_t>(n));
      return true;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
      if (errno == EAGAIN) return true;
      continue;
    }
    // End of input, or the terminal hung up (EIO): like Ctrl-Break, once
    // and for all, so that no wait spins on a dead terminal.
    endOfInput_ = true;
    return false;
  }
}

void TerminalFrontend::handleSignals() {
  if (const int signo = SignalPipe::endingSignal()) {
    throw ProgramExit{128 + signo};
  }
  if (signals_->fd() >= 0) resizePending_ |= signals_->drainResized();
  if (!resizePending_) return;
  resizePending_ = false;
  size_ = size();
  redraw();
}

// ---- the text screen

void TerminalFrontend::presentText(const TextScreen& screen) {
  lastScreen_ = screen;
  showScreen(screen);
}

void TerminalFrontend::showScreen(const TextScreen& screen) {
  if (!fits()) {
    if (!noticeShown_) showTooSmallNotice();
    return;
  }
  noticeShown_ = false;
  WriteAll(out_, renderer_.render(screen, size_.columns, size_.rows));
}

void TerminalFrontend::showTooSmallNotice() {
  noticeShown_ = true;
  renderer_.invalidate();
  const std::string needed = std::to_string(ScreenRenderer::kMinColumns) + "x" +
                             std::to_string(ScreenRenderer::kMinRows);
  const std::string now =
      std::to_string(size_.columns) + "x" + std::to_string(size_.rows);
  // Russian as the screens are, then English.
  const std::string lines[] = {
      "Увеличьте окно терминала хотя бы до " + needed + " (сейчас " + now +
          ").",
      "Please make the terminal at least " + needed + " (it is " + now + ")."};
  // Broken into lines by hand, by characters: whether a terminal wraps at
  // its edge is a setting. Light grey on black, as the screens are.
  std::string out = BlackBackground(colours_.depth);
  out += vt::kCursorHome;
  out += vt::kEraseScreen;
  out += vt::kCsi;
  AppendSgrColour(out, 7, false, colours_.depth);
  out += 'm';
  const int width = size_.columns > 1 ? size_.columns - 1 : 1;
  bool first = true;
  for (const std::string& text : lines) {
    int column = 0;
    if (!first) out += "\r\n";
    first = false;
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t start = at;
      utf8::Next(text, at);
      if (column == width) {
        out += "\r\n";
        column = 0;
      }
      out.append(text, start, at - start);
      ++column;
    }
  }
  out += vt::kShowCursor;
  WriteAll(out_, out);
}

void TerminalFrontend::redraw() {
  if (graphicsShown_) {
    graphics_->resized();
    if (havePixels_) graphics_->present(lastPixels_, lastTexts_);
    return;
  }
  renderer_.invalidate();
  noticeShown_ = false;
  if (lastScreen_) {
    showScreen(*lastScreen_);
  } else if (!fits()) {
    showTooSmallNotice();
  }
}

// ---- the graphics surface

int TerminalFrontend::enterGraphics() {
  const int result = graphics_->enter();
  if (result == 0) {
    graphicsShown_ = true;
    havePixels_ = false;
    noticeShown_ = false;
    // The picture writes over the terminal: the text screen is repainted
    // whole when it comes back.
    renderer_.invalidate();
  }
  return result;
}

void TerminalFrontend::presentSurface(const Framebuffer& pixels,
                                      const std::vector<SurfaceText>& texts) {
  if (!graphicsShown_) return;
  lastPixels_ = pixels;
  lastTexts_ = texts;
  havePixels_ = true;
  graphics_->present(pixels, texts);
}

void TerminalFrontend::leaveGraphics() {
  if (!graphicsShown_) return;
  graphicsShown_ = false;
  havePixels_ = false;
  graphics_->leave();
  renderer_.erased();
  lastScreen_.reset();
}

// ---- what the graphics output talks to

void TerminalFrontend::writeOut(std::string_view bytes) {
  WriteAll(out_, bytes);
}

std::string TerminalFrontend::readReply(
    int timeoutMs, const std::function<bool(std::string_view)>& complete) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  std::string got;
  while (!endOfInput_ && !complete(got)) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - Clock::now())
                          .count();
    if (left <= 0) break;
    pollfd fds[2] = {{in_, POLLIN, 0}, {signals_->fd(), POLLIN, 0}};
    const int ready =
        poll(fds, signals_->fd() >= 0 ? 2 : 1, static_cast<int>(left));
    if (ready <= 0) continue;
    // A resize or an ending signal is dealt with at the next key wait.
    if (fds[1].revents & POLLIN) resizePending_ |= signals_->drainResized();
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) {
      readInto(got);
    }
  }
  return got;
}

void TerminalFrontend::returnInput(std::string_view bytes) {
  decoder_.feed(bytes);
}

TerminalChannel::Size TerminalFrontend::size() {
  winsize ws{};
  Size result;
  if (ioctl(out_, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
    result.columns = ws.ws_col;
    result.rows = ws.ws_row;
    result.pixelWidth = ws.ws_xpixel;
    result.pixelHeight = ws.ws_ypixel;
  }
  return result;
}

std::string TerminalFrontend::environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

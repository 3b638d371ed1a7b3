#include "platform/terminal/terminal_frontend.h"

#include <fcntl.h>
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
// colours, attributes off, cursor visible, a fresh line for the shell, and
// the keyboard's mode popped if it was pushed. Every form is made once and
// never changes, so that the signal handler can write any at any time.
const char* EmergencyReset(const TerminalColours& colours, bool kittyKeys) {
  static const std::string plain =
      std::string(vt::kAttributesOff) + std::string(vt::kShowCursor) + "\r\n";
  static const std::string console =
      std::string(vt::kResetConsolePalette) + plain;
  static const std::string plainKitty = std::string(vt::kPopKittyKeys) + plain;
  static const std::string consoleKitty =
      std::string(vt::kPopKittyKeys) + console;
  if (kittyKeys) {
    return colours.consolePalette ? consoleKitty.c_str() : plainKitty.c_str();
  }
  return colours.consolePalette ? console.c_str() : plain.c_str();
}

// How long replies to a query are awaited at most after it was sent: a
// reply cut off by a slow link is still known for one then, and a terminal
// that never answers costs no more than this.
constexpr std::int64_t kRepliesAwaitedNs = 3'000'000'000;

// How long the last bytes may wait for a terminal that does not read them:
// long for a slow link, short once a signal asked the program to end.
constexpr int kFarewellTimeoutMs = 1000;
constexpr int kFarewellAfterSignalMs = 200;

// Keys read ahead beyond this many wait in the terminal instead: a paste
// of any size cannot take the program's memory.
constexpr std::size_t kMaxQueuedKeys = std::size_t{1} << 22;

// Reading ahead more often than this gains nothing but system calls.
constexpr std::int64_t kReadAheadIntervalNs = 1'000'000;

std::int64_t NowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

TerminalFrontend::TerminalFrontend(int inFd, int outFd)
    : in_(inFd), out_(outFd), tty_(inFd) {}

TerminalFrontend::~TerminalFrontend() { shutdown(); }

bool TerminalFrontend::start() {
  signals_ = std::make_unique<SignalPipe>();
  if (!tty_.enterRaw()) return false;
  SignalPipe::handleStops();
  SignalPipe::setEmergencyOutput(out_, EmergencyReset(colours_, false));
  size_ = size();
  graphics_ = std::make_unique<TerminalGraphics>(*this);
  started_ = true;
  // The colours the terminal takes are asked for once, before the first
  // screen, in the one wait that also asks about pixels.
  colours_ = graphics_->abilities().colours;
  SignalPipe::setEmergencyOutput(out_, EmergencyReset(colours_, false));
  renderer_.setColourDepth(colours_.depth);
  write(ColoursOn(colours_));
  askKeyboard();
  return true;
}

void TerminalFrontend::askKeyboard() {
  // The Linux console takes "CSI ? u" for a cursor restore, and has no
  // other keyboard mode to offer.
  if (environment("TERM") == "linux") return;
  // The device attributes last: every terminal answers them, and in order.
  std::string query(vt::kAskKittyKeyboard);
  query += vt::kAskDeviceAttributes;
  write(query);
  awaitReplies();
}

void TerminalFrontend::awaitReplies() {
  decoder_.setAwaitingReplies(true);
  awaitRepliesUntilNs_ = NowNs() + kRepliesAwaitedNs;
}

void TerminalFrontend::noteReplies() {
  if (decoder_.takeKittyKeysOffered() && !kittyKeys_) {
    kittyKeys_ = true;
    write(vt::kPushKittyKeys);
    SignalPipe::setEmergencyOutput(out_, EmergencyReset(colours_, true));
  }
  if (decoder_.awaitingReplies() && NowNs() > awaitRepliesUntilNs_) {
    decoder_.setAwaitingReplies(false);
  }
}

void TerminalFrontend::shutdown() {
  if (!started_) return;
  started_ = false;
  // Whatever comes from now on (a Ctrl-C once the terminal's own modes are
  // back, a signal from outside) is too late to change the exit code.
  SignalPipe::holdBackAll();
  const int timeoutMs = SignalPipe::endingSignal() != 0 ? kFarewellAfterSignalMs
                                                        : kFarewellTimeoutMs;
  std::string out;
  if (graphicsShown_) {
    graphicsShown_ = false;
    surface_ = nullptr;
    // The picture is taken down by the graphics output's own bytes,
    // collected here so that they too wait no longer than the rest.
    farewell_ = &out;
    try {
      graphics_->leave();
    } catch (...) {  // the terminal's modes come back whatever happens
    }
    farewell_ = nullptr;
    // Taking the picture down emptied the screen: the shell's prompt goes
    // to its top, not below a text screen that is no longer there.
    renderer_.erased();
  } else if (textPending_ && lastScreen_ && fits()) {
    // The last screen presented ("^C", the failure lines) is shown.
    out += renderer_.render(*lastScreen_, size_.columns, size_.rows);
  }
  textPending_ = false;
  if (noticeShown_ || (lastScreen_ && !fits())) {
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
  if (kittyKeys_) out += vt::kPopKittyKeys;
  writeBounded(out, timeoutMs);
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
    readAhead(false);
    noteReplies();
    // A Ctrl-Break gets through even while the keys wait for the terminal
    // to be large enough.
    if (decoder_.breakFirst()) return *decoder_.takeKey();
    const bool holding = !graphicsShown_ && !fits();
    if (!holding && decoder_.hasKey()) return *decoder_.takeKey();
    if (endOfInput_) return KeyEvent::breakKey();
    flushDisplay();
    if (waitOnce(decoder_.pendingTimeoutMs()) == Wait::Timeout) {
      decoder_.timeoutExpired();
    }
  }
}

bool TerminalFrontend::breakPending() {
  if (SignalPipe::endingSignal() != 0) handleSignals();
  readAhead(false);
  return decoder_.breakFirst() || endOfInput_;
}

TerminalFrontend::Wait TerminalFrontend::waitOnce(int timeoutMs) {
  pollfd fds[2] = {{in_, POLLIN, 0}, {signals_->fd(), POLLIN, 0}};
  const int ready = poll(fds, signals_->fd() >= 0 ? 2 : 1, timeoutMs);
  if (ready < 0) return Wait::Signal;  // EINTR: the pipe tells what came
  if (ready == 0) return Wait::Timeout;
  if (fds[1].revents & POLLIN) signals_->drain();
  if (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) {
    std::string bytes;
    if (!readInto(bytes)) return Wait::EndOfInput;
    decoder_.feed(bytes);
    lastReadAheadNs_ = 0;  // more may be there already
    readAhead(true);
    return Wait::Input;
  }
  return Wait::Signal;
}

void TerminalFrontend::readAhead(bool now) {
  if (endOfInput_) return;
  const std::int64_t t = NowNs();
  if (!now && t - lastReadAheadNs_ < kReadAheadIntervalNs) return;
  lastReadAheadNs_ = t;
  std::string bytes;
  while (decoder_.queuedKeys() < kMaxQueuedKeys) {
    pollfd fd = {in_, POLLIN, 0};
    if (poll(&fd, 1, 0) <= 0) break;
    bytes.clear();
    if (!readInto(bytes) || bytes.empty()) break;
    decoder_.feed(bytes);
  }
}

bool TerminalFrontend::readInto(std::string& out) {
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(in_, buffer, sizeof buffer);
    if (n > 0) {
      out.append(buffer, static_cast<std::size_t>(n));
      return true;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) {
      // A stop signal (a read from the background) is dealt with by the
      // caller's wait; retrying here would only raise it again.
      if (errno == EAGAIN || SignalPipe::suspendPending() ||
          SignalPipe::endingSignal() != 0)
        return true;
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
    endedBy_ = signo;
    throw ProgramExit{128 + signo};
  }
  if (SignalPipe::takeResized()) resizePending_ = true;
  if (const int signo = SignalPipe::takeSuspend()) {
    suspend(signo);
  } else if (SignalPipe::takeContinued()) {
    // Stopped from outside by a signal that cannot be caught: the shell
    // may have put its own modes back meanwhile.
    tty_.reapply();
    renderer_.invalidate();
    resizePending_ = true;
  }
  if (!resizePending_) return;
  resizePending_ = false;
  size_ = size();
  redraw();
}

void TerminalFrontend::suspend(int signo) {
  // The terminal as the shell expects it while the program is stopped: the
  // picture taken down, the cursor below the last screen, cooked modes.
  std::string out;
  if (graphicsShown_) {
    farewell_ = &out;
    graphics_->leave();
    farewell_ = nullptr;
    renderer_.erased();
  } else {
    out += renderer_.farewell();
  }
  out += ColoursOff(colours_);
  if (kittyKeys_) out += vt::kPopKittyKeys;
  writeBounded(out, kFarewellTimeoutMs);
  tty_.restore();
  SignalPipe::stopBy(
      signo, [](void* self) { static_cast<TerminalFrontend*>(self)->resume(); },
      this);
}

void TerminalFrontend::resume() {
  tty_.enterRaw();
  std::string out = ColoursOn(colours_);
  if (kittyKeys_) out += vt::kPushKittyKeys;
  write(out);
  renderer_.invalidate();
  if (graphicsShown_) {
    graphics_->enter();
    surfaceDrawn_ = false;
  }
  resizePending_ = true;  // redrawn whole, at the size the terminal has now
}

// ---- the text screen

void TerminalFrontend::presentText(const TextScreen& screen) {
  lastScreen_ = screen;
  textPending_ = true;
}

void TerminalFrontend::flushDisplay() {
  if (graphicsShown_) {
    if (surface_ == nullptr) return;
    if (surfaceDrawn_ && surface_->revision == drawnRevision_ &&
        surfaceTexts_->size() == drawnTexts_)
      return;
    graphics_->present(*surface_, *surfaceTexts_);
    drawnRevision_ = surface_->revision;
    drawnTexts_ = surfaceTexts_->size();
    surfaceDrawn_ = true;
    return;
  }
  if (!textPending_ || !lastScreen_) return;
  textPending_ = false;
  showScreen(*lastScreen_);
}

void TerminalFrontend::showScreen(const TextScreen& screen) {
  if (!fits()) {
    if (!noticeShown_) showTooSmallNotice();
    return;
  }
  noticeShown_ = false;
  write(renderer_.render(screen, size_.columns, size_.rows));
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
  write(out);
}

void TerminalFrontend::redraw() {
  if (graphicsShown_) {
    graphics_->resized();
    surfaceDrawn_ = false;
    flushDisplay();
    return;
  }
  renderer_.invalidate();
  noticeShown_ = false;
  textPending_ = false;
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
    surface_ = nullptr;
    surfaceDrawn_ = false;
    textPending_ = false;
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
  // Drawn before the next wait, and only if it changed: a key read at the
  // plot costs no copy and no comparison of the surface.
  if (surface_ != &pixels || surfaceTexts_ != &texts) surfaceDrawn_ = false;
  surface_ = &pixels;
  surfaceTexts_ = &texts;
}

void TerminalFrontend::leaveGraphics() {
  if (!graphicsShown_) return;
  graphicsShown_ = false;
  surface_ = nullptr;
  surfaceTexts_ = nullptr;
  graphics_->leave();
  renderer_.erased();
  lastScreen_.reset();
  textPending_ = false;
}

// ---- what the graphics output talks to

void TerminalFrontend::writeOut(std::string_view bytes) {
  if (farewell_ != nullptr) {
    farewell_->append(bytes);
  } else {
    write(bytes);
  }
}

void TerminalFrontend::write(std::string_view bytes) {
  while (!bytes.empty()) {
    // A terminal that has stopped reading blocks the write; the ending
    // signal interrupts it, and what is left of the output is abandoned.
    if (SignalPipe::endingSignal() != 0) return;
    const ssize_t n = ::write(out_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      // Written from the background: the stop comes first, and the whole
      // screen is drawn again after it.
      if (SignalPipe::suspendPending()) return;
    } else {
      return;  // the terminal is gone: nothing to show anything on
    }
  }
}

void TerminalFrontend::writeBounded(std::string_view bytes, int timeoutMs) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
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
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                          deadline - Clock::now())
                          .count();
    if (left <= 0) break;  // the terminal does not read: given up
    pollfd fd = {out_, POLLOUT, 0};
    poll(&fd, 1, static_cast<int>(left));
  }
  if (flags >= 0) fcntl(out_, F_SETFL, flags);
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
    if (fds[1].revents & POLLIN) signals_->drain();
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) {
      readInto(got);
    }
  }
  // Given up on: what is still to come of the replies is dropped when it
  // comes, never typed as keys.
  if (!complete(got)) awaitReplies();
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

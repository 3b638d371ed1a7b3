#include "platform/terminal/terminal_frontend.h"

#include <sys/ioctl.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "console/program_exit.h"
#include "platform/terminal/escape_sequences.h"
#include "platform/terminal/graphics_kitty.h"

namespace {

// What a second ending signal or a fault signal writes on its way out,
// as the normal end leaves the terminal: the keyboard's mode popped if it
// was pushed, a kitty picture deleted, the console's own palette back,
// attributes off and the screen erased in the terminal's own colours, the
// cursor visible at the top for the shell. Every form is made once and
// never changes, so that a signal handler can write any at any time.
const char* EmergencyReset(bool kittyKeys, bool kittyPicture,
                           bool consolePalette) {
  static const std::array<std::string, 8> forms = [] {
    std::array<std::string, 8> made;
    for (std::size_t form = 0; form < made.size(); ++form) {
      std::string& out = made[form];
      if (form & 1) out += vt::kPopKittyKeys;
      if (form & 2) out += KittyDelete();
      if (form & 4) out += vt::kResetConsolePalette;
      out += vt::kAttributesOff;
      out += vt::kCursorHome;
      out += vt::kEraseScreen;
      out += vt::kShowCursor;
    }
    return made;
  }();
  const std::size_t form =
      (kittyKeys ? 1 : 0) | (kittyPicture ? 2 : 0) | (consolePalette ? 4 : 0);
  return forms[form].c_str();
}

// How long replies to a query are awaited at most after it was sent: a
// reply cut off by a slow link is still known for one then, and a terminal
// that never answers costs no more than this.
constexpr std::int64_t kRepliesAwaitedNs = 3'000'000'000;

// How long a lone Esc waits for the rest of a key's escape sequence where
// the terminal has no kitty keyboard protocol (with it, Esc is a sequence
// of its own and a lone ESC byte only a sequence cut short).
//
// A terminal writes a key's sequence in one piece; only the link between
// it and the program can hold the rest back behind the ESC. So the wait is
// the round trip the program measured of its own start-up query (from the
// queries' write to the device attributes reply, the whole way to the
// terminal and back), but never less than kMinEscWaitMs, in which bytes
// written together reach the program together however loaded the machine,
// and never more than kMaxEscWaitMs, the bound for a slow link and for a
// link not measured (no answer yet, or none ever).
constexpr int kMinEscWaitMs = 5;
constexpr int kMaxEscWaitMs = 40;
// A string reply (DCS, APC, OSC) may take longer to arrive than a key;
// after this long without its end it is given up.
constexpr int kStringTimeoutMs = 500;

// How long the last bytes may wait for a terminal that does not read them:
// long for a slow link, short once a signal asked the program to end.
constexpr int kFarewellTimeoutMs = 1000;
constexpr int kFarewellAfterSignalMs = 200;

// Keys read ahead beyond this many wait in the terminal instead: a paste
// of any size cannot take the program's memory.
constexpr std::size_t kMaxQueuedKeys = std::size_t{1} << 22;

// Reading ahead more often than this gains nothing but system calls.
constexpr std::int64_t kReadAheadIntervalNs = 1'000'000;

}  // namespace

TerminalFrontend::TerminalFrontend(int inFd, int outFd)
    : io_(inFd, outFd), tty_(inFd), escWaitMs_(kMaxEscWaitMs) {}

TerminalFrontend::~TerminalFrontend() { shutdown(); }

bool TerminalFrontend::start() {
  signals_ = std::make_unique<SignalPipe>();
  if (!tty_.enterRaw()) return false;
  SignalPipe::handleStops();
  size_ = size();
  graphics_ = std::make_unique<TerminalGraphics>(*this);
  probe_ = std::make_unique<TerminalProbe>(*this);
  colours_ = probe_->colours();
  renderer_.setColourDepth(colours_.depth);
  if (guideWords_ != nullptr) {
    guide_ =
        std::make_unique<TerminalGuide>(*guideWords_, !colours_.consolePalette);
  }
  armEmergencyReset();
  started_ = true;
  // Every query in one batch, and no wait for the answers: the first
  // screen follows at once.
  std::string out = probe_->queries();
  out += ColoursOn(colours_);
  write(out);
  if (!probe_->queries().empty()) {
    queriedAtNs_ = MonotonicNs();
    awaitRepliesUntilNs_ = queriedAtNs_ + kRepliesAwaitedNs;
    decoder_.setAwaitingReplies(true);
  }
  return true;
}

void TerminalFrontend::armEmergencyReset() {
  SignalPipe::setEmergencyOutput(
      io_.outFd(),
      EmergencyReset(kittyKeys_, graphics_ && graphics_->mayShowKittyPicture(),
                     colours_.consolePalette));
}

void TerminalFrontend::feed(std::string_view bytes) {
  endAwaitingWhenDue();
  decoder_.feed(bytes);
}

void TerminalFrontend::endAwaitingWhenDue() {
  if (decoder_.awaitingReplies() && MonotonicNs() >= awaitRepliesUntilNs_) {
    decoder_.setAwaitingReplies(false);
  }
}

void TerminalFrontend::noteReplies() {
  for (const TerminalReply& reply : decoder_.takeReplies()) probe_->note(reply);
  if (probe_->kittyKeyboard() && !kittyKeys_) {
    kittyKeys_ = true;
    write(vt::kPushKittyKeys);
    armEmergencyReset();
  }
  if (probe_->colours().depth != colours_.depth) {
    // The terminal said it takes 24-bit colours: the screen is painted
    // again, whole, in the PC's own.
    colours_.depth = probe_->colours().depth;
    renderer_.setColourDepth(colours_.depth);
    if (lastScreen_ && !graphicsShown_) textPending_ = true;
  }
  if (!linkMeasured_ && probe_->answered()) {
    linkMeasured_ = true;
    const std::int64_t roundTripMs =
        (MonotonicNs() - queriedAtNs_ + 999'999) / 1'000'000;
    escWaitMs_ = static_cast<int>(
        std::clamp<std::int64_t>(roundTripMs, kMinEscWaitMs, kMaxEscWaitMs));
  }
}

Deadline TerminalFrontend::pendingDeadline() const {
  const KeyDecoder::Pending pending = decoder_.pending();
  if (pending == KeyDecoder::Pending::None) return Deadline::never();
  // While the replies are awaited, whatever is pending may be one cut by
  // the link: the rest is waited for as long as replies are.
  if (decoder_.awaitingReplies()) return Deadline::at(awaitRepliesUntilNs_);
  if (pending == KeyDecoder::Pending::String) {
    return Deadline::after(kStringTimeoutMs);
  }
  return Deadline::after(kittyKeys_ ? kMaxEscWaitMs : escWaitMs_);
}

GraphicsAbilities TerminalFrontend::graphicsAbilities() {
  // Needed only now, at the plot, and long come unless the link is slow
  // or the terminal does not answer: then they are awaited within the
  // bound, the keys typed meanwhile kept for after.
  while (decoder_.awaitingReplies() && !io_.endOfInput() &&
         SignalPipe::endingSignal() == 0) {
    if (waitOnce(Deadline::at(awaitRepliesUntilNs_)) == Wait::Timeout) {
      endAwaitingWhenDue();
    }
  }
  noteReplies();
  return probe_->graphics();
}

void TerminalFrontend::shutdown() {
  if (!started_) return;
  started_ = false;
  // Whatever comes from now on (a Ctrl-C once the terminal's own modes are
  // back, a signal from outside) is too late to change the exit code.
  SignalPipe::holdBackAll();
  handBack(HandBack::End);
  lastWords_.clear();
  signals_.reset();
}

void TerminalFrontend::handBack(HandBack why) {
  const bool ending = why == HandBack::End;
  std::string out = std::move(lastWords_);
  if (graphicsShown_) {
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
    if (ending) {
      graphicsShown_ = false;
      surface_ = nullptr;
    }
  } else if (ending && textPending_ && lastScreen_ && fits()) {
    // The last screen presented ("^C", the failure lines) is shown.
    out += renderer_.render(*lastScreen_, size_.columns, size_.rows);
  }
  if (ending) textPending_ = false;
  if (ending && (noticeShown_ || (lastScreen_ && !fits()))) {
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
  if (guide_) out += guide_->farewell();
  out += ColoursOff(colours_);
  if (kittyKeys_) out += vt::kPopKittyKeys;
  // Long for a slow link, short once a signal asked the program to end.
  io_.writeBounded(out, Deadline::after(SignalPipe::endingSignal() != 0
                                            ? kFarewellAfterSignalMs
                                            : kFarewellTimeoutMs));
  tty_.restore();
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
    if (io_.endOfInput()) return KeyEvent::breakKey();
    flushDisplay();
    if (waitOnce(pendingDeadline()) == Wait::Timeout) {
      // Past the bound on awaiting replies, what is pending gets the wait
      // of a key's sequence first.
      if (decoder_.awaitingReplies()) {
        endAwaitingWhenDue();
      } else {
        decoder_.timeoutExpired();
      }
    }
  }
}

bool TerminalFrontend::breakPending() {
  if (SignalPipe::endingSignal() != 0) handleSignals();
  readAhead(false);
  return decoder_.breakFirst() || io_.endOfInput();
}

TerminalFrontend::Wait TerminalFrontend::waitOnce(Deadline until) {
  switch (io_.wait(signals_->fd(), until)) {
    case TerminalIo::Ready::Timeout:
      return Wait::Timeout;
    case TerminalIo::Ready::Signal:
      signals_->drain();
      return Wait::Signal;
    case TerminalIo::Ready::Input:
      break;
  }
  std::string bytes;
  if (!io_.read(bytes)) return Wait::EndOfInput;
  feed(bytes);
  lastReadAheadNs_ = 0;  // more may be there already
  readAhead(true);
  return Wait::Input;
}

void TerminalFrontend::readAhead(bool now) {
  if (io_.endOfInput()) return;
  const std::int64_t t = MonotonicNs();
  if (!now && t - lastReadAheadNs_ < kReadAheadIntervalNs) return;
  lastReadAheadNs_ = t;
  std::string bytes;
  while (decoder_.queuedKeys() < kMaxQueuedKeys && io_.inputWaiting()) {
    bytes.clear();
    if (!io_.read(bytes) || bytes.empty()) break;
    feed(bytes);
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
  handBack(HandBack::Stop);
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
  if (graphicsShown_) graphics_->enter(graphicsAbilities());
  resizePending_ = true;  // redrawn whole, at the size the terminal has now
}

// ---- the text screen

void TerminalFrontend::presentText(const TextScreen& screen) {
  lastScreen_ = screen;
  textPending_ = true;
}

void TerminalFrontend::flushDisplay() {
  if (graphicsShown_) {
    if (surface_ != nullptr) graphics_->present(*surface_, *surfaceTexts_);
    showGuide(false);
    return;
  }
  if (!textPending_ || !lastScreen_) {
    showGuide(false);
    return;
  }
  textPending_ = false;
  showScreen(*lastScreen_);
}

void TerminalFrontend::useGuide(const GuideWords& words) {
  guideWords_ = &words;
}

void TerminalFrontend::presentState(const ExerciseState& state) {
  if (guide_) guide_->update(state);
}

void TerminalFrontend::showGuide(bool repaint) {
  if (!guide_) return;
  write(guide_->show(size_.columns, size_.rows,
                     !graphicsShown_ && fits() && !noticeShown_, repaint));
}

void TerminalFrontend::showScreen(const TextScreen& screen) {
  if (!fits()) {
    if (!noticeShown_) showTooSmallNotice();
    return;
  }
  noticeShown_ = false;
  // A whole frame paints the rows below the screen black.
  const bool whole = renderer_.paintsWhole();
  write(renderer_.render(screen, size_.columns, size_.rows));
  showGuide(whole);
}

void TerminalFrontend::showTooSmallNotice() {
  noticeShown_ = true;
  write(renderer_.tooSmallNotice(size_.columns, size_.rows));
}

void TerminalFrontend::redraw() {
  if (graphicsShown_) {
    graphics_->resized();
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
  const int result = graphics_->enter(graphicsAbilities());
  if (result == 0) {
    graphicsShown_ = true;
    surface_ = nullptr;
    textPending_ = false;
    noticeShown_ = false;
    // The picture writes over the terminal: the text screen is repainted
    // whole when it comes back.
    renderer_.invalidate();
    armEmergencyReset();
  }
  return result;
}

void TerminalFrontend::presentSurface(const Framebuffer& pixels,
                                      const std::vector<SurfaceText>& texts) {
  if (!graphicsShown_) return;
  // Drawn before the next wait, and only if it changed.
  surface_ = &pixels;
  surfaceTexts_ = &texts;
}

void TerminalFrontend::leaveGraphics() {
  if (!graphicsShown_) return;
  graphicsShown_ = false;
  surface_ = nullptr;
  surfaceTexts_ = nullptr;
  graphics_->leave();
  armEmergencyReset();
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
  // A write blocked on a terminal that has stopped reading gives up at an
  // ending signal. What comes after it (a picture taken down on the way
  // out) is not dropped: it goes first with the last bytes.
  if (started_ && SignalPipe::endingSignal() != 0) {
    lastWords_ += bytes;
    return;
  }
  io_.write(bytes);
}

TerminalChannel::Size TerminalFrontend::size() {
  winsize ws{};
  Size result;
  if (ioctl(io_.outFd(), TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 &&
      ws.ws_row > 0) {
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

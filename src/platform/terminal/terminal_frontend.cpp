#include "platform/terminal/terminal_frontend.h"

#include "console/program_exit.h"
#include "platform/terminal/emergency_reset.h"
#include "platform/terminal/escape_sequences.h"

namespace {

// How long the last bytes may wait for a terminal that does not read them:
// long for a slow link, short once a signal asked the program to end.
constexpr int kLastBytesTimeoutMs = 1000;
constexpr int kLastBytesAfterSignalMs = 200;

// Keys read ahead beyond this many wait in the terminal instead: a paste
// of any size cannot take the program's memory.
constexpr std::size_t kMaxQueuedKeys = std::size_t{1} << 22;

// Reading ahead more often than this gains nothing but system calls.
constexpr std::int64_t kReadAheadIntervalNs = 1'000'000;

}  // namespace

TerminalFrontend::TerminalFrontend(int inFd, int outFd)
    : io_(inFd, outFd),
      tty_(inFd),
      out_(io_),
      replies_(decoder_, out_),
      display_(out_) {}

TerminalFrontend::~TerminalFrontend() { shutdown(); }

bool TerminalFrontend::start() {
  signals_ = std::make_unique<SignalState>();
  if (!tty_.enterRaw()) return false;
  SignalState::handleStops();
  display_.setSize(out_.size());
  colours_ = replies_.probe().colours();
  display_.setColourDepth(colours_.depth);
  if (guideWords_ != nullptr) {
    display_.showGuide(*guideWords_, !colours_.consolePalette);
    display_.onTitleTaken([this] { armEmergencyReset(); });
  }
  armEmergencyReset();
  started_ = true;
  out_.holdAfterSignals(true);
  // Every query in one batch, and no wait for the answers: the first
  // screen follows at once.
  std::string out = replies_.queries();
  out += ColoursOn(colours_);
  out_.writeOut(out);
  replies_.queriesSent();
  return true;
}

void TerminalFrontend::armEmergencyReset() {
  titleArmed_ = display_.titlePushed();
  SignalState::setEmergencyOutput(
      io_.outFd(),
      EmergencyReset(replies_.kittyKeys(), display_.mayShowPictureIn(),
                     colours_.consolePalette, titleArmed_));
}

void TerminalFrontend::noteReplies() {
  const ReplyWatch::News news = replies_.takeNews();
  if (news.kittyKeyboard) {
    replies_.kittyKeysPushed();
    out_.writeOut(vt::kPushKittyKeys);
    armEmergencyReset();
  }
  if (news.directColour) {
    // The terminal said it takes 24-bit colours: the screen is painted
    // again, whole, in the PC's own.
    colours_.depth = ColourDepth::Direct;
    display_.setColourDepth(colours_.depth);
  }
}

GraphicsAbilities TerminalFrontend::graphicsAbilities() {
  // Needed only now, at the plot, and long come unless the link is slow
  // or the terminal does not answer: then they are awaited within the
  // bound, the keys typed meanwhile kept for after.
  while (replies_.awaiting() && !io_.endOfInput() &&
         SignalState::endingSignal() == 0) {
    if (waitOnce(replies_.awaitedUntil()) == Wait::Timeout) {
      replies_.endAwaitingWhenDue();
    }
  }
  noteReplies();
  return replies_.probe().graphics();
}

void TerminalFrontend::shutdown() {
  if (!started_) return;
  started_ = false;
  // Whatever comes from now on (a Ctrl-C once the terminal's own modes are
  // back, a signal from outside) is too late to change the exit code.
  SignalState::holdBackAll();
  handBack(true);
  out_.holdAfterSignals(false);
  signals_.reset();
}

void TerminalFrontend::handBack(bool ending) {
  std::string out = out_.takeHeld();
  out += display_.handBack(ending);
  out += ColoursOff(colours_);
  if (replies_.kittyKeys()) out += vt::kPopKittyKeys;
  io_.writeBounded(out, Deadline::after(SignalState::endingSignal() != 0
                                            ? kLastBytesAfterSignalMs
                                            : kLastBytesTimeoutMs));
  tty_.restore();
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
    if (!display_.holdsKeys() && decoder_.hasKey()) return *decoder_.takeKey();
    if (io_.endOfInput()) return KeyEvent::breakKey();
    display_.flush();
    if (display_.titlePushed() != titleArmed_) armEmergencyReset();
    if (waitOnce(replies_.pendingDeadline()) == Wait::Timeout) {
      decoder_.timeoutExpired();
    }
  }
}

bool TerminalFrontend::breakPending() {
  if (SignalState::endingSignal() != 0) handleSignals();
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
  replies_.feed(bytes);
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
    replies_.feed(bytes);
  }
}

void TerminalFrontend::handleSignals() {
  if (const int signo = SignalState::endingSignal()) {
    endedBy_ = signo;
    throw ProgramExit{128 + signo};
  }
  if (SignalState::takeResized()) resizePending_ = true;
  if (const int signo = SignalState::takeSuspend()) {
    suspend(signo);
  } else if (SignalState::takeContinued()) {
    // Stopped from outside by a signal that cannot be caught: the shell
    // may have put its own modes back meanwhile.
    tty_.reapply();
    display_.invalidate();
    resizePending_ = true;
  }
  if (!resizePending_) return;
  resizePending_ = false;
  display_.resized(out_.size());
}

void TerminalFrontend::suspend(int signo) {
  handBack(false);
  SignalState::stopBy(
      signo, [](void* self) { static_cast<TerminalFrontend*>(self)->resume(); },
      this);
}

void TerminalFrontend::resume() {
  tty_.enterRaw();
  std::string out = ColoursOn(colours_);
  if (replies_.kittyKeys()) out += vt::kPushKittyKeys;
  out_.writeOut(out);
  if (display_.graphicsShown()) {
    display_.resume(graphicsAbilities());
  } else {
    display_.invalidate();
  }
  resizePending_ = true;  // redrawn whole, at the size the terminal has now
}

// ---- the graphics surface

int TerminalFrontend::enterGraphics() {
  const int result = display_.enterGraphics(graphicsAbilities());
  if (result == 0) armEmergencyReset();
  return result;
}

void TerminalFrontend::leaveGraphics() {
  if (!display_.graphicsShown()) return;
  display_.leaveGraphics();
  armEmergencyReset();
}

#include "platform/terminal/terminal_display.h"

#include "platform/terminal/escape_sequences.h"

TerminalDisplay::TerminalDisplay(TerminalOutput& out)
    : out_(out), graphics_(out) {}

void TerminalDisplay::resized(const TerminalChannel::Size& size) {
  size_ = size;
  redraw();
}

void TerminalDisplay::setColourDepth(ColourDepth depth) {
  renderer_.setColourDepth(depth);
  if (lastScreen_ && !graphicsShown_) textPending_ = true;
}

bool TerminalDisplay::fits() const {
  return size_.columns >= ScreenRenderer::kMinColumns &&
         size_.rows >= ScreenRenderer::kMinRows;
}

// ---- the text screen and the guide

void TerminalDisplay::showGuide(const GuideWords& words,
                                bool terminalKeepsTitles) {
  guide_ = std::make_unique<TerminalGuide>(words, terminalKeepsTitles);
}

void TerminalDisplay::presentState(const ExerciseState& state) {
  if (guide_) guide_->update(state);
}

void TerminalDisplay::drawGuide(bool repaint) {
  if (!guide_) return;
  const bool pushed = guide_->titlePushed();
  const std::string out =
      guide_->show(size_.columns, size_.rows,
                   !graphicsShown_ && fits() && !noticeShown_, repaint);
  if (!pushed && guide_->titlePushed() && titleTaken_) titleTaken_();
  out_.writeOut(out);
}

void TerminalDisplay::presentText(const TextScreen& screen) {
  lastScreen_ = screen;
  textPending_ = true;
}

void TerminalDisplay::flush() {
  if (graphicsShown_) {
    if (surface_ != nullptr) graphics_.present(*surface_, *surfaceTexts_);
    drawGuide(false);
    return;
  }
  if (!textPending_ || !lastScreen_) {
    drawGuide(false);
    return;
  }
  textPending_ = false;
  showScreen(*lastScreen_);
}

void TerminalDisplay::showScreen(const TextScreen& screen) {
  if (!fits()) {
    if (!noticeShown_) showTooSmallNotice();
    return;
  }
  noticeShown_ = false;
  // A whole frame paints the rows below the screen black.
  const bool whole = renderer_.paintsWhole();
  out_.writeOut(renderer_.render(screen, size_.columns, size_.rows));
  drawGuide(whole);
}

void TerminalDisplay::showTooSmallNotice() {
  noticeShown_ = true;
  out_.writeOut(renderer_.tooSmallNotice(size_.columns, size_.rows));
}

void TerminalDisplay::redraw() {
  if (graphicsShown_) {
    graphics_.resized();
    flush();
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

int TerminalDisplay::enterGraphics(const GraphicsAbilities& abilities) {
  const int result = graphics_.enter(abilities);
  if (result == 0) {
    graphicsShown_ = true;
    surface_ = nullptr;
    textPending_ = false;
    noticeShown_ = false;
    // The picture writes over the terminal: the text screen is repainted
    // whole when it comes back.
    renderer_.invalidate();
  }
  return result;
}

void TerminalDisplay::presentSurface(const Framebuffer& pixels,
                                     const std::vector<SurfaceText>& texts) {
  if (!graphicsShown_) return;
  // Drawn before the next wait, and only if it changed.
  surface_ = &pixels;
  surfaceTexts_ = &texts;
}

void TerminalDisplay::leaveGraphics() {
  if (!graphicsShown_) return;
  graphicsShown_ = false;
  surface_ = nullptr;
  surfaceTexts_ = nullptr;
  graphics_.leave();
  renderer_.erased();
  lastScreen_.reset();
  textPending_ = false;
}

// ---- handing the terminal back

std::string TerminalDisplay::handBack(bool ending) {
  std::string out;
  if (graphicsShown_) {
    // The picture is taken down by the graphics output's own bytes,
    // collected so that they too wait no longer than the rest.
    out += out_.collect([this] { graphics_.leave(); });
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
  return out;
}

void TerminalDisplay::resume(const GraphicsAbilities& abilities) {
  renderer_.invalidate();
  if (graphicsShown_) graphics_.enter(abilities);
}

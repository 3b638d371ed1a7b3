#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/text_screen.h"
#include "platform/terminal/screen_renderer.h"
#include "platform/terminal/terminal_graphics.h"
#include "platform/terminal/terminal_guide.h"
#include "platform/terminal/terminal_output.h"
#include "plot/framebuffer.h"

// What the terminal shows of the program: the text screen or the graphics
// surface presented last, drawn only when the frontend is about to wait
// for the terminal (a key taken from the queue draws nothing), and never
// larger than the terminal: a text screen that does not fit leaves a
// notice of the size it needs instead.
class TerminalDisplay {
 public:
  explicit TerminalDisplay(TerminalOutput& out);

  // The terminal's size; resized() when it changed: drawn again, whole.
  void setSize(const TerminalChannel::Size& size) { size_ = size; }
  void resized(const TerminalChannel::Size& size);
  // From now on, colours as `depth`; the text screen is painted again,
  // whole.
  void setColourDepth(ColourDepth depth);
  // Someone else wrote to the terminal: the next frame paints it whole.
  void invalidate() { renderer_.invalidate(); }

  // The guide beside the screen from now on, in `words`, in the title too
  // where the terminal keeps titles.
  void showGuide(const GuideWords& words, bool terminalKeepsTitles);
  void presentState(const ExerciseState& state);

  void presentText(const TextScreen& screen);
  int enterGraphics(const GraphicsAbilities& abilities);
  void presentSurface(const Framebuffer& pixels,
                      const std::vector<SurfaceText>& texts);
  void leaveGraphics();

  // Draws what was presented since the last call.
  void flush();
  // Keys wait while a text screen does not fit the terminal.
  bool holdsKeys() const { return !graphicsShown_ && !fits(); }
  bool graphicsShown() const { return graphicsShown_; }
  GraphicsMode mayShowPictureIn() const { return graphics_.mayShowPictureIn(); }
  // The guide stands in the terminal's title, the terminal's own kept.
  bool titlePushed() const { return guide_ && guide_->titlePushed(); }
  // Called once titlePushed() holds and before the bytes that push the
  // title are written: a signal in between must give the title back.
  void onTitleTaken(std::function<void()> taken) {
    titleTaken_ = std::move(taken);
  }

  // What hands the terminal back: the picture taken down, the cursor
  // below the last screen. For the end, what the program said last stays
  // readable; after a stop, resume() shows the picture again (the
  // graphics shown only).
  std::string handBack(bool ending);
  void resume(const GraphicsAbilities& abilities);

 private:
  bool fits() const;
  void showScreen(const TextScreen& screen);
  void showTooSmallNotice();
  void redraw();
  // The guide's bytes after what was just drawn (`repaint`: the rows below
  // the screen were painted over).
  void drawGuide(bool repaint);

  TerminalOutput& out_;
  ScreenRenderer renderer_;
  TerminalChannel::Size size_;
  std::optional<TextScreen> lastScreen_;
  bool textPending_ = false;  // presented, not yet drawn
  bool noticeShown_ = false;
  std::unique_ptr<TerminalGuide> guide_;
  std::function<void()> titleTaken_;

  TerminalGraphics graphics_;
  bool graphicsShown_ = false;
  // The surface presented last: it lives until leaveGraphics. The graphics
  // output draws it again only when it changed.
  const Framebuffer* surface_ = nullptr;
  const std::vector<SurfaceText>* surfaceTexts_ = nullptr;
};

#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "console/key_source.h"
#include "console/keyboard_buffer.h"
#include "console/text_presenter.h"
#include "console/text_screen.h"
#include "platform/common/pixel_screen.h"
#include "platform/web/browser_keys.h"
#include "platform/web/sharp_painter.h"
#include "plot/surface_presenter.h"
#include "record/lab_record.h"
#include "record/memory_sink.h"
#include "run/state_presenter.h"
#include "words/words.h"

// Thrown by a key read once the page has asked for the session to start
// again (in another language): it unwinds the program to main, which
// starts the next session at once, without an end.
struct SessionRestart {};

// The page's canvas is the PC's screen and the page's key events its
// keyboard. A blocking key read suspends the program (Asyncify) until the
// page hands over a key; the page never calls into the program otherwise
// than through the entries below, which only queue keys and wake the read.
class WebFrontend : public KeySource,
                    public TextPresenter,
                    public SurfacePresenter,
                    public StatePresenter {
 public:
  // KeySource
  KeyEvent readKey() override;
  bool breakPending() override;
  // TextPresenter
  void presentText(const TextScreen& screen) override;
  // SurfacePresenter
  int enterGraphics() override;
  void presentSurface(const Framebuffer& pixels,
                      const std::vector<SurfaceText>& texts) override;
  void leaveGraphics() override;
  // StatePresenter: the page is told the phase and the guide's words
  // whenever they change, also where the screen stays as it was.
  void presentState(const ExerciseState& state) override;

  // A fresh session speaking `words` (its guide too): empty text screen,
  // nothing typed ahead.
  void startSession(const Words& words);
  // The program ended with `code`: the last screen stays; the page says why
  // and offers a new session, which this waits for.
  void endSession(int code);

  // From the page's event handlers. keyDown tells whether the key was the
  // program's (the browser then does nothing of its own with it).
  bool keyDown(const std::string& key, const std::string& code,
               BrowserModifiers mods);
  void typeText(const std::string& utf8);
  void requestNewSession();
  // The session under way ends at its next key read, which throws
  // SessionRestart.
  void requestRestart();

  // Row `row` (1..25) of the text screen presented last, UTF-8, trailing
  // blanks removed; read by the page's test hook and its text for screen
  // readers.
  std::string row(int row) const;
  // A count that changes whenever row `row`'s text does (not its cursor):
  // a row whose count is as before need not be read again.
  unsigned rowRevision(int row) const;
  bool showingGraphics() const { return screen_.graphics(); }
  // The texts on the graphics surface shown last, UTF-8, one a line in the
  // order they were drawn, each after a letter: "x" or "y" for the label of
  // a tick on that axis, "-" for any other; for the page's description of
  // the plot.
  const std::string& surfaceTexts() const { return surfaceTexts_; }

  // The files of the lab record of every session so far; the page offers
  // them for download once there are any.
  MemorySink& record() { return record_; }
  // The session's lab record (null between sessions), held: the version a
  // key makes waits until the frame that answers the key is painted, as
  // the report's files take longer to make than the rest of the key, and
  // is written before the next wait for a key, unless more keys are
  // queued already (a paste writes its last version only). Another record,
  // or null, first writes what waits of the one before.
  void holdRecord(LabRecord* record);
  // Writes the version that waits, if one does, and tells the page.
  void releaseRecord();

  // The page's canvases the program paints: the screen, and the plot's
  // copy beside it (the graphics surface shown last).
  enum class Canvas { Screen, PlotCopy };
  // Paints `canvas` at `width` x `height` device pixels, what changed since
  // its last paint or with `all` all of it, and returns the device pixels
  // painted; its pixels are then those of painter(canvas).
  PixelRect paint(Canvas canvas, int width, int height, bool all);
  const SharpPainter& painter(Canvas canvas) const {
    return canvas == Canvas::Screen ? screenPainter_ : copyPainter_;
  }

 private:
  void queue(const KeyEvent& key);
  // Brings shown_ up to the screen and, when that changed it, tells the
  // page to paint at its next frame.
  void redraw();
  // The PC pixels of shown_ that changed, for each kind of screen.
  PixelRect takeText();
  PixelRect takeSurface();
  // Tells the page what the record holds, before each wait.
  void showRecord();

  const GuideWords* guide_ = nullptr;
  unsigned long shownRevision_ = 0;  // of the state the page was told last
  KeyboardBuffer keys_;
  bool ended_ = false;
  bool newSession_ = false;
  bool restart_ = false;
  PixelScreen screen_;
  // The picture the screen's canvas is painted from, 640 x 480, and what
  // it was made of.
  Framebuffer shown_;
  bool shownAny_ = false;
  bool shownGraphics_ = false;
  TextScreen shownText_;
  bool shownCursor_ = false;
  std::array<unsigned, TextScreen::kRows + 1> rowRevisions_{};
  // What changed since the screen's canvas was last painted.
  PixelRect changed_;
  SharpPainter screenPainter_;
  SharpPainter copyPainter_;
  std::string surfaceTexts_;
  MemorySink record_;
  LabRecord* held_ = nullptr;
};

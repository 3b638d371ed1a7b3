/*
 * Runs the program's blocking screen and keyboard calls on a web page. The present calls change
 * screen_; redraw then copies the differences into shown_, joins their rectangle to changed_ and
 * asks the page for a frame, and paint turns that rectangle into device pixels and clears it. The
 * page's handlers only queue keys or set flags, which the loops in readKey and endSession look at
 * after each wait. startSession has to come first: it sets the guide's words and clears the keys
 * and flags of the session before.
 */
#include "platform/web/web_frontend.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "console/cp866.h"
#include "guide/guide_line.h"
#include "platform/common/cursor_blink.h"
#include "platform/common/raster.h"
#include "platform/common/screen_text.h"
#include "platform/common/typed_text.h"
#include "platform/web/byte_runs.h"

// The page's side, in page.js.
EM_JS(void, bandgap_page_show, (), { Module.bandgapPage.show(); });
EM_JS(void, bandgap_page_waiting, (), { Module.bandgapPage.waiting(); });
EM_JS(void, bandgap_page_record, (int files, int writes),
      { Module.bandgapPage.record(files, writes); });
EM_JS(void, bandgap_page_ended, (int code),
      { Module.bandgapPage.ended(code); });
EM_JS(void, bandgap_page_started, (), { Module.bandgapPage.started(); });
// UTF8ToString makes the page's own strings during the call, so the three pointers need to stay
// valid only until it returns.
EM_JS(void, bandgap_page_state,
      (const char* phase, const char* step, const char* refusal), {
        Module.bandgapPage.state(UTF8ToString(phase), UTF8ToString(step),
                                 UTF8ToString(refusal));
      });
// Resolves when the page wakes the program, or after `milliseconds` (never
// when negative).
EM_ASYNC_JS(void, bandgap_page_wait, (int milliseconds),
            { await Module.bandgapPage.wait(milliseconds); });
// Resolves after the page's next frame is painted.
EM_ASYNC_JS(void, bandgap_page_after_frame, (),
            { await Module.bandgapPage.afterFrame(); });

namespace {
// The text screen's pixel rows stand in the middle of the surface's.
constexpr int kTextTop = (kSurfaceHeight - TextScreen::kRows * kCellHeight) / 2;

// Whether row `row` holds the same cells on both screens, compared as the
// row's bytes rather than cell by cell.
bool SameRow(const TextScreen& a, const TextScreen& b, int row) {
  // With padding in a cell, equal cells could differ in bytes and an unchanged row would count as
  // changed.
  static_assert(sizeof(TextCell) == 3, "a cell is its three bytes");
  constexpr int kBytes =
      TextScreen::kColumns * static_cast<int>(sizeof(TextCell));
  const auto bytes = [row](const TextScreen& screen) {
    return reinterpret_cast<const std::uint8_t*>(&screen.at(1, row));
  };
  return SameBytes(bytes(a), bytes(b), kBytes);
}
}  // namespace

KeyEvent WebFrontend::readKey() {
  if (screen_.showCursor()) redraw();
  // The frame is awaited first, so that the answer to the last key is on the screen while the
  // record is written. A key that comes in during this wait does not put the writing off.
  if (held_ != nullptr && held_->versionWaits() && keys_.empty()) {
    bandgap_page_after_frame();
    releaseRecord();
  }
  showRecord();
  bandgap_page_waiting();
  CursorBlink blink(emscripten_get_now());
  while (keys_.empty() && !restart_) {
    // Graphics has no blinking cursor, so only the page ends that wait; on the text screen it
    // lasts until the next blink at most.
    bandgap_page_wait(screen_.graphics() ? -1
                                         : blink.msLeft(emscripten_get_now()));
    if (!screen_.graphics() && blink.due(emscripten_get_now())) {
      screen_.blink();
      redraw();
    }
  }
  // Tested before the queue, so a restart wins over keys already typed, also when it was asked for
  // before this read and the loop never ran.
  if (restart_) throw SessionRestart{};
  return *keys_.take();
}

bool WebFrontend::breakPending() {
  // The page's handlers run only while the program waits, so whatever was
  // pressed is already queued.
  return keys_.breakFirst();
}

void WebFrontend::presentText(const TextScreen& screen) {
  screen_.showText(screen);
  redraw();
}

int WebFrontend::enterGraphics() {
  surfaceTexts_.clear();
  screen_.enterGraphics();
  redraw();
  return 0;
}

void WebFrontend::presentSurface(const Framebuffer& pixels,
                                 const std::vector<SurfaceText>& texts) {
  surfaceTexts_.clear();
  for (const SurfaceText& t : texts) {
    // tickX is tested first, so a text with both ticks at 0 or above counts as "x". The text 0.5
    // with tickX 3 gives the line "x0.5".
    surfaceTexts_ += t.tickX >= 0 ? 'x' : t.tickY >= 0 ? 'y' : '-';
    surfaceTexts_ += cp866::ToUtf8(t.text);
    surfaceTexts_ += '\n';
  }
  screen_.showSurface(pixels);
  redraw();
}

void WebFrontend::leaveGraphics() {
  screen_.leaveGraphics();
  redraw();
}

// Needs guide_, so a session must have been started. A state with revision 0 is passed on each
// time; another is skipped when its revision is the one told last.
void WebFrontend::presentState(const ExerciseState& state) {
  // A paste brings thousands of waits in one state: the page hears of a
  // state once (of every wait it hears by bandgap_page_waiting).
  if (state.revision != 0 && state.revision == shownRevision_) return;
  shownRevision_ = state.revision;
  const GuideText guide = GuideFor(state, *guide_);
  bandgap_page_state(std::string(PhaseName(state.phase)).c_str(),
                     guide.step.c_str(), guide.refusal.c_str());
}

// The row counts are not reset: a reader that kept a count from the last session must still see a
// changed row as changed. The record stays too, as it gathers the files of every session.
void WebFrontend::startSession(const Words& words) {
  guide_ = &words.guide;
  restart_ = false;
  keys_.clear();
  shownRevision_ = 0;  // a new session counts its states afresh
  ended_ = false;
  newSession_ = false;
  screen_.leaveGraphics();
  bandgap_page_started();
  redraw();
}

// ended_ is set before the first wait, so keys pressed from then on are dropped. A new session
// requested while the old one still ran is remembered, and the wait is then skipped.
void WebFrontend::endSession(int code) {
  ended_ = true;
  keys_.clear();
  screen_.hideCursor();
  redraw();
  showRecord();
  bandgap_page_ended(code);
  while (!newSession_) bandgap_page_wait(-1);
}

void WebFrontend::queue(const KeyEvent& key) {
  if (ended_) return;
  keys_.push(key);
}

// The translation to a PC key is tried before plain typing. After the session's end the key is
// still claimed from the browser, though nothing is queued.
bool WebFrontend::keyDown(const std::string& key, const std::string& code,
                          BrowserModifiers mods) {
  if (const auto pcKey = KeyOfBrowserKey(key, code, mods)) {
    queue(*pcKey);
    return true;
  }
  if (TypesCharacter(key, mods)) {
    typeText(key);
    return true;
  }
  return false;
}

void WebFrontend::typeText(const std::string& utf8) {
  if (ended_) return;
  AppendKeysOfText(utf8, keys_);
}

void WebFrontend::requestNewSession() { newSession_ = true; }

// Only sets the flag: a read under way notices it when its wait ends, which in graphics takes a
// wake from the page.
void WebFrontend::requestRestart() { restart_ = true; }

std::string WebFrontend::row(int row) const {
  return ShownRowText(screen_.text(), row);
}

unsigned WebFrontend::rowRevision(int row) const {
  if (row < 1 || row > TextScreen::kRows) return 0;
  return rowRevisions_[static_cast<std::size_t>(row)];
}

void WebFrontend::holdRecord(LabRecord* record) {
  // Has to run before held_ changes, since it works on the record held so far.
  releaseRecord();
  held_ = record;
  if (held_ != nullptr) held_->hold();
}

void WebFrontend::releaseRecord() {
  if (held_ == nullptr || !held_->versionWaits()) return;
  // Releasing lets the waiting version go; holding again at once makes the next one wait in its
  // turn.
  held_->release();
  held_->hold();
  showRecord();
}

void WebFrontend::showRecord() {
  bandgap_page_record(static_cast<int>(record_.files().size()),
                      static_cast<int>(record_.writes()));
}

void WebFrontend::redraw() {
  const PixelRect changed = screen_.graphics() ? takeSurface() : takeText();
  shownAny_ = true;
  if (changed.empty()) return;
  // Several redraws can come before the page paints, so the rectangles are joined: columns 0 to 8
  // and 16 to 24 become 0 to 24.
  changed_ = changed_.joined(changed);
  bandgap_page_show();
}

// Finds the changed columns of each row, draws those rows anew and returns the rectangle around
// the changes. Changed columns 3 to 5 give a left edge of 2 * kCellWidth and a right edge of 5 *
// kCellWidth, as columns count from 1 and the right edge is excluded.
PixelRect WebFrontend::takeText() {
  const TextScreen& text = screen_.text();
  const bool cursor = screen_.cursorShown();
  const bool all = !shownAny_ || shownGraphics_;
  // The text rows need not cover the picture's whole height, so what graphics left above and below
  // them is wiped here.
  if (all) std::fill(shown_.pixels.begin(), shown_.pixels.end(), 0);
  // The first and last changed column of each row, 1-based.
  std::array<int, TextScreen::kRows + 1> first{};
  std::array<int, TextScreen::kRows + 1> last{};
  const auto mark = [&](int column, int row) {
    const auto r = static_cast<std::size_t>(row);
    // 0 means nothing marked yet; without the test the minimum would stay 0 and the row would be
    // passed over below.
    first[r] = first[r] == 0 ? column : std::min(first[r], column);
    last[r] = std::max(last[r], column);
  };
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    // A key changes a row or two: the others are passed over whole.
    if (!all && SameRow(text, shownText_, row)) continue;
    ++rowRevisions_[static_cast<std::size_t>(row)];
    for (int column = 1; column <= TextScreen::kColumns; ++column) {
      if (all || text.at(column, row) != shownText_.at(column, row)) {
        mark(column, row);
      }
    }
  }
  if (cursor != shownCursor_ || text.cursorColumn != shownText_.cursorColumn ||
      text.cursorRow != shownText_.cursorRow) {
    // The cell comparison does not see the cursor, so its old cell is marked to erase it and its
    // new cell to draw it. A move from column 5 to 6 in one row marks both.
    if (shownCursor_) mark(shownText_.cursorColumn, shownText_.cursorRow);
    if (cursor) mark(text.cursorColumn, text.cursorRow);
  }
  PixelRect changed;
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    const auto r = static_cast<std::size_t>(row);
    if (first[r] == 0) continue;
    RasterizeTextRow(text, cursor, row, shown_, kTextTop);
    const int top = kTextTop + (row - 1) * kCellHeight;
    changed = changed.joined({(first[r] - 1) * kCellWidth, top,
                              last[r] * kCellWidth, top + kCellHeight});
  }
  if (all) changed = {0, 0, shown_.width, shown_.height};
  shownText_ = text;
  shownCursor_ = cursor;
  shownGraphics_ = false;
  return changed;
}

PixelRect WebFrontend::takeSurface() {
  const Framebuffer& surface = screen_.surface();
  const bool all = !shownAny_ || !shownGraphics_;
  const auto width = static_cast<std::size_t>(shown_.width);
  PixelRect changed;
  for (int y = 0; y < shown_.height; ++y) {
    const std::uint8_t* from =
        surface.pixels.data() + static_cast<std::size_t>(y) * width;
    std::uint8_t* to =
        shown_.pixels.data() + static_cast<std::size_t>(y) * width;
    if (!all && std::memcmp(from, to, width) == 0) continue;
    std::size_t left = 0;
    std::size_t right = width;
    // The rows are known to differ here, so both searches stop inside the row. With differences at
    // pixels 10 and 20 only, left is 10 and right is 21, and 11 bytes are copied.
    if (!all) {
      while (from[left] == to[left]) ++left;
      while (from[right - 1] == to[right - 1]) --right;
    }
    std::memcpy(to + left, from + left, right - left);
    changed = changed.joined(
        {static_cast<int>(left), y, static_cast<int>(right), y + 1});
  }
  shownGraphics_ = true;
  return changed;
}

PixelRect WebFrontend::paint(Canvas canvas, int width, int height, bool all) {
  SharpPainter& painter =
      canvas == Canvas::Screen ? screenPainter_ : copyPainter_;
  // Resized only on a new size, since a resize makes the next paint cover the whole canvas.
  if (painter.width() != width || painter.height() != height) {
    painter.resize(width, height);
  }
  // The copy is painted whole from the surface itself and leaves changed_ alone, which counts only
  // for the screen's canvas.
  if (canvas == Canvas::PlotCopy) {
    return painter.paint(screen_.surface(),
                         {0, 0, kSurfaceWidth, kSurfaceHeight});
  }
  const PixelRect changed =
      all ? PixelRect{0, 0, kSurfaceWidth, kSurfaceHeight} : changed_;
  changed_ = {};
  return painter.paint(shown_, changed);
}

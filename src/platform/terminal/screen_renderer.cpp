#include "platform/terminal/screen_renderer.h"

#include <algorithm>
#include <cstddef>

#include "console/cp866.h"
#include "console/utf8.h"
#include "platform/common/screen_text.h"
#include "platform/desktop/user_message.h"
#include "platform/terminal/escape_sequences.h"

namespace {

constexpr int kColumns = TextScreen::kColumns;

void AppendGlyph(std::string& out, std::uint8_t ch) {
  const char32_t u = cp866::ToUnicode(ch);
  // A control character would act instead of showing.
  utf8::Append(out, u < 0x20 || u == 0x7F ? U' ' : u);
}

// Frames longer than this hide the cursor while they are drawn, so that it
// is not seen running across the screen.
constexpr std::size_t kHideCursorAbove = 64;

}  // namespace

int ScreenRenderer::firstShownRow(int terminalRows, int cursorRow) {
  if (terminalRows >= TextScreen::kRows) return 1;
  return cursorRow > terminalRows ? TextScreen::kRows - terminalRows + 1 : 1;
}

void ScreenRenderer::setColourDepth(ColourDepth depth) {
  if (depth == depth_) return;
  depth_ = depth;
  valid_ = false;
}

void ScreenRenderer::moveTo(std::string& out, int column, int row) {
  if (cursor_.row == row && cursor_.column == column) return;
  // The short moves along a row: one back (an erased echo), to its start.
  if (cursor_.row == row && cursor_.column > 0) {
    if (column == cursor_.column - 1) {
      out += '\b';
      cursor_.column = column;
      return;
    }
    if (column == 1) {
      out += '\r';
      cursor_.column = column;
      return;
    }
  }
  vt::AppendCursorTo(out, column, row);
  cursor_ = {column, row};
}

void ScreenRenderer::setColours(std::string& out, const TextCell& cell) {
  const int fg = cell.fg & 15;
  const int bg = cell.bg & 15;
  if (fg == fg_ && bg == bg_) return;
  out += vt::kCsi;
  if (fg != fg_) AppendSgrColour(out, fg, false, depth_);
  if (fg != fg_ && bg != bg_) out += ';';
  if (bg != bg_) AppendSgrColour(out, bg, true, depth_);
  out += 'm';
  fg_ = fg;
  bg_ = bg;
}

std::string ScreenRenderer::render(const TextScreen& screen, int columns,
                                   int rows) {
  columns_ = columns;  // a wider terminal shows the screen at its left
  const int shownRows = std::min(rows, TextScreen::kRows);
  const int firstRow = firstShownRow(rows, screen.cursorRow);
  std::string out;
  const bool full = !valid_ || shownRows != shownRows_;
  if (full) {
    // Whatever the terminal showed, and in whichever colours: start from a
    // terminal erased in black with attributes off, then paint every cell,
    // so the screen and the space around it are black whatever the
    // terminal's own background.
    out += BlackBackground(depth_);
    out += vt::kCursorHome;
    out += vt::kEraseScreen;
    cursor_ = {1, 1};
    fg_ = -1;
    bg_ = 0;
    shownRows_ = shownRows;
    shown_.assign(static_cast<std::size_t>(shownRows) * kColumns, TextCell{});
  }
  firstRow_ = firstRow;
  for (int row = 1; row <= shownRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      const TextCell& want = screen.at(column, row + firstRow - 1);
      TextCell& have =
          shown_[static_cast<std::size_t>((row - 1) * kColumns + column - 1)];
      if (!full && want == have) continue;
      // Rewriting a cell or two in between is shorter than a jump.
      if (cursor_.row == row && cursor_.column > 0 && column > cursor_.column &&
          column - cursor_.column <= 2) {
        for (int c = cursor_.column; c < column; ++c) {
          const TextCell& between = screen.at(c, row + firstRow - 1);
          setColours(out, between);
          AppendGlyph(out, between.ch);
        }
        cursor_.column = column;
      }
      moveTo(out, column, row);
      setColours(out, want);
      AppendGlyph(out, want.ch);
      have = want;
      // After the last column the terminal's cursor waits to wrap; where
      // it then goes differs between terminals.
      cursor_.column = column < kColumns ? column + 1 : 0;
      if (cursor_.column == 0) cursor_.row = 0;
    }
  }
  const std::size_t drawn = out.size();
  moveTo(out, screen.cursorColumn, screen.cursorRow - firstRow + 1);
  if (full || drawn > kHideCursorAbove) {
    out.insert(0, vt::kHideCursor);
    out += vt::kShowCursor;
  }
  valid_ = true;
  return out;
}

std::string ScreenRenderer::plainText(const TextScreen& screen) {
  std::string out;
  int pendingRows = 0;  // empty rows not yet known to have text below
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    const std::string text = ShownRowText(screen, row);
    if (text.empty()) {
      ++pendingRows;
      continue;
    }
    for (; pendingRows > 0; --pendingRows) out += "\r\n";
    out += text;
    out += "\r\n";
  }
  return out;
}

std::string ScreenRenderer::tooSmallNotice(int columns, int rows) {
  valid_ = false;
  const std::string needed =
      std::to_string(kMinColumns) + "x" + std::to_string(kMinRows);
  const std::string now = std::to_string(columns) + "x" + std::to_string(rows);
  const std::string lines[] = {
      Fill(DesktopWordsFor(Language::kRussian).terminalTooSmall, needed, now),
      Fill(DesktopWordsFor(Language::kEnglish).terminalTooSmall, needed, now)};
  // Broken into lines by hand, by characters: whether a terminal wraps at
  // its edge is a setting.
  std::string out = BlackBackground(depth_);
  out += vt::kCursorHome;
  out += vt::kEraseScreen;
  out += vt::kCsi;
  AppendSgrColour(out, 7, false, depth_);
  out += 'm';
  const int width = columns > 1 ? columns - 1 : 1;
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
  return out;
}

void ScreenRenderer::erased() {
  valid_ = false;
  shown_.assign(shown_.size(), TextCell{});
}

std::string ScreenRenderer::farewell() const {
  std::string out;
  int lastUsed = 0;
  {
    for (int row = 1; row <= shownRows_; ++row) {
      for (int column = 1; column <= kColumns; ++column) {
        if (!IsBlank(shown_[static_cast<std::size_t>((row - 1) * kColumns +
                                                     column - 1)])) {
          lastUsed = row;
          break;
        }
      }
    }
  }
  // Default colours first, so that what is erased and a line scrolled in
  // below are the terminal's own.
  out += vt::kAttributesOff;
  if (columns_ > kColumns) {
    // Right of the screen's rows the terminal's background comes back.
    for (int row = 1; row <= lastUsed; ++row) {
      vt::AppendCursorTo(out, kColumns + 1, row);
      out += vt::kEraseToLineEnd;
    }
  }
  if (lastUsed == 0) {
    out += vt::kCursorHome;
  } else {
    vt::AppendCursorTo(out, 1, lastUsed);
    out += "\r\n";
  }
  out += vt::kEraseBelow;
  out += vt::kShowCursor;
  return out;
}

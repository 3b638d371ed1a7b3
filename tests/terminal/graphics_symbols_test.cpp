#include "platform/terminal/graphics_symbols.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/cp866.h"
#include "support/plot_rig.h"

namespace {

// Just enough of a terminal to replay the symbol picture: cursor
// positioning, SGR colours and UTF-8 characters.
struct Cell {
  char32_t ch = 0;  // 0: never written
  int fg = -1;      // SGR number in effect (30..37, 90..97), -1 default
  bool bold = false;
  int bg = -1;
};

struct Screen {
  int cols, rows;
  std::vector<Cell> cells;
  Screen(int c, int r)
      : cols(c), rows(r), cells(static_cast<std::size_t>(c * r)) {}
  const Cell& at(int col, int row) const {
    return cells[static_cast<std::size_t>(row * cols + col)];
  }
};

Screen Replay(const std::string& s, int cols, int rows) {
  Screen screen(cols, rows);
  int x = 0, y = 0, fg = -1, bg = -1;
  bool bold = false;
  std::size_t i = 0;
  while (i < s.size()) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b == 0x1b) {
      EXPECT_EQ(s[i + 1], '[');
      std::size_t j = i + 2;
      std::vector<int> params{0};
      while (j < s.size() && ((s[j] >= '0' && s[j] <= '9') || s[j] == ';')) {
        if (s[j] == ';')
          params.push_back(0);
        else
          params.back() = params.back() * 10 + (s[j] - '0');
        ++j;
      }
      const char final = s[j];
      if (final == 'H') {
        // An empty or zero parameter is the first row or column.
        y = std::max(params[0], 1) - 1;
        x = (params.size() > 1 ? std::max(params[1], 1) : 1) - 1;
      } else if (final == 'm') {
        for (int p : params) {
          if (p == 0) {
            fg = bg = -1;
            bold = false;
          } else if (p == 1)
            bold = true;
          else if (p == 22)
            bold = false;
          else if ((p >= 30 && p <= 37) || (p >= 90 && p <= 97))
            fg = p;
          else if (p >= 40 && p <= 47)
            bg = p;
          else
            ADD_FAILURE() << "SGR " << p;
        }
      } else {
        ADD_FAILURE() << "sequence ending in " << final;
      }
      i = j + 1;
      continue;
    }
    char32_t u;
    int extra;
    if (b < 0x80) {
      u = b;
      extra = 0;
    } else if (b < 0xE0) {
      u = b & 0x1Fu;
      extra = 1;
    } else if (b < 0xF0) {
      u = b & 0x0Fu;
      extra = 2;
    } else {
      u = b & 0x07u;
      extra = 3;
    }
    for (int k = 1; k <= extra; ++k)
      u = (u << 6) |
          (static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) &
           0x3Fu);
    i += static_cast<std::size_t>(extra + 1);
    EXPECT_TRUE(x < cols && y < rows) << "write outside the grid";
    if (x < cols && y < rows) {
      Cell& c = screen.cells[static_cast<std::size_t>(y * cols + x)];
      EXPECT_EQ(c.ch, 0u) << "cell written twice";
      c = Cell{u, fg, bold, bg};
    }
    ++x;
  }
  return screen;
}

}  // namespace

TEST(SymbolsTest, OneLitPixelLightsItsDotInEachStyle) {
  // Pixel (13, 27) on an 80 x 24 grid: 8 x 20 pixels per cell, so cell
  // (1, 1) at offset (5, 7) in it -- the right column; the second of four
  // braille rows (5 px each), the second of three sextant rows (6.67 px),
  // the top of two block rows (10 px).
  struct Case {
    SymbolStyle style;
    bool boldBright;
    char32_t expected;
    int fg;
    bool bold;
  };
  const Case cases[] = {
      {SymbolStyle::Braille, false, U'\u2810', 91, false},       // dot 5
      {SymbolStyle::Sextants, false, U'\U0001FB07', 91, false},  // sextant 4
      {SymbolStyle::Blocks, true, U'\u2580', 31, true},          // upper half
  };
  Framebuffer fb(640, 480);
  fb.set(13, 27, 12);
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.style));
    const Screen s =
        Replay(EncodeSymbols(fb, {}, {80, 24, c.style, c.boldBright}), 80, 24);
    int lit = 0;
    for (int row = 0; row < 24; ++row)
      for (int col = 0; col < 80; ++col) {
        const Cell& cell = s.at(col, row);
        ASSERT_NE(cell.ch, 0u)
            << "cell (" << col << "," << row << ") not written";
        EXPECT_EQ(cell.bg, 40) << "black background";
        if (cell.ch != U' ') ++lit;
      }
    EXPECT_EQ(lit, 1);
    EXPECT_EQ(s.at(1, 1).ch, c.expected);
    EXPECT_EQ(s.at(1, 1).fg, c.fg);
    EXPECT_EQ(s.at(1, 1).bold, c.bold);
  }
}

TEST(SymbolsTest, BlockSubsetKeepsEveryLitDotLit) {
  // 2 x 2 dots per cell on a 1 x 1 grid: each dot is a 320 x 240 quadrant.
  struct Case {
    std::vector<std::pair<int, int>> pixels;
    char32_t expected;
  };
  const Case cases[] = {
      {{{0, 0}}, U'\u2580'},
      {{{639, 479}}, U'\u2584'},
      {{{0, 0}, {0, 479}}, U'\u258C'},
      {{{639, 0}, {639, 479}}, U'\u2590'},
      {{{0, 0}, {639, 479}}, U'\u2588'},  // a diagonal has no half block
      {{{0, 0}, {639, 0}, {0, 479}}, U'\u2588'},
  };
  for (const Case& c : cases) {
    Framebuffer fb(640, 480);
    for (auto [x, y] : c.pixels) fb.set(x, y, 15);
    const Screen s =
        Replay(EncodeSymbols(fb, {}, {1, 1, SymbolStyle::Blocks, true}), 1, 1);
    EXPECT_EQ(s.at(0, 0).ch, c.expected) << c.pixels.size() << " pixels";
  }
}

TEST(SymbolsTest, CellTakesTheColourOfMostLitPixels) {
  Framebuffer fb(640, 480);
  // Cell (0, 0) of 80 x 24 is 8 x 20 pixels: three light blue, one white,
  // and black (the majority) does not count.
  fb.set(0, 0, 9);
  fb.set(1, 0, 9);
  fb.set(2, 0, 9);
  fb.set(7, 19, 15);
  const Screen s = Replay(
      EncodeSymbols(fb, {}, {80, 24, SymbolStyle::Braille, false}), 80, 24);
  // Dots: (0,0) and (1,0) from x 0..3 and 4..7 at y 0; (1,3) from y 19.
  EXPECT_EQ(s.at(0, 0).ch, U'\u2800' + 0x01 + 0x80);
  EXPECT_EQ(s.at(0, 0).fg, 94);
}

TEST(SymbolsTest, TextsAreCharactersAtTheirCells) {
  Framebuffer fb(640, 480);
  // Glyph pixels under a text, which must not show as dots beside it on a
  // grid finer than the font (160 columns: 4 pixels per cell).
  for (int x = 0; x < 24; ++x) fb.set(60 + x, 22, 15);
  fb.set(300, 300, 9);
  const std::vector<SurfaceText> texts = {
      {60, 20, 15, std::string(cp866::Encode("LNG").view())},
      {100, 400, 12, std::string(cp866::Encode("для Esc").view())},
  };
  for (auto [cols, rows] :
       std::vector<std::pair<int, int>>{{80, 24}, {160, 48}}) {
    SCOPED_TRACE(cols);
    const Screen s = Replay(
        EncodeSymbols(fb, texts, {cols, rows, SymbolStyle::Braille, false}),
        cols, rows);
    const int lngCol = 60 * cols / 640, lngRow = 20 * rows / 480;
    EXPECT_EQ(s.at(lngCol, lngRow).ch, U'L');
    EXPECT_EQ(s.at(lngCol + 1, lngRow).ch, U'N');
    EXPECT_EQ(s.at(lngCol + 2, lngRow).ch, U'G');
    EXPECT_EQ(s.at(lngCol, lngRow).fg, 97);
    const int msgCol = 100 * cols / 640, msgRow = 400 * rows / 480;
    const std::u32string msg = U"для Esc";
    for (std::size_t k = 0; k < msg.size(); ++k) {
      EXPECT_EQ(s.at(msgCol + static_cast<int>(k), msgRow).ch, msg[k]) << k;
      EXPECT_EQ(s.at(msgCol + static_cast<int>(k), msgRow).fg, 91);
    }
    // The picture beside the texts stays.
    EXPECT_GE(s.at(300 * cols / 640, 300 * rows / 480).ch, U'\u2801');
    // Only the texts and the one pixel: nothing of LNG's glyph row leaks
    // into the cells its characters do not cover.
    int lit = 0;
    for (const Cell& c : s.cells)
      if (c.ch != U' ') ++lit;
    EXPECT_EQ(lit, 3 + 7 - 1 + 1);  // "LNG", "для Esc" less its blank, the dot
  }
}

namespace {

// The first cell of `text` on row `row`, or -1.
int ColumnOf(const Screen& s, int row, const std::u32string& text) {
  for (int col = 0; col + static_cast<int>(text.size()) <= s.cols; ++col) {
    bool same = true;
    for (std::size_t k = 0; k < text.size() && same; ++k)
      same = s.at(col + static_cast<int>(k), row).ch == text[k];
    if (same) return col;
  }
  return -1;
}

// The row holding `text`, or -1.
int RowOf(const Screen& s, const std::u32string& text) {
  for (int row = 0; row < s.rows; ++row)
    if (ColumnOf(s, row, text) >= 0) return row;
  return -1;
}

bool Tick(const Cell& c) { return c.fg == 94 && c.ch != U' '; }

}  // namespace

// On the PC the scale's labels stand a few pixels off their ticks; on the
// coarse grid of cells each must still be read with its own tick.
TEST(SymbolsTest, ScaleLabelsShareTheirTicksCellsAndTheAxisNamesMissTheArrows) {
  PlotRig rig;
  const Framebuffer fb = rig.plot({});  // the axes and the scale alone
  const std::vector<SurfaceText> texts = rig.graphics.lastTexts;
  const std::u32string yLabels[] = {U"7.66", U"8.06", U"8.46",
                                    U"8.86", U"9.26", U"9.66"};
  const std::u32string xLabels[] = {U"0.00288", U"0.00296", U"0.00304",
                                    U"0.00312", U"0.00320", U"0.00328"};
  for (auto [cols, rows] :
       std::vector<std::pair<int, int>>{{80, 24}, {80, 25}, {120, 40}}) {
    SCOPED_TRACE(std::to_string(cols) + "x" + std::to_string(rows));
    const SymbolOptions options{cols, rows, SymbolStyle::Braille, false};
    const Screen s = Replay(EncodeSymbols(fb, texts, options), cols, rows);

    // A y tick spans x 45..55, across the axis at 50; left of the axis
    // its cells show nothing else (but the arrow's at the top).
    for (const std::u32string& label : yLabels) {
      const int row = RowOf(s, label);
      ASSERT_GE(row, 0);
      bool tickHere = false;
      for (int col = 45 * cols / 640; col < 50 * cols / 640; ++col)
        tickHere |= s.at(col, row).ch != U' ';
      EXPECT_TRUE(tickHere) << "no tick in the row of a y label, row " << row;
    }
    // An x tick spans y 274..284, one pixel wide; its label starts at it.
    const int labelRow = RowOf(s, xLabels[0]);
    ASSERT_GE(labelRow, 0);
    int k = 0;
    for (const std::u32string& label : xLabels) {
      const int start = ColumnOf(s, labelRow, label);
      const int x = 100 + 80 * k++;
      int tickColumn = -1;
      for (int row = 274 * rows / 480; row <= 284 * rows / 480; ++row)
        for (int col = x * cols / 640 - 1; col <= x * cols / 640 + 1; ++col)
          if (Tick(s.at(col, row))) tickColumn = col;
      ASSERT_GE(tickColumn, 0) << "x tick at " << x;
      EXPECT_LE(std::abs(start - tickColumn), 1) << "x label at " << x;
    }

    // The picture with the names' pixels cleared and no texts: where the
    // names go, no arrow (nor anything else) is drawn.
    Framebuffer bare = fb;
    for (const SurfaceText& t : texts)
      for (int y = t.y; y < t.y + 8; ++y)
        for (int x = t.x; x < t.x + 8 * static_cast<int>(t.text.size()); ++x)
          if (x >= 0 && x < 640 && y >= 0 && y < 480) bare.set(x, y, 0);
    const Screen picture = Replay(EncodeSymbols(bare, {}, options), cols, rows);
    for (const std::u32string name : {U"LNG", U"1/T"}) {
      const int row = RowOf(s, name);
      ASSERT_GE(row, 0);
      const int col = ColumnOf(s, row, name);
      for (int c = col; c < col + static_cast<int>(name.size()); ++c)
        EXPECT_EQ(picture.at(c, row).ch, U' ')
            << "the name runs into the picture at column " << c;
    }
  }
}

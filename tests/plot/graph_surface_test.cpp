#include "plot/graph_surface.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <string>

#include "console/program_exit.h"
#include "plot/font8x8.h"
#include "support/end_checks.h"
#include "support/plot_rig.h"
#include "support/screen_text.h"

namespace {

struct Lit {
  int x;
  int y;
  int colour;
};

std::vector<Lit> LitPixels(const Framebuffer& fb) {
  std::vector<Lit> lit;
  for (int y = 0; y < fb.height; ++y) {
    for (int x = 0; x < fb.width; ++x) {
      if (fb.at(x, y) != 0) lit.push_back({x, y, fb.at(x, y)});
    }
  }
  return lit;
}

// The pixels of an 8 x 8 cell at (x, y): '#' lit, '.' dark.
std::string Cell(const Framebuffer& fb, int x, int y) {
  std::string out;
  for (int row = 0; row < 8; ++row) {
    for (int col = 0; col < 8; ++col)
      out += fb.at(x + col, y + row) ? '#' : '.';
    out += '\n';
  }
  return out;
}

class GraphSurfaceTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(rig.surface.open(), 0); }
  const Framebuffer& fb() const { return rig.surface.pixels(); }
  PlotRig rig;
};

TEST_F(GraphSurfaceTest, OpenSetsTheDefaultsAgainAfterEarlierDrawing) {
  rig.surface.setColour(4);
  rig.surface.line(0, 0, 639, 479);
  rig.surface.textAt(10, 10, "A");
  rig.surface.moveTo(300, 300);
  rig.surface.close();

  ASSERT_EQ(rig.surface.open(), 0);
  EXPECT_TRUE(LitPixels(fb()).empty());
  EXPECT_TRUE(rig.surface.texts().empty());
  // Colour 15 and current point (0,0): a lineTo starts at the corner.
  rig.surface.lineTo(3, 0);
  const auto lit = LitPixels(fb());
  ASSERT_EQ(lit.size(), 4u);
  for (int x = 0; x < 4; ++x) {
    EXPECT_EQ(lit[static_cast<std::size_t>(x)].x, x);
    EXPECT_EQ(lit[static_cast<std::size_t>(x)].colour, 15);
  }
  EXPECT_EQ(rig.surface.maxX(), 639);
  EXPECT_EQ(rig.surface.maxY(), 479);
}

TEST_F(GraphSurfaceTest, LineDrawsBothEndsAndOnePixelPerStepOfItsLongerAxis) {
  struct Case {
    int x1, y1, x2, y2;
  };
  // Shallow, steep, both directions, vertical, horizontal, one point.
  for (const Case c :
       {Case{10, 10, 30, 17}, Case{30, 17, 10, 10}, Case{5, 40, 9, 2},
        Case{100, 0, 100, 20}, Case{7, 7, 3, 7}, Case{200, 200, 200, 200}}) {
    SCOPED_TRACE(testing::Message()
                 << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2);
    ASSERT_EQ(rig.surface.open(), 0);
    rig.surface.line(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(fb().at(c.x1, c.y1), 15);
    EXPECT_EQ(fb().at(c.x2, c.y2), 15);
    const int dx = std::abs(c.x2 - c.x1);
    const int dy = std::abs(c.y2 - c.y1);
    const auto lit = LitPixels(fb());
    EXPECT_EQ(lit.size(), static_cast<std::size_t>(std::max(dx, dy) + 1));
    // Each pixel within half a pixel of the ideal line along the shorter
    // axis.
    for (const Lit& p : lit) {
      if (dx >= dy && dx > 0) {
        const double ideal =
            c.y1 + (c.y2 - c.y1) * double(p.x - c.x1) / (c.x2 - c.x1);
        EXPECT_LE(std::abs(p.y - ideal), 0.5) << p.x << "," << p.y;
      } else if (dy > 0) {
        const double ideal =
            c.x1 + (c.x2 - c.x1) * double(p.y - c.y1) / (c.y2 - c.y1);
        EXPECT_LE(std::abs(p.x - ideal), 0.5) << p.x << "," << p.y;
      }
    }
  }
}

TEST_F(GraphSurfaceTest, LinesAreClippedToTheSurfaceWhateverTheirEnds) {
  // Horizontal through the surface from far outside: exactly row 240.
  rig.surface.line(-30000, 240, 30000, 240);
  auto lit = LitPixels(fb());
  ASSERT_EQ(lit.size(), 640u);
  for (const Lit& p : lit) EXPECT_EQ(p.y, 240);

  // The extremes of int and of 16 bits along the main diagonal: exactly
  // the pixels (i, i) that lie on the surface.
  for (const auto& ends :
       {std::array<int, 2>{INT_MIN, INT_MAX}, std::array<int, 2>{-32768, 32767},
        std::array<int, 2>{INT_MAX, INT_MIN}}) {
    ASSERT_EQ(rig.surface.open(), 0);
    rig.surface.line(ends[0], ends[0], ends[1], ends[1]);
    lit = LitPixels(fb());
    ASSERT_EQ(lit.size(), 480u);
    for (const Lit& p : lit) EXPECT_EQ(p.x, p.y);
  }

  // A slope of 1/2 through the origin from far away: one pixel in each
  // column, on the ideal line.
  ASSERT_EQ(rig.surface.open(), 0);
  rig.surface.line(-200000, -100000, 200000, 100000);
  lit = LitPixels(fb());
  ASSERT_EQ(lit.size(), 640u);
  for (const Lit& p : lit) EXPECT_LE(std::abs(p.y - p.x / 2.0), 0.5);

  // Lines that miss the surface draw nothing.
  ASSERT_EQ(rig.surface.open(), 0);
  rig.surface.line(-5, -5, -5000, 400);
  rig.surface.line(640, 0, 32767, 479);
  rig.surface.line(INT_MIN, 480, INT_MAX, INT_MAX);
  rig.surface.moveTo(-32768, -32768);
  rig.surface.lineTo(32767, -1);
  EXPECT_TRUE(LitPixels(fb()).empty());
}

TEST_F(GraphSurfaceTest, TextDrawsTheFontsSetBitsInTheColourAndKeepsTheText) {
  rig.surface.setColour(9);
  rig.surface.textAt(60, 20, "LL");
  // The "L" of the 8 x 8 font, seen by eye in the font file.
  const std::string kL =
      "####....\n"
      ".##.....\n"
      ".##.....\n"
      ".##.....\n"
      ".##...#.\n"
      ".##..##.\n"
      "#######.\n"
      "........\n";
  EXPECT_EQ(Cell(fb(), 60, 20), kL);
  EXPECT_EQ(Cell(fb(), 68, 20), kL);
  EXPECT_EQ(fb().at(60, 20), 9);
  ASSERT_EQ(rig.surface.texts().size(), 1u);
  EXPECT_EQ(rig.surface.texts()[0].x, 60);
  EXPECT_EQ(rig.surface.texts()[0].y, 20);
  EXPECT_EQ(rig.surface.texts()[0].colour, 9);
  EXPECT_EQ(rig.surface.texts()[0].text, "LL");

  // The background of a glyph stays as it was.
  rig.surface.setColour(4);
  rig.surface.line(100, 50, 107, 50);  // row 7 of the cell is blank in "L"
  rig.surface.setColour(15);
  rig.surface.textAt(100, 43, "L");
  EXPECT_EQ(fb().at(107, 50), 4);
  EXPECT_EQ(fb().at(100, 49), 15);
}

TEST_F(GraphSurfaceTest, TextIsClippedAtTheEdges) {
  rig.surface.textAt(636, 476, "\xDB\xDB");  // full blocks
  rig.surface.textAt(-4, -4, "\xDB");
  rig.surface.textAt(INT_MAX - 3, INT_MIN, "\xDB\xDB");
  for (const Lit& p : LitPixels(fb())) {
    EXPECT_TRUE((p.x >= 636 && p.y >= 476) || (p.x < 4 && p.y < 4))
        << p.x << "," << p.y;
  }
  EXPECT_EQ(fb().at(639, 479), 15);
  EXPECT_EQ(fb().at(0, 0), 15);
  EXPECT_EQ(rig.surface.texts().size(), 3u);
}

TEST(GraphSurfaceNotOpen, EveryDrawingWritesTheMessageAndEndsWithCode1) {
  const std::vector<std::pair<const char*, std::function<void(GraphSurface&)>>>
      operations = {
          {"setColour", [](GraphSurface& s) { s.setColour(9); }},
          {"line", [](GraphSurface& s) { s.line(0, 0, 5, 5); }},
          {"moveTo", [](GraphSurface& s) { s.moveTo(1, 1); }},
          {"lineTo", [](GraphSurface& s) { s.lineTo(1, 1); }},
          {"setTextStyle", [](GraphSurface& s) { s.setTextStyle(); }},
          {"textAt", [](GraphSurface& s) { s.textAt(0, 0, "x"); }},
      };
  const std::string kMessage =
      "BGI Error: Graphics not initialized (use InitGraph)";
  for (const auto& operation : operations) {
    SCOPED_TRACE(operation.first);
    PlotRig rig;
    rig.console.setColour(3);
    rig.console.moveTo(1, 7);
    EXPECT_TRUE(EndsTheProgram(1, [&] { operation.second(rig.surface); }));
    const TextScreen& screen = rig.console.screen();
    EXPECT_EQ(CellBytes(screen, 1, 7, static_cast<int>(kMessage.size())),
              kMessage);
    EXPECT_EQ(screen.at(1, 7).fg, 3);
    EXPECT_EQ(screen.cursorColumn, 1);  // followed by a line end
    EXPECT_EQ(screen.cursorRow, 8);
    EXPECT_TRUE(LitPixels(rig.surface.pixels()).empty());
  }
  // The size of the surface is known without opening it.
  PlotRig rig(350);
  EXPECT_EQ(rig.surface.maxX(), 639);
  EXPECT_EQ(rig.surface.maxY(), 349);
}

TEST(GraphSurfaceDisplay, TheConsoleShowsTheSurfaceWhileItIsOpen) {
  PlotRig rig;
  rig.console.writeLine("table");
  ASSERT_EQ(rig.surface.open(), 0);
  EXPECT_EQ(rig.graphics.entered, 1);
  rig.surface.line(0, 0, 9, 0);
  rig.keys.key('a');
  EXPECT_EQ(rig.console.readKey(), 'a');
  EXPECT_EQ(rig.graphics.presented, 1);
  EXPECT_EQ(rig.text.presented, 0);
  EXPECT_EQ(rig.graphics.lastFrame.at(9, 0), 15);

  rig.console.setColour(5);
  rig.surface.close();
  EXPECT_EQ(rig.graphics.left, 1);
  EXPECT_FALSE(rig.surface.isOpen());
  // The text screen comes back empty, in the colours it had.
  for (const TextCell& cell : rig.console.screen().cells) {
    EXPECT_EQ(cell, (TextCell{' ', 5, 0}));
  }
  rig.keys.key('b');
  rig.console.readKey();
  EXPECT_EQ(rig.graphics.presented, 1);
  EXPECT_EQ(rig.text.presented, 1);
}

TEST(GraphSurfaceDisplay, CtrlBreakTakesThePictureDownBeforeTheCaretC) {
  PlotRig rig;
  rig.console.writeLine("table");
  ASSERT_EQ(rig.surface.open(), 0);
  rig.keys.ctrlBreak();
  EXPECT_TRUE(EndsTheProgram(255, [&] { rig.console.readKey(); }));
  EXPECT_EQ(rig.graphics.left, 1);
  EXPECT_FALSE(rig.surface.isOpen());
  const TextScreen& screen = rig.console.screen();
  EXPECT_EQ(screen.at(1, 1).ch, '^');
  EXPECT_EQ(screen.at(2, 1).ch, 'C');
  EXPECT_EQ(screen.at(1, 2).ch, ' ');  // "table" is gone
}

}  // namespace

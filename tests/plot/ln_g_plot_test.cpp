#include "plot/ln_g_plot.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include "console/cp866.h"
#include "console/program_exit.h"
#include "support/end_checks.h"
#include "support/plot_rig.h"
#include "support/screen_text.h"

namespace {

TEST(RoundHalfEven32, RoundsToNearestWithHalvesToEvenAndGuardsTheRange) {
  struct Case {
    Extended v;
    std::int32_t expected;
  };
  const Extended nan = std::numeric_limits<Extended>::quiet_NaN();
  const Extended inf = std::numeric_limits<Extended>::infinity();
  for (const Case c :
       {Case{0.5L, 0}, Case{1.5L, 2}, Case{2.5L, 2}, Case{-0.5L, 0},
        Case{-1.5L, -2}, Case{-2.5L, -2}, Case{2.4999999L, 2},
        Case{2.5000001L, 3}, Case{-2.5000001L, -3}, Case{575.7047L, 576},
        Case{2147483647.49L, INT_MAX}, Case{2147483646.5L, 2147483646},
        Case{-2147483648.5L, INT_MIN},
        // Out of range, and not a number: the x87's own
        // "integer indefinite".
        Case{2147483647.5L, INT_MIN}, Case{1e30L, INT_MIN},
        Case{-2147483649.0L, INT_MIN}, Case{inf, INT_MIN}, Case{-inf, INT_MIN},
        Case{nan, INT_MIN}}) {
    EXPECT_EQ(RoundHalfEven32(c.v), c.expected) << static_cast<double>(c.v);
  }
}

TEST(PlotPosition, TypicalReadingsAndTheLow16BitsOfFarOnes) {
  struct Case {
    int tC;
    int x;
    int y;
  };
  // From x = 1000000/T - 2780 and y = 1000 - 100 ln G by hand.
  for (const Case c : {Case{80, 53, 33}, Case{75, 94, 49}, Case{30, 520, 212},
                       Case{25, 576, 234}}) {
    const PlotPixel p = PlotPosition(TypicalReading(c.tC));
    EXPECT_EQ(p.x, c.x) << c.tC;
    EXPECT_EQ(p.y, c.y) << c.tC;
  }
  // Exact halves, on values a RealValue holds exactly: 1/128 * 10^6 - 2780
  // = 5032.5 and 3/128 * 10^6 - 2780 = 20657.5; 100 * 77/8 = 962.5 and
  // 100 * 63/8 = 787.5. Each goes to its even neighbour.
  for (const auto& [point, x, y] :
       {std::tuple{PlotPoint{1.0L / 128, 77.0L / 8}, 5032, 1000 - 962},
        std::tuple{PlotPoint{3.0L / 128, 63.0L / 8}, 20658, 1000 - 788},
        std::tuple{PlotPoint{-1.0L / 128, -77.0L / 8}, -10592, 1000 + 962}}) {
    const PlotPixel p = PlotPosition(point);
    EXPECT_EQ(p.x, x) << static_cast<double>(point.invT);
    EXPECT_EQ(p.y, y) << static_cast<double>(point.lnG);
  }
  // x = 40000 and y = 1000 - 70000 = -69000 do not fit in 16 bits: the
  // screen gets 40000 - 65536 and -69000 + 2 * 65536.
  const PlotPixel far = PlotPosition({0.04278L, 700});
  EXPECT_EQ(far.x, -25536);
  EXPECT_EQ(far.y, 62072 - 65536);
  // A value out of 32 bits becomes INT32_MIN, whose low 16 bits are 0; the
  // y of it wraps in 32 bits: 1000 - INT32_MIN has low 16 bits 1000.
  const PlotPixel huge = PlotPosition({1e10L, 1e10L});
  EXPECT_EQ(huge.x, 0);
  EXPECT_EQ(huge.y, 1000);
}

TEST(PlotPosition, EachPixelsValuesAreDrawnOnThatPixel) {
  // The values read off a pixel at each edge of the plot and between.
  for (const int x : {0, 1, 100, 320, 639}) {
    for (const int y : {0, 1, 240, 479}) {
      const PlotPixel p = PlotPosition({static_cast<Extended>(PlotInvTAt(x)),
                                        static_cast<Extended>(PlotLnGAt(y))});
      EXPECT_EQ(p.x, x);
      EXPECT_EQ(p.y, y);
    }
  }
  EXPECT_DOUBLE_EQ(PlotInvTAt(100), 0.00288);
  EXPECT_DOUBLE_EQ(PlotLnGAt(479 - 245), 7.66);
}

TEST(LnGPlot, DrawsTheTypicalRoadFromTheLastReadingToTheFirst) {
  PlotRig rig;
  const Framebuffer& fb = rig.plot(TypicalRoad());
  for (const auto& [x, y] : {std::pair{53, 33}, std::pair{94, 49},
                             std::pair{520, 212}, std::pair{576, 234}}) {
    EXPECT_EQ(fb.at(x, y), 9) << x << "," << y;
  }
  // Nothing of the line beyond its ends.
  EXPECT_EQ(fb.at(577, 234), 0);
  EXPECT_EQ(fb.at(52, 33), 0);
  EXPECT_EQ(fb.at(53, 32), 0);
}

TEST(LnGPlot, TwoReadingsMakeOneSegment) {
  PlotRig bare;
  const Framebuffer without = bare.plot({});
  PlotRig rig;
  const Framebuffer& fb = rig.plot({TypicalReading(25), TypicalReading(30)});
  // What the readings add is the segment (520,212)-(576,234) alone: one
  // pixel per column, within half a pixel of the straight line.
  int added = 0;
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      if (fb.at(x, y) == without.at(x, y)) continue;
      ++added;
      EXPECT_EQ(fb.at(x, y), 9);
      ASSERT_TRUE(x >= 520 && x <= 576) << x << "," << y;
      EXPECT_LE(std::abs(y - (212 + 22.0 * (x - 520) / 56)), 0.5) << x;
    }
  }
  EXPECT_EQ(added, 57);
  EXPECT_EQ(fb.at(520, 212), 9);
  EXPECT_EQ(fb.at(576, 234), 9);
}

TEST(LnGPlot, AxesArrowsAndLabelsInTheirColours) {
  PlotRig rig;
  const Framebuffer& fb = rig.plot({});
  // Axis and arrow ends, white.
  for (const auto& [x, y] :
       {std::pair{20, 279}, std::pair{620, 279}, std::pair{50, 469},
        std::pair{50, 10}, std::pair{600, 284}, std::pair{600, 274},
        std::pair{47, 30}, std::pair{53, 30}, std::pair{335, 279}}) {
    EXPECT_EQ(fb.at(x, y), 15) << x << "," << y;
  }
  for (const auto& [x, y] : {std::pair{19, 279}, std::pair{621, 279},
                             std::pair{50, 470}, std::pair{50, 9}}) {
    EXPECT_EQ(fb.at(x, y), 0) << x << "," << y;
  }
  // y ticks 45..55 at 234, 194, ... 34.
  for (int k = 0; k <= 5; ++k) {
    EXPECT_EQ(fb.at(44, 234 - 40 * k), 0);
    EXPECT_EQ(fb.at(45, 234 - 40 * k), 9);
    EXPECT_EQ(fb.at(55, 234 - 40 * k), 9);
    EXPECT_EQ(fb.at(56, 234 - 40 * k), 0);
  }

  const std::vector<std::tuple<int, int, int, std::string>> expected = {
      {60, 20, 15, "LNG"},
      {599, 259, 15, "1/T"},
      {5, 240, 9, "7.66"},
      {5, 200, 9, "8.06"},
      {5, 160, 9, "8.46"},
      {5, 120, 9, "8.86"},
      {5, 80, 9, "9.26"},
      {5, 40, 9, "9.66"},
      {95, 289, 9, "0.00288"},
      {175, 289, 9, "0.00296"},
      {255, 289, 9, "0.00304"},
      {335, 289, 9, "0.00312"},
      {415, 289, 9, "0.00320"},
      {495, 289, 9, "0.00328"},
      {100, 400, 12,
       std::string(
           cp866::Encode("для расчета ширины запрещенной зоны нажмите Esc"))}};
  const auto& texts = rig.graphics.lastTexts;
  ASSERT_EQ(texts.size(), expected.size());
  for (std::size_t i = 0; i < texts.size(); ++i) {
    const auto& [x, y, colour, text] = expected[i];
    EXPECT_EQ(texts[i].x, x) << i;
    EXPECT_EQ(texts[i].y, y) << i;
    EXPECT_EQ(texts[i].colour, colour) << i;
    EXPECT_EQ(texts[i].text, text) << i;
  }

  // The message's first letter, the Cyrillic "д" of the font, in colour 12.
  const std::string kDe =
      "........\n"
      "........\n"
      "..####..\n"
      ".##.##..\n"
      ".##.##..\n"
      ".##.##..\n"
      "#######.\n"
      "##...##.\n";
  std::string cell;
  for (int row = 0; row < 8; ++row) {
    for (int col = 0; col < 8; ++col) {
      const int c = fb.at(100 + col, 400 + row);
      EXPECT_TRUE(c == 0 || c == 12);
      cell += c ? '#' : '.';
    }
    cell += '\n';
  }
  EXPECT_EQ(cell, kDe);
}

TEST(LnGPlot, XTicksStandWhereTheDataPutTheirValues) {
  PlotRig rig;
  const Framebuffer& fb = rig.plot({});
  int ticks = 0;
  for (int x = 0; x < 640; ++x) {
    // A tick is colour 9 from y = 274 to 284, crossing the axis.
    if (fb.at(x, 276) != 9) continue;
    ++ticks;
    for (int y = 274; y <= 284; ++y) EXPECT_EQ(fb.at(x, y), 9) << x;
    EXPECT_NE(fb.at(x, 273), 9);
    EXPECT_NE(fb.at(x, 285), 9);
    // Its value, 1/T = (x + 2780) / 1000000, has the label 5 px left.
    std::ostringstream label;
    label.precision(5);
    label << std::fixed << (x + 2780) / 1e6;
    bool found = false;
    for (const SurfaceText& t : rig.graphics.lastTexts) {
      found = found || (t.text == label.str() && t.x == x - 5 && t.y == 289);
    }
    EXPECT_TRUE(found) << "no label " << label.str() << " at " << x - 5;
  }
  EXPECT_EQ(ticks, 6);
  // No tick at the origin: the y axis there is still white.
  EXPECT_EQ(fb.at(50, 276), 15);
  EXPECT_EQ(fb.at(100, 276), 9);
  EXPECT_EQ(fb.at(500, 276), 9);
}

TEST(LnGPlot, OtherKeysChangeNothingAndEscClosesToAnEmptyTextScreen) {
  PlotRig rig;
  rig.console.writeLine("table");
  rig.keys.key('a').noCharKey(59).key(13).key(27);
  ShowLnGPlot(rig.surface, rig.console, rig.words.plot, TypicalRoad());
  EXPECT_TRUE(rig.keys.allUsed());
  // Shown before each of the four blocking reads (the function key's scan
  // code is handed out without a read of its own), the same picture.
  EXPECT_EQ(rig.graphics.presented, 4);
  EXPECT_EQ(rig.graphics.lastFrame.pixels, rig.surface.pixels().pixels);
  EXPECT_EQ(rig.graphics.entered, 1);
  EXPECT_EQ(rig.graphics.left, 1);
  EXPECT_FALSE(rig.surface.isOpen());
  EXPECT_EQ(RowText(rig.console.screen(), 1), "");
}

TEST(LnGPlot, AnotherHeightMovesWhatFollowsMaxYButNotTheData) {
  PlotRig rig(350);
  const Framebuffer& fb = rig.plot(TypicalRoad());
  EXPECT_EQ(fb.at(20, 149), 15);  // x axis at MaxY - 200
  EXPECT_EQ(fb.at(620, 149), 15);
  EXPECT_EQ(fb.at(50, 339), 15);  // y axis from MaxY - 10
  EXPECT_EQ(fb.at(50, 340), 0);
  bool oneOverT = false;
  for (const SurfaceText& t : rig.graphics.lastTexts) {
    oneOverT = oneOverT || (t.text == "1/T" && t.x == 599 && t.y == 129);
  }
  EXPECT_TRUE(oneOverT);
  EXPECT_EQ(fb.at(53, 33), 9);
  EXPECT_EQ(fb.at(94, 49), 9);
  EXPECT_EQ(fb.at(520, 212), 9);
  EXPECT_EQ(fb.at(576, 234), 9);
}

TEST(LnGPlot, AFailedOpenLeavesTwoLinesUnderTheTableAndEndsWithCode1) {
  PlotRig rig;
  rig.graphics.openResult = -3;
  rig.console.setColour(9);
  rig.console.writeLineAt(1, 20, "table");
  ASSERT_EQ(rig.console.screen().cursorRow, 21);
  EXPECT_TRUE(EndsTheProgram(1, [&] { rig.plot(TypicalRoad()); }));
  // Both lines reach the display before the program ends, not only the
  // screen model.
  const TextScreen& screen = rig.text.shown;
  EXPECT_EQ(rig.text.presented, 1);
  EXPECT_EQ(RowText(screen, 20), "table");
  EXPECT_EQ(RowText(screen, 21), "Error in graphdetecting");
  EXPECT_EQ(RowText(screen, 22),
            "BGI Error: Graphics not initialized (use InitGraph)");
  EXPECT_EQ(screen.at(1, 21).fg, 9);
  EXPECT_EQ(screen.at(1, 22).fg, 9);
  EXPECT_EQ(screen.cursorColumn, 1);
  EXPECT_EQ(screen.cursorRow, 23);
  EXPECT_EQ(rig.graphics.presented, 0);
  EXPECT_EQ(rig.graphics.left, 0);
}

// The whole picture of the typical road against tests/plot/golden/
// typical_road.rle: one line per row, runs of "colour*count" (colour in
// hex), "=" for a row that repeats the one above. To regenerate it after a
// deliberate change of the picture, run the test with
// BANDGAP_REGENERATE_GOLDEN=1 from the build, then look at it:
//   python3 tests/plot/golden/rle_to_png.py tests/plot/golden/typical_road.rle
//   out.png
std::string Rle(const Framebuffer& fb) {
  std::ostringstream out;
  out << fb.width << ' ' << fb.height << '\n';
  std::string previous;
  for (int y = 0; y < fb.height; ++y) {
    std::ostringstream row;
    int x = 0;
    while (x < fb.width) {
      const int colour = fb.at(x, y);
      int run = 1;
      while (x + run < fb.width && fb.at(x + run, y) == colour) ++run;
      row << (x ? " " : "") << std::hex << colour << std::dec << '*' << run;
      x += run;
    }
    out << (row.str() == previous ? "=" : row.str()) << '\n';
    previous = row.str();
  }
  return out.str();
}

TEST(LnGPlot, TheTypicalRoadMatchesItsGoldenPicture) {
  const char* source = std::getenv("BANDGAP_SOURCE_DIR");
  const std::string path = std::string(source ? source : ".") +
                           "/tests/plot/golden/typical_road.rle";
  PlotRig rig;
  const std::string actual = Rle(rig.plot(TypicalRoad()));
  if (std::getenv("BANDGAP_REGENERATE_GOLDEN") != nullptr) {
    std::ofstream(path) << actual;
    GTEST_SKIP() << "wrote " << path;
  }
  std::ifstream in(path);
  ASSERT_TRUE(in) << "cannot read " << path;
  std::stringstream golden;
  golden << in.rdbuf();
  const std::string expected = golden.str();
  if (actual == expected) return;
  // Name the first row that differs rather than dumping both pictures.
  std::istringstream a(actual);
  std::istringstream e(expected);
  std::string la;
  std::string le;
  for (int line = 0;; ++line) {
    const bool moreA = static_cast<bool>(std::getline(a, la));
    const bool moreE = static_cast<bool>(std::getline(e, le));
    if (!moreA && !moreE) break;
    if (la != le || moreA != moreE) {
      FAIL() << "row " << line - 1 << " differs:\n  got    " << la
             << "\n  golden " << le;
    }
  }
}

}  // namespace

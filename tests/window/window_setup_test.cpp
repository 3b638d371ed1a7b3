/*
 * Checks the window's start-up decisions and its closing text report through plain function calls,
 * with literal driver names, display sizes and screen cells as input, so no display server is
 * needed.
 */
#include "platform/window/window_setup.h"

#include <gtest/gtest.h>

namespace {

TEST(DisplayAvailable, NeedsADisplayServerOrAChosenDriver) {
  EXPECT_FALSE(DisplayAvailable(nullptr, nullptr, nullptr));
  EXPECT_FALSE(DisplayAvailable("", "", ""));
  EXPECT_TRUE(DisplayAvailable(":0", nullptr, nullptr));
  EXPECT_TRUE(DisplayAvailable(nullptr, "wayland-0", nullptr));
  EXPECT_TRUE(DisplayAvailable(nullptr, nullptr, "dummy"));
}

TEST(DriverShowsWindows, FallbackDriversOnlyWhenAskedFor) {
  EXPECT_TRUE(DriverShowsWindows("x11", nullptr));
  EXPECT_TRUE(DriverShowsWindows("wayland", ""));
  EXPECT_FALSE(DriverShowsWindows("offscreen", nullptr));
  EXPECT_FALSE(DriverShowsWindows("dummy", ""));
  EXPECT_FALSE(DriverShowsWindows(nullptr, nullptr));
  // The same two drivers refused above pass once the second argument names them.
  EXPECT_TRUE(DriverShowsWindows("offscreen", "offscreen"));
  EXPECT_TRUE(DriverShowsWindows("dummy", "dummy"));
}

TEST(ChooseWindowSize, WholeMultipleOfTheGraphicsSurfaceThatFits) {
  struct Case {
    int w, h, wantW, wantH;
  };
  // The height decides most rows: 2x needs 960 lines, so 1024 leaves 64 for the frame and passes,
  // while 1000 leaves only 40 and drops to 1x.
  const Case cases[] = {
      {1920, 1080, 1280, 960},  // 960 + a title bar fits in 1080
      {1280, 1024, 1280, 960},
      {1280, 1000, 640, 480},  // no room for the frame at 2x
      {3840, 2160, 2560, 1920},
      {800, 600, 640, 480},
      {320, 200, 640, 480},  // never below 1x
  };
  for (const Case& c : cases) {
    const WindowSize s = ChooseWindowSize(c.w, c.h);
    EXPECT_EQ(s.width, c.wantW) << c.w << "x" << c.h;
    EXPECT_EQ(s.height, c.wantH) << c.w << "x" << c.h;
  }
}

TEST(FinalScreenText, NonEmptyRowsTrimmedInUtf8) {
  TextScreen screen;
  const std::string row3 = "\xAD\xA5 \xE7\xA8\xE1\xAB\xAE";  // "не число"
  for (std::size_t i = 0; i < row3.size(); ++i) {
    // Cells count from 1; starting at column 2 leaves column 1 blank, which must survive as the
    // leading space expected below.
    screen.at(static_cast<int>(i) + 2, 3).ch =
        static_cast<std::uint8_t>(row3[i]);
  }
  screen.at(1, 4).ch = '^';
  screen.at(2, 4).ch = 'C';
  // Only trailing blanks are trimmed, so the 79 before this cell stay.
  screen.at(80, 25).ch = 0xF8;  // degree sign in the last cell
  EXPECT_EQ(FinalScreenText(screen),
            " не число\n^C\n" + std::string(79, ' ') + "°\n");
  // Blank rows add no newline either.
  EXPECT_EQ(FinalScreenText(TextScreen{}), "");
}

}  // namespace

#include "platform/common/raster.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/common/font8x16.h"

namespace {

// The colour a glyph's bit gives: the font's pixel in the foreground, the
// rest in the background.
std::uint8_t Expected(std::uint8_t ch, int line, int bit, std::uint8_t fg,
                      std::uint8_t bg) {
  const unsigned bits = kFont8x16[ch][static_cast<std::size_t>(line)];
  return (bits >> (7 - bit)) & 1u ? fg : bg;
}

void ExpectCell(const Framebuffer& image, int column, int row, std::uint8_t ch,
                std::uint8_t fg, std::uint8_t bg) {
  for (int line = 0; line < 16; ++line) {
    for (int bit = 0; bit < 8; ++bit) {
      ASSERT_EQ(image.at((column - 1) * 8 + bit, (row - 1) * 16 + line),
                Expected(ch, line, bit, fg, bg))
          << "cell " << column << "," << row << " line " << line << " bit "
          << bit;
    }
  }
}

TEST(RasterizeText, DrawsEachCellsGlyphInItsColours) {
  TextScreen screen;
  screen.at(3, 2) = {'A', 14, 1};
  screen.at(80, 25) = {0x86, 12, 0};  // Cyrillic Ж, bottom-right corner
  screen.at(1, 1) = {0xB1, 15, 4};    // a shade block: both colours in it
  screen.cursorColumn = 40;
  screen.cursorRow = 12;
  const Framebuffer image = RasterizeText(screen, false);
  ASSERT_EQ(image.width, 640);
  ASSERT_EQ(image.height, 400);
  ExpectCell(image, 3, 2, 'A', 14, 1);
  ExpectCell(image, 80, 25, 0x86, 12, 0);
  ExpectCell(image, 1, 1, 0xB1, 15, 4);
  ExpectCell(image, 40, 12, ' ', 7, 0);  // no cursor while it is off
}

TEST(RasterizeText, CursorIsAnUnderlineInTheCellsForeground) {
  TextScreen screen;
  screen.at(5, 7) = {'x', 10, 1};
  screen.cursorColumn = 5;
  screen.cursorRow = 7;
  const Framebuffer image = RasterizeText(screen, true);
  for (int line = 0; line < 16; ++line) {
    for (int bit = 0; bit < 8; ++bit) {
      const std::uint8_t want =
          (line == 13 || line == 14) ? 10 : Expected('x', line, bit, 10, 1);
      ASSERT_EQ(image.at(4 * 8 + bit, 6 * 16 + line), want)
          << "line " << line << " bit " << bit;
    }
  }
  // Only that one cell carries it.
  ExpectCell(image, 6, 7, ' ', 7, 0);
  ExpectCell(image, 5, 8, ' ', 7, 0);
}

TEST(PlaceImage, LargestWholeScaleCentred) {
  struct Case {
    int iw, ih, tw, th;
    Placement want;
  };
  const Case cases[] = {
      {640, 400, 1280, 960, {2, 0, 80}},      // text screen in a 4:3 window
      {640, 480, 1280, 960, {2, 0, 0}},       // graphics fill it
      {640, 400, 1920, 1080, {2, 320, 140}},  // wide screen
      {640, 480, 1919, 1440, {2, 319, 240}},  // one pixel short of 3x
      {640, 480, 1920, 1440, {3, 0, 0}},
      {640, 400, 600, 300, {1, -20, -50}},  // too small: cut, still centred
  };
  for (const Case& c : cases) {
    const Placement p = PlaceImage(c.iw, c.ih, c.tw, c.th);
    EXPECT_EQ(p.scale, c.want.scale) << c.tw << "x" << c.th;
    EXPECT_EQ(p.x, c.want.x) << c.tw << "x" << c.th;
    EXPECT_EQ(p.y, c.want.y) << c.tw << "x" << c.th;
  }
}

TEST(PaintScaled, NearestNeighbourInPcColoursOnBlack) {
  Framebuffer image(2, 1);
  image.pixels = {1, 14};  // blue, yellow
  // 5 x 3 target with a padded pitch: scale 2, so one black column on the
  // right and one black row at the bottom; y offset (3 - 2) / 2 = 0.
  constexpr int kPitchPixels = 6;
  std::vector<std::uint32_t> target(5 * kPitchPixels, 0xDEADBEEF);
  PaintScaled(image, target.data(), 5, 3, kPitchPixels * 4, PixelLayout{});
  const std::uint32_t B = 0xFF0000AA, Y = 0xFFFFFF55, K = 0xFF000000;
  const std::uint32_t want[3][5] = {
      {B, B, Y, Y, K}, {B, B, Y, Y, K}, {K, K, K, K, K}};
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 5; ++x) {
      EXPECT_EQ(target[static_cast<std::size_t>(y * kPitchPixels + x)],
                want[y][x])
          << x << "," << y;
    }
    // The padding of each row is left alone.
    EXPECT_EQ(target[static_cast<std::size_t>(y * kPitchPixels + 5)],
              0xDEADBEEF);
  }
}

TEST(PaintScaled, FollowsTheTargetsChannelOrder) {
  Framebuffer image(1, 1);
  image.pixels = {6};  // brown: 170, 85, 0
  std::uint32_t pixel = 0;
  PaintScaled(image, &pixel, 1, 1, 4, PixelLayout{0, 8, 16, 0});
  EXPECT_EQ(pixel, 0x000055AAu);
}

}  // namespace

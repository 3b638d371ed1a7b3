/*
 * Checks the sixel encoder by reading its output back into colour registers and a grid of register
 * numbers, then comparing these with the source framebuffer and the expected palette. The reader
 * keeps a current colour, a column and a band of six rows, as a terminal would, and marks pixels
 * nobody painted, so gaps are found as well as wrong colours. A last test compares the exact text
 * for a black picture, to hold the encoder to its compact form.
 */
#include "platform/terminal/graphics_sixel.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A minimal sixel reader: enough of the format to read back what the
// encoder writes, and strict about everything else so that a stray byte
// fails the test instead of being skipped.
struct Decoded {
  int width = 0, height = 0;  // from the raster attributes
  std::vector<int> pixels;    // colour register per pixel, -1 if unpainted
  int registers[16][3] = {};  // percentages
  int at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y * width + x)];
  }
};

// Leaves i on the first character after the digits. Where there is no digit it records a failure,
// returns 0 and does not move i.
int ReadNumber(const std::string& s, std::size_t& i) {
  int n = 0;
  bool any = false;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
    n = n * 10 + (s[i++] - '0');
    any = true;
  }
  EXPECT_TRUE(any) << "number expected at " << i;
  return n;
}

Decoded DecodeSixel(const std::string& s) {
  Decoded d;
  // The middle 1 tells a terminal to leave unpainted pixels as they were, so the encoder has to
  // paint black too; the 1;1 after the quote asks for square pixels.
  const std::string head = "\x1bP0;1;0q\"1;1;";
  EXPECT_EQ(s.compare(0, head.size(), head), 0);
  EXPECT_EQ(s.substr(s.size() - 2), "\x1b\\");
  std::size_t i = head.size();
  d.width = ReadNumber(s, i);
  EXPECT_EQ(s[i++], ';');
  d.height = ReadNumber(s, i);
  // -1 is no register, which keeps an unpainted pixel apart from one painted in register 0.
  d.pixels.assign(static_cast<std::size_t>(d.width * d.height), -1);
  int colour = 0, x = 0, band = 0;
  const std::size_t end = s.size() - 2;
  while (i < end) {
    const char c = s[i];
    if (c == '#') {
      ++i;
      const int n = ReadNumber(s, i);
      EXPECT_GE(n, 0);
      EXPECT_LT(n, 16);
      // A number followed by a semicolon defines that register; without one it selects the colour
      // for the sixels that follow.
      if (s[i] == ';') {
        ++i;
        EXPECT_EQ(ReadNumber(s, i), 2);  // RGB
        for (int k = 0; k < 3; ++k) {
          EXPECT_EQ(s[i++], ';');
          d.registers[n][k] = ReadNumber(s, i);
        }
      } else {
        colour = n;
      }
    } else if (c == '$') {
      ++i;
      // The band stays the same, so another colour can be laid over the same six rows.
      x = 0;
    } else if (c == '-') {
      ++i;
      x = 0;
      ++band;
    } else {
      int repeat = 1;
      if (c == '!') {
        ++i;
        repeat = ReadNumber(s, i);
      }
      const char six = s[i++];
      EXPECT_GE(six, '?');
      EXPECT_LE(six, '~');
      // The character carries six pixels of a column, the lowest bit on top: '?' is 0 and paints
      // none, 'A' is 2 and paints the second row, '~' is 63 and paints all six.
      const int bits = six - '?';
      for (int k = 0; k < repeat; ++k, ++x) {
        EXPECT_LT(x, d.width);
        for (int r = 0; r < 6; ++r) {
          const int y = band * 6 + r;
          // Only set bits are held to the height. A picture 13 rows high needs a third band, rows
          // 12 to 17, of which only the first may be painted.
          if ((bits >> r) & 1) {
            EXPECT_LT(y, d.height);
            if (x < d.width && y < d.height)
              d.pixels[static_cast<std::size_t>(y * d.width + x)] = colour;
          }
        }
      }
    }
  }
  return d;
}

// Lines in every colour, single pixels, a band that is cut off at the
// bottom (height not a multiple of six) and long runs.
Framebuffer Sample(int w, int h) {
  Framebuffer fb(w, h);
  for (int x = 0; x < w; ++x) fb.set(x, h / 2, 15);
  for (int y = 0; y < h; ++y) fb.set(w / 3, y, 9);
  // The remainders keep the points inside small pictures too, such as the 37 x 13 one.
  for (int c = 0; c < 16; ++c)
    fb.set((c * 7) % w, (c * 5) % h, static_cast<std::uint8_t>(c));
  for (int x = 0; x < w; x += 3) fb.set(x, h - 1, 12);
  fb.set(w - 1, 0, 14);
  return fb;
}

}  // namespace

TEST(SixelTest, DecodesBackToTheFramebufferAtItsScaleAfterItsMargins) {
  struct Case {
    int scale, left, top;  // the margins place a picture inside a cell
  };
  for (const auto& [w, h] :
       std::vector<std::pair<int, int>>{{640, 480}, {37, 13}}) {
    const Framebuffer fb = Sample(w, h);
    for (const Case c :
         {Case{1, 0, 0}, Case{2, 0, 0}, Case{1, 5, 7}, Case{3, 4, 1}}) {
      SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " scale " +
                   std::to_string(c.scale) + " margins " +
                   std::to_string(c.left) + "," + std::to_string(c.top));
      const Decoded d = DecodeSixel(EncodeSixel(fb, c.scale, c.left, c.top));
      ASSERT_EQ(d.width, c.left + w * c.scale);
      ASSERT_EQ(d.height, c.top + h * c.scale);
      int wrong = 0;
      for (int y = 0; y < d.height; ++y)
        for (int x = 0; x < d.width; ++x) {
          // Margins must be painted in colour 0, not left out. Beyond them the division undoes the
          // scale: with left 4 and scale 3, x = 10 reads column 2.
          const int want =
              x < c.left || y < c.top
                  ? 0
                  : fb.at((x - c.left) / c.scale, (y - c.top) / c.scale);
          if (d.at(x, y) != want) ++wrong;
        }
      EXPECT_EQ(wrong, 0) << "pixels differing (unpainted counts as wrong)";
    }
  }
}

TEST(SixelTest, PaletteIsThePcColoursInPercent) {
  const Decoded d = DecodeSixel(EncodeSixel(Framebuffer(8, 6), 1));
  // 170 of 255 is 66.7 %, 85 is 33.3 %.
  const int expected[16][3] = {
      {0, 0, 0},     {0, 0, 67},     {0, 67, 0},     {0, 67, 67},
      {67, 0, 0},    {67, 0, 67},    {67, 33, 0},    {67, 67, 67},
      {33, 33, 33},  {33, 33, 100},  {33, 100, 33},  {33, 100, 100},
      {100, 33, 33}, {100, 33, 100}, {100, 100, 33}, {100, 100, 100}};
  for (int c = 0; c < 16; ++c)
    for (int k = 0; k < 3; ++k)
      EXPECT_EQ(d.registers[c][k], expected[c][k]) << "colour " << c;
}

TEST(SixelTest, BlackScreenIsOneRepeatPerBand) {
  // 640 black pixels per band: "#0!640~", and no other colour selected.
  const std::string s = EncodeSixel(Framebuffer(640, 12), 1);
  // The 17 is the length of the searched text, the definition of the last register, so body starts
  // right after the palette.
  const std::size_t body = s.find("#15;2;100;100;100") + 17;
  // Twelve rows make two bands, with a '-' between them and none after the last.
  EXPECT_EQ(s.substr(body), "#0!640~-#0!640~\x1b\\");
  // Six rows at scale 2 again make two bands, now 1280 pixels wide.
  const std::string twice = EncodeSixel(Framebuffer(640, 6), 2);
  EXPECT_NE(twice.find("#0!1280~-#0!1280~\x1b\\"), std::string::npos);
}

// The window harness reads the text screen off a screenshot by the font
// (window_program.h): here on pixels drawn from the font itself, so that
// a harness that misreads fails here rather than as a timeout of a real
// program's test.

#include <gtest/gtest.h>

#include <string>

#include "support/screen_text.h"
#include "window/window_program.h"

namespace {

std::uint8_t Code(const std::string& utf8) {
  return static_cast<std::uint8_t>(Cp866FromUtf8(utf8).at(0));
}

// A 1280 x 1024 screenshot of a window at (10, 20) of 1280 x 960 pixels
// (scale 2) showing `cp866` on row 3 from column 1 in `fg` on black.
Screenshot Shot(const std::string& cp866, std::uint32_t fg,
                TextScreenPlace& place) {
  place = {10, 20, 1280, 960};
  Screenshot shot{WindowProgram::kScreenWidth, WindowProgram::kScreenHeight,
                  std::string(static_cast<std::size_t>(1280 * 1024 * 3), '\0')};
  for (std::size_t i = 0; i < cp866.size(); ++i) {
    const auto ch = static_cast<std::uint8_t>(cp866[i]);
    const int column = static_cast<int>(i) + 1;
    for (int line = 0; line < 16; ++line) {
      for (int bit = 0; bit < 8; ++bit) {
        if (((kFont8x16[ch][static_cast<std::size_t>(line)] >> (7 - bit)) &
             1u) == 0) {
          continue;
        }
        // The whole scaled font pixel, as the window draws it.
        for (int dy = -1; dy <= 0; ++dy) {
          for (int dx = -1; dx <= 0; ++dx) {
            const int x = place.pixelX(column, bit) + dx;
            const int y = place.pixelY(3, line) + dy;
            const std::size_t at = (static_cast<std::size_t>(y) * 1280 +
                                    static_cast<std::size_t>(x)) *
                                   3;
            shot.rgb[at] = static_cast<char>(fg >> 16);
            shot.rgb[at + 1] = static_cast<char>(fg >> 8);
            shot.rgb[at + 2] = static_cast<char>(fg);
          }
        }
      }
    }
  }
  return shot;
}

std::string Row3(const Screenshot& shot, const TextScreenPlace& place,
                 int length) {
  std::string cp866;
  for (int column = 1; column <= length; ++column) {
    cp866 += static_cast<char>(place.cell(shot, column, 3));
  }
  return cp866;
}

TEST(ScreenshotText, CellsReadAsTheFontDrawsThem) {
  const std::string text = Cp866FromUtf8("Введите значение I (mA): ╔═╗ 7.5");
  for (const std::uint32_t fg : {0x00AAAAu, 0xFFFFFFu, 0xAA0000u}) {
    SCOPED_TRACE(fg);
    TextScreenPlace place;
    const Screenshot shot = Shot(text, fg, place);
    std::string expected = text;
    for (char& c : expected) {
      c = static_cast<char>(CanonicalCode(static_cast<std::uint8_t>(c)));
    }
    const std::string read = Row3(shot, place, static_cast<int>(text.size()));
    EXPECT_EQ(read, expected) << Utf8FromCp866(read);
    // Letters that look alike read as one, both ways.
    EXPECT_NE(Utf8FromCp866(read).find(Utf8FromCp866(expected)),
              std::string::npos);
    EXPECT_EQ(place.cell(shot, 40, 3), ' ');
    EXPECT_TRUE(place.showsGlyph(shot, 1, 3, Code("В"), fg));
  }
}

TEST(ScreenshotText, LookalikeLettersAreOneAndACellOfThreeColoursIsUnread) {
  EXPECT_EQ(CanonicalCode(Code("А")), 'A');
  EXPECT_EQ(CanonicalCode(Code("Ж")), Code("Ж"));
  EXPECT_EQ(CanonicalCode(0), ' ');
  EXPECT_EQ(CanonicalCode(0xFF), ' ');
  TextScreenPlace place;
  Screenshot shot = Shot("x", 0xFFFFFF, place);
  // One pixel of a third colour, as a cursor over a letter.
  const std::size_t at = (static_cast<std::size_t>(place.pixelY(3, 15)) * 1280 +
                          static_cast<std::size_t>(place.pixelX(1, 0))) *
                         3;
  shot.rgb[at] = static_cast<char>(0x55);
  EXPECT_EQ(place.cell(shot, 1, 3), '?');
}

}  // namespace

/*
 * Checks the UTF-8 coder both ways: code points of one to four bytes are appended to a string and
 * read back whole, and broken sequences must give U+FFFD.
 */
#include "console/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Utf8, EncodesEachLengthAndDecodesItBack) {
  struct Case {
    char32_t u;
    std::string bytes;
  };
  const std::vector<Case> cases = {
      {U'A', "A"},
      {U'°', "\xC2\xB0"},
      {U'Ж', "\xD0\x96"},
      {U'▀', "\xE2\x96\x80"},
      {U'\U0001FB00', "\xF0\x9F\xAC\x80"},  // a sextant
  };
  for (const Case& c : cases) {
    std::string out;
    utf8::Append(out, c.u);
    EXPECT_EQ(out, c.bytes);
    std::size_t pos = 0;
    EXPECT_EQ(utf8::Next(out, pos), c.u);
    EXPECT_EQ(pos, out.size());
  }
}

TEST(Utf8, MalformedInputGivesReplacementAndMovesOneByte) {
  for (const std::string& bad :
       {std::string("\x80"), std::string("\xD0"), std::string("\xE2\x96"),
        std::string("\xD0Z"), std::string("\xFF")}) {
    std::size_t pos = 0;
    EXPECT_EQ(utf8::Next(bad, pos), char32_t{0xFFFD}) << bad.size();
    // A cut sequence costs its first byte alone: in "\xD0Z" the Z is still there to be read next.
    EXPECT_EQ(pos, 1U);
  }
}

}  // namespace

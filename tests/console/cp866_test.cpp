/*
 * Checks the code page 866 conversions in both directions, for single characters and for whole
 * strings, at compile time and at run time.
 */
#include "console/cp866.h"

#include <gtest/gtest.h>

namespace {
TEST(Cp866Test, MapsCodesToTheirCharacters) {
  struct Case {
    std::uint8_t code;
    char32_t unicode;
  };
  const Case cases[] = {
      {'A', U'A'},  {' ', U' '},  {'~', U'~'},    {0x80, U'А'}, {0x9F, U'Я'},
      {0xA0, U'а'}, {0xAF, U'п'}, {0xE0, U'р'},   {0xEF, U'я'}, {0xF0, U'Ё'},
      {0xF1, U'ё'}, {0xF8, U'°'}, {0xFF, 0x00A0}, {0xB0, U'░'}, {0xC4, U'─'},
      {0xDB, U'█'}, {1, U'☺'},    {3, U'♥'},      {13, U'♪'},   {24, U'↑'},
      {31, U'▼'},   {127, U'⌂'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int{c.code});
    EXPECT_EQ(cp866::ToUnicode(c.code), c.unicode);
  }
}

TEST(Cp866Test, EveryPrintableCodeRoundTrips) {
  for (int code = 32; code < 256; ++code) {
    // Code 127 is shown as a picture, and the test below expects U+007F itself to have no code.
    if (code == 127) continue;
    SCOPED_TRACE(code);
    EXPECT_EQ(
        cp866::FromUnicode(cp866::ToUnicode(static_cast<std::uint8_t>(code))),
        code);
  }
}

TEST(Cp866Test, CharactersWithoutACodeGiveMinusOne) {
  for (const char32_t u : {char32_t{0}, char32_t{9}, char32_t{127}, U'é', U'Ä',
                           U'€', char32_t{0x0458}, char32_t{0x1F600}}) {
    EXPECT_EQ(cp866::FromUnicode(u), -1);
  }
  EXPECT_EQ(cp866::FromUnicode(U'ї'), 0xF5);
}

TEST(Cp866Test, EncodesLiteralsAtCompileTime) {
  constexpr auto text = cp866::Encode("t°C Ток");
  // The literal is split after \xF8 because C is a hex digit and would be read as part of the
  // escape.
  static_assert(text.view() ==
                "t\xF8"
                "C \x92\xAE\xAA");
  EXPECT_EQ(text.view().size(), 7U);
}

TEST(Cp866Test, EncodesUtf8AtRunTimeAsAtCompileTime) {
  EXPECT_EQ(cp866::FromUtf8("t°C Ток"), cp866::Encode("t°C Ток").view());
  EXPECT_EQ(cp866::ToUtf8(cp866::Encode("t°C Ток").view()), "t°C Ток");
  // One '?' stands for each character, not each byte: é has two bytes and € three, while the stray
  // 0xFF counts as one.
  EXPECT_EQ(cp866::FromUtf8("é€x\xFF"), "??x?");
}
}  // namespace

// What the software extended type must do on every processor, without a
// native 80-bit long double to compare with.

#include "number/soft_extended.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

// The program's constants are written as long double literals. Where long
// double is wider than 80 bits the literal is first rounded to that width
// and then to 64 bits; that must give the correctly rounded 64-bit value,
// which is what an 80-bit long double holds.
TEST(SoftExtendedTest, TheProgramsLiteralsRoundOnce) {
  struct Case {
    SoftExtended literal;
    std::string_view digits;
    int power;
  };
  const Case cases[] = {
      {0.0001724L, "1724", -7},
      {7.6635L, "76635", -4},
      {9.6631L, "96631", -4},
      {0.0028L, "28", -4},
      {0.0034L, "34", -4},
      {0.01L, "1", -2},
      {2.7L, "27", -1},
      {1.2L, "12", -1},
      {11.6L, "116", -1},
      {3828.3L, "38283", -1},
      {808000.0L, "808", 3},
      {3.58L, "358", -2},
      {0.05L, "5", -2},
      {0.1L, "1", -1},
      {1.70141183459e38L, "170141183459", 27},
      {2147483647.5L, "21474836475", -1},
  };
  for (const Case& c : cases) {
    const SoftExtended exact = DecimalToSoftExtended(c.digits, c.power);
    EXPECT_EQ(c.literal.signAndExponent(), exact.signAndExponent())
        << c.digits << "e" << c.power;
    EXPECT_EQ(c.literal.significand(), exact.significand())
        << c.digits << "e" << c.power;
  }
}

// The type is a literal type: the program's constants are constexpr.
TEST(SoftExtendedTest, WorksInConstantExpressions) {
  constexpr SoftExtended third = SoftExtended(1) / 3;
  static_assert(third * 3 == 1);
  static_assert(SoftExtended(0.5L) + 0.25L == 0.75L);
  static_assert(static_cast<int>(SoftExtended(-2.75L)) == -2);
  static_assert(SoftExtended(-3828.3L) < -3828);
  // 1/3 rounds to nearest: 0xAAAA...AB.
  EXPECT_EQ(third.significand(), 0xAAAAAAAAAAAAAAABU);
}

}  // namespace

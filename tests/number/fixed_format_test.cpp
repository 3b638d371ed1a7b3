#include "number/fixed_format.h"

#include <gtest/gtest.h>

namespace {
TEST(FixedFormatTest, FormatsStoredValues) {
  struct Case {
    Extended x;  // stored as a RealValue first
    int width;
    int decimals;
    const char* text;
  };
  // Expected texts are worked out from the exact binary value of each
  // stored number (e.g. the stored 9.99996 is 9.99996000000101...).
  const Case cases[] = {
      {25, 4, 2, "25.00"},  // a longer text is written whole
      {5, 4, 2, "5.00"},
      {25, 8, 4, " 25.0000"},
      {0.125L, 4, 2, "0.13"},  // an exact half goes away from zero
      {-0.125L, 4, 2, "-0.13"},
      {0.125L, 4, 1, " 0.1"},
      {9.99996L, 8, 4, " 10.0000"},  // the carry adds an integer digit
      {0, 4, 2, "0.00"},
      {0, 8, 6, "0.000000"},
      {-0.001L, 4, 2, "-0.00"},  // negative, though it rounds to zero
      {-0.004L, 8, 6, "-0.004000"},
      {-25, 8, 4, "-25.0000"},
      {0.3L, 3, 2, "0.30"},
      {0.0028L, 8, 6, "0.002800"},
      {7.6635L, 8, 4, "  7.6635"},
      {12345.678L, 4, 2, "12345.68"},
      {0.4L, 8, 0, "      0."},  // no decimals: the point still stands
      {0.5L, 1, 0, "1."},
      {0.004L, 4, 2, "0.00"},
      {0.005L, 4, 2, "0.01"},  // the stored 0.005 is a little above it
      {1.5L, 0, 2, "1.50"},
      {1.5L, -3, 2, "1.50"},
      {1.5L, 6, -1, "    2."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.x));
    EXPECT_EQ(FixedFormat(RealValue::store(c.x), c.width, c.decimals), c.text);
  }
}

TEST(FixedFormatTest, RoundsToEighteenDigitsBeforeTheDecimals) {
  // The stored 1.023 is 1.02299999999922874849...; at 18 digits that is
  // 1.02299999999922875, whose first dropped digit at 16 decimals is 5.
  // Rounding the exact value at once would give ...2287.
  EXPECT_EQ(FixedFormat(RealValue::store(1.023L), 0, 16), "1.0229999999992288");
  // The largest value, 170141183460314489226776631181521715200, keeps 18
  // digits (the 19th is 2) and shows zeros after them.
  const RealValue largest =
      RealValue::store(LdExp(Extended{1}, 127) - LdExp(Extended{1}, 87));
  EXPECT_EQ(FixedFormat(largest, 4, 2),
            "170141183460314489000000000000000000000.00");
  // The smallest, 2.9387358770557187699...e-39: its digits lie far below
  // any decimal shown, but the exact value is still formed.
  const RealValue smallest = RealValue::store(LdExp(Extended{1}, -128));
  EXPECT_EQ(FixedFormat(smallest, 4, 2), "0.00");
  EXPECT_EQ(FixedFormat(smallest, 0, 39),
            "0.000000000000000000000000000000000000003");
  EXPECT_EQ(FixedFormat(smallest, 0, 56),
            "0.00000000000000000000000000000000000000293873587705571877");
}
}  // namespace

#include "number/number_token.h"

#include <gtest/gtest.h>

namespace {
TEST(NumberTokenTest, AcceptsTheGrammar) {
  struct Case {
    const char* token;
    Extended value;  // as stored
  };
  const Case cases[] = {
      {"25", 25},
      {"25.", 25},
      {"+25", 25},
      {"2.5e1", 25},
      {"2.5E+1", 25},
      {"250e-1", 25},
      {"-25", -25},
      {".", 0},
      {"-.", 0},
      {".5", 0.5},
      {"0.05", RealValue::store(0.05L).value()},
      {"000.00125e+3", 1.25L},
      {"0e4998", 0},
      {"-0", 0},
      {".e5", 0},
      {"1e-0004998", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.token);
    const auto r = ConvertNumberToken(c.token);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->value(), c.value);
  }
}

TEST(NumberTokenTest, RejectsWhatIsNotANumber) {
  for (const char* token : {"",        "2,7",     "+",
                            "-",       "1e",      "1e+",
                            "e5",      "abc",     "25x",
                            "x25",     "1.2.3",   "1e5.0",
                            "++1",     "--1",     "1e4999",
                            "1e-4999", "0e99999", "1e00000000000000000005000",
                            "inf",     "nan",     "0x10",
                            "1d5",     "2.5e+-1"}) {
    SCOPED_TRACE(token);
    EXPECT_FALSE(ConvertNumberToken(token).has_value());
  }
}

TEST(NumberTokenTest, RoundsToNearestInExtendedBeforeStoring) {
  // Many digits: the value is the nearest extended, then the nearest
  // RealValue of that; 1/3 written out stores as the stored 1/3.
  const auto third = ConvertNumberToken(
      "0.333333333333333333333333333333333333333333333333333333333333");
  ASSERT_TRUE(third.has_value());
  EXPECT_EQ(third->value(), RealValue::store(1.0L / 3).value());
  // Long runs of zeros before the digits count as positions.
  EXPECT_EQ(ConvertNumberToken("0.000000000000000000000000000000000000001e38")
                ->value(),
            RealValue::store(0.1L).value());
  EXPECT_EQ(ConvertNumberToken("1000000000000000000000000000000e-30")->value(),
            1);

  // 1 + 2^-40 = 1.0000000000009094947017729282379150390625 is a tie
  // between 1 and 1 + 2^-39. A decimal below it by less than half an
  // extended unit (2^-64, about 5.4e-20) becomes that tie in extended and
  // then goes up; one below it by more goes down. Rounding the decimal to
  // 40 bits at once would give 1 for all three.
  const Extended up = 1 + LdExp(Extended{1}, -39);
  struct Case {
    const char* token;
    Extended stored;
  };
  for (const Case& c :
       {Case{"1.00000000000090949470177292823791503906249999999999999999999999",
             up},
        Case{"1.0000000000009094947", up}, Case{"1.000000000000909494", 1}}) {
    SCOPED_TRACE(c.token);
    EXPECT_EQ(ConvertNumberToken(c.token)->value(), c.stored);
  }
}

TEST(NumberTokenTest, MagnitudesOutsideTheRealValueRange) {
  const Extended largest = LdExp(Extended{1}, 127) - LdExp(Extended{1}, 87);
  // 1.7014118346e38 is just under the largest value; 1.7014118347e38 rounds
  // to 2^127 and is not stored; the exponent limit and extended overflow
  // fail as well.
  EXPECT_EQ(ConvertNumberToken("1.70141183459e38")->value(),
            RealValue::store(1.70141183459e38L).value());
  EXPECT_EQ(ConvertNumberToken("-1.7014118346e38")->value(),
            RealValue::store(-1.7014118346e38L).value());
  EXPECT_LE(ConvertNumberToken("1.7014118346e38")->value(), largest);
  // The largest value itself, 170141183460314489226776631181521715200,
  // passes; anything typed above it fails, also where rounding to 40 bits
  // would bring it back down to the largest value (up to half a unit,
  // 2^86, above it).
  EXPECT_EQ(
      ConvertNumberToken("170141183460314489226776631181521715200")->value(),
      largest);
  EXPECT_EQ(ConvertNumberToken("-1.7014118346031448e38")->value(), -largest);
  for (const char* token :
       {"1.7014118347e38", "2e38", "-2e38", "1e39", "1e4932", "1e4998",
        "99999e4990", "1.701411834603145e38", "-1.70141183460391e38"}) {
    SCOPED_TRACE(token);
    EXPECT_FALSE(ConvertNumberToken(token).has_value());
  }
  // Below the smallest magnitude (about 2.94e-39): 0, not a failure.
  for (const char* token : {"2.9e-39", "-2.9e-39", "1e-45", "1e-4998"}) {
    SCOPED_TRACE(token);
    const auto r = ConvertNumberToken(token);
    ASSERT_TRUE(r.has_value());
    EXPECT_TRUE(r->isZero());
  }
  EXPECT_FALSE(ConvertNumberToken("3e-39")->isZero());
}
}  // namespace

#include "number/real_value.h"

#include <gtest/gtest.h>

#include <limits>

namespace {
using Bytes = std::array<std::uint8_t, 6>;

Extended Pow2(int e) { return LdExp(Extended{1}, e); }

Bytes StoredBytes(Extended x) { return RealValue::store(x).bytes(); }

TEST(RealValueTest, EncodesTheSixByteLayout) {
  struct Case {
    Extended x;
    Bytes bytes;
  };
  // 25 = 1.5625 * 2^4: exponent 133, fraction .1001 in binary, whose top
  // bits are the fraction's bits 38 and 35 (0x48 in byte 5).
  const Case cases[] = {
      {1.0L, {129, 0, 0, 0, 0, 0}},
      {0.5L, {128, 0, 0, 0, 0, 0}},
      {-2.0L, {130, 0, 0, 0, 0, 0x80}},
      {25.0L, {133, 0, 0, 0, 0, 0x48}},
      {-25.0L, {133, 0, 0, 0, 0, 0xC8}},
      {Pow2(-128), {1, 0, 0, 0, 0, 0}},
      {Pow2(127) - Pow2(87), {255, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
      {1.0L + Pow2(-39), {129, 1, 0, 0, 0, 0}},
      {0.0L, {0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.x));
    EXPECT_EQ(StoredBytes(c.x), c.bytes);
    // Loading is exact and fromBytes reads the same layout back.
    EXPECT_EQ(RealValue::fromBytes(c.bytes).value(), c.x);
    EXPECT_EQ(RealValue::fromBytes(c.bytes).bytes(), c.bytes);
  }
}

TEST(RealValueTest, KeepsFortyBitsRoundingHalvesAwayFromZero) {
  // Near 1 the last kept bit is worth 2^-39, so 2^-40 is half a unit.
  const Extended half = Pow2(-40);
  const Extended tiny = Pow2(-63);  // the lowest bit of the extended 1.x
  struct Case {
    Extended x;
    Extended stored;
  };
  const Case cases[] = {
      {1 + half, 1 + Pow2(-39)},  // a tie goes up, not to even
      {1 + half - tiny, 1},       // just below the tie goes down
      {1 + Pow2(-39) + half, 1 + Pow2(-38)},
      {-(1 + half), -(1 + Pow2(-39))},  // away from zero when negative
      {-(1 + half - tiny), -1},
      // Forty ones plus half a unit carry into the next power of two.
      {2 - Pow2(-40), 2},
      {2 - Pow2(-40) - tiny, 2 - Pow2(-39)},
      {-(2 - Pow2(-40)), -2},
      // The same at the bottom and the top of the range.
      {Pow2(-128) * (1 + half), Pow2(-128) * (1 + Pow2(-39))},
      {Pow2(127) - Pow2(86) - Pow2(70), Pow2(127) - Pow2(87)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.x));
    EXPECT_EQ(RealValue::store(c.x).value(), c.stored);
  }
  // The carry raises the exponent: 2 is stored as exponent 130, fraction 0.
  EXPECT_EQ(StoredBytes(2 - Pow2(-40)), (Bytes{130, 0, 0, 0, 0, 0}));
}

TEST(RealValueTest, StoresTheNearestValueOfADecimal) {
  // 0.1 = 1.6 * 2^-4; 0.6 * 2^39 = 329853488332.8 rounds to ...333.
  const Extended expected = LdExp(
      static_cast<Extended>((std::uint64_t{1} << 39) + 329853488333), -43);
  EXPECT_EQ(RealValue::store(0.1L).value(), expected);
}

TEST(RealValueTest, BelowTheSmallestMagnitudeIsZero) {
  const Extended smallest = Pow2(-128);
  // Judged before rounding: just below 2^-128 is 0 although rounding to 40
  // bits would have reached 2^-128.
  const Extended justBelow = smallest - Pow2(-192);  // 64 ones
  for (const Extended x :
       {justBelow, -justBelow, Pow2(-129), -Pow2(-200),
        std::numeric_limits<Extended>::denorm_min(), Extended{-0.0L}}) {
    SCOPED_TRACE(static_cast<double>(x));
    const RealValue r = RealValue::store(x);
    EXPECT_TRUE(r.isZero());
    // Zero is always +0, whatever the sign of what was stored.
    EXPECT_EQ(r.bytes(), (Bytes{0, 0, 0, 0, 0, 0}));
    EXPECT_FALSE(SignBit(r.value()));
  }
  EXPECT_EQ(RealValue::store(smallest).value(), smallest);
  EXPECT_EQ(RealValue::store(-smallest).value(), -smallest);
}

TEST(RealValueTest, AMagnitudeReachingTwoToThe127IsNotStored) {
  const Extended largest = Pow2(127) - Pow2(87);
  const Extended halfUnit = Pow2(86);
  for (const Extended x :
       {Pow2(127), -Pow2(127), largest + halfUnit, -(largest + halfUnit),
        Pow2(200), std::numeric_limits<Extended>::max(),
        std::numeric_limits<Extended>::infinity(),
        -std::numeric_limits<Extended>::infinity(),
        std::numeric_limits<Extended>::quiet_NaN()}) {
    SCOPED_TRACE(static_cast<double>(x));
    EXPECT_FALSE(RealValue::tryStore(x).has_value());
    EXPECT_THROW(RealValue::store(x), RealOverflow);
  }
  ASSERT_TRUE(RealValue::tryStore(-largest).has_value());
  EXPECT_EQ(RealValue::tryStore(-largest)->value(), -largest);
}

TEST(RealValueTest, ExponentZeroMeansZeroWhateverTheOtherBytes) {
  const RealValue r = RealValue::fromBytes({0, 0x12, 0x34, 0x56, 0x78, 0x9A});
  EXPECT_TRUE(r.isZero());
  EXPECT_EQ(r.value(), 0);
  EXPECT_EQ(r, RealValue{});
  EXPECT_EQ(r.bytes(), (Bytes{0, 0, 0, 0, 0, 0}));
}

// Entries at the edge of a bound or tolerance are accepted or rejected by
// where their nearest RealValue lies against the extended constant.
TEST(RealValueTest, StoredDecimalsLieWhereTheBoundsNeedThem) {
  auto stored = [](Extended x) { return RealValue::store(x).value(); };
  EXPECT_GT(stored(9.6631L), 9.6631L);
  EXPECT_GE(stored(7.6635L), 7.6635L);
  EXPECT_GE(stored(0.0028L), 0.0028L);
  EXPECT_LE(stored(0.0034L), 0.0034L);

  struct Case {
    Extended typed;
    Extended nominal;
    bool withinTolerance;
  };
  const Case cases[] = {
      {2.71L, 2.7L, true},  {2.69L, 2.7L, false},   {1.21L, 1.2L, true},
      {1.19L, 1.2L, true},  {11.61L, 11.6L, false}, {11.59L, 11.6L, false},
      {2.705L, 2.7L, true}, {2.695L, 2.7L, true},   {2.72L, 2.7L, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.typed));
    EXPECT_EQ(Abs(stored(c.typed) - c.nominal) < 0.01L, c.withinTolerance);
  }
}
}  // namespace

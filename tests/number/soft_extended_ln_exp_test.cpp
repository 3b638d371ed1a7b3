// Accuracy of the software type's ln and exp: against correctly rounded
// values computed at 320 bits (tools/make_ln_exp_reference.py), and, where
// long double is the 80-bit format, against the C library's logl and expl
// on the program's own quantities.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <limits>
#include <random>
#include <sstream>
#include <string>

#include "number/real_value.h"
#include "number/soft_extended.h"

namespace {

// The distance in units in the last place of `expected`, for finite
// values: 0 when equal, 1 for neighbours (across a binade edge, too).
std::uint64_t UlpDistance(SoftExtended a, SoftExtended expected) {
  if (a == expected) return 0;
  if (a.negative() != expected.negative()) return ~std::uint64_t{0};
  const int ea = a.biasedExponent();
  const int eb = expected.biasedExponent();
  if (ea == eb) {
    return a.significand() > expected.significand()
               ? a.significand() - expected.significand()
               : expected.significand() - a.significand();
  }
  // Neighbouring binades: count down to the edge and up from it.
  // Subnormals and the lowest binade share one spacing.
  const SoftExtended& high = ea > eb ? a : expected;
  const SoftExtended& low = ea > eb ? expected : a;
  if (high.biasedExponent() != low.biasedExponent() + 1) {
    return ~std::uint64_t{0};
  }
  if (low.biasedExponent() == 0) return high.significand() - low.significand();
  return (high.significand() - SoftExtended::kIntegerBit) +
         (0 - low.significand());
}

TEST(SoftExtendedLnExpTest, CorrectlyRoundedOnTheReference) {
  const char* root = std::getenv("BANDGAP_SOURCE_DIR");
  ASSERT_NE(root, nullptr);
  std::ifstream in(std::string(root) +
                   "/tests/number/golden/ln_exp_reference.txt");
  ASSERT_TRUE(in) << "reference file missing";
  std::string line;
  int cases = 0;
  int misrounded = 0;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string name;
    unsigned se = 0;
    unsigned rse = 0;
    std::uint64_t sig = 0;
    std::uint64_t rsig = 0;
    fields >> name >> std::hex >> se >> sig >> rse >> rsig;
    const auto x = SoftExtended::fromBits(static_cast<std::uint16_t>(se), sig);
    const auto expected =
        SoftExtended::fromBits(static_cast<std::uint16_t>(rse), rsig);
    const SoftExtended y = name == "ln" ? Ln(x) : Exp(x);
    ++cases;
    const std::uint64_t distance = UlpDistance(y, expected);
    EXPECT_LE(distance, 1U) << line;
    if (distance != 0) ++misrounded;
  }
  EXPECT_EQ(cases, 3000);
  // About 120 bits are computed before the one rounding, so none of these
  // should come out other than correctly rounded.
  EXPECT_EQ(misrounded, 0) << "of " << cases;
}

TEST(SoftExtendedLnExpTest, SpecialValues) {
  using S = SoftExtended;  // the long double overloads must not be picked
  const SoftExtended inf = std::numeric_limits<SoftExtended>::infinity();
  const SoftExtended nan = std::numeric_limits<SoftExtended>::quiet_NaN();
  EXPECT_EQ(Ln(S(1)), 0);
  EXPECT_FALSE(Ln(S(1)).negative());
  EXPECT_EQ(Ln(S(0)), -inf);
  EXPECT_EQ(Ln(-S(0)), -inf);
  EXPECT_TRUE(Ln(-S(1)).isNaN());
  EXPECT_TRUE(Ln(-inf).isNaN());
  EXPECT_TRUE(Ln(nan).isNaN());
  EXPECT_EQ(Ln(inf), inf);
  EXPECT_EQ(Exp(S(0)), 1);
  EXPECT_EQ(Exp(-S(0)), 1);
  EXPECT_EQ(Exp(inf), inf);
  EXPECT_EQ(Exp(-inf), 0);
  EXPECT_TRUE(Exp(nan).isNaN());
  EXPECT_EQ(Exp(S(11357)), inf);
  EXPECT_EQ(Exp(-S(11400)), 0);
  // The smallest subnormal, 2^-16445, is about e^-11398.80.
  EXPECT_EQ(Exp(-S(11398.5L)), std::numeric_limits<SoftExtended>::denorm_min());
  EXPECT_LE(UlpDistance(Ln(std::numeric_limits<SoftExtended>::denorm_min()),
                        S(-16445) * Ln(S(2))),
            1U);
}

#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384 && \
    !defined(BANDGAP_SOFT_EXTENDED)
std::size_t OperandCount() {
  const char* env = std::getenv("BANDGAP_DIFFERENTIAL_OPERANDS");
  return env != nullptr ? std::strtoull(env, nullptr, 10) : 200000;
}

struct Tally {
  std::size_t operands = 0;
  std::size_t lastBit = 0;  // one ulp apart
  std::size_t stored = 0;   // different six-byte RealValues
};

// Counts how often the two disagree, and how often that reaches the stored
// value; they must never be more than one ulp apart.
// Operands are drawn evenly from lo .. hi, or, with `binades`, evenly over
// the powers of two from lo to hi (a range of many binades drawn evenly
// would hardly leave its top one).
template <typename Native, typename Soft>
Tally Compare(Native native, Soft soft, long double lo, long double hi,
              std::uint64_t seed, bool binades = false) {
  std::mt19937_64 random(seed);
  std::uniform_real_distribution<long double> even(lo, hi);
  std::uniform_int_distribution<int> power(std::ilogb(lo), std::ilogb(hi) - 1);
  std::uniform_real_distribution<long double> oneToTwo(1, 2);
  const auto draw = [&] {
    return binades ? std::ldexp(oneToTwo(random), power(random)) : even(random);
  };
  Tally t;
  for (std::size_t i = 0; i < OperandCount(); ++i) {
    // A full 64-bit significand, not only the 53 the draw gives.
    const long double x =
        draw() *
        (1 + std::ldexp(static_cast<long double>(random() >> 11), -64));
    const long double expected = native(x);
    const SoftExtended y = soft(SoftExtended(x));
    ++t.operands;
    const std::uint64_t distance = UlpDistance(y, SoftExtended(expected));
    EXPECT_LE(distance, 1U) << static_cast<double>(x);
    if (distance == 0) continue;
    ++t.lastBit;
    const auto a = RealValue::tryStore(expected);
    const auto b = RealValue::tryStore(static_cast<long double>(y));
    if (a.has_value() != b.has_value() || (a && a->bytes() != b->bytes())) {
      ++t.stored;
    }
  }
  return t;
}

void Report(const char* what, const Tally& t) {
  std::cout << what << ": " << t.lastBit << " of " << t.operands
            << " differ in the last bit, " << t.stored
            << " stored RealValues differ\n";
}

TEST(SoftExtendedLnExpTest, AgreesWithTheCLibrary) {
  const auto logl = [](long double x) { return std::log(x); };
  const auto expl = [](long double x) { return std::exp(x); };
  const auto ln = [](SoftExtended x) { return Ln(x); };
  const auto exp = [](SoftExtended x) { return Exp(x); };
  // The program's ranges: ln G of conductivities of 10^3 .. 2*10^4, and
  // the model's exponent -3828.3 / TK for TK in 298 .. 353.
  const Tally lnProgram = Compare(logl, ln, 1000, 20000, 10);
  const Tally expProgram = Compare(expl, exp, -12.85L, -10.84L, 11);
  Report("ln on 10^3 .. 2*10^4", lnProgram);
  Report("exp on -12.85 .. -10.84", expProgram);
  Report("ln on 2^-16000 .. 2^16000",
         Compare(logl, ln, 0x1p-16000L, 0x1p16000L, 12, true));
  Report("ln on 0.5 .. 2", Compare(logl, ln, 0.5L, 2, 13));
  Report("exp on -11000 .. 11000", Compare(expl, exp, -11000, 11000, 14));
  Report("exp on -1 .. 1", Compare(expl, exp, -1, 1, 15));
}

// Every value the program itself puts through exp and ln (a reading at
// each prescribed temperature, and its conductivity with the nominal
// dimensions for the offered currents) stores the same six bytes.
TEST(SoftExtendedLnExpTest, TheProgramsOwnQuantitiesStoreAlike) {
  for (int tC = 25; tC <= 80; tC += 5) {
    const long double TK = RealValue::store(tC + 273.0L).value();
    const long double q = RealValue::store(-3828.3L / TK).value();
    const auto gm = [&](auto e) {
      return RealValue::store(e * 808000.0L).bytes();
    };
    EXPECT_EQ(gm(std::exp(q)), gm(static_cast<long double>(Exp(q)))) << tC;
    const long double Gm = RealValue::store(std::exp(q) * 808000.0L).value();
    for (int current = 3; current <= 10; ++current) {
      const long double U =
          RealValue::store(((current * 3580.0L) / 1000) / Gm).value();
      const long double a = RealValue::store(2.7L).value();
      const long double b = RealValue::store(1.2L).value();
      const long double l = RealValue::store(11.6L).value();
      const long double G =
          RealValue::store(((current * l) / ((a * b) * U)) * 1000).value();
      EXPECT_EQ(RealValue::store(std::log(G)).bytes(),
                RealValue::store(static_cast<long double>(Ln(G))).bytes())
          << tC << " " << current;
    }
  }
}
#endif

}  // namespace

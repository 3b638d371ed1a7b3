// The software extended type against the processor's own 80-bit long
// double, bit for bit, on random operands and on the format's edges. Runs
// where long double is that format (x86); BANDGAP_DIFFERENTIAL_OPERANDS sets
// how many random operands each operation gets (a few seconds' worth by
// default).

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "number/soft_extended.h"

#if LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384 && \
    !defined(BANDGAP_SOFT_EXTENDED)
#define NATIVE_80_BIT 1
#endif

#ifdef NATIVE_80_BIT
namespace {

struct Bits {
  std::uint16_t se;
  std::uint64_t sig;
  bool operator==(const Bits&) const = default;
};

Bits BitsOf(long double x) {
  std::uint64_t sig = 0;
  std::uint16_t se = 0;
  std::memcpy(&sig, &x, 8);
  std::memcpy(&se, reinterpret_cast<const char*>(&x) + 8, 2);
  return {se, sig};
}
Bits BitsOf(SoftExtended x) { return {x.signAndExponent(), x.significand()}; }
long double Native(Bits b) {
  long double x = 0;
  std::memcpy(&x, &b.sig, 8);
  std::memcpy(reinterpret_cast<char*>(&x) + 8, &b.se, 2);
  return x;
}
SoftExtended Soft(Bits b) { return SoftExtended::fromBits(b.se, b.sig); }

std::string Show(Bits b) {
  char text[64];
  std::snprintf(text, sizeof text, "%04x:%016llx", b.se,
                static_cast<unsigned long long>(b.sig));
  return text;
}

std::size_t OperandCount() {
  const char* env = std::getenv("BANDGAP_DIFFERENTIAL_OPERANDS");
  return env != nullptr ? std::strtoull(env, nullptr, 10) : 200000;
}

// Canonical encodings only (the integer bit set exactly when the exponent
// is not 0), drawn so that every kind of case comes up often: the whole
// range, a narrow range where results stay normal, subnormals, the
// specials, short significands (exact results and ties), neighbours of the
// previous operand (cancellation), and the edges of the 6-byte store.
class Operands {
 public:
  explicit Operands(std::uint64_t seed) : random_(seed) {}

  Bits next() {
    const std::uint64_t r = random_();
    const int kind = static_cast<int>(r % 16);
    const bool negative = ((r >> 8) & 1) != 0;
    std::uint64_t sig = random_() | SoftExtended::kIntegerBit;
    int exponent = 0;
    switch (kind) {
      case 0:
      case 1:  // anywhere
        exponent = 1 + static_cast<int>(random_() % 32766);
        break;
      case 2:  // subnormal
        exponent = 0;
        sig >>= 1 + random_() % 63;
        break;
      case 3:  // near the bottom of the normal range
        exponent = 1 + static_cast<int>(random_() % 80);
        break;
      case 4:  // near the top
        exponent = 32766 - static_cast<int>(random_() % 80);
        break;
      case 5: {  // a special
        const Bits specials[] = {
            {0, 0},
            {0x7FFF, SoftExtended::kIntegerBit},
            {0x7FFF, SoftExtended::kIntegerBit | SoftExtended::kQuietBit},
            {0x7FFF, SoftExtended::kIntegerBit | (random_() >> 2) | 1},
            {0x7FFE, ~std::uint64_t{0}},
            {1, SoftExtended::kIntegerBit},
            {0, 1},
            {0x3FFF, SoftExtended::kIntegerBit},
        };
        Bits b = specials[random_() % 8];
        b.se = static_cast<std::uint16_t>(b.se | (negative ? 0x8000 : 0));
        return last_ = b;
      }
      case 6:
      case 7:  // few significant bits: exact results, ties
        sig &= ~std::uint64_t{0} << (random_() % 64);
        exponent = 16383 - 40 + static_cast<int>(random_() % 80);
        break;
      case 8:
      case 9: {  // next to the last operand
        Bits b = last_;
        b.sig += random_() % 5 - 2;
        const bool subnormal = (b.se & 0x7FFF) == 0;
        if (subnormal == ((b.sig >> 63) != 0)) b = {0x3FFF, sig};
        return last_ = b;
      }
      case 10: {  // around the 6-byte store's range and its 40-bit rounding
        const int edges[] = {-129, -128, -127, 125, 126, 127};
        const std::uint64_t halves[] = {0, 0x7FFFFF, 0x800000, 0xFFFFFF};
        exponent = 16383 + edges[random_() % 6];
        sig = (sig & ~std::uint64_t{0xFFFFFF}) | halves[random_() % 4];
        if (random_() % 2 == 0) sig |= 0xFFFFFFFFFF000000U;  // carry upward
        break;
      }
      default:  // where the program's values live
        exponent = 16383 - 64 + static_cast<int>(random_() % 128);
    }
    return last_ = Bits{
               static_cast<std::uint16_t>(exponent | (negative ? 0x8000 : 0)),
               sig};
  }

  std::mt19937_64& random() { return random_; }

 private:
  std::mt19937_64 random_;
  Bits last_{0x3FFF, SoftExtended::kIntegerBit};
};

void ExpectSameBinary(
    const char* name,
    const std::function<long double(long double, long double)>& native,
    const std::function<SoftExtended(SoftExtended, SoftExtended)>& soft,
    std::uint64_t seed) {
  Operands operands(seed);
  std::size_t differences = 0;
  const std::size_t n = OperandCount();
  for (std::size_t i = 0; i < n; ++i) {
    const Bits a = operands.next();
    const Bits b = operands.next();
    const Bits expected = BitsOf(native(Native(a), Native(b)));
    const Bits actual = BitsOf(soft(Soft(a), Soft(b)));
    if (expected != actual && ++differences <= 5) {
      ADD_FAILURE() << name << " " << Show(a) << ", " << Show(b)
                    << ": expected " << Show(expected) << ", got "
                    << Show(actual);
    }
  }
  EXPECT_EQ(differences, 0U) << name << " on " << n << " operand pairs";
}

TEST(SoftExtendedDifferentialTest, ArithmeticIsBitIdentical) {
  ExpectSameBinary(
      "+", [](long double a, long double b) { return a + b; },
      [](SoftExtended a, SoftExtended b) { return a + b; }, 1);
  ExpectSameBinary(
      "-", [](long double a, long double b) { return a - b; },
      [](SoftExtended a, SoftExtended b) { return a - b; }, 2);
  ExpectSameBinary(
      "*", [](long double a, long double b) { return a * b; },
      [](SoftExtended a, SoftExtended b) { return a * b; }, 3);
  ExpectSameBinary(
      "/", [](long double a, long double b) { return a / b; },
      [](SoftExtended a, SoftExtended b) { return a / b; }, 4);
}

TEST(SoftExtendedDifferentialTest, ComparisonsAgree) {
  Operands operands(5);
  std::size_t differences = 0;
  for (std::size_t i = 0; i < OperandCount(); ++i) {
    const Bits a = operands.next();
    const Bits b = (i % 3 == 0) ? a : operands.next();
    const long double x = Native(a);
    const long double y = Native(b);
    const SoftExtended u = Soft(a);
    const SoftExtended v = Soft(b);
    const bool same = (x == y) == (u == v) && (x != y) == (u != v) &&
                      (x < y) == (u < v) && (x <= y) == (u <= v) &&
                      (x > y) == (u > v) && (x >= y) == (u >= v);
    if (!same && ++differences <= 5) {
      ADD_FAILURE() << Show(a) << " against " << Show(b);
    }
  }
  EXPECT_EQ(differences, 0U);
}

TEST(SoftExtendedDifferentialTest, UnaryOperationsAndConversionsAgree) {
  Operands operands(6);
  std::size_t differences = 0;
  auto expectSame = [&](const char* name, Bits a, Bits expected, Bits actual) {
    if (expected != actual && ++differences <= 5) {
      ADD_FAILURE() << name << " " << Show(a) << ": expected " << Show(expected)
                    << ", got " << Show(actual);
    }
  };
  for (std::size_t i = 0; i < OperandCount(); ++i) {
    const Bits a = operands.next();
    const long double x = Native(a);
    const SoftExtended u = Soft(a);
    expectSame("negation", a, BitsOf(-x), BitsOf(-u));
    expectSame("fabs", a, BitsOf(std::fabs(x)), BitsOf(Abs(u)));
    if (!std::isnan(x)) {  // floorl's NaN is the C library's business
      expectSame("floor", a, BitsOf(std::floor(x)), BitsOf(Floor(u)));
    }
    // Conversions to integers where the value fits; back from integers.
    if (std::isfinite(x) && std::fabs(x) < 0x1p63L) {
      const auto n = static_cast<std::int64_t>(x);
      if (n != static_cast<std::int64_t>(u) && ++differences <= 5) {
        ADD_FAILURE() << "to int64 " << Show(a);
      }
      expectSame("from int64", a, BitsOf(static_cast<long double>(n)),
                 BitsOf(SoftExtended(n)));
    }
    if (std::isfinite(x) && x > -1 && x < 0x1p64L) {
      const auto n = static_cast<std::uint64_t>(x);
      if (n != static_cast<std::uint64_t>(u) && ++differences <= 5) {
        ADD_FAILURE() << "to uint64 " << Show(a);
      }
    }
    if (std::isfinite(x) && std::fabs(x) < 0x1p31L) {
      if (static_cast<std::int32_t>(x) != static_cast<std::int32_t>(u) &&
          ++differences <= 5) {
        ADD_FAILURE() << "to int32 " << Show(a);
      }
    }
    const std::uint64_t w = operands.random()();
    expectSame("from uint64", a, BitsOf(static_cast<long double>(w)),
               BitsOf(SoftExtended(w)));
    // Powers of two and the split into them, from which RealValue's store
    // and load are made.
    int ne = 0;
    int se = 0;
    const int shift = static_cast<int>(w % 400) - 200;
    expectSame("ldexp", a, BitsOf(std::ldexp(x, shift)),
               BitsOf(LdExp(u, shift)));
    if (std::isfinite(x)) {
      expectSame("frexp", a, BitsOf(std::frexp(x, &ne)), BitsOf(FrExp(u, &se)));
      if (ne != se && ++differences <= 5) ADD_FAILURE() << "frexp " << Show(a);
    }
    // From and to long double, which is this very format here.
    if (!std::isnan(x)) {  // a NaN's payload is not carried over
      expectSame("from long double", a, a, BitsOf(SoftExtended(x)));
      expectSame("to long double", a, a, BitsOf(static_cast<long double>(u)));
    }
  }
  EXPECT_EQ(differences, 0U);
}

// Decimal tokens as the number entry hands them over: digits without a
// leading zero and the power of ten of the last one.
TEST(SoftExtendedDifferentialTest, DecimalConversionMatchesStrtold) {
  std::mt19937_64 random(8);
  struct Token {
    std::string digits;
    int power;
  };
  std::vector<Token> tokens = {
      {"25", 0},
      {"1", -1},
      {"5", -2},
      {"96631", -4},
      {"76635", -4},
      {"28", -4},
      {"34", -4},
      {"17014118346", 28},
      {"170141183459", 27},
      {"293873587705572", -53},
      // Halfway between two extended values of 1 + 2^-64 style.
      {"100000000000000000000271050543121376108501863200217485427856445312"
       "5",
       -66},
      {"1000000000000000000005421010862427522170037264004349708557128906"
       "25",
       -65},
  };
  const std::size_t n = OperandCount() / 4;
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t length = 1 + random() % 30;
    std::string digits(1, static_cast<char>('1' + random() % 9));
    for (std::size_t k = 1; k < length; ++k) {
      digits += static_cast<char>('0' + random() % 10);
    }
    const int power = static_cast<int>(random() % 140) - 100;
    tokens.push_back({digits, power});
  }
  // Near the format's own limits as well.
  tokens.push_back({"118973149535723176502", 4912});
  tokens.push_back({"118973149535723176503", 4912});
  tokens.push_back({"36451995318824746025", -4970});
  tokens.push_back({"18225997659412373012", -4970});
  std::size_t differences = 0;
  for (const Token& t : tokens) {
    const std::string text = t.digits + "e" + std::to_string(t.power);
    const Bits expected = BitsOf(std::strtold(text.c_str(), nullptr));
    const Bits actual = BitsOf(DecimalToSoftExtended(t.digits, t.power));
    if (expected != actual && ++differences <= 5) {
      ADD_FAILURE() << text << ": expected " << Show(expected) << ", got "
                    << Show(actual);
    }
  }
  EXPECT_EQ(differences, 0U) << "of " << tokens.size() << " tokens";
}

}  // namespace
#endif

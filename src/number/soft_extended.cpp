#include "number/soft_extended.h"

#include <cmath>

SoftExtended::operator long double() const {
  if (isNaN()) return std::numeric_limits<long double>::quiet_NaN();
  if (isInfinite()) {
    return negative() ? -std::numeric_limits<long double>::infinity()
                      : std::numeric_limits<long double>::infinity();
  }
  const int exponent = biasedExponent() == 0 ? 1 : biasedExponent();
  const long double magnitude =
      std::ldexp(static_cast<long double>(sig_), exponent - kBias - 63);
  return negative() ? -magnitude : magnitude;
}

SoftExtended Floor(SoftExtended x) {
  if (x.isNaN()) return x + x;  // quiet
  if (x.isInfinite() || x.isZero()) return x;
  const int e = x.biasedExponent() - SoftExtended::kBias;
  if (e >= 63) return x;  // no fraction bits left
  if (e < 0) {            // |x| < 1
    return x.negative() ? SoftExtended(-1) : SoftExtended{};
  }
  const std::uint64_t whole = x.significand() >> (63 - e);
  const bool fraction = (x.significand() << (e + 1)) != 0;
  if (!x.negative()) return SoftExtended(whole);
  // Below zero a fraction takes the value one further down; the sum stays
  // at or below 2^63, which the significand holds.
  return -SoftExtended(whole + (fraction ? 1 : 0));
}

SoftExtended LdExp(SoftExtended x, int n) {
  if (x.isNaN()) return x + x;  // quiet
  if (x.isInfinite() || x.isZero()) return x;
  // Beyond these the result is 0 or infinity whatever x is.
  constexpr int kFar = 40000;
  n = n > kFar ? kFar : (n < -kFar ? -kFar : n);
  const SoftExtended::Unpacked u = x.unpack();
  return SoftExtended::fromParts(u.negative, u.exponent + n, u.significand, 0,
                                 false);
}

SoftExtended FrExp(SoftExtended x, int* e) {
  *e = 0;
  if (!x.isFinite() || x.isZero()) return x;
  const SoftExtended::Unpacked u = x.unpack();
  *e = u.exponent + 1;
  return SoftExtended::fromBits(
      static_cast<std::uint16_t>((u.negative ? SoftExtended::kSignBit : 0) |
                                 (SoftExtended::kBias - 1)),
      u.significand);
}

// ln and exp of the software extended type. Both are evaluated in a
// 128-bit floating significand, about 120 correct bits, and rounded once
// to 64 bits, so the result is the correctly rounded one except where the
// exact value lies within about 2^-56 of an ulp of a rounding boundary.

#include <bit>
#include <cmath>
#include <cstdint>

#include "number/soft_extended.h"

namespace {
using soft_extended_detail::Multiply64;
using soft_extended_detail::ShiftRightSticky;
using soft_extended_detail::U128;

// (hi + lo / 2^64) * 2^(exponent - 63), hi's top bit set; hi == 0 is 0.
struct Wide {
  bool negative = false;
  int exponent = 0;
  std::uint64_t hi = 0;
  std::uint64_t lo = 0;
};

Wide Normalized(bool negative, int exponent, std::uint64_t hi,
                std::uint64_t lo) {
  if (hi == 0 && lo == 0) return {};
  soft_extended_detail::NormalizeLeft(hi, lo, exponent);
  return {negative, exponent, hi, lo};
}

Wide FromSoft(SoftExtended x) {
  if (x.isZero()) return {};
  const SoftExtended::Unpacked u = x.unpack();
  return {u.negative, u.exponent, u.significand, 0};
}

Wide FromInt(std::int64_t k) {
  const std::uint64_t magnitude =
      k < 0 ? 0 - static_cast<std::uint64_t>(k) : static_cast<std::uint64_t>(k);
  return Normalized(k < 0, 63, magnitude, 0);
}

SoftExtended ToSoft(const Wide& w) {
  if (w.hi == 0) return SoftExtended{};
  // The value is not exact, so it never sits on a tie.
  return SoftExtended::fromParts(w.negative, w.exponent, w.hi, w.lo, true);
}

Wide Negated(Wide w) {
  w.negative = !w.negative;
  return w;
}

// The product's top 128 bits (truncated).
Wide Mul(const Wide& a, const Wide& b) {
  if (a.hi == 0 || b.hi == 0) return {};
  const U128 hh = Multiply64(a.hi, b.hi);
  const U128 hl = Multiply64(a.hi, b.lo);
  const U128 lh = Multiply64(a.lo, b.hi);
  const U128 ll = Multiply64(a.lo, b.lo);
  // Column sums of the 256-bit product, w1 .. w3 with their carries.
  std::uint64_t w1 = ll.hi;
  std::uint64_t carry1 = 0;
  w1 += hl.lo;
  carry1 += w1 < hl.lo ? 1 : 0;
  w1 += lh.lo;
  carry1 += w1 < lh.lo ? 1 : 0;
  std::uint64_t w2 = hh.lo;
  std::uint64_t carry2 = 0;
  w2 += hl.hi;
  carry2 += w2 < hl.hi ? 1 : 0;
  w2 += lh.hi;
  carry2 += w2 < lh.hi ? 1 : 0;
  w2 += carry1;
  carry2 += w2 < carry1 ? 1 : 0;
  const std::uint64_t w3 = hh.hi + carry2;
  Wide r =
      Normalized(a.negative != b.negative, a.exponent + b.exponent + 1, w3, w2);
  if ((w3 >> 63) == 0) r.lo |= w1 >> 63;  // the bit that moved up
  return r;
}

// Truncated sum.
Wide Add(Wide a, Wide b) {
  if (b.hi == 0) return a;
  if (a.hi == 0) return b;
  const bool aSmaller = a.exponent != b.exponent ? a.exponent < b.exponent
                        : a.hi != b.hi           ? a.hi < b.hi
                                                 : a.lo < b.lo;
  if (aSmaller) std::swap(a, b);
  bool sticky = false;
  ShiftRightSticky(b.hi, b.lo, sticky, a.exponent - b.exponent);
  if (a.negative == b.negative) {
    std::uint64_t lo = a.lo + b.lo;
    const std::uint64_t lowCarry = lo < a.lo ? 1 : 0;
    std::uint64_t hi = a.hi + b.hi;
    bool carry = hi < a.hi;
    hi += lowCarry;
    carry = carry || hi < lowCarry;
    int exponent = a.exponent;
    if (carry) {
      lo = (lo >> 1) | (hi << 63);
      hi = (hi >> 1) | (std::uint64_t{1} << 63);
      ++exponent;
    }
    return {a.negative, exponent, hi, lo};
  }
  const std::uint64_t lo = a.lo - b.lo;
  const std::uint64_t hi = a.hi - b.hi - (a.lo < b.lo ? 1 : 0);
  return Normalized(a.negative, a.exponent, hi, lo);
}

Wide Sub(const Wide& a, const Wide& b) { return Add(a, Negated(b)); }

// a / d for a small positive d, by 32-bit digits.
Wide DivSmall(const Wide& a, std::uint32_t d) {
  const std::uint64_t digits[4] = {a.hi >> 32, a.hi & 0xFFFFFFFFU, a.lo >> 32,
                                   a.lo & 0xFFFFFFFFU};
  std::uint64_t q[5] = {};
  std::uint64_t r = 0;
  for (int i = 0; i < 4; ++i) {
    const std::uint64_t cur = (r << 32) | digits[i];
    q[i] = cur / d;
    r = cur % d;
  }
  q[4] = (r << 32) / d;  // one more digit, so no precision is lost
  // The quotient in 160 bits, q[0] at the top; keep its top 128.
  const std::uint64_t hi = (q[0] << 32) | q[1];
  const std::uint64_t lo = (q[2] << 32) | q[3];
  Wide w = Normalized(a.negative, a.exponent, hi, lo);
  // Normalizing shifted in zeros; the fifth digit supplies those bits.
  const int lead = std::countl_zero(hi == 0 ? lo : hi);
  if (hi != 0 && lead > 0) w.lo |= q[4] >> (32 - lead);
  return w;
}

constexpr Wide kLn2{false, -1, 0xB17217F7D1CF79ABU, 0xC9E3B39803F2F6AFU};
constexpr Wide kOne{false, 0, std::uint64_t{1} << 63, 0};

// e^r for |r| <= 0.35, by its Taylor series to below 2^-130.
Wide ExpSmall(const Wide& r) {
  Wide sum = kOne;
  Wide term = kOne;
  for (std::uint32_t n = 1; n <= 40; ++n) {
    term = DivSmall(Mul(term, r), n);
    if (term.hi == 0 || term.exponent < sum.exponent - 130) break;
    sum = Add(sum, term);
  }
  return sum;
}

// ln m for m in [sqrt(2)/2, sqrt(2)]: 2 atanh(s) with s = (m-1)/(m+1),
// |s| <= 0.172, by its series s + s^3/3 + s^5/5 + ...
Wide LnNearOne(SoftExtended m) {
  const Wide f = FromSoft(m - 1);  // exact
  if (f.hi == 0) return {};
  const Wide den = Add(FromSoft(m), kOne);  // exact
  // 1/den: 64 bits from the division, doubled by one Newton step.
  const Wide y0 = FromSoft(SoftExtended(1) / ToSoft(den));
  const Wide two{false, 1, std::uint64_t{1} << 63, 0};
  const Wide y = Mul(y0, Sub(two, Mul(den, y0)));
  const Wide s = Mul(f, y);
  const Wide s2 = Mul(s, s);
  Wide sum = kOne;
  Wide power = kOne;
  for (std::uint32_t n = 1; n <= 40; ++n) {
    power = Mul(power, s2);
    const Wide term = DivSmall(power, 2 * n + 1);
    if (term.hi == 0 || term.exponent < sum.exponent - 130) break;
    sum = Add(sum, term);
  }
  Wide r = Mul(s, sum);
  ++r.exponent;  // times 2
  return r;
}
}  // namespace

SoftExtended Exp(SoftExtended x) {
  if (x.isNaN()) return x + x;
  if (x.isInfinite()) return x.negative() ? SoftExtended{} : x;
  if (x.isZero()) return 1;
  // e^11357 overflows and e^-11400 is below half the smallest subnormal.
  if (x > 11357) return SoftExtended::infinity(false);
  if (x < -11400) return SoftExtended{};
  // x = k ln2 + r with |r| <= ln2 / 2 (a little more from rounding k).
  const double ratio = static_cast<double>(x) / 0.6931471805599453;
  const auto k = static_cast<std::int64_t>(std::nearbyint(ratio));
  const Wide r = Sub(FromSoft(x), Mul(FromInt(k), kLn2));
  Wide e = ExpSmall(r);
  e.exponent += static_cast<int>(k);
  return ToSoft(e);
}

SoftExtended Ln(SoftExtended x) {
  if (x.isNaN()) return x + x;
  if (x.isZero()) return SoftExtended::infinity(true);
  if (x.negative()) return SoftExtended::defaultNaN();
  if (x.isInfinite()) return x;
  int e = 0;
  SoftExtended m = FrExp(x, &e);  // [0.5, 1)
  m = m * 2;
  --e;  // m in [1, 2)
  constexpr std::uint64_t kSqrt2 = 0xB504F333F9DE6484U;
  if (m.significand() > kSqrt2) {
    m = m / 2;
    ++e;
  }
  const Wide lnM = LnNearOne(m);
  if (e == 0) {
    if (lnM.hi == 0) return SoftExtended{};  // ln 1 = +0
    return ToSoft(lnM);
  }
  return ToSoft(Add(Mul(FromInt(e), kLn2), lnM));
}

#pragma once

#include <bit>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <string_view>
#include <type_traits>
#include <utility>

// The 80-bit extended format in software: a sign, a 15-bit exponent biased
// by 16383 and a 64-bit significand with an explicit integer bit. Every
// operation rounds to nearest, ties to even, over the whole range
// (subnormals, overflow to infinity, underflow to zero) and gives the bits
// that the x87 unit gives at 64-bit precision, so that a processor without
// that unit computes exactly what one with it does.
class SoftExtended {
 public:
  static constexpr int kBias = 16383;
  static constexpr std::uint16_t kSignBit = 0x8000;
  static constexpr std::uint16_t kExponentMask = 0x7FFF;
  static constexpr std::uint64_t kIntegerBit = std::uint64_t{1} << 63;
  static constexpr std::uint64_t kQuietBit = std::uint64_t{1} << 62;

  constexpr SoftExtended() = default;  // +0

  // Exact: every 64-bit integer fits the significand.
  template <std::integral I>
  requires(!std::same_as<I, bool>) constexpr SoftExtended(
      I v) {  // NOLINT(google-explicit-constructor)
    const bool negative = v < 0;
    const std::uint64_t magnitude =
        negative ? std::uint64_t{0} - static_cast<std::uint64_t>(v)
                 : static_cast<std::uint64_t>(v);
    *this = fromParts(negative, 63, magnitude, 0, false);
  }

  // Rounded to nearest where long double is wider than this format; exact
  // where it is this format. A zero converted at compile time is +0.
  constexpr SoftExtended(long double v)  // NOLINT(google-explicit-constructor)
      : SoftExtended(fromLongDouble(v)) {}
  constexpr SoftExtended(double v)  // NOLINT(google-explicit-constructor)
      : SoftExtended(static_cast<long double>(v)) {}

  static constexpr SoftExtended fromBits(std::uint16_t signAndExponent,
                                         std::uint64_t significand) {
    SoftExtended r;
    r.se_ = signAndExponent;
    r.sig_ = significand;
    return r;
  }
  constexpr std::uint16_t signAndExponent() const { return se_; }
  constexpr std::uint64_t significand() const { return sig_; }

  // (hi + lo / 2^64 + a little more when `sticky`) * 2^(exponent - 63),
  // rounded to nearest, ties to even. Every operation ends here.
  static constexpr SoftExtended fromParts(bool negative, int exponent,
                                          std::uint64_t hi, std::uint64_t lo,
                                          bool sticky);

  static constexpr SoftExtended infinity(bool negative) {
    return fromBits(negative ? 0xFFFF : 0x7FFF, kIntegerBit);
  }
  // The NaN an invalid operation produces: negative, quiet, no payload.
  static constexpr SoftExtended defaultNaN() {
    return fromBits(0xFFFF, kIntegerBit | kQuietBit);
  }

  constexpr bool negative() const { return (se_ & kSignBit) != 0; }
  constexpr int biasedExponent() const { return se_ & kExponentMask; }
  constexpr bool isNaN() const {
    return biasedExponent() == kExponentMask && (sig_ << 1) != 0;
  }
  constexpr bool isInfinite() const {
    return biasedExponent() == kExponentMask && (sig_ << 1) == 0;
  }
  constexpr bool isFinite() const { return biasedExponent() != kExponentMask; }
  constexpr bool isZero() const { return isFinite() && sig_ == 0; }

  // Exact where long double has at least this format's range and precision.
  explicit operator long double() const;
  explicit operator double() const {
    return static_cast<double>(static_cast<long double>(*this));
  }

  // Truncates toward zero; a value outside I's range (or NaN) gives an
  // unspecified result, as the built-in conversion does.
  template <std::integral I>
  explicit constexpr operator I() const {
    if (!isFinite()) return std::numeric_limits<I>::min();
    const int e = biasedExponent() - kBias;  // of bit 63
    if (e < 0 || sig_ == 0) return 0;
    if (e > 63) return std::numeric_limits<I>::min();
    const std::uint64_t magnitude = sig_ >> (63 - e);
    const std::uint64_t bits = negative() ? 0 - magnitude : magnitude;
    if constexpr (std::is_signed_v<I>) {
      const auto wide = static_cast<std::int64_t>(bits);
      if (wide < std::numeric_limits<I>::min() ||
          wide > std::numeric_limits<I>::max()) {
        return std::numeric_limits<I>::min();
      }
      return static_cast<I>(wide);
    } else {
      return static_cast<I>(bits);
    }
  }

  // A finite nonzero value as significand * 2^(exponent - 63) with the
  // significand's top bit set, subnormals included.
  struct Unpacked {
    bool negative;
    int exponent;
    std::uint64_t significand;
  };
  constexpr Unpacked unpack() const {
    if (biasedExponent() == 0) {  // subnormal: no integer bit
      const int shift = std::countl_zero(sig_);
      return {negative(), 1 - kBias - shift, sig_ << shift};
    }
    return {negative(), biasedExponent() - kBias, sig_};
  }

  friend constexpr SoftExtended operator-(SoftExtended a) {
    a.se_ ^= kSignBit;
    return a;
  }
  friend constexpr SoftExtended operator+(SoftExtended a) { return a; }
  friend constexpr SoftExtended operator+(SoftExtended a, SoftExtended b) {
    return add(a, b);
  }
  friend constexpr SoftExtended operator-(SoftExtended a, SoftExtended b) {
    if (a.isNaN() || b.isNaN()) return propagateNaN(a, b);
    return add(a, -b);
  }
  friend constexpr SoftExtended operator*(SoftExtended a, SoftExtended b) {
    return multiply(a, b);
  }
  friend constexpr SoftExtended operator/(SoftExtended a, SoftExtended b) {
    return divide(a, b);
  }
  constexpr SoftExtended& operator+=(SoftExtended b) {
    return *this = *this + b;
  }
  constexpr SoftExtended& operator-=(SoftExtended b) {
    return *this = *this - b;
  }
  constexpr SoftExtended& operator*=(SoftExtended b) {
    return *this = *this * b;
  }
  constexpr SoftExtended& operator/=(SoftExtended b) {
    return *this = *this / b;
  }

  // NaN is unordered: every comparison with it is false but !=.
  friend constexpr bool operator==(SoftExtended a, SoftExtended b) {
    if (a.isNaN() || b.isNaN()) return false;
    if (a.isZero() && b.isZero()) return true;
    return a.se_ == b.se_ && a.sig_ == b.sig_;
  }
  friend constexpr bool operator!=(SoftExtended a, SoftExtended b) {
    return !(a == b);
  }
  friend constexpr bool operator<(SoftExtended a, SoftExtended b) {
    if (a.isNaN() || b.isNaN() || a == b) return false;
    if (a.negative() != b.negative()) return a.negative();
    const bool magnitudeLess = a.magnitudeBelow(b);
    return a.negative() ? !magnitudeLess : magnitudeLess;
  }
  friend constexpr bool operator>(SoftExtended a, SoftExtended b) {
    return b < a;
  }
  friend constexpr bool operator<=(SoftExtended a, SoftExtended b) {
    return a < b || a == b;
  }
  friend constexpr bool operator>=(SoftExtended a, SoftExtended b) {
    return b < a || a == b;
  }

 private:
  constexpr bool magnitudeBelow(SoftExtended b) const {
    const int ea = biasedExponent();
    const int eb = b.biasedExponent();
    return ea != eb ? ea < eb : sig_ < b.sig_;
  }

  static constexpr SoftExtended quiet(SoftExtended a) {
    a.sig_ |= kQuietBit;
    return a;
  }
  // The x87 rule: a NaN operand comes back quiet; of two, a quiet one
  // before a signalling one, else the one with the larger significand.
  static constexpr SoftExtended propagateNaN(SoftExtended a, SoftExtended b) {
    if (a.isNaN() && b.isNaN()) {
      const bool aQuiet = (a.sig_ & kQuietBit) != 0;
      const bool bQuiet = (b.sig_ & kQuietBit) != 0;
      if (aQuiet != bQuiet) return aQuiet ? a : b;
      if (a.sig_ != b.sig_) return quiet(a.sig_ > b.sig_ ? a : b);
      return quiet(a.negative() ? b : a);
    }
    return quiet(a.isNaN() ? a : b);
  }

  static constexpr SoftExtended fromLongDouble(long double v);
  static constexpr SoftExtended add(SoftExtended a, SoftExtended b);
  static constexpr SoftExtended multiply(SoftExtended a, SoftExtended b);
  static constexpr SoftExtended divide(SoftExtended a, SoftExtended b);

  std::uint16_t se_ = 0;
  std::uint64_t sig_ = 0;
};

// The functions the program computes with, for this type.
SoftExtended Ln(SoftExtended x);
SoftExtended Exp(SoftExtended x);
// digits (no leading zero) times 10^power, rounded to nearest.
SoftExtended DecimalToSoftExtended(std::string_view digits, int power);

constexpr SoftExtended Abs(SoftExtended x) {
  return SoftExtended::fromBits(
      x.signAndExponent() & SoftExtended::kExponentMask, x.significand());
}
constexpr bool IsNan(SoftExtended x) { return x.isNaN(); }
constexpr bool IsFinite(SoftExtended x) { return x.isFinite(); }
constexpr bool SignBit(SoftExtended x) { return x.negative(); }
SoftExtended Floor(SoftExtended x);
// x * 2^n, rounded where the result is subnormal.
SoftExtended LdExp(SoftExtended x, int n);
// x = m * 2^e with 0.5 <= |m| < 1; 0 for 0, x itself for infinity or NaN.
SoftExtended FrExp(SoftExtended x, int* e);

namespace soft_extended_detail {
struct U128 {
  std::uint64_t hi;
  std::uint64_t lo;
};
// The full 128-bit product, from 32-bit halves.
constexpr U128 Multiply64(std::uint64_t a, std::uint64_t b) {
  constexpr std::uint64_t kLow = 0xFFFFFFFFU;
  const std::uint64_t aL = a & kLow;
  const std::uint64_t aH = a >> 32;
  const std::uint64_t bL = b & kLow;
  const std::uint64_t bH = b >> 32;
  const std::uint64_t ll = aL * bL;
  const std::uint64_t lh = aL * bH;
  const std::uint64_t hl = aH * bL;
  const std::uint64_t hh = aH * bH;
  const std::uint64_t mid = (ll >> 32) + (lh & kLow) + (hl & kLow);
  return {hh + (lh >> 32) + (hl >> 32) + (mid >> 32),
          (ll & kLow) | (mid << 32)};
}

// (hi, lo) shifted right by n, the bits shifted out gathered in `sticky`.
constexpr void ShiftRightSticky(std::uint64_t& hi, std::uint64_t& lo,
                                bool& sticky, int n) {
  if (n <= 0) return;
  if (n >= 128) {
    sticky = sticky || hi != 0 || lo != 0;
    hi = 0;
    lo = 0;
  } else if (n >= 64) {
    sticky = sticky || lo != 0 || (n > 64 && (hi << (128 - n)) != 0);
    lo = n == 64 ? hi : hi >> (n - 64);
    hi = 0;
  } else {
    sticky = sticky || (lo << (64 - n)) != 0;
    lo = (lo >> n) | (hi << (64 - n));
    hi >>= n;
  }
}
// Shifts (hi, lo), not both 0, left until hi's top bit is set, counting
// the places off `exponent`.
constexpr void NormalizeLeft(std::uint64_t& hi, std::uint64_t& lo,
                             int& exponent) {
  if (hi == 0) {
    hi = lo;
    lo = 0;
    exponent -= 64;
  }
  const int lead = std::countl_zero(hi);
  if (lead > 0) {
    hi = (hi << lead) | (lo >> (64 - lead));
    lo <<= lead;
    exponent -= lead;
  }
}
}  // namespace soft_extended_detail

constexpr SoftExtended SoftExtended::fromParts(bool negative, int exponent,
                                               std::uint64_t hi,
                                               std::uint64_t lo, bool sticky) {
  const std::uint16_t sign = negative ? kSignBit : 0;
  if (hi == 0 && lo == 0) return fromBits(sign, 0);
  // A left shift happens only where the low bits are exact or, after a
  // subtraction, by a single place, where `sticky` stays below the
  // rounding bit.
  soft_extended_detail::NormalizeLeft(hi, lo, exponent);
  int biased = exponent + kBias;
  if (biased >= kExponentMask) return infinity(negative);
  if (biased <= 0) {
    soft_extended_detail::ShiftRightSticky(hi, lo, sticky, 1 - biased);
    biased = 0;
  }
  const bool roundBit = (lo >> 63) != 0;
  const bool below = (lo << 1) != 0 || sticky;
  if (roundBit && (below || (hi & 1) != 0)) {
    ++hi;
    if (hi == 0) {  // carry out of the significand
      hi = kIntegerBit;
      ++biased;
      if (biased >= kExponentMask) return infinity(negative);
    } else if (biased == 0 && (hi & kIntegerBit) != 0) {
      biased = 1;  // a subnormal rounded up to the smallest normal
    }
  }
  return fromBits(static_cast<std::uint16_t>(sign | biased), hi);
}

constexpr SoftExtended SoftExtended::fromLongDouble(long double v) {
  if (v != v) return fromBits(0x7FFF, kIntegerBit | kQuietBit);
  bool negative = v < 0;
  if (v == 0) {
    // The sign of a zero cannot be read at compile time without a compiler
    // extension; at run time it can.
    if (!std::is_constant_evaluated()) negative = std::signbit(v);
    return fromBits(negative ? kSignBit : 0, 0);
  }
  long double m = negative ? -v : v;
  if (m > std::numeric_limits<long double>::max()) return infinity(negative);
  // m * 2^(exponent - 63), brought into [2^63, 2^64) by exact scaling.
  constexpr long double kTwo64 = 18446744073709551616.0L;
  constexpr long double kTwo63 = 9223372036854775808.0L;
  int exponent = 63;
  while (m >= kTwo64 * kTwo64) {
    m /= kTwo64;
    exponent += 64;
  }
  while (m >= kTwo64) {
    m /= 2;
    ++exponent;
  }
  while (m < 1) {
    m *= kTwo64;
    exponent -= 64;
  }
  while (m < kTwo63) {
    m *= 2;
    --exponent;
  }
  const auto hi = static_cast<std::uint64_t>(m);
  const long double rest = (m - static_cast<long double>(hi)) * kTwo64;
  const auto lo = static_cast<std::uint64_t>(rest);
  const bool sticky = rest != static_cast<long double>(lo);
  return fromParts(negative, exponent, hi, lo, sticky);
}

constexpr SoftExtended SoftExtended::add(SoftExtended a, SoftExtended b) {
  if (a.isNaN() || b.isNaN()) return propagateNaN(a, b);
  if (a.isInfinite() || b.isInfinite()) {
    if (a.isInfinite() && b.isInfinite() && a.negative() != b.negative()) {
      return defaultNaN();
    }
    return a.isInfinite() ? a : b;
  }
  if (b.isZero()) {
    // +0 + -0 is +0; only two negative zeros make -0.
    if (a.isZero())
      return fromBits(a.negative() && b.negative() ? kSignBit : 0, 0);
    return a;
  }
  if (a.isZero()) return b;
  if (a.magnitudeBelow(b)) std::swap(a, b);
  const Unpacked x = a.unpack();
  const Unpacked y = b.unpack();
  std::uint64_t hi = y.significand;
  std::uint64_t lo = 0;
  bool sticky = false;
  soft_extended_detail::ShiftRightSticky(hi, lo, sticky,
                                         x.exponent - y.exponent);
  int exponent = x.exponent;
  if (x.negative == y.negative) {
    std::uint64_t sumHi = x.significand + hi;
    const bool carry = sumHi < hi;
    std::uint64_t sumLo = lo;
    if (carry) {
      soft_extended_detail::ShiftRightSticky(sumHi, sumLo, sticky, 1);
      sumHi |= kIntegerBit;
      ++exponent;
    }
    return fromParts(x.negative, exponent, sumHi, sumLo, sticky);
  }
  // |a| >= |b|. Bits of b below the window make the true difference a
  // little smaller than the window's: take one unit off and keep `sticky`.
  std::uint64_t diffLo = 0 - lo;
  std::uint64_t diffHi = x.significand - hi - (lo != 0 ? 1 : 0);
  if (sticky) {
    if (diffLo == 0) --diffHi;
    --diffLo;
  }
  if (diffHi == 0 && diffLo == 0 && !sticky) return SoftExtended{};
  return fromParts(x.negative, exponent, diffHi, diffLo, sticky);
}

constexpr SoftExtended SoftExtended::multiply(SoftExtended a, SoftExtended b) {
  if (a.isNaN() || b.isNaN()) return propagateNaN(a, b);
  const bool negative = a.negative() != b.negative();
  if (a.isInfinite() || b.isInfinite()) {
    if (a.isZero() || b.isZero()) return defaultNaN();
    return infinity(negative);
  }
  if (a.isZero() || b.isZero()) return fromBits(negative ? kSignBit : 0, 0);
  const Unpacked x = a.unpack();
  const Unpacked y = b.unpack();
  const auto p = soft_extended_detail::Multiply64(x.significand, y.significand);
  return fromParts(negative, x.exponent + y.exponent + 1, p.hi, p.lo, false);
}

constexpr SoftExtended SoftExtended::divide(SoftExtended a, SoftExtended b) {
  if (a.isNaN() || b.isNaN()) return propagateNaN(a, b);
  const bool negative = a.negative() != b.negative();
  if (a.isInfinite()) {
    return b.isInfinite() ? defaultNaN() : infinity(negative);
  }
  if (b.isInfinite()) return fromBits(negative ? kSignBit : 0, 0);
  if (b.isZero()) return a.isZero() ? defaultNaN() : infinity(negative);
  if (a.isZero()) return fromBits(negative ? kSignBit : 0, 0);
  const Unpacked x = a.unpack();
  const Unpacked y = b.unpack();
  // 64 quotient bits by long division; the remainder decides the rounding.
  const std::uint64_t d = y.significand;
  std::uint64_t q = 0;
  std::uint64_t r = x.significand;
  int steps = 64;
  int exponent = x.exponent - y.exponent - 1;
  if (x.significand >= d) {
    q = 1;
    r = x.significand - d;
    steps = 63;
    ++exponent;
  }
  for (int i = 0; i < steps; ++i) {
    const bool carry = (r >> 63) != 0;
    r <<= 1;
    q <<= 1;
    if (carry || r >= d) {
      r -= d;
      q |= 1;
    }
  }
  // The rest of the quotient, r/d, against one half: above, at or below.
  std::uint64_t lo = 0;
  if (r != 0) {
    const bool carry = (r >> 63) != 0;
    const std::uint64_t twice = r << 1;
    if (carry || twice > d) {
      lo = 0xC000000000000000U;
    } else if (twice == d) {
      lo = 0x8000000000000000U;
    } else {
      lo = 0x4000000000000000U;
    }
  }
  return fromParts(negative, exponent, q, lo, false);
}

template <>
class std::numeric_limits<SoftExtended> {
 public:
  static constexpr bool is_specialized = true;
  static constexpr bool is_signed = true;
  static constexpr bool is_integer = false;
  static constexpr bool is_exact = false;
  static constexpr bool has_infinity = true;
  static constexpr bool has_quiet_NaN = true;
  static constexpr int radix = 2;
  static constexpr int digits = 64;
  static constexpr int min_exponent = -16381;
  static constexpr int max_exponent = 16384;
  static constexpr SoftExtended min() {
    return SoftExtended::fromBits(1, SoftExtended::kIntegerBit);
  }
  static constexpr SoftExtended max() {
    return SoftExtended::fromBits(0x7FFE, ~std::uint64_t{0});
  }
  static constexpr SoftExtended lowest() { return -max(); }
  static constexpr SoftExtended epsilon() {
    return SoftExtended::fromBits(SoftExtended::kBias - 63,
                                  SoftExtended::kIntegerBit);
  }
  static constexpr SoftExtended denorm_min() {
    return SoftExtended::fromBits(0, 1);
  }
  static constexpr SoftExtended infinity() {
    return SoftExtended::infinity(false);
  }
  static constexpr SoftExtended quiet_NaN() {
    return SoftExtended::fromBits(
        0x7FFF, SoftExtended::kIntegerBit | SoftExtended::kQuietBit);
  }
};

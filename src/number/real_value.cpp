#include "number/real_value.h"

namespace {
constexpr int kBias = 129;
constexpr int kFractionBits = 39;
constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << kFractionBits) - 1;
constexpr std::uint64_t kImpliedOne = std::uint64_t{1} << kFractionBits;
constexpr int kLargestBiased = 255;
}  // namespace

std::optional<RealValue> RealValue::tryStore(Extended x) {
  if (!IsFinite(x)) return std::nullopt;
  RealValue r;
  if (x == 0) return r;

  // x = m * 2^e with 0.5 <= |m| < 1, so the format's exponent is e + 128.
  int e = 0;
  const Extended m = FrExp(Abs(x), &e);
  int biased = e + kBias - 1;
  // The lower limit is judged on the unrounded value: what lies below
  // 2^-128 is 0 even when rounding would lift it to 2^-128.
  if (biased < 1) return r;

  // |m| * 2^64 is an integer (the significand has 64 bits), so this is exact.
  const auto bits = static_cast<std::uint64_t>(LdExp(m, 64));
  std::uint64_t kept = bits >> 24;       // the 40 leading bits
  if (((bits >> 23) & 1U) != 0) ++kept;  // halves away from zero
  if (kept == (kImpliedOne << 1)) {      // carry out of the top bit
    kept >>= 1;
    ++biased;
  }
  if (biased > kLargestBiased) return std::nullopt;

  r.exponent_ = static_cast<std::uint8_t>(biased);
  r.negative_ = SignBit(x);
  r.fraction_ = kept & kFractionMask;
  return r;
}

RealValue RealValue::store(Extended x) {
  const auto r = tryStore(x);
  if (!r) throw RealOverflow{};
  return *r;
}

RealValue::Parts RealValue::parts() const {
  if (exponent_ == 0) return Parts{negative_, 0, 0};
  return Parts{negative_, kImpliedOne | fraction_,
               exponent_ - kBias - kFractionBits};
}

Extended RealValue::value() const {
  if (exponent_ == 0) return 0;
  const Parts p = parts();
  const Extended magnitude =
      LdExp(static_cast<Extended>(p.significand), p.power);
  return p.negative ? -magnitude : magnitude;
}

std::array<std::uint8_t, 6> RealValue::bytes() const {
  std::array<std::uint8_t, 6> b{};
  b[0] = exponent_;
  for (std::size_t i = 0; i < 5; ++i) {
    b[i + 1] = static_cast<std::uint8_t>((fraction_ >> (8 * i)) & 0xFFU);
  }
  if (negative_) b[5] = static_cast<std::uint8_t>(b[5] | 0x80U);
  return b;
}

RealValue RealValue::fromBytes(const std::array<std::uint8_t, 6>& b) {
  RealValue r;
  // Exponent 0 is the value 0 whatever the other bytes hold; it is kept in
  // the one form, so that equal values have equal bytes.
  if (b[0] == 0) return r;
  r.exponent_ = b[0];
  std::uint64_t f = 0;
  for (std::size_t i = 5; i >= 1; --i) f = (f << 8) | b[i];
  r.negative_ = (f & (std::uint64_t{1} << kFractionBits)) != 0;
  r.fraction_ = f & kFractionMask;
  return r;
}

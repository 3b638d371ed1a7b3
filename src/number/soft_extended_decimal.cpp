// Decimal to the software extended type, exactly: the digits become a big
// integer, scaled by the power of ten in full, and only the final binary
// value is rounded, once, to nearest, ties to even.

#include <bit>
#include <cstdint>
#include <vector>

#include "number/soft_extended.h"

namespace {
// A non-negative integer, 32-bit limbs, least significant first.
class BigUnsigned {
 public:
  void multiplyAdd(std::uint32_t factor, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (std::uint32_t& limb : limbs_) {
      const std::uint64_t t = std::uint64_t{limb} * factor + carry;
      limb = static_cast<std::uint32_t>(t);
      carry = t >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
  }

  void shiftLeft(int n) {
    const auto whole = static_cast<std::size_t>(n / 32);
    const int part = n % 32;
    if (part != 0) {
      std::uint32_t carry = 0;
      for (std::uint32_t& limb : limbs_) {
        const std::uint32_t next = limb >> (32 - part);
        limb = (limb << part) | carry;
        carry = next;
      }
      if (carry != 0) limbs_.push_back(carry);
    }
    limbs_.insert(limbs_.begin(), whole, 0);
  }

  void shiftRightOne() {
    std::uint32_t carry = 0;
    for (std::size_t i = limbs_.size(); i-- > 0;) {
      const std::uint32_t next = limbs_[i] << 31;
      limbs_[i] = (limbs_[i] >> 1) | carry;
      carry = next;
    }
    trim();
  }

  int bitLength() const {
    if (limbs_.empty()) return 0;
    return static_cast<int>(32 * (limbs_.size() - 1)) +
           static_cast<int>(std::bit_width(limbs_.back()));
  }

  bool bit(int i) const {
    if (i < 0) return false;
    const auto limb = static_cast<std::size_t>(i / 32);
    return limb < limbs_.size() && ((limbs_[limb] >> (i % 32)) & 1U) != 0;
  }

  bool anyBitBelow(int i) const {
    for (int k = 0; k < i; ++k) {
      if (bit(k)) return true;
    }
    return false;
  }

  bool isZero() const { return limbs_.empty(); }

  bool lessThan(const BigUnsigned& b) const {
    if (limbs_.size() != b.limbs_.size()) {
      return limbs_.size() < b.limbs_.size();
    }
    for (std::size_t i = limbs_.size(); i-- > 0;) {
      if (limbs_[i] != b.limbs_[i]) return limbs_[i] < b.limbs_[i];
    }
    return false;
  }

  // *this -= b, for b <= *this.
  void subtract(const BigUnsigned& b) {
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      std::int64_t t = std::int64_t{limbs_[i]} - borrow -
                       (i < b.limbs_.size() ? std::int64_t{b.limbs_[i]} : 0);
      borrow = t < 0 ? 1 : 0;
      if (t < 0) t += std::int64_t{1} << 32;
      limbs_[i] = static_cast<std::uint32_t>(t);
    }
    trim();
  }

  void setBit(int i) {
    const auto limb = static_cast<std::size_t>(i / 32);
    if (limbs_.size() <= limb) limbs_.resize(limb + 1, 0);
    limbs_[limb] |= std::uint32_t{1} << (i % 32);
  }

 private:
  void trim() {
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
  }
  std::vector<std::uint32_t> limbs_;
};

// n * 2^scale rounded, with `inexact` for a remainder below n's bits.
SoftExtended Round(bool inexact, const BigUnsigned& n, int scale) {
  const int top = n.bitLength() - 1;
  std::uint64_t hi = 0;
  std::uint64_t lo = 0;
  for (int k = 0; k < 64; ++k) {
    hi = (hi << 1) | (n.bit(top - k) ? 1 : 0);
    lo = (lo << 1) | (n.bit(top - 64 - k) ? 1 : 0);
  }
  const bool sticky = inexact || n.anyBitBelow(top - 127);
  return SoftExtended::fromParts(false, top + scale, hi, lo, sticky);
}

BigUnsigned PowerOfTen(int n) {
  BigUnsigned p;
  p.multiplyAdd(1, 1);
  for (; n >= 9; n -= 9) p.multiplyAdd(1000000000U, 0);
  for (; n > 0; --n) p.multiplyAdd(10, 0);
  return p;
}
}  // namespace

SoftExtended DecimalToSoftExtended(std::string_view digits, int power) {
  BigUnsigned n;
  for (const char c : digits) {
    n.multiplyAdd(10, static_cast<std::uint32_t>(c - '0'));
  }
  if (n.isZero()) return SoftExtended{};
  // Far outside the format's range the answer is known without the
  // arithmetic: beyond 10^4933 infinity, below 10^-4952 zero.
  const int leading = power + static_cast<int>(digits.size()) - 1;
  if (leading > 4933) return SoftExtended::infinity(false);
  if (leading < -4952) return SoftExtended{};
  if (power >= 0) {
    for (int k = 0; k < power; ++k) n.multiplyAdd(10, 0);
    return Round(false, n, 0);
  }
  // n / 10^-power: shifted so that the quotient has at least 66 bits,
  // then by binary long division.
  const BigUnsigned divisor = PowerOfTen(-power);
  int shift = divisor.bitLength() - n.bitLength() + 66;
  if (shift < 0) shift = 0;
  n.shiftLeft(shift);
  BigUnsigned quotient;
  BigUnsigned d = divisor;
  int position = n.bitLength() - divisor.bitLength();
  d.shiftLeft(position);
  for (; position >= 0; --position) {
    if (!n.lessThan(d)) {
      n.subtract(d);
      quotient.setBit(position);
    }
    d.shiftRightOne();
  }
  return Round(!n.isZero(), quotient, -shift);
}

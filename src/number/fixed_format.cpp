#include "number/fixed_format.h"

#include <array>
#include <cstdint>

#include "number/digits.h"

namespace {
constexpr int kSignificantDigits = 18;

// A non-negative integer in base 10^9, least significant limb first; wide
// enough for 2^40 * 5^168 and for 2^40 * 2^88, the extremes of a RealValue.
class Decimal {
 public:
  explicit Decimal(std::uint64_t v) {
    while (v != 0) {
      limbs_[size_++] = static_cast<std::uint32_t>(v % kBase);
      v /= kBase;
    }
  }

  void multiply(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < size_; ++i) {
      const std::uint64_t t = std::uint64_t{limbs_[i]} * factor + carry;
      limbs_[i] = static_cast<std::uint32_t>(t % kBase);
      carry = t / kBase;
    }
    while (carry != 0) {
      limbs_[size_++] = static_cast<std::uint32_t>(carry % kBase);
      carry /= kBase;
    }
  }

  // Decimal digits, most significant first, without leading zeros.
  // Returns their count.
  std::size_t digits(char* out) const {
    std::size_t n = 0;
    for (std::size_t i = size_; i-- > 0;) {
      std::array<char, 9> chunk{};
      std::uint32_t v = limbs_[i];
      for (std::size_t k = 9; k-- > 0;) {
        chunk[k] = static_cast<char>('0' + v % 10);
        v /= 10;
      }
      std::size_t from = 0;
      if (i + 1 == size_) {  // the top limb: no leading zeros
        while (from < 8 && chunk[from] == '0') ++from;
      }
      for (std::size_t k = from; k < 9; ++k) out[n++] = chunk[k];
    }
    return n;
  }

 private:
  static constexpr std::uint32_t kBase = 1000000000;
  std::array<std::uint32_t, 20> limbs_{};
  std::size_t size_ = 0;
};

}  // namespace

std::string FixedFormat(const RealValue& x, int width, int decimals) {
  const std::size_t d = decimals > 0 ? static_cast<std::size_t>(decimals) : 0;
  const RealValue::Parts parts = x.parts();
  const bool negative = parts.negative;

  // The stored value is exactly significand * 10^-scale, its digits below.
  std::array<char, 200> digits{};
  std::size_t count = 0;
  std::size_t scale = 0;
  if (!x.isZero()) {
    const int power = parts.power;
    Decimal n(parts.significand);
    if (power >= 0) {
      for (int k = power; k > 0; k -= 29) {
        n.multiply(std::uint32_t{1} << (k < 29 ? k : 29));
      }
    } else {
      // m * 2^-k = m * 5^k / 10^k.
      constexpr std::uint32_t kFivePow13 = 1220703125;
      int k = -power;
      scale = static_cast<std::size_t>(k);
      for (; k >= 13; k -= 13) n.multiply(kFivePow13);
      std::uint32_t rest = 1;
      for (; k > 0; --k) rest *= 5;
      n.multiply(rest);
    }
    count = n.digits(digits.data());

    // 18 significant digits: only the first dropped digit decides.
    if (count > kSignificantDigits) {
      const bool up = digits[kSignificantDigits] >= '5';
      const std::size_t dropped = count - kSignificantDigits;
      count = kSignificantDigits;
      if (up) count = AddOneToDigits(digits.data(), count);
      if (dropped <= scale) {
        scale -= dropped;
      } else {  // dropped integer digits come back as zeros
        for (std::size_t i = 0; i < dropped - scale; ++i) digits[count++] = '0';
        scale = 0;
      }
    }
  }

  // Then `d` decimals, again by the first dropped digit.
  if (scale > d) {
    const std::size_t dropped = scale - d;
    bool up = false;
    if (dropped <= count) {
      up = digits[count - dropped] >= '5';
      count -= dropped;
    } else {
      count = 0;  // every digit lies below the first dropped place
    }
    if (up) {
      if (count == 0) {
        digits[0] = '1';
        count = 1;
      } else {
        count = AddOneToDigits(digits.data(), count);
      }
    }
    scale = d;
  }

  // digits * 10^-scale with scale <= d: split at the point.
  const std::size_t fractionDigits = scale < count ? scale : count;
  const std::size_t integerDigits = count - fractionDigits;
  const std::size_t length =
      (negative ? 1 : 0) + (integerDigits == 0 ? 1 : integerDigits) + 1 + d;
  const std::size_t field =
      width > 0 && static_cast<std::size_t>(width) > length
          ? static_cast<std::size_t>(width)
          : length;
  std::string text(field - length, ' ');
  text.reserve(field);
  if (negative) text += '-';
  if (integerDigits == 0) {
    text += '0';
  } else {
    text.append(digits.data(), integerDigits);
  }
  text += '.';
  text.append(scale - fractionDigits, '0');
  text.append(digits.data() + integerDigits, fractionDigits);
  text.append(d - scale, '0');
  return text;
}

#include "number/number_token.h"

#include <string>

#include "number/extended.h"

namespace {
constexpr int kMaxExponent = 4998;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Every RealValue lies in [10^-39, 10^39); a value whose leading digit
// stands outside a wider band is decided without converting it, which keeps
// the conversion itself clear of the extended range's own limits.
constexpr int kAboveAnyRealValue = 39;   // leading digit at 10^39 or higher
constexpr int kBelowAnyRealValue = -46;  // leading digit at 10^-46 or lower

// The largest RealValue, (2^40 - 1) * 2^87: forty ones at the top of the
// format's range.
constexpr Extended kLargestRealValue = 0x1.fffffffffep+126L;
}  // namespace

std::optional<RealValue> ConvertNumberToken(std::string_view token) {
  std::size_t i = 0;
  const std::size_t n = token.size();
  bool negative = false;
  if (i < n && (token[i] == '+' || token[i] == '-')) {
    negative = token[i] == '-';
    ++i;
  }

  // The significant digits, without leading zeros, and the power of ten of
  // the last of them.
  std::string digits;
  int scale = 0;
  bool sawMantissa = false;
  while (i < n && IsDigit(token[i])) {
    if (!digits.empty() || token[i] != '0') digits += token[i];
    sawMantissa = true;
    ++i;
  }
  if (i < n && token[i] == '.') {
    sawMantissa = true;  // a lone point is a number: 0
    ++i;
    while (i < n && IsDigit(token[i])) {
      if (!digits.empty() || token[i] != '0') digits += token[i];
      --scale;
      ++i;
    }
  }
  if (!sawMantissa) return std::nullopt;

  int exponent = 0;
  if (i < n && (token[i] == 'E' || token[i] == 'e')) {
    ++i;
    bool negativeExponent = false;
    if (i < n && (token[i] == '+' || token[i] == '-')) {
      negativeExponent = token[i] == '-';
      ++i;
    }
    if (i == n || !IsDigit(token[i])) return std::nullopt;
    while (i < n && IsDigit(token[i])) {
      // Saturating: anything past the limit fails the same way.
      if (exponent <= kMaxExponent) exponent = exponent * 10 + (token[i] - '0');
      ++i;
    }
    if (exponent > kMaxExponent) return std::nullopt;
    if (negativeExponent) exponent = -exponent;
  }
  if (i != n) return std::nullopt;

  if (digits.empty()) return RealValue{};  // zero, whatever the exponent

  // The leading digit's power is that of the last digit plus the number of
  // digits after it.
  const int lastPower = scale + exponent;
  const int leadingPower = lastPower + static_cast<int>(digits.size()) - 1;
  if (leadingPower >= kAboveAnyRealValue) return std::nullopt;
  if (leadingPower <= kBelowAnyRealValue) return RealValue{};

  const Extended magnitude = DecimalToExtended(digits, lastPower);
  // The upper limit is judged on the typed magnitude, as the lower one is:
  // a number above the largest RealValue fails even where rounding to 40
  // bits would have brought it down to that value.
  if (magnitude > kLargestRealValue) return std::nullopt;
  return RealValue::tryStore(negative ? -magnitude : magnitude);
}

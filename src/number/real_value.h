#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "number/extended.h"

// The 6-byte real in which every quantity of the program is stored:
// 1 sign bit, an 8-bit exponent biased by 129 (0 means the value 0) and a
// 39-bit fraction with an implied leading 1.
class RealValue {
 public:
  // 0.
  constexpr RealValue() = default;

  // The nearest RealValue to x: 40 significant bits, halves away from zero,
  // magnitudes below 2^-128 become 0. Empty when the rounded magnitude
  // reaches 2^127 (or x is not finite).
  static std::optional<RealValue> tryStore(Extended x);

  // As tryStore, for results that cannot overflow by construction; throws
  // RealOverflow otherwise.
  static RealValue store(Extended x);

  // The exact value, loaded into extended precision.
  Extended value() const;

  // The exact value in integers: significand * 2^power, the significand
  // with its leading 1 (0 for the value 0, with power 0).
  struct Parts {
    bool negative = false;
    std::uint64_t significand = 0;
    int power = 0;
  };
  Parts parts() const;

  // The six bytes as the format lays them out: byte 0 is the biased
  // exponent, bytes 1..5 the fraction (least significant first) with the
  // sign in the top bit of byte 5.
  std::array<std::uint8_t, 6> bytes() const;
  static RealValue fromBytes(const std::array<std::uint8_t, 6>& b);

  bool isZero() const { return exponent_ == 0; }

  friend bool operator==(const RealValue& a, const RealValue& b) {
    return a.value() == b.value();
  }

 private:
  std::uint8_t exponent_ = 0;  // biased by 129; 0 means zero
  bool negative_ = false;
  std::uint64_t fraction_ = 0;  // 39 bits, without the implied 1
};

// Thrown by RealValue::store for a value that cannot be stored.
struct RealOverflow {};

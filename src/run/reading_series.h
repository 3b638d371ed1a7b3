#pragma once

#include <array>
#include <cstddef>

#include "number/real_value.h"

// A fixed number of stored values numbered from 1, as the exercise's
// readings are counted on screen and in the lab sheet.
template <int Count>
class Slots {
 public:
  static constexpr int kCount = Count;

  RealValue& operator[](int k) { return values_[Index(k)]; }
  const RealValue& operator[](int k) const { return values_[Index(k)]; }

 private:
  static std::size_t Index(int k) { return static_cast<std::size_t>(k - 1); }
  std::array<RealValue, static_cast<std::size_t>(Count)> values_{};
};

// The readings of one run; slot k of every series belongs to reading k.
// Only slots 1..N are ever set (N = 2..12), the rest stay unused.
struct ReadingSeries {
  static constexpr int kSlots = 40;

  Slots<kSlots> tC;    // temperature as entered, degrees C
  Slots<kSlots> TK;    // absolute temperature, K
  Slots<kSlots> Gm;    // model conductance
  Slots<kSlots> U;     // voltage shown as the reading, V
  Slots<kSlots> G;     // conductivity from the entered dimensions, 1/(Ohm m)
  Slots<kSlots> lnG;   // natural logarithm of G
  Slots<kSlots> invT;  // 1/T, 1/K
};

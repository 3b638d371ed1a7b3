#pragma once

#include <cstdint>
#include <cstring>

// Long stretches of a screen's rows are alike: they are compared eight
// bytes at a time (the library's memcmp here goes a byte at a time).

// The first of `a`'s bytes from `from` to `to` that is not `b`'s, or `to`.
inline int FirstDifference(const std::uint8_t* a, const std::uint8_t* b,
                           int from, int to) {
  for (; from + 8 <= to; from += 8) {
    std::uint64_t x = 0;
    std::uint64_t y = 0;
    std::memcpy(&x, a + from, sizeof x);
    std::memcpy(&y, b + from, sizeof y);
    if (x != y) break;
  }
  while (from < to && a[from] == b[from]) ++from;
  return from;
}

// Whether the first `count` bytes of `a` and `b` are the same.
inline bool SameBytes(const std::uint8_t* a, const std::uint8_t* b, int count) {
  return FirstDifference(a, b, 0, count) == count;
}

// The first of `a`'s bytes from `from` to `to` that is not `value`, or `to`.
inline int FirstNotOf(const std::uint8_t* a, std::uint8_t value, int from,
                      int to) {
  const std::uint64_t run = value * std::uint64_t{0x0101010101010101u};
  for (; from + 8 <= to; from += 8) {
    std::uint64_t x = 0;
    std::memcpy(&x, a + from, sizeof x);
    if (x != run) break;
  }
  while (from < to && a[from] == value) ++from;
  return from;
}

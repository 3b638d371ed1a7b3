#pragma once

#include <cstddef>
#include <string>

// Numbers as the digits they are written in.

// Adds one to the number the `n` decimal digits at `digits` spell, in
// place; returns the new count of digits, one more when the carry runs out
// of the top (`digits` must then have room for it).
inline std::size_t AddOneToDigits(char* digits, std::size_t n) {
  for (std::size_t i = n; i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return n;
    }
    digits[i] = '0';
  }
  // All nines: the carry makes a new leading 1 and the rest stay 0.
  digits[n] = '0';
  digits[0] = '1';
  return n + 1;
}

// The lower-case hex digit of `v`'s low four bits.
constexpr char HexDigit(unsigned v) { return "0123456789abcdef"[v & 15u]; }

// Appends `byte` as two lower-case hex digits.
inline void AppendHexByte(std::string& out, unsigned char byte) {
  out += HexDigit(byte >> 4u);
  out += HexDigit(byte);
}

/*
 * Converts between code points and UTF-8 bytes, one code point per call, with no state kept
 * between calls.
 */
#include "console/utf8.h"

namespace utf8 {

void Append(std::string& out, char32_t u) {
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    // Six bits go into each trailing byte: U+0416 becomes D0 96.
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else if (u < 0x10000) {
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (u >> 18));
    out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

char32_t Next(std::string_view text, std::size_t& pos) {
  constexpr char32_t kReplacement = 0xFFFD;
  // Needs pos < text.size(); the caller checks for the end.
  const auto b0 = static_cast<unsigned char>(text[pos]);
  std::size_t length = 0;
  char32_t u = 0;
  if (b0 < 0x80) {
    ++pos;
    return b0;
  }
  if ((b0 & 0xE0) == 0xC0) {
    length = 2;
    u = b0 & 0x1FU;
  } else if ((b0 & 0xF0) == 0xE0) {
    length = 3;
    u = b0 & 0x0FU;
  } else if ((b0 & 0xF8) == 0xF0) {
    length = 4;
    u = b0 & 0x07U;
  } else {
    ++pos;  // a stray continuation byte or an invalid lead
    return kReplacement;
  }
  if (pos + length > text.size()) {
    ++pos;
    return kReplacement;
  }
  for (std::size_t k = 1; k < length; ++k) {
    const auto b = static_cast<unsigned char>(text[pos + k]);
    if ((b & 0xC0) != 0x80) {
      // Only the lead byte is skipped, so the byte that broke the sequence is decoded afresh by
      // the next call: C3 41 gives U+FFFD, then 'A'.
      ++pos;
      return kReplacement;
    }
    u = (u << 6) | (b & 0x3FU);
  }
  pos += length;
  return u;
}

}  // namespace utf8

/*
 * Translates between code page 866 and Unicode by range checks and table lookups; the string
 * functions do so one character at a time. The directions are not mirror images: codes 0..31 and
 * 127 have symbols, but no symbol maps back to them.
 */
#include "console/cp866.h"

#include "console/utf8.h"

namespace cp866 {
namespace {
// What a PC's character generator shows for the control codes 0..31. Code 0
// is an empty cell.
constexpr char32_t kLowSymbols[32] = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
constexpr char32_t kHouse = 0x2302;  // code 127
}  // namespace

char32_t ToUnicode(std::uint8_t c) {
  if (c < 32) return kLowSymbols[c];
  if (c == 127) return kHouse;
  if (c < 128) return c;
  return detail::kUpperHalf[c - 128];
}

int FromUnicode(char32_t u) {
  if (u >= 32 && u < 127) return static_cast<int>(u);
  // Must come before the call, which would return control codes and 127 unchanged.
  if (u < 128) return -1;
  return detail::FromUnicodeConst(u);
}

std::string FromUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    // A byte that is no UTF-8 decodes to U+FFFD, which has no code, and so gives '?'.
    const int code = FromUnicode(utf8::Next(utf8, pos));
    out += static_cast<char>(code < 0 ? '?' : code);
  }
  return out;
}

std::string ToUtf8(std::string_view cp866) {
  std::string out;
  out.reserve(cp866.size());
  for (const char c : cp866) {
    utf8::Append(out, ToUnicode(static_cast<std::uint8_t>(c)));
  }
  return out;
}

}  // namespace cp866

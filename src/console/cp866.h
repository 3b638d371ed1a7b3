#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Code page 866 and Unicode.
namespace cp866 {

// The Unicode code point of every code-page-866 byte. Codes below 32 map to
// the symbols a PC shows for them.
char32_t ToUnicode(std::uint8_t c);

// The code-page-866 byte of a code point, or -1 when there is none.
int FromUnicode(char32_t u);

// A UTF-8 text in code page 866; a character without a code becomes '?'.
std::string FromUtf8(std::string_view utf8);

// A code-page-866 text in UTF-8.
std::string ToUtf8(std::string_view cp866);

namespace detail {
inline constexpr char32_t kUpperHalf[128] = {
    // 0x80..0xAF
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418,
    0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, 0x0420, 0x0421,
    0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429, 0x042A,
    0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433,
    0x0434, 0x0435, 0x0436, 0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C,
    0x043D, 0x043E, 0x043F,
    // 0xB0..0xDF
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555,
    0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534,
    0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569,
    0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584,
    0x258C, 0x2590, 0x2580,
    // 0xE0..0xFF
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, 0x0448,
    0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, 0x0401, 0x0451,
    0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E, 0x00B0, 0x2219, 0x00B7,
    0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0};

constexpr int FromUnicodeConst(char32_t u) {
  if (u < 0x80) return static_cast<int>(u);
  for (int i = 0; i < 128; ++i) {
    if (kUpperHalf[i] == u) return 0x80 + i;
  }
  return -1;
}

template <std::size_t N>
struct Text {
  char bytes[N]{};
  std::size_t size = 0;
  constexpr std::string_view view() const { return {bytes, size}; }
  constexpr operator std::string_view() const { return view(); }  // NOLINT
};
}  // namespace detail

// A UTF-8 literal turned into code page 866 at compile time, so that the
// program's texts stay readable in the source and are cp866 byte for byte
// at run time. A character without a cp866 code does not compile.
template <std::size_t N>
consteval detail::Text<N> Encode(const char (&utf8)[N]) {
  detail::Text<N> out;
  std::size_t i = 0;
  while (i + 1 < N) {  // the literal's terminating 0 is not text
    const auto b0 = static_cast<unsigned char>(utf8[i]);
    char32_t u = 0;
    std::size_t len = 1;
    if (b0 < 0x80) {
      u = b0;
    } else if ((b0 & 0xE0) == 0xC0) {
      u = b0 & 0x1F;
      len = 2;
    } else if ((b0 & 0xF0) == 0xE0) {
      u = b0 & 0x0F;
      len = 3;
    } else {
      throw "only BMP characters are expected";
    }
    for (std::size_t k = 1; k < len; ++k) {
      u = (u << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    }
    i += len;
    const int code = detail::FromUnicodeConst(u);
    if (code < 0) throw "character without a code-page-866 code";
    out.bytes[out.size++] = static_cast<char>(code);
  }
  return out;
}

}  // namespace cp866

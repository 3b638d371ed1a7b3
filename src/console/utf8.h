#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8, which frontends and tests speak to the world outside the program.
namespace utf8 {

// Appends the UTF-8 form of code point `u`.
void Append(std::string& out, char32_t u);

// Decodes the code point that starts at `pos`, advancing `pos` past it.
// A malformed or cut-off sequence gives U+FFFD and advances by one byte.
char32_t Next(std::string_view text, std::size_t& pos);

// Whether `u`, which Next() decoded from `bytes`, stands for bytes that are
// no UTF-8 rather than for a U+FFFD the text holds.
inline bool Malformed(char32_t u, std::string_view bytes) {
  return u == 0xFFFD && bytes != "\xEF\xBF\xBD";
}

}  // namespace utf8

/*
 * Reads cells of the text screen as strings and converts between code page 866 and UTF-8.
 * CellBytes does the reading; RowBytes chooses its length, CellText and RowText convert the bytes,
 * and ScreenDump joins the rows. ASCII bypasses the code page tables in both directions, so
 * control codes come through unchanged.
 */
#include "support/screen_text.h"

#include <cstdint>

#include "console/cp866.h"
#include "console/utf8.h"

std::string Utf8FromCp866(std::string_view text) {
  std::string out;
  for (const char c : text) {
    // char may be signed, so the byte is made unsigned before it is compared with 0x80 or looked
    // up.
    const auto b = static_cast<std::uint8_t>(c);
    utf8::Append(out, b < 0x80 ? char32_t{b} : cp866::ToUnicode(b));
  }
  return out;
}

std::string Cp866FromUtf8(std::string_view text) {
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    const char32_t u = utf8::Next(text, i);
    const int code = u < 0x80 ? static_cast<int>(u) : cp866::FromUnicode(u);
    if (code >= 0) out += static_cast<char>(code);
  }
  return out;
}

bool HasCyrillic(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t u = utf8::Next(text, pos);
    if (u >= 0x0400 && u <= 0x04FF) return true;
  }
  return false;
}

std::string CellBytes(const TextScreen& screen, int column, int row,
                      int length) {
  std::string bytes;
  // A length running past the last column gives fewer bytes, not cells of the next row.
  for (int c = column; c < column + length && c <= TextScreen::kColumns; ++c) {
    bytes += static_cast<char>(screen.at(c, row).ch);
  }
  return bytes;
}

std::string RowBytes(const TextScreen& screen, int row) {
  return CellBytes(screen, 1, row, LastShownColumn(screen, row));
}

std::string CellText(const TextScreen& screen, int column, int row,
                     int length) {
  return Utf8FromCp866(CellBytes(screen, column, row, length));
}

std::string RowText(const TextScreen& screen, int row) {
  return Utf8FromCp866(RowBytes(screen, row));
}

std::string ScreenDump(const TextScreen& screen) {
  std::string out;
  for (int r = 1; r <= TextScreen::kRows; ++r) {
    out += (r < 10 ? " " : "") + std::to_string(r) + "|" + RowText(screen, r) +
           "\n";
  }
  return out;
}

#pragma once

#include <string>
#include <string_view>

#include "console/text_screen.h"

// Reading the text screen model back as text, for checks and for failure
// messages. Columns and rows count from 1, as the console's do.

// UTF-8 text of a code-page-866 string. Plain ASCII, control codes
// included, stays as it is, so that texts compare naturally.
std::string Utf8FromCp866(std::string_view cp866);
// Code-page-866 bytes of a UTF-8 string (characters without a code dropped).
std::string Cp866FromUtf8(std::string_view utf8);
// Whether a UTF-8 string holds a Cyrillic letter (U+0400 to U+04FF): what
// an English text must not.
bool HasCyrillic(std::string_view utf8);

// `length` cells from (column, row) as code-page-866 bytes, blanks kept.
std::string CellBytes(const TextScreen& screen, int column, int row,
                      int length);
// Row `row` as code-page-866 bytes, the blank cells at its end (IsBlank)
// left out.
std::string RowBytes(const TextScreen& screen, int row);
// The same two as UTF-8.
std::string CellText(const TextScreen& screen, int column, int row, int length);
std::string RowText(const TextScreen& screen, int row);
// The whole screen, one numbered line per row.
std::string ScreenDump(const TextScreen& screen);

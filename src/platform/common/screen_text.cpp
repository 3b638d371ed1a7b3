/*
 * Converts one row of the text screen to UTF-8, cell by cell, up to the column LastShownColumn
 * gives.
 */
#include "platform/common/screen_text.h"

#include "console/cp866.h"
#include "console/utf8.h"

std::string ShownRowText(const TextScreen& screen, int row) {
  std::string out;
  if (row < 1 || row > TextScreen::kRows) return out;
  const int last = LastShownColumn(screen, row);
  for (int column = 1; column <= last; ++column) {
    utf8::Append(out, cp866::ToUnicode(screen.at(column, row).ch));
  }
  return out;
}

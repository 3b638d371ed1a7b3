/*
 * Converts a placed UTF-8 text to code page 866 and writes it as a line.
 */
#include "run/screen_words.h"

#include "console/cp866.h"

void WriteLineAt(TextConsole& console, const PlacedText& text) {
  console.writeLineAt(text.column, text.row, cp866::FromUtf8(text.text));
}

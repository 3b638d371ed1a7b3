/*
 * Converts both lines of the message to CP866, writes them and holds the program until a key is
 * pressed.
 */
#include "run/entry_error_message.h"

#include "console/cp866.h"

void ShowEntryErrorMessage(TextConsole& console, const EntryErrorWords& words,
                           int column, int firstRow, int secondRow) {
  console.writeLineAt(column, firstRow, cp866::FromUtf8(words.first));
  console.writeLineAt(column, secondRow, cp866::FromUtf8(words.second));
  console.readKey();
}

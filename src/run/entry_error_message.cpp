/*
 * Writes a fixed two-line message at the caller's position and then waits for a key, leaving the
 * text for the caller to erase.
 */
#include "run/entry_error_message.h"

#include "console/cp866.h"

void ShowEntryErrorMessage(TextConsole& console, int column, int firstRow,
                           int secondRow) {
  static constexpr auto kFirst = cp866::Encode("неправильно введено число ,");
  static constexpr auto kSecond =
      cp866::Encode("для продолжения ввода нажмите  любую клавишу");
  console.writeLineAt(column, firstRow, kFirst);
  console.writeLineAt(column, secondRow, kSecond);
  console.readKey();
}

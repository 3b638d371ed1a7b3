#pragma once

#include "console/text_console.h"
#include "words/entry_error_words.h"

// The two-line answer to a rejected number, in the colour in force: the
// first line at (column, firstRow), the second at (column, secondRow), then
// a wait for any key.
void ShowEntryErrorMessage(TextConsole& console, const EntryErrorWords& words,
                           int column, int firstRow, int secondRow);

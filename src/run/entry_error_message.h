#pragma once

#include "console/text_console.h"

// The two-line answer to a rejected number, in the colour in force: the
// first line at (column, firstRow), the second at (column, secondRow), then
// a wait for any key.
void ShowEntryErrorMessage(TextConsole& console, int column, int firstRow,
                           int secondRow);

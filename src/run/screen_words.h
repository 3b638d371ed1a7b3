#pragma once

#include "console/text_console.h"
#include "words/text.h"

// The table's words on the text screen, which speaks code page 866:
// the text written at its place, then a line end.
void WriteLineAt(TextConsole& console, const PlacedText& text);

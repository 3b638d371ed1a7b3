#pragma once

#include <string>

#include "console/text_screen.h"

// Row `row` (1..25) of the text screen as it is shown, in UTF-8 (code 0
// shows as a blank, control codes as their glyphs), the blank cells at its
// end (IsBlank) left out; empty for a row outside the screen.
std::string ShownRowText(const TextScreen& screen, int row);

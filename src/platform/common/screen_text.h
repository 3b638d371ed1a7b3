#pragma once

#include <string>

#include "console/text_screen.h"

// Row `row` (1..25) of the text screen in UTF-8, trailing blanks removed;
// empty for a row outside the screen.
std::string RowText(const TextScreen& screen, int row);

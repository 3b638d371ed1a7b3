#pragma once

#include <string_view>

// A text the exercise shows, in UTF-8. Every character of a screen's text
// has a code in code page 866, the screens' encoding.
using Text = std::string_view;

// A text written at a fixed cell of the 80 x 25 text screen (column and row
// from 1), as the exercise places it in every language.
struct PlacedText {
  int column;
  int row;
  Text text;
};

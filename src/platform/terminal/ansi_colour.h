#pragma once

// The ANSI colour (0..7, red before blue) of a PC colour number's dark
// half: the PC counts blue, green, red as bits 0, 1, 2, ANSI counts red,
// green, blue. Bit 3, the bright half, is the caller's to express.
constexpr int AnsiColourOf(int pcColour) {
  constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  return kAnsi[pcColour & 7];
}

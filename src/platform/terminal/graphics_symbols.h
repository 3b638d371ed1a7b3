#pragma once

#include <string>
#include <vector>

#include "platform/terminal/terminal_colours.h"
#include "plot/framebuffer.h"

// How a cell's dots are drawn.
enum class SymbolStyle {
  Braille,   // 2 x 4 dots per cell
  Sextants,  // 2 x 3 blocks per cell (Unicode 13 block sextants)
  Blocks,    // 2 x 2 from the half blocks a console font always has
};

struct SymbolOptions {
  int columns = 80;
  int rows = 24;
  SymbolStyle style = SymbolStyle::Braille;
  // Bright colours as bold + normal colour, for consoles (the Linux one)
  // that do not take the 90..97 range.
  bool boldBright = false;
  ColourDepth depth = ColourDepth::Ansi16;
};

// The surface drawn over the terminal's whole cell grid, row by row with
// absolute cursor positions, on an explicit black background. A dot is lit
// when any pixel under it is lit; a cell takes the colour most of its lit
// pixels have. The texts are written as characters at the cells their
// pixel positions fall in, over the picture, so they stay readable; a tick's
// label in its tick's cell row or from its tick's cell column.
std::string EncodeSymbols(const Framebuffer& pixels,
                          const std::vector<SurfaceText>& texts,
                          const SymbolOptions& options);

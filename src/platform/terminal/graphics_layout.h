#pragma once

#include "platform/terminal/graphics_symbols.h"
#include "platform/terminal/pixel_protocol.h"
#include "platform/terminal/terminal_channel.h"
#include "platform/terminal/terminal_probe.h"

// Where a pixel picture goes: it starts in the cell at (column, row),
// 1-based, `offsetX` and `offsetY` pixels into it.
struct PicturePlace {
  int column = 1;
  int row = 1;
  int offsetX = 0;
  int offsetY = 0;
};

struct GraphicsLayout {
  GraphicsMode mode = GraphicsMode::Symbols;
  int scale = 1;  // for the pixel protocols
  PicturePlace place;
  SymbolOptions symbols;
};

// A terminal's cell is at most this many pixels: a reported window size
// beyond the cells' worth of it is not believed.
inline constexpr int kMaxCellWidth = 64;
inline constexpr int kMaxCellHeight = 128;
// Beyond this scale the picture is no clearer, only larger to send.
inline constexpr int kMaxScale = 4;

// The way to show a `surfaceWidth` x `surfaceHeight` surface in the window
// as it is now: in the preferred pixel protocol the terminal has, at the
// largest whole scale that fits (up to kMaxScale and within the largest
// picture it takes), centred in the window's pixel area; symbols when the
// window is smaller than the surface or shows no pixels.
GraphicsLayout ChooseLayout(const GraphicsAbilities& abilities,
                            const TerminalChannel::Size& size, int surfaceWidth,
                            int surfaceHeight);

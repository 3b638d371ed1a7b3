#pragma once

#include <string>
#include <string_view>

#include "platform/terminal/graphics_symbols.h"
#include "platform/terminal/terminal_channel.h"
#include "platform/terminal/terminal_colours.h"

// What the terminal can show colours and pixels with, found out once.
struct GraphicsAbilities {
  TerminalColours colours;
  bool sixel = false;
  bool kitty = false;
  // The symbol style its fonts are expected to have.
  SymbolStyle symbols = SymbolStyle::Braille;
  bool boldBright = false;
  // The window's size in pixels as the terminal reported it (0: unknown).
  int pixelWidth = 0;
  int pixelHeight = 0;
  // The largest sixel image the terminal takes (0: not reported).
  int sixelMaxWidth = 0;
  int sixelMaxHeight = 0;
};

// How long a query waits for the terminal's answer. A terminal that does
// not answer costs this once, when the surface first opens; one that is
// still answering when it ends gets this long once more.
inline constexpr int kQueryTimeoutMs = 200;

// Asks the terminal (24-bit colour, device attributes, the kitty graphics
// query, the window's pixel size and the sixel size limit, all answered
// before the device attributes reply) and reads the environment where a
// terminal cannot tell or must not be asked: inside tmux or screen, and on
// the Linux console, nothing is queried and only symbols are used; colours
// there are 24-bit where COLORTERM says so. Keyboard bytes that arrive with
// the replies are handed back to the channel.
GraphicsAbilities DetectGraphics(TerminalChannel& channel);

enum class GraphicsMode { Sixel, Kitty, Symbols };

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
  int scale = 1;  // for sixel and kitty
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
// as it is now: pixels at the largest whole scale that fits (up to
// kMaxScale), centred in the window's pixel area; symbols when the window
// is smaller than the surface or shows no pixels.
GraphicsLayout ChooseLayout(const GraphicsAbilities& abilities,
                            const TerminalChannel::Size& size, int surfaceWidth,
                            int surfaceHeight);

// Splits what the terminal sent during the queries into the replies it
// understands (filling `abilities`) and the rest, which is keyboard input.
// Returns the keyboard input. An unfinished reply at the end is dropped.
std::string ParseReplies(std::string_view bytes, GraphicsAbilities& abilities,
                         bool* sawDeviceAttributes);

#pragma once

#include <string>
#include <string_view>

#include "platform/terminal/graphics_symbols.h"
#include "platform/terminal/terminal_channel.h"
#include "platform/terminal/terminal_colours.h"
#include "platform/terminal/terminal_reply.h"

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

// What the program asks the terminal at its start, all in one batch, and
// what the answers tell: the colours it takes, whether it has the kitty
// keyboard protocol, and what it can show pixels with. The answers are
// taken as they come, never waited for before the first screen; the device
// attributes, asked last and answered by every terminal in order, close
// them.
//
// Where a terminal cannot tell or must not be asked, the environment
// speaks: COLORTERM for 24-bit colour; inside tmux or screen only the
// keyboard is asked (the multiplexer passes neither query nor image on) and
// the plot is drawn in symbols; the Linux console is asked nothing (it
// would print the queries) and has its palette set instead.
class TerminalProbe {
 public:
  explicit TerminalProbe(TerminalChannel& channel);

  // The queries to send, empty when the terminal is not asked.
  const std::string& queries() const { return queries_; }
  // Takes one reply into account.
  void note(const TerminalReply& reply);
  // Whether the device attributes came: every answer is in.
  bool answered() const { return answered_; }

  const TerminalColours& colours() const { return graphics_.colours; }
  bool kittyKeyboard() const { return kittyKeyboard_; }
  // What the plot can show: what the answers said, and where the terminal
  // never answered, what its name says.
  GraphicsAbilities graphics() const;

 private:
  std::string queries_;
  GraphicsAbilities graphics_;
  bool graphicsAsked_ = false;
  bool answered_ = false;
  bool kittyKeyboard_ = false;
  // Where no answer comes, the terminal known by its name.
  bool kittyByName_ = false;
  bool sixelByName_ = false;
};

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

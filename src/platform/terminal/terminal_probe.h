#pragma once

#include <array>
#include <string>

#include "platform/terminal/graphics_symbols.h"
#include "platform/terminal/pixel_protocol.h"
#include "platform/terminal/terminal_channel.h"
#include "platform/terminal/terminal_colours.h"
#include "platform/terminal/terminal_reply.h"

// What the terminal can show colours and pixels with, found out once.
struct GraphicsAbilities {
  TerminalColours colours;
  // What it said of each pixel protocol, in the order of PixelProtocols().
  std::array<PixelSupport, kPixelProtocolCount> pixels{};
  // The symbol style its fonts are expected to have.
  SymbolStyle symbols = SymbolStyle::Braille;
  bool boldBright = false;
  // The window's size in pixels as the terminal reported it (0: unknown).
  int pixelWidth = 0;
  int pixelHeight = 0;

  PixelSupport& of(GraphicsMode mode) {
    return pixels[PixelProtocolIndex(mode)];
  }
  const PixelSupport& of(GraphicsMode mode) const {
    return pixels[PixelProtocolIndex(mode)];
  }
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
  // Where no answer comes, the protocol the terminal is known by its name
  // to have (kPixelProtocolCount: none).
  std::size_t pixelsByName_ = kPixelProtocolCount;
};

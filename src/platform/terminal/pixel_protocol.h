#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/terminal/terminal_channel.h"
#include "platform/terminal/terminal_reply.h"
#include "plot/framebuffer.h"

// How the plot is shown: in one of the terminal's pixel protocols, or as
// Unicode symbols over its cells.
enum class GraphicsMode { Kitty, Sixel, Symbols };

// What the terminal said of one pixel protocol.
struct PixelSupport {
  bool available = false;
  // The largest picture it takes (0: it did not say).
  int maxWidth = 0;
  int maxHeight = 0;
};

// One way a terminal shows pixels, everything the program knows of it in
// one place: the probe asks with its query and reads its replies, guesses
// it from the environment where the terminal never answers; the presenter
// writes pictures with its encoder and takes them down with its bytes, as
// the emergency reset does.
struct PixelProtocol {
  GraphicsMode mode;
  // Sent with the probe's queries, before the device attributes, whose
  // reply may answer for it too.
  std::string_view query;
  // Takes what `reply` says of the protocol into `support`.
  void (*read)(const TerminalReply& reply, PixelSupport& support);
  // Whether the terminal is known to have it by its environment.
  bool (*knownByName)(TerminalChannel& channel);
  // The picture at the cursor, each pixel a `scale` x `scale` square,
  // `offsetX` and `offsetY` pixels into the cursor's cell, the cursor
  // where it was.
  std::string (*encode)(const Framebuffer& pixels, int scale, int offsetX,
                        int offsetY);
  // What takes a shown picture down beyond erasing the screen (empty: the
  // erase takes it with the cells it covers).
  std::string (*takeDown)();
};

inline constexpr std::size_t kPixelProtocolCount = 2;

// The protocols, the preferred first.
const std::array<const PixelProtocol*, kPixelProtocolCount>& PixelProtocols();
// Where `mode` stands in that list; kPixelProtocolCount for the symbols.
std::size_t PixelProtocolIndex(GraphicsMode mode);

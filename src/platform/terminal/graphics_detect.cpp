#include "platform/terminal/graphics_detect.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/terminal/csi_parameters.h"
#include "platform/terminal/escape_sequences.h"

namespace {

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

// A reply's numbers, empty fields as 0.
std::vector<int> Numbers(std::string_view params) {
  std::vector<int> out = ReadCsiParameters(params).values;
  for (int& n : out) n = n < 0 ? 0 : n;
  return out;
}

bool Contains(std::string_view s, std::string_view part) {
  return s.find(part) != std::string_view::npos;
}

// Whether a DECRQSS reply reports the 24-bit background the query set,
// in either of the forms terminals write it (colons or semicolons, with or
// without the empty colour space).
bool ReportsDirectColour(std::string_view body) {
  if (!StartsWith(body, "1$r")) return false;
  std::string sgr;
  for (const char c : body.substr(3)) {
    const char d = c == ':' ? ';' : c;
    if (d == ';' && !sgr.empty() && sgr.back() == ';') continue;
    sgr += d;
  }
  return Contains(sgr, "48;2;1;2;3");
}

}  // namespace

TerminalProbe::TerminalProbe(TerminalChannel& channel) {
  const std::string term = channel.environment("TERM");
  const std::string program = channel.environment("TERM_PROGRAM");
  // A terminal (or the multiplexer it runs) that takes 24-bit colours says
  // so here.
  const std::string colourTerm = channel.environment("COLORTERM");
  if (colourTerm == "truecolor" || colourTerm == "24bit")
    graphics_.colours.depth = ColourDepth::Direct;

  // A multiplexer passes neither query nor image through to the terminal
  // outside, and keeps its own picture of the cells, so symbols it is;
  // only its own keyboard is asked about.
  if (!channel.environment("TMUX").empty() ||
      !channel.environment("STY").empty() || StartsWith(term, "screen") ||
      StartsWith(term, "tmux")) {
    queries_ += vt::kAskKittyKeyboard;
    queries_ += vt::kAskDeviceAttributes;
    return;
  }
  // The Linux console has no pixels to offer, would print the queries as
  // text, and its font has the half blocks but neither braille nor
  // sextants. Its 16 colours can be set to the PC's, 24-bit ones it has
  // not.
  if (term == "linux") {
    graphics_.symbols = SymbolStyle::Blocks;
    graphics_.boldBright = true;
    graphics_.colours = {ColourDepth::Ansi16, true};
    return;
  }
  // These draw sextants themselves, whatever the font.
  if (term == "xterm-kitty" || StartsWith(term, "foot") ||
      program == "WezTerm" || program == "ghostty")
    graphics_.symbols = SymbolStyle::Sextants;
  kittyByName_ = !channel.environment("KITTY_WINDOW_ID").empty() ||
                 term == "xterm-kitty" || program == "WezTerm" ||
                 program == "ghostty";
  sixelByName_ = StartsWith(term, "foot") || StartsWith(term, "mlterm") ||
                 !channel.environment("KONSOLE_VERSION").empty() ||
                 !channel.environment("WT_SESSION").empty();
  const TerminalChannel::Size size = channel.size();
  if (size.pixelWidth > 0 && size.pixelHeight > 0) {
    graphics_.pixelWidth = size.pixelWidth;
    graphics_.pixelHeight = size.pixelHeight;
  }
  graphicsAsked_ = true;
  if (graphics_.colours.depth != ColourDepth::Direct)
    queries_ += vt::kAskDirectColour;
  queries_ += vt::kAskKittyGraphics;
  if (size.pixelWidth <= 0 || size.pixelHeight <= 0)
    queries_ += vt::kAskWindowPixels;
  queries_ += vt::kAskSixelLimit;
  queries_ += vt::kAskKittyKeyboard;
  // Every terminal answers the device attributes, and answers in order, so
  // this reply closes the answers to all of them.
  queries_ += vt::kAskDeviceAttributes;
}

void TerminalProbe::note(const TerminalReply& reply) {
  if (answered_) return;  // not an answer to these queries
  if (reply.kind == '[' && reply.final == 'u' && reply.body.starts_with('?')) {
    kittyKeyboard_ = true;
    return;
  }
  if (reply.kind == '[' && reply.final == 'c' && reply.body.starts_with('?')) {
    answered_ = true;
  }
  // Only what was asked: inside a multiplexer, what an image query there
  // would mean is not the terminal's.
  if (!graphicsAsked_) return;
  if (reply.kind == '_') {
    // The kitty graphics reply to the one-pixel image.
    if (StartsWith(reply.body, "G") && Contains(reply.body, "i=31") &&
        Contains(reply.body, ";OK"))
      graphics_.kitty = true;
    return;
  }
  if (reply.kind == 'P') {
    // The SGR report.
    if (ReportsDirectColour(reply.body))
      graphics_.colours.depth = ColourDepth::Direct;
    return;
  }
  if (reply.kind != '[') return;
  const CsiParameters p = ReadCsiParameters(reply.body);
  const std::vector<int> n = Numbers(reply.body);
  if (p.marker == '?' && reply.final == 'c') {
    for (const int v : n)
      if (v == 4) graphics_.sixel = true;
  } else if (p.marker == '?' && reply.final == 'S') {
    if (n.size() >= 4 && n[0] == 2 && n[1] == 0) {
      graphics_.sixelMaxWidth = n[2];
      graphics_.sixelMaxHeight = n[3];
    }
  } else if (p.marker == 0 && reply.final == 't') {
    // The window's pixels; the size the terminal gave with its cells, where
    // it gave one, wins.
    if (n.size() >= 3 && n[0] == 4 && graphics_.pixelWidth == 0) {
      graphics_.pixelHeight = n[1];
      graphics_.pixelWidth = n[2];
    }
  }
}

GraphicsAbilities TerminalProbe::graphics() const {
  GraphicsAbilities abilities = graphics_;
  // No answer at all: the terminal may still be one known by name.
  if (!answered_ && !abilities.kitty && !abilities.sixel) {
    abilities.kitty = kittyByName_;
    abilities.sixel = !kittyByName_ && sixelByName_;
  }
  return abilities;
}

GraphicsLayout ChooseLayout(const GraphicsAbilities& abilities,
                            const TerminalChannel::Size& size, int surfaceWidth,
                            int surfaceHeight) {
  GraphicsLayout layout;
  layout.symbols.columns = std::max(1, size.columns);
  layout.symbols.rows = std::max(1, size.rows);
  layout.symbols.style = abilities.symbols;
  layout.symbols.boldBright = abilities.boldBright;
  layout.symbols.depth = abilities.colours.depth;
  if (!abilities.kitty && !abilities.sixel) return layout;
  if (surfaceWidth <= 0 || surfaceHeight <= 0) return layout;

  // The window's pixels, no more than its cells can hold: a terminal (or a
  // pseudo-terminal) may say anything.
  const int columns = layout.symbols.columns;
  const int rows = layout.symbols.rows;
  const int areaWidth =
      std::min(size.pixelWidth > 0 ? size.pixelWidth : abilities.pixelWidth,
               columns * kMaxCellWidth);
  const int areaHeight =
      std::min(size.pixelHeight > 0 ? size.pixelHeight : abilities.pixelHeight,
               rows * kMaxCellHeight);
  int width = areaWidth;
  int height = areaHeight;
  if (abilities.sixel && !abilities.kitty) {
    // A sixel image larger than the terminal takes is cut or refused.
    if (abilities.sixelMaxWidth > 0)
      width = std::min(width, abilities.sixelMaxWidth);
    if (abilities.sixelMaxHeight > 0)
      height = std::min(height, abilities.sixelMaxHeight);
  }
  if (width < surfaceWidth || height < surfaceHeight) return layout;

  layout.mode = abilities.kitty ? GraphicsMode::Kitty : GraphicsMode::Sixel;
  layout.scale =
      std::min({kMaxScale, width / surfaceWidth, height / surfaceHeight});
  // Centred on whole pixels of the window; a picture can only start in a
  // cell, so the cell and the offset into it.
  const int cellWidth = std::max(1, areaWidth / columns);
  const int cellHeight = std::max(1, areaHeight / rows);
  const int left = (areaWidth - surfaceWidth * layout.scale) / 2;
  const int top = (areaHeight - surfaceHeight * layout.scale) / 2;
  layout.place = {left / cellWidth + 1, top / cellHeight + 1, left % cellWidth,
                  top % cellHeight};
  // A sixel image pads its offset with black pixels of its own, within
  // the size the terminal takes.
  if (layout.mode == GraphicsMode::Sixel) {
    if (abilities.sixelMaxWidth > 0 &&
        surfaceWidth * layout.scale + layout.place.offsetX >
            abilities.sixelMaxWidth)
      layout.place.offsetX = 0;
    if (abilities.sixelMaxHeight > 0 &&
        surfaceHeight * layout.scale + layout.place.offsetY >
            abilities.sixelMaxHeight)
      layout.place.offsetY = 0;
  }
  return layout;
}

#include "platform/terminal/terminal_probe.h"

#include <vector>

#include "platform/terminal/csi_parameters.h"
#include "platform/terminal/escape_sequences.h"

namespace {

// Whether a DECRQSS reply reports the 24-bit background the query set,
// in either of the forms terminals write it (colons or semicolons, with or
// without the empty colour space).
bool ReportsDirectColour(std::string_view body) {
  if (!body.starts_with("1$r")) return false;
  std::string sgr;
  for (const char c : body.substr(3)) {
    const char d = c == ':' ? ';' : c;
    if (d == ';' && !sgr.empty() && sgr.back() == ';') continue;
    sgr += d;
  }
  return sgr.find("48;2;1;2;3") != std::string::npos;
}

bool IsMultiplexer(TerminalChannel& channel, std::string_view term) {
  return !channel.environment("TMUX").empty() ||
         !channel.environment("STY").empty() || term.starts_with("screen") ||
         term.starts_with("tmux");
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
  if (IsMultiplexer(channel, term)) {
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
  if (term == "xterm-kitty" || term.starts_with("foot") ||
      program == "WezTerm" || program == "ghostty")
    graphics_.symbols = SymbolStyle::Sextants;
  const auto& protocols = PixelProtocols();
  for (std::size_t i = 0; i < protocols.size(); ++i) {
    if (protocols[i]->knownByName(channel)) {
      pixelsByName_ = i;
      break;
    }
  }
  const TerminalChannel::Size size = channel.size();
  if (size.pixelWidth > 0 && size.pixelHeight > 0) {
    graphics_.pixelWidth = size.pixelWidth;
    graphics_.pixelHeight = size.pixelHeight;
  }
  graphicsAsked_ = true;
  if (graphics_.colours.depth != ColourDepth::Direct)
    queries_ += vt::kAskDirectColour;
  if (size.pixelWidth <= 0 || size.pixelHeight <= 0)
    queries_ += vt::kAskWindowPixels;
  for (const PixelProtocol* protocol : protocols) queries_ += protocol->query;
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
  const auto& protocols = PixelProtocols();
  for (std::size_t i = 0; i < protocols.size(); ++i) {
    protocols[i]->read(reply, graphics_.pixels[i]);
  }
  if (reply.kind == 'P' && ReportsDirectColour(reply.body)) {
    graphics_.colours.depth = ColourDepth::Direct;
  } else if (reply.kind == '[' && reply.final == 't') {
    // The window's pixels; the size the terminal gave with its cells, where
    // it gave one, wins.
    const CsiParameters p = ReadCsiParameters(reply.body);
    if (p.marker == 0 && p.values.size() >= 3 && p.at(0, 0) == 4 &&
        graphics_.pixelWidth == 0) {
      graphics_.pixelHeight = p.at(1, 0);
      graphics_.pixelWidth = p.at(2, 0);
    }
  }
}

GraphicsAbilities TerminalProbe::graphics() const {
  GraphicsAbilities abilities = graphics_;
  // No answer at all: the terminal may still be one known by name.
  bool any = false;
  for (const PixelSupport& s : abilities.pixels) any = any || s.available;
  if (!answered_ && !any && pixelsByName_ < kPixelProtocolCount)
    abilities.pixels[pixelsByName_].available = true;
  return abilities;
}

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

// Where the device attributes reply, the last one asked for, ends (one
// past its 'c'), or npos while it has not come in full.
std::size_t DeviceAttributesEnd(std::string_view s) {
  for (std::size_t at = s.find(vt::kPrivateReply); at != std::string_view::npos;
       at = s.find(vt::kPrivateReply, at + 1)) {
    std::size_t i = at + vt::kPrivateReply.size();
    while (i < s.size() && ((s[i] >= '0' && s[i] <= '9') || s[i] == ';')) ++i;
    if (i < s.size() && s[i] == 'c') return i + 1;
  }
  return std::string_view::npos;
}

bool Contains(std::string_view s, std::string_view part) {
  return s.find(part) != std::string_view::npos;
}

// Whether the terminal has begun answering: a reply of its own kind (a
// string or a private report) or an escape sequence still open at the end.
bool RepliesBegun(std::string_view s) {
  if (Contains(s, vt::kApc) || Contains(s, vt::kDcs) ||
      Contains(s, vt::kPrivateReply))
    return true;
  const std::size_t esc = s.rfind('\x1b');
  if (esc == std::string_view::npos) return false;
  const std::string_view tail = s.substr(esc + 1);
  if (tail.empty()) return true;  // ESC and nothing yet
  if (tail[0] != '[') return false;
  for (std::size_t i = 1; i < tail.size(); ++i) {
    if (tail[i] >= 0x40 && tail[i] <= 0x7E) return false;  // final byte
  }
  return true;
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

std::string ParseReplies(std::string_view s, GraphicsAbilities& abilities,
                         bool* sawDeviceAttributes) {
  std::string input;
  std::size_t i = 0;
  while (i < s.size()) {
    if (s[i] != '\x1b' || i + 1 >= s.size()) {
      input += s[i++];
      continue;
    }
    const char kind = s[i + 1];
    if (kind == '_' || kind == 'P') {
      // APC, the kitty graphics reply, or DCS, the SGR report: up to ST.
      const std::size_t end = s.find(vt::kSt, i + 2);
      if (end == std::string_view::npos) break;  // cut off: drop the rest
      const std::string_view body = s.substr(i + 2, end - i - 2);
      if (kind == '_' && StartsWith(body, "G") && Contains(body, "i=31") &&
          Contains(body, ";OK"))
        abilities.kitty = true;
      if (kind == 'P' && ReportsDirectColour(body))
        abilities.colours.depth = ColourDepth::Direct;
      i = end + vt::kSt.size();
      continue;
    }
    if (kind == '[') {
      std::size_t j = i + 2;
      const bool privateMarker = j < s.size() && s[j] == '?';
      if (privateMarker) ++j;
      const std::size_t paramsStart = j;
      while (j < s.size() && ((s[j] >= '0' && s[j] <= '9') || s[j] == ';')) ++j;
      if (j >= s.size()) {
        // An unfinished sequence at the end. A key's CSI never carries the
        // private marker, so with it this is a reply cut short; without,
        // it may be a key and goes back as input.
        if (!privateMarker) input.append(s.substr(i));
        break;
      }
      const std::string_view params = s.substr(paramsStart, j - paramsStart);
      const char final = s[j];
      if (privateMarker && final == 'c') {
        for (int n : Numbers(params))
          if (n == 4) abilities.sixel = true;
        if (sawDeviceAttributes) *sawDeviceAttributes = true;
        i = j + 1;
        continue;
      }
      if (privateMarker && final == 'S') {
        const std::vector<int> n = Numbers(params);
        if (n.size() >= 4 && n[0] == 2 && n[1] == 0) {
          abilities.sixelMaxWidth = n[2];
          abilities.sixelMaxHeight = n[3];
        }
        i = j + 1;
        continue;
      }
      if (!privateMarker && final == 't') {
        const std::vector<int> n = Numbers(params);
        if (n.size() >= 3 && n[0] == 4) {
          abilities.pixelHeight = n[1];
          abilities.pixelWidth = n[2];
          i = j + 1;
          continue;
        }
      }
      if (privateMarker) {  // some other report: not a key either
        i = j + 1;
        continue;
      }
    }
    input += s[i++];
  }
  return input;
}

GraphicsAbilities DetectGraphics(TerminalChannel& channel) {
  GraphicsAbilities abilities;
  const std::string term = channel.environment("TERM");
  const std::string program = channel.environment("TERM_PROGRAM");
  // A terminal (or the multiplexer it runs) that takes 24-bit colours says
  // so here.
  const std::string colourTerm = channel.environment("COLORTERM");
  if (colourTerm == "truecolor" || colourTerm == "24bit")
    abilities.colours.depth = ColourDepth::Direct;

  // A multiplexer passes neither query nor image through to the terminal
  // outside, and keeps its own picture of the cells, so symbols it is.
  if (!channel.environment("TMUX").empty() ||
      !channel.environment("STY").empty() || StartsWith(term, "screen") ||
      StartsWith(term, "tmux"))
    return abilities;
  // The Linux console has no pixels to offer, would print the kitty query
  // as text, and its font has the half blocks but neither braille nor
  // sextants. Its 16 colours can be set to the PC's, 24-bit ones it has
  // not.
  if (term == "linux") {
    abilities.symbols = SymbolStyle::Blocks;
    abilities.boldBright = true;
    abilities.colours = {ColourDepth::Ansi16, true};
    return abilities;
  }
  // These draw sextants themselves, whatever the font.
  if (term == "xterm-kitty" || StartsWith(term, "foot") ||
      program == "WezTerm" || program == "ghostty")
    abilities.symbols = SymbolStyle::Sextants;

  const TerminalChannel::Size size = channel.size();
  std::string query;
  if (abilities.colours.depth != ColourDepth::Direct)
    query += vt::kAskDirectColour;
  query += vt::kAskKittyGraphics;
  if (size.pixelWidth <= 0 || size.pixelHeight <= 0)
    query += vt::kAskWindowPixels;
  query += vt::kAskSixelLimit;
  // Every terminal answers the device attributes, and answers in order, so
  // this reply closes the wait for all of them.
  query += vt::kAskDeviceAttributes;
  channel.writeOut(query);
  const auto answeredInFull = [](std::string_view s) {
    return DeviceAttributesEnd(s) != std::string_view::npos;
  };
  std::string reply = channel.readReply(kQueryTimeoutMs, answeredInFull);
  // A terminal that has begun answering when the wait ends (a slow link)
  // gets one more wait for the rest: cut off here, the rest of its replies
  // would come in as keys, an ESC of theirs as the Esc key.
  if (!answeredInFull(reply) && RepliesBegun(reply)) {
    reply += channel.readReply(kQueryTimeoutMs, [&](std::string_view more) {
      return answeredInFull(reply + std::string(more));
    });
  }
  bool answered = false;
  const std::string input = ParseReplies(reply, abilities, &answered);
  if (!input.empty()) channel.returnInput(input);

  if (size.pixelWidth > 0 && size.pixelHeight > 0) {
    abilities.pixelWidth = size.pixelWidth;
    abilities.pixelHeight = size.pixelHeight;
  }

  // No answer at all: the terminal may still be one known by name.
  if (!answered && !abilities.kitty && !abilities.sixel) {
    if (!channel.environment("KITTY_WINDOW_ID").empty() ||
        term == "xterm-kitty" || program == "WezTerm" || program == "ghostty")
      abilities.kitty = true;
    else if (StartsWith(term, "foot") || StartsWith(term, "mlterm") ||
             !channel.environment("KONSOLE_VERSION").empty() ||
             !channel.environment("WT_SESSION").empty())
      abilities.sixel = true;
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

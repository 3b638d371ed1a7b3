#include "platform/terminal/graphics_detect.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

bool StartsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

std::vector<int> Numbers(std::string_view params) {
  std::vector<int> out;
  int value = 0;
  bool any = false;
  for (char c : params) {
    if (c >= '0' && c <= '9') {
      value = std::min(value * 10 + (c - '0'), 1000000);
      any = true;
    } else {
      out.push_back(any ? value : 0);
      value = 0;
      any = false;
    }
  }
  out.push_back(any ? value : 0);
  return out;
}

// Where the device attributes reply, the last one asked for, ends (one
// past its 'c'), or npos while it has not come in full.
std::size_t DeviceAttributesEnd(std::string_view s) {
  for (std::size_t at = s.find("\x1b[?"); at != std::string_view::npos;
       at = s.find("\x1b[?", at + 1)) {
    std::size_t i = at + 3;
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
  if (Contains(s, "\x1b_") || Contains(s, "\x1b[?")) return true;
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
    if (kind == '_') {
      // APC: the kitty graphics reply, up to ST.
      const std::size_t end = s.find("\x1b\\", i + 2);
      if (end == std::string_view::npos) break;  // cut off: drop the rest
      const std::string_view body = s.substr(i + 2, end - i - 2);
      if (StartsWith(body, "G") && Contains(body, "i=31") &&
          Contains(body, ";OK"))
        abilities.kitty = true;
      i = end + 2;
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

  // A multiplexer passes neither query nor image through to the terminal
  // outside, and keeps its own picture of the cells, so symbols it is.
  if (!channel.environment("TMUX").empty() ||
      !channel.environment("STY").empty() || StartsWith(term, "screen") ||
      StartsWith(term, "tmux"))
    return abilities;
  // The Linux console has no pixels to offer, would print the kitty query
  // as text, and its font has the half blocks but neither braille nor
  // sextants.
  if (term == "linux") {
    abilities.symbols = SymbolStyle::Blocks;
    abilities.boldBright = true;
    return abilities;
  }
  // These draw sextants themselves, whatever the font.
  if (term == "xterm-kitty" || StartsWith(term, "foot") ||
      program == "WezTerm" || program == "ghostty")
    abilities.symbols = SymbolStyle::Sextants;

  const TerminalChannel::Size size = channel.size();
  std::string query = "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\";
  if (size.pixelWidth <= 0 || size.pixelHeight <= 0) query += "\x1b[14t";
  query += "\x1b[?2;1;0S";
  // Every terminal answers the device attributes, and answers in order, so
  // this reply closes the wait for all of them.
  query += "\x1b[c";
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

  int width = size.pixelWidth > 0 ? size.pixelWidth : abilities.pixelWidth;
  int height = size.pixelHeight > 0 ? size.pixelHeight : abilities.pixelHeight;
  if (!abilities.kitty && !abilities.sixel) return layout;
  if (width < surfaceWidth || height < surfaceHeight) return layout;

  if (abilities.kitty) {
    layout.mode = GraphicsMode::Kitty;
  } else {
    layout.mode = GraphicsMode::Sixel;
    // A sixel image larger than the terminal takes is cut or refused.
    if (abilities.sixelMaxWidth > 0)
      width = std::min(width, abilities.sixelMaxWidth);
    if (abilities.sixelMaxHeight > 0)
      height = std::min(height, abilities.sixelMaxHeight);
    if (width < surfaceWidth || height < surfaceHeight) {
      layout.mode = GraphicsMode::Symbols;
      return layout;
    }
  }
  layout.scale =
      std::max(1, std::min(width / surfaceWidth, height / surfaceHeight));
  return layout;
}

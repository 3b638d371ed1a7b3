/*
 * Turns PC colour numbers into SGR parameters and, for the Linux console, into palette settings.
 * The 16-colour parameters and the palette slots both go through AnsiNumberOf, so the codes select
 * the very slots ColoursOn filled.
 */
#include "platform/terminal/terminal_colours.h"

#include <cstddef>

#include "number/digits.h"
#include "platform/terminal/ansi_colour.h"
#include "platform/terminal/escape_sequences.h"
#include "plot/pc_palette.h"

namespace {

// The ANSI colour number (0..15) a PC colour is shown as: the dark half
// 0..7, the bright half 8..15.
int AnsiNumberOf(int pcColour) {
  return AnsiColourOf(pcColour) + (pcColour & 8);
}

}  // namespace

void AppendSgrColour(std::string& out, int pcColour, bool background,
                     ColourDepth depth) {
  // Larger numbers wrap (17 becomes 1), which keeps the palette index within 0..15.
  pcColour &= 15;
  if (depth == ColourDepth::Direct) {
    const Rgb& c = kPcPalette[static_cast<std::size_t>(pcColour)];
    out += background ? "48;2;" : "38;2;";
    out += std::to_string(c.r);
    out += ';';
    out += std::to_string(c.g);
    out += ';';
    out += std::to_string(c.b);
    return;
  }
  // 30..37 and 90..97 for the foreground, ten more for the background.
  const int ansi = AnsiNumberOf(pcColour);
  // ANSI colour 9 as a background gives 90 + 1 + 10 = 101.
  out += std::to_string((ansi >= 8 ? 90 : 30) + (ansi & 7) +
                        (background ? 10 : 0));
}

std::string BlackBackground(ColourDepth depth) {
  std::string out(vt::kCsi);
  // The reset comes first: after the colour it would undo the background.
  out += "0;";
  AppendSgrColour(out, 0, true, depth);
  out += 'm';
  return out;
}

std::string ColoursOn(const TerminalColours& colours) {
  std::string out;
  if (!colours.consolePalette) return out;
  for (int pc = 0; pc < 16; ++pc) {
    const Rgb& c = kPcPalette[static_cast<std::size_t>(pc)];
    out += vt::kSetConsolePalette;
    // One hex digit for the slot, then two for each component.
    out += HexDigit(static_cast<unsigned>(AnsiNumberOf(pc)));
    for (const std::uint8_t v : {c.r, c.g, c.b}) AppendHexByte(out, v);
  }
  return out;
}

std::string_view ColoursOff(const TerminalColours& colours) {
  // Tests the same flag as ColoursOn, so only a palette that was set gets reset.
  return colours.consolePalette ? vt::kResetConsolePalette : std::string_view();
}

#pragma once

#include <string>
#include <string_view>

// How the PC's 16 colours reach the terminal.
enum class ColourDepth {
  Ansi16,  // the terminal's own 16 ANSI colours, whatever its palette
  Direct,  // the PC's exact colours as 24-bit SGR colours
};

struct TerminalColours {
  ColourDepth depth = ColourDepth::Ansi16;
  // The Linux console: its 16 colours are set to the PC's while the
  // program runs, and put back at its end.
  bool consolePalette = false;
};

// Appends the SGR parameters (without CSI and 'm') that make PC colour
// `pcColour` (0..15) the foreground, or with `background` the background.
void AppendSgrColour(std::string& out, int pcColour, bool background,
                     ColourDepth depth);

// Attributes off and a black background, as one SGR sequence. Erasing
// fills with the current background, so an erase after this paints the
// terminal black whatever its own background is.
std::string BlackBackground(ColourDepth depth);

// What sets the terminal's colours up for the program, and what gives the
// terminal its own colours back (both empty where nothing is changed).
std::string ColoursOn(const TerminalColours& colours);
std::string_view ColoursOff(const TerminalColours& colours);

#pragma once

#include <string>
#include <string_view>

// The control sequences the terminal frontend writes and the beginnings of
// the replies it reads, by name: ECMA-48 and the VT, xterm, kitty and Linux
// console extensions the frontend relies on.
namespace vt {

inline constexpr std::string_view kCsi = "\x1b[";  // control sequence
inline constexpr std::string_view kDcs = "\x1bP";  // device control string
inline constexpr std::string_view kApc = "\x1b_";  // application program
inline constexpr std::string_view kSt = "\x1b\\";  // string terminator

inline constexpr std::string_view kCursorHome = "\x1b[H";
inline constexpr std::string_view kEraseScreen = "\x1b[2J";
inline constexpr std::string_view kEraseBelow = "\x1b[J";
inline constexpr std::string_view kEraseToLineEnd = "\x1b[K";
inline constexpr std::string_view kAttributesOff = "\x1b[0m";
inline constexpr std::string_view kHideCursor = "\x1b[?25l";
inline constexpr std::string_view kShowCursor = "\x1b[?25h";
// The title stack (xterm's window operations 22 and 23, on the title): the
// terminal's own title kept while the guide shows in its place.
inline constexpr std::string_view kPushTitle = "\x1b[22;2t";
inline constexpr std::string_view kPopTitle = "\x1b[23;2t";

// Queries, each answered by a reply the probe reads (the pixel protocols
// have theirs in their own descriptions).
inline constexpr std::string_view kAskDeviceAttributes = "\x1b[c";
inline constexpr std::string_view kAskWindowPixels = "\x1b[14t";
// Sets a 24-bit background, asks which SGR is in force (DECRQSS) and puts
// the attributes back: a terminal that keeps 24-bit colour reports the
// colour it was given.
inline constexpr std::string_view kAskDirectColour =
    "\x1b[48;2;1;2;3m\x1bP$qm\x1b\\\x1b[0m";
// Asks whether the terminal has the kitty keyboard protocol (it answers
// CSI ? flags u).
inline constexpr std::string_view kAskKittyKeyboard = "\x1b[?u";
// The protocol's first level, pushed and popped again: Esc and the Ctrl and
// Alt keys come as sequences of their own ("CSI 27 u" for Esc), so that a
// lone Esc needs no wait to be told from the start of a sequence.
inline constexpr std::string_view kPushKittyKeys = "\x1b[>1u";
inline constexpr std::string_view kPopKittyKeys = "\x1b[<u";

// The Linux console's palette: kSetConsolePalette, one hex digit for the
// colour's number, six for its RGB; kResetConsolePalette gives the console
// its own palette back.
inline constexpr std::string_view kSetConsolePalette = "\x1b]P";
inline constexpr std::string_view kResetConsolePalette = "\x1b]R";

// The cursor to (column, row), 1-based; the shortest form of CUP.
inline void AppendCursorTo(std::string& out, int column, int row) {
  out += kCsi;
  if (row != 1 || column != 1) {
    out += std::to_string(row);
    if (column != 1) {
      out += ';';
      out += std::to_string(column);
    }
  }
  out += 'H';
}

}  // namespace vt

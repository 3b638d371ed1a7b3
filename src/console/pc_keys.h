#pragma once

#include <cstdint>

// The PC's keys as the program reads them, named once for the core and
// every frontend.

// The control codes of the keys that have one, and Ctrl with a letter.
namespace pc_key {
inline constexpr std::uint8_t kBackspace = 8;
inline constexpr std::uint8_t kTab = 9;
inline constexpr std::uint8_t kLineFeed = 10;  // Ctrl-Enter
inline constexpr std::uint8_t kEnter = 13;
inline constexpr std::uint8_t kEsc = 27;

// Ctrl with a letter types the letter's place in the alphabet: Ctrl-A 1.
constexpr std::uint8_t Ctrl(char letter) {
  return static_cast<std::uint8_t>(letter - 'A' + 1);
}
inline constexpr std::uint8_t kCtrlA = Ctrl('A');
inline constexpr std::uint8_t kCtrlC = Ctrl('C');
inline constexpr std::uint8_t kCtrlD = Ctrl('D');
inline constexpr std::uint8_t kCtrlF = Ctrl('F');
inline constexpr std::uint8_t kCtrlS = Ctrl('S');
}  // namespace pc_key

// The scan codes of the keys without a character: a key read gives 0, the
// next read the code.
namespace pc_scan {
// F1..F10 are four runs of ten: alone, with Shift, with Ctrl, with Alt.
inline constexpr std::uint8_t kF1 = 59;
inline constexpr std::uint8_t kShiftF1 = 84;
inline constexpr std::uint8_t kCtrlF1 = 94;
inline constexpr std::uint8_t kAltF1 = 104;

inline constexpr std::uint8_t kHome = 71;
inline constexpr std::uint8_t kUp = 72;
inline constexpr std::uint8_t kPageUp = 73;
inline constexpr std::uint8_t kLeft = 75;
inline constexpr std::uint8_t kRight = 77;
inline constexpr std::uint8_t kEnd = 79;
inline constexpr std::uint8_t kDown = 80;
inline constexpr std::uint8_t kPageDown = 81;
inline constexpr std::uint8_t kInsert = 82;
inline constexpr std::uint8_t kDelete = 83;

// The same keys with Ctrl.
inline constexpr std::uint8_t kCtrlLeft = 115;
inline constexpr std::uint8_t kCtrlRight = 116;
inline constexpr std::uint8_t kCtrlEnd = 117;
inline constexpr std::uint8_t kCtrlPageDown = 118;
inline constexpr std::uint8_t kCtrlHome = 119;
inline constexpr std::uint8_t kCtrlPageUp = 132;
inline constexpr std::uint8_t kCtrlUp = 141;
inline constexpr std::uint8_t kCtrlDown = 145;
inline constexpr std::uint8_t kCtrlInsert = 146;
inline constexpr std::uint8_t kCtrlDelete = 147;

// Ctrl-2 (and Ctrl-Space, Ctrl-@), and Shift-Tab.
inline constexpr std::uint8_t kCtrl2 = 3;
inline constexpr std::uint8_t kShiftTab = 15;

// And with Alt: the key's own code plus 80.
inline constexpr std::uint8_t kAltOffset = 80;

// Alt with a letter: the letter key's place in its row.
inline constexpr std::uint8_t kAltQ = 16;  // Q..P
inline constexpr std::uint8_t kAltA = 30;  // A..L
inline constexpr std::uint8_t kAltZ = 44;  // Z..M
// Alt with the top row: 1..9, 0, minus, equals.
inline constexpr std::uint8_t kAlt1 = 120;
inline constexpr std::uint8_t kAlt0 = 129;
inline constexpr std::uint8_t kAltMinus = 130;
inline constexpr std::uint8_t kAltEquals = 131;
}  // namespace pc_scan

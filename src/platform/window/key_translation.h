#pragma once

#include <SDL.h>

#include <deque>
#include <optional>

#include "console/key_source.h"

// PC scan codes of the keys without a character.
namespace pc_scan {
inline constexpr std::uint8_t kF1 = 59;  // F1..F10 are 59..68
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
}  // namespace pc_scan

// The key a key press gives, as a PC keyboard would report it: control
// codes for Esc, Enter, Backspace, Tab and Ctrl-letters, a scan code for the
// function and cursor keys, Ctrl-Break for Ctrl-C and Pause/Break. Empty for
// keys whose character arrives as text input (and for keys the PC program
// never saw).
std::optional<KeyEvent> KeyOfKeyPress(const SDL_Keysym& key);

// The characters of a text-input event in code page 866; characters
// without a code there are dropped.
void AppendKeysOfText(const char* text, std::deque<KeyEvent>& keys);

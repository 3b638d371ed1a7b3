#pragma once

#include <cstdint>
#include <optional>

#include "console/key_source.h"

// The PC's key for Ctrl with a Latin letter (either case): the letter's
// place in the alphabet (Ctrl-A 1), except Ctrl-C, which every frontend
// gives as Ctrl-Break. Empty for any other character. Where the layout's
// letter is not a Latin one, a frontend passes the letter at the key's place
// on a US keyboard, so that Ctrl-C breaks in a Cyrillic layout too.
inline std::optional<KeyEvent> KeyOfCtrlWith(char letter) {
  if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 32);
  if (letter < 'A' || letter > 'Z') return std::nullopt;
  if (letter == 'C') return KeyEvent::breakKey();
  return KeyEvent::character(static_cast<std::uint8_t>(letter - 'A' + 1));
}

#pragma once

#include <optional>
#include <string_view>

#include "console/key_source.h"

// The modifier keys held with a browser key event.
struct BrowserModifiers {
  bool ctrl = false;
  bool alt = false;
  bool meta = false;
};

// The PC key a browser key press gives, from the event's `key` (what the
// layout makes of it) and `code` (the key's place on a US keyboard):
// control codes for Esc, Enter, Backspace, Tab and Ctrl-letters, a scan
// code for the function and cursor keys, Ctrl-Break for Ctrl-C and Pause.
// Empty for keys that type a character (see TypesCharacter) and for keys
// the PC program never saw.
std::optional<KeyEvent> KeyOfBrowserKey(std::string_view key,
                                        std::string_view code,
                                        BrowserModifiers mods);

// Whether the key press types the character `key` (one character, no Ctrl,
// Alt or Meta except Ctrl with Alt, which is AltGr).
bool TypesCharacter(std::string_view key, BrowserModifiers mods);

#pragma once

#include <SDL.h>

#include <optional>

#include "console/key_source.h"
#include "console/pc_keys.h"

// The key a key press gives, as a PC keyboard would report it: control
// codes for Esc, Enter, Backspace, Tab and Ctrl-letters, a scan code for the
// function and cursor keys, Ctrl-Break for Ctrl-C and Pause/Break. Empty for
// keys whose character arrives as text input (and for keys the PC program
// never saw).
std::optional<KeyEvent> KeyOfKeyPress(const SDL_Keysym& key);

#pragma once

#include <string_view>

#include "console/keyboard_buffer.h"

// The characters of typed text (UTF-8) as PC keys in code page 866;
// characters without a code there are dropped, and so are control codes,
// which come from their keys, never from text.
void AppendKeysOfText(std::string_view utf8, KeyboardBuffer& keys);

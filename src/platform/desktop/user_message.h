#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "words/desktop_words.h"

// What one message says in the words of one language.
using Saying = std::function<std::string(const DesktopWords&)>;

// The programs speak Russian, as their screens do; whatever they say
// outside the screens comes in Russian first and then in English, each line
// headed by the program's name (texts of several lines too).
std::string TwoLanguages(std::string_view program, const Saying& say);

// Writes TwoLanguages(...) on standard error.
void TellUser(std::string_view program, const Saying& say);

// The same for a message of fixed words, the table's `text`.
std::string TwoLanguages(std::string_view program, Text DesktopWords::*text);
void TellUser(std::string_view program, Text DesktopWords::*text);

// A text's words with its values put in.
std::string Fill(const AroundOne& words, std::string_view value);
std::string Fill(const AroundTwo& words, std::string_view first,
                 std::string_view second);

// A name from outside the program (a folder, an argument) as it can go to
// a terminal: control characters, which a terminal would obey (set its
// title, clear the screen), and bytes that are no UTF-8 are shown as
// escapes (\n, \t, \xHH; a backslash as \\). Letters of any script stay.
std::string Printable(std::string_view name);

// The cause behind an errno, in the words given.
std::string ErrorCause(int error, const DesktopWords& words);

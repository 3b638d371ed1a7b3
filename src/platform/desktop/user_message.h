#pragma once

#include <string>
#include <string_view>

// The programs speak Russian, as their screens do; whatever they say
// outside the screens comes in Russian first and then in English, each line
// headed by the program's name (texts of several lines too).
std::string TwoLanguages(std::string_view program, std::string_view russian,
                         std::string_view english);

// Writes TwoLanguages(...) on standard error.
void TellUser(std::string_view program, std::string_view russian,
              std::string_view english);

// A name from outside the program (a folder, an argument) as it can go to
// a terminal: control characters, which a terminal would obey (set its
// title, clear the screen), and bytes that are no UTF-8 are shown as
// escapes (\n, \t, \xHH; a backslash as \\). Letters of any script stay.
std::string Printable(std::string_view name);

// The cause behind an errno, in Russian and in English.
std::string ErrorInRussian(int error);
std::string ErrorInEnglish(int error);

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

// The cause behind an errno, in Russian and in English.
std::string ErrorInRussian(int error);
std::string ErrorInEnglish(int error);

#pragma once

#include <functional>
#include <string_view>

#include "words/words.h"

// Every text of a table with its name ("section.member"), for what looks
// at all of them alike: the checks of a language and the copy for the
// page's scripts. A text written where the cursor stands, or at places
// its section does not fix, comes as column and row 0. A section's texts
// are listed in word_list.cpp beside those of the other sections.
using TextVisitor =
    std::function<void(std::string_view name, const PlacedText& text)>;
void ForEachText(const Words& words, const TextVisitor& f);

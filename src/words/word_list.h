#pragma once

#include <functional>
#include <string_view>

#include "words/words.h"

// Every text of a table, each with its name ("section.member"), for what
// looks at all of them alike: the checks of a language, the generated
// copy for the page's scripts and tests. A section's texts are listed in
// word_list.cpp beside those of the other sections.
using TextVisitor = std::function<void(std::string_view name, Text text)>;
void ForEachText(const Words& words, const TextVisitor& f);

// The texts of a table written at a fixed cell, with their names.
using PlacedTextVisitor =
    std::function<void(std::string_view name, const PlacedText& text)>;
void ForEachPlacedText(const Words& words, const PlacedTextVisitor& f);

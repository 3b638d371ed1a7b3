#pragma once

#include <string>
#include <string_view>

#include "words/words.h"

// `text` as a JSON string, quoted and escaped.
std::string JsonString(std::string_view text);

// The table as a JSON object for scripts: each text by its name (see
// word_list.h) as {"text": ...}, with "column" and "row" where it is
// placed.
std::string WordsJson(const Words& words);

// Every language's table, by its code: {"ru": {...}, "en": {...}}.
std::string EveryLanguageJson();

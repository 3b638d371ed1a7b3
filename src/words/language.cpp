/*
 * Maps languages to codes and back; parsing compares against LanguageCode itself, so the two
 * directions agree.
 */
#include "words/language.h"

std::string_view LanguageCode(Language language) {
  return language == Language::kEnglish ? "en" : "ru";
}

std::optional<Language> ParseLanguage(std::string_view code) {
  const auto lower = [](char c) {
    // Folds only ASCII letters, whatever the locale: "EN" and "En" both match "en".
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  };
  for (const Language language : kLanguages) {
    const std::string_view known = LanguageCode(language);
    // Equal sizes keep known[i] in range and rule out an empty code.
    if (code.size() != known.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < code.size(); ++i) {
      same = same && lower(code[i]) == known[i];
    }
    if (same) return language;
  }
  return std::nullopt;
}

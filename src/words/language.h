#pragma once

#include <optional>
#include <string_view>

// The languages the exercise speaks. Russian is the exercise's own: it is
// the default everywhere, whatever the system's locale says.
enum class Language { kRussian, kEnglish };

inline constexpr Language kDefaultLanguage = Language::kRussian;
inline constexpr Language kLanguages[] = {Language::kRussian,
                                          Language::kEnglish};

// The language's code as users type it and as documents are tagged with
// it: "ru", "en".
std::string_view LanguageCode(Language language);

// The language of a code as a user gives it ("ru", "en", in any case), or
// empty for any other text.
std::optional<Language> ParseLanguage(std::string_view code);

#include <gtest/gtest.h>

#include <string>

#include "console/cp866.h"
#include "console/utf8.h"
#include "words/word_list.h"
#include "words/words.h"

namespace {

TEST(Language, CodesAreParsedInAnyCaseAndNothingElse) {
  EXPECT_EQ(ParseLanguage("ru"), Language::kRussian);
  EXPECT_EQ(ParseLanguage("EN"), Language::kEnglish);
  EXPECT_EQ(ParseLanguage("En"), Language::kEnglish);
  for (const char* other : {"", "de", "eng", "en_US", "e", "ru "}) {
    EXPECT_EQ(ParseLanguage(other), std::nullopt) << other;
  }
  for (const Language language : kLanguages) {
    EXPECT_EQ(ParseLanguage(LanguageCode(language)), language);
    EXPECT_EQ(WordsFor(language).language, language);
  }
}

bool HasCyrillic(std::string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const char32_t u = utf8::Next(text, pos);
    if (u >= 0x0400 && u <= 0x04FF) return true;
  }
  return false;
}

std::size_t Characters(std::string_view text) {
  std::size_t n = 0;
  for (std::size_t pos = 0; pos < text.size(); ++n) utf8::Next(text, pos);
  return n;
}

// Every text must reach the screen whole: each character has its cp866
// code, and a placed text ends within the row.
TEST(Words, EveryTextHasItsCodesAndFitsItsRow) {
  for (const Language language : kLanguages) {
    const Words& words = WordsFor(language);
    ForEachText(words, [&](std::string_view name, Text text) {
      EXPECT_FALSE(text.empty()) << name;
      const std::string encoded = cp866::FromUtf8(text);
      EXPECT_EQ(encoded.size(), Characters(text)) << name;
      EXPECT_EQ(encoded.find('?'), text.find('?')) << name << ": " << text;
    });
    ForEachPlacedText(words, [&](std::string_view name, const PlacedText& t) {
      EXPECT_LE(t.column - 1 + static_cast<int>(Characters(t.text)), 80)
          << name;
    });
  }
}

TEST(Words, TheEnglishEditionHasNoCyrillic) {
  ForEachText(WordsFor(Language::kEnglish),
              [](std::string_view name, Text text) {
                EXPECT_FALSE(HasCyrillic(text)) << name << ": " << text;
              });
}

}  // namespace

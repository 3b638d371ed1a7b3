// The tables of every language: codes, names and what each text must fit.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/cp866.h"
#include "console/utf8.h"
#include "support/screen_text.h"
#include "words/word_list.h"
#include "words/words.h"
#include "words/words_json.h"

namespace {

// The parse must succeed for both letter cases and yield nullopt for anything that isn't a whole
// code.
TEST(Language, CodesAreParsedInAnyCaseAndNothingElse) {
  EXPECT_EQ(ParseLanguage("ru"), Language::kRussian);
  EXPECT_EQ(ParseLanguage("EN"), Language::kEnglish);
  EXPECT_EQ(ParseLanguage("En"), Language::kEnglish);
  // Near misses: no text, an unlisted code, a code with more letters or a region after it, a lone
  // first letter and a trailing blank. Nothing is trimmed and no prefix is enough.
  for (const char* other : {"", "de", "eng", "en_US", "e", "ru "}) {
    EXPECT_EQ(ParseLanguage(other), std::nullopt) << other;
  }
  // The round trip runs over kLanguages, so an added language is covered too; the second check
  // catches a table returned for the wrong language.
  for (const Language language : kLanguages) {
    EXPECT_EQ(ParseLanguage(LanguageCode(language)), language);
    EXPECT_EQ(WordsFor(language).language, language);
  }
}

// Counts decoded characters, not bytes: "эВ" is four bytes but gives 2. The loop ends only because
// Next moves pos forward.
int Characters(std::string_view text) {
  int n = 0;
  for (std::size_t pos = 0; pos < text.size(); ++n) utf8::Next(text, pos);
  return n;
}

// Every text must reach the screen whole: each character has its cp866
// code, and a placed text ends within its row.
TEST(Words, EveryTextHasItsCodesAndFitsItsRow) {
  for (const Language language : kLanguages) {
    SCOPED_TRACE(LanguageCode(language));
    std::vector<std::string> names;
    ForEachText(WordsFor(language), [&](std::string_view name,
                                        const PlacedText& t) {
      names.emplace_back(name);
      EXPECT_FALSE(t.text.empty()) << name;
      const std::string encoded = cp866::FromUtf8(t.text);
      // cp866 takes one byte per character, so the encoded size must equal the character count.
      EXPECT_EQ(static_cast<int>(encoded.size()), Characters(t.text)) << name;
      // A '?' standing in for a character without a code would raise the count above the text's
      // own, while real question marks cancel out. Counting bytes works because UTF-8 never uses
      // '?' inside a longer sequence.
      EXPECT_EQ(std::count(encoded.begin(), encoded.end(), '?'),
                std::count(t.text.begin(), t.text.end(), '?'))
          << name << ": " << t.text;
      // Columns count from 1, and a column below 1 is measured as 1. At column 5 a text of 76
      // characters ends at 4 + 76 = 80 and passes; 77 would fail.
      EXPECT_LE(std::max(t.column, 1) - 1 + Characters(t.text), 80) << name;
    });
    // adjacent_find sees only neighbours, so the names are sorted first to bring duplicates
    // together.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
  }
}

// The blanks that clear a text are the table's too: each text fits the
// room its screen clears for it, and the rooms end within the row; the
// table's heading stands over the columns of values.
TEST(Words, EveryTextFitsTheRoomThatClearsIt) {
  const std::string_view russianHeading =
      WordsFor(Language::kRussian).table.heading;
  for (const Language language : kLanguages) {
    SCOPED_TRACE(LanguageCode(language));
    const Words& w = WordsFor(language);
    const EntryErrorWords& e = w.entryError;
    constexpr int kValue = 8;  // a number's field on these screens
    // Each entry holds the start column, the width cleared there and the lengths of the texts that
    // share that width.
    const struct {
      const char* what;
      int column;
      int room;
      std::vector<int> lengths;
    } rooms[] = {
        {"the current's prompt and its answer",
         w.mainLoop.currentPrompt.column,
         w.mainLoop.currentRoom,
         {Characters(w.mainLoop.currentPrompt.text), Characters(e.first),
          Characters(e.second)}},
        {"the answer to a wrong temperature",
         w.temperatures.mustType.column,
         w.temperatures.mismatchRoom,
         {Characters(w.temperatures.mustType.text) + kValue,
          Characters(w.temperatures.pressEnterAndType.text) + kValue}},
        {"a dimension's prompt and its answer",
         w.dimensions.promptA.column,
         w.dimensions.promptRoom,
         {Characters(w.dimensions.promptA.text),
          Characters(w.dimensions.promptB.text),
          Characters(w.dimensions.promptL.text), Characters(e.first),
          Characters(e.second)}},
        {"the evaluation question and its answer",
         w.bandGap.question.column,
         w.bandGap.questionRoom,
         {Characters(w.bandGap.question.text), Characters(w.bandGap.wrongKey)}},
        {"a point's prompt, its confirmation and its answer",
         2,
         w.bandGap.promptRoom,
         {Characters(w.bandGap.ln1Prompt), Characters(w.bandGap.invT1Prompt),
          Characters(w.bandGap.ln2Prompt), Characters(w.bandGap.invT2Prompt),
          Characters(w.bandGap.confirm), Characters(e.first),
          Characters(e.second)}},
        {"the result line",
         1,
         80,
         {Characters(w.bandGap.result) + kValue +
          Characters(w.bandGap.resultUnit)}},
    };
    for (const auto& r : rooms) {
      SCOPED_TRACE(r.what);
      // A room of 79 at column 2 ends exactly at 80, the last column.
      EXPECT_LE(r.column - 1 + r.room, 80);
      for (const int length : r.lengths) EXPECT_LE(length, r.room);
    }
    // After encoding, a byte index is a screen column; in UTF-8 each Cyrillic letter would shift
    // the later indexes by one.
    const std::string heading = cp866::FromUtf8(w.table.heading);
    const std::string russian = cp866::FromUtf8(russianHeading);
    // Must be an ASSERT: the loop below indexes both strings by the size of the first.
    ASSERT_EQ(heading.size(), russian.size());
    for (std::size_t i = 0; i < heading.size(); ++i) {
      // Stars must match both ways, present and absent, in every column.
      EXPECT_EQ(heading[i] == '*', russian[i] == '*') << i;
    }
  }
}

TEST(Words, TheEnglishEditionHasNoCyrillic) {
  // The check itself sees a Cyrillic letter wherever it stands.
  ASSERT_TRUE(HasCyrillic("Eg=0.66 эВ"));
  // U+0400 and U+04FF are the two ends of the Cyrillic block.
  ASSERT_TRUE(HasCyrillic("\u0400"));
  ASSERT_TRUE(HasCyrillic("\u04ff"));
  // The degree sign is outside ASCII yet must pass, so testing for non-ASCII bytes wouldn't do.
  ASSERT_FALSE(HasCyrillic("Eg=0.66 eV \u00b0C"));
  ForEachText(WordsFor(Language::kEnglish),
              [](std::string_view name, const PlacedText& t) {
                EXPECT_FALSE(HasCyrillic(t.text)) << name << ": " << t.text;
              });
}

TEST(Words, TheScriptsCopyNamesEveryTextWithItsPlace) {
  const std::string json = WordsJson(WordsFor(Language::kRussian));
  // Only the start is compared, which pins this entry as the first and the order of its fields.
  const std::string first =
      "{\"mainLoop.currentPrompt\":{\"column\":2,\"row\":2,\"text\":\" "
      "Введите значение I";
  EXPECT_EQ(json.substr(0, first.size()), first);
  // The leading comma shows that the entry follows another, and the quotes inside the text must
  // come out escaped.
  EXPECT_NE(
      json.find(",\"dimensions.promptA\":{\"column\":5,\"row\":3,\"text\":"
                "\" Введите значение \\\"a\\\" в mm:   \\\"2.7\\\"   \"}"),
      std::string::npos)
      << json;
  EXPECT_EQ(json.substr(json.size() - 2), "}}");
  // A backslash is doubled, while control characters take the four-digit form, even the carriage
  // return, which JSON could also write as \r.
  EXPECT_EQ(JsonString("a\\\r\x1b"), "\"a\\\\\\u000d\\u001b\"");
}

}  // namespace

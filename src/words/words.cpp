/*
 * Maps a language to its table, with Russian as the fallback.
 */
#include "words/words.h"

#include "words/english.h"
#include "words/russian.h"

const Words& WordsFor(Language language) {
  return language == Language::kEnglish ? EnglishWords() : RussianWords();
}

/*
 * Picks the desktop table by language: English for kEnglish, Russian for anything else.
 */
#include "words/desktop_words.h"

#include "words/english.h"
#include "words/russian.h"

const DesktopWords& DesktopWordsFor(Language language) {
  return language == Language::kEnglish ? EnglishDesktopWords()
                                        : RussianDesktopWords();
}

#include "words/word_list.h"

void ForEachPlacedText(const Words& words, const PlacedTextVisitor& f) {
  f("mainLoop.currentPrompt", words.mainLoop.currentPrompt);
}

void ForEachText(const Words& words, const TextVisitor& f) {
  ForEachPlacedText(words, [&](std::string_view name, const PlacedText& t) {
    f(name, t.text);
  });
  f("mainLoop.anotherRun", words.mainLoop.anotherRun);
  f("mainLoop.leave", words.mainLoop.leave);
}

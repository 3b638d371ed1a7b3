#include "words/english.h"

const Words& EnglishWords() {
  static constexpr Words kWords{
      .language = Language::kEnglish,
      .mainLoop =
          {
              .currentPrompt = {2, 2, " Enter the current I from 3 to 10 mA"},
              .currentRoom = 52,
              .anotherRun = "to work with another current I press Enter",
              .leave = "to leave the program press ESC",
          },
  };
  return kWords;
}

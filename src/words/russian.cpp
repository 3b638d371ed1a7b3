#include "words/russian.h"

const Words& RussianWords() {
  static constexpr Words kWords{
      .language = Language::kRussian,
      .mainLoop =
          {
              .currentPrompt =
                  {2, 2, " Введите значение I в диапазоне от 3 до 10 mA"},
              .currentRoom = 52,
              .anotherRun =
                  "для работы с другим значением тока I нажмите Enter",
              .leave = "для выхода из программы нажмите ESC",
          },
  };
  return kWords;
}

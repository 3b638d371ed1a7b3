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
      .report =
          {
              .exercise =
                  "Определение ширины запрещённой зоны полупроводника по "
                  "температурной зависимости проводимости",
              .run = "Прогон",
              .date = "Дата и время",
              .student = "Студент",
              .group = "Группа",
              .current = "Ток через образец",
              .table = "Измерения и расчёт",
              .number = "№",
              .tC = "t, °C",
              .U = "U, В",
              .G = "G, 1/(Ом·м)",
              .TK = "T, К",
              .invT = "1/T, 1/К",
              .lnG = "ln G",
              .dimensions = "Размеры образца",
              .plot = "Зависимость ln G от 1/T",
              .readings = "измерения",
              .line = "прямая через две точки",
              .points = "Точки, снятые с графика",
              .result = "Ширина запрещённой зоны",
              .boltzmann = "k = 8.62·10⁻⁵ эВ/К — постоянная Больцмана",
              .noResult =
                  "Ширина запрещённой зоны в этом прогоне не рассчитана.",
              .print = "Печать",
              .mA = "мА",
              .mm = "мм",
              .perK = "1/К",
              .eV = "эВ",
          },
  };
  return kWords;
}

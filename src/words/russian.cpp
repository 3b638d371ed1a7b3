/*
 * Holds the exercise's Russian words as one table fixed at compile time and hands out a reference
 * to it. WordsFor chooses this table for any language but English, and from there ForEachText
 * reads the screen sections by name for the JSON copy. Texts with a fixed place on the screen
 * carry column and row beside the words, so a change of wording can also be a change of layout. No
 * text is put together at run time here: adjacent literals are joined by the compiler, and the
 * names in braces in the guide's texts stay in the table as plain characters.
 */
#include "words/russian.h"

// The reference stays valid until the program ends. So does each Text in the table, since a
// string_view owns nothing and these point at literals, which live as long. A caller can therefore
// keep a Text or copy a whole section without copying characters. A Text's size() counts UTF-8
// bytes, not screen columns: a Cyrillic letter takes two bytes but one column. The results table's
// heading is 71 characters wide, which fits the 80 columns, though its size() is well over 80.
const Words& RussianWords() {
  // Designated initialisers have to stand in the order of the members in words.h and the section
  // headers, or the table does not compile. A member left out does compile, as an empty text or a
  // zero. The rooms are typed numbers, not worked out from the texts: mustType starts in column 40
  // and has 24 characters, a two-digit temperature brings it to 26, and the 38 blanks of
  // mismatchRoom clear columns 40 to 77. A longer wording must still fit that run. Its last blank
  // keeps the temperature apart from the words.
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
      .entryError =
          {
              .first = "неправильно введено число ,",
              .second = "для продолжения ввода нажмите  любую клавишу",
          },
      .temperatures =
          {
              .prompt = {5, 1,
                         "введите температуру в °C в диапазоне от 25 до 80"},
              .thisReading = {15, 7, "текущие значения"},
              .previousReading = {50, 7, "предыдущие значения"},
              .currentUnit = {5, 9, "mA"},
              .voltageUnit = {20, 9, "V"},
              .temperatureUnit = {35, 9, "°C"},
              .previousTemperatureUnit = {50, 9, "°C"},
              .previousVoltageUnit = {65, 9, "V"},
              .mustType = {40, 2, "необходимо ввести число "},
              .pressEnterAndType = {40, 3, "нажмите Enter и введите "},
              .mismatchRoom = 38,
              .goOnQuestion = {6, 18, "продолжить ввод значений температуры"},
              .goOnKeys = {6, 19, "нет -Esc ;да-Enter"},
              .seriesDone = {6, 21, "для продолжения работы нажмите Enter"},
          },
      .dimensions =
          {
              .promptA = {5, 3, " Введите значение \"a\" в mm:   \"2.7\"   "},
              .promptB = {5, 5, " Введите значение \"b\" в mm:   \"1.2\"  "},
              .promptL = {5, 7, " Введите значение \"l\" в mm:    \"11.6\" "},
              .promptRoom = 52,
          },
      .table =
          {
              .heading = "*ТЕМПЕРАТУРА,°С * G,1/Om*m *ТЕМПЕРАТУРА,K "
                         "*ЗНАЧЕНИЕ 1/T * ЗНАЧЕНИЕ LNG*",
              .formula = {10, 18, "G=I*l/a*b*U"},
              .toPlot = {10, 20, "для вывода графика нажмите ESC"},
          },
      .plot =
          {
              .lnGAxis = "LNG",
              .invTAxis = "1/T",
              .toEvaluation = "для расчета ширины запрещенной зоны нажмите Esc",
              .cannotOpen = "Error in graphdetecting",
              .notOpen = "BGI Error: Graphics not initialized (use InitGraph)",
          },
      .bandGap =
          {
              .question = {5, 5,
                           "рассчитывать ширину запрещенной зоны:  Да-y, Нет-n "
                           "?"},
              .wrongKey = "не правильно набран символ,нажмите любую клавишу ",
              .questionRoom = 56,
              .ln1Prompt = " Введите значение ln1",
              .invT1Prompt = " Введите значение 1/T1",
              .ln2Prompt = " Введите значение ln2",
              .invT2Prompt = " Введите значение 1/T2",
              .confirm = "если вы уверены в набранном числе ДА-Y,Нет-N ",
              .promptRoom = 52,
              .formula = " Eg=2*8.62*0.00001*(ln1-ln2)/(1/T2-1/T1)",
              .result = "ширина запрещенной зоны Eg=",
              .resultUnit = "эВ",
              .toContinue = "для продолжения работы нажмите ESC",
          },
      .guide =
          {
              .current =
                  "Ток I в mA (предложено от {lo} до {hi}): введите число и "
                  "нажмите Enter",
              .temperature =
                  "Показание {n} из {of}: введите температуру {t} °C и "
                  "нажмите Enter",
              .continueQuestion =
                  "Показаний: {n} из {of}. Enter — следующее ({t} °C), "
                  "Esc — закончить измерения",
              .seriesComplete = "Все {of} показаний сняты. Нажмите Enter",
              .seriesCompleteLastKey = "Ещё одна клавиша — к размерам образца",
              .dimension =
                  "Размер {q} образца, номинал {v} mm ± {tol}: введите его и "
                  "нажмите Enter",
              .table = "Таблица результатов. Esc — график (другие клавиши не "
                       "действуют)",
              .plot = "График ln G от 1/T: прочтите на нём две точки. Esc — к "
                      "расчёту Eg",
              .evaluationQuestion =
                  "Рассчитать ширину запрещённой зоны? y и Enter — "
                  "да, n и Enter — нет",
              .point =
                  "{q}: от {lo} до {hi} — введите значение с графика и нажмите "
                  "Enter",
              .pointUnconfirmed =
                  "{q} заново: от {lo} до {hi}, на этот раз без "
                  "подтверждения",
              .pointConfirmation =
                  "{q} = {w}? Y — да, другая клавиша — ввести заново",
              .result = "Eg = {w} эВ. Esc — дальше",
              .repeatQuestion =
                  "Enter — новый опыт с другим током I, Esc — выход из "
                  "программы",
              .outOfOrder =
                  "Не принято: ожидалось {t} — температуры вводятся по "
                  "порядку, через 5 °C",
              .temperatureOutOfRange =
                  "Не принято: температуры — от {lo} до {hi} °C "
                  "по порядку; сейчас {t}",
              .pointOutOfRange = "Не принято: {q} должно быть от {lo} до {hi}",
              .offTolerance =
                  "Не принято: {q} должно отличаться от {v} не больше "
                  "чем на {tol} mm",
              .decimalComma =
                  "Не принято: дробная часть отделяется точкой: {w}",
              .notANumber = "Не принято: «{w}» — не число",
              .notMeasurable =
                  "Не принято: при таком токе напряжения не вычислить",
              .notYesOrNo = "Не принято: ответ — буква y или n",
              .sameAsInvT1 = "Не принято: 1/T2 должно отличаться от 1/T1",
              .anyKey = "Любая клавиша — ввести снова.",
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
  // The guide's texts are not bound to code page 866: their long dashes and the ± have no code
  // there, and cp866::FromUtf8 gives '?' for such a character. The formulas are only shown, so
  // editing one changes no calculation. The band gap's formula and the report's line on k have to
  // agree: 8.62*0.00001 is 8.62·10⁻⁵. With ln1-ln2 = 2 and 1/T2-1/T1 = 0.0004 the formula gives
  // 2*0.0000862*2/0.0004 = 0.862 eV.
  return kWords;
}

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
  };
  return kWords;
}

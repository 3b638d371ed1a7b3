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
  };
  return kWords;
}

/*
 * Holds the report's fixed wording as two constant tables, one Russian and one English, each
 * behind a function that returns a reference to it. The plot, page and workbook builders take
 * their titles, labels and units from such a table, so a wording changed here changes in the
 * documents that print it. The texts go out as UTF-8 and are put next to numbers and punctuation
 * by the callers.
 */
#include "record/report_words.h"

const ReportWords& RussianReportWords() {
  // The table is a compile-time constant with static storage, so the returned reference and its
  // views stay valid for the whole program. Designated initializers have to follow the order of
  // the fields in ReportWords, and a field left out would compile as an empty text.
  static constexpr ReportWords kWords{
      .languageCode = "ru",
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
      .noResult = "Ширина запрещённой зоны в этом прогоне не рассчитана.",
      .print = "Печать",
      .mA = "мА",
      .mm = "мм",
      .perK = "1/К",
      .eV = "эВ",
  };
  return kWords;
}

const ReportWords& EnglishReportWords() {
  // A field added to ReportWords needs its entry here as well as in the Russian table.
  static constexpr ReportWords kWords{
      .languageCode = "en",
      .exercise =
          "The band gap of a semiconductor from the temperature "
          "dependence of its conductivity",
      .run = "Run",
      .date = "Date and time",
      .student = "Student",
      .group = "Group",
      .current = "Current through the sample",
      .table = "Readings and results",
      .number = "No.",
      .tC = "t, °C",
      .U = "U, V",
      .G = "G, 1/(Ohm·m)",
      .TK = "T, K",
      .invT = "1/T, 1/K",
      .lnG = "ln G",
      .dimensions = "Sample dimensions",
      .plot = "ln G against 1/T",
      .readings = "readings",
      .line = "line through the two points",
      .points = "Points read off the plot",
      .result = "Band gap",
      .boltzmann = "k = 8.62·10⁻⁵ eV/K, the Boltzmann constant",
      .noResult = "The band gap was not computed in this run.",
      .print = "Print",
      .mA = "mA",
      .mm = "mm",
      .perK = "1/K",
      .eV = "eV",
  };
  return kWords;
}

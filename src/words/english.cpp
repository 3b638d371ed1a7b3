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
      .report =
          {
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
          },
  };
  return kWords;
}

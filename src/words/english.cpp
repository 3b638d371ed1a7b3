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
      .guide =
          {
              .current =
                  "Current I in mA (offered: {lo} to {hi}): type a number and "
                  "press Enter",
              .temperature =
                  "Reading {n} of {of}: type the temperature {t} °C and "
                  "press Enter",
              .continueQuestion =
                  "Readings: {n} of {of}. Enter — the next ({t} °C), "
                  "Esc — finish the readings",
              .seriesComplete = "All {of} readings taken. Press Enter",
              .seriesCompleteLastKey =
                  "One more key — on to the sample's dimensions",
              .dimension =
                  "Sample dimension {q}, nominal {v} mm ± {tol}: type it and "
                  "press Enter",
              .table =
                  "Table of results. Esc — the plot (other keys do nothing)",
              .plot = "Plot of ln G against 1/T: read two points off it. Esc — "
                      "on to "
                      "Eg",
              .evaluationQuestion =
                  "Work out the band gap? y and Enter — yes, n and "
                  "Enter — no",
              .point = "{q}: from {lo} to {hi} — type the value read off the "
                       "plot and "
                       "press Enter",
              .pointUnconfirmed =
                  "{q} again: from {lo} to {hi}, this time without a "
                  "confirmation",
              .pointConfirmation =
                  "{q} = {w}? Y — keep it, any other key — type it "
                  "again",
              .result = "Eg = {w} eV. Esc — go on",
              .repeatQuestion =
                  "Enter — another run with a new current I, Esc — "
                  "leave the program",
              .outOfOrder =
                  "Not accepted: {t} is due — the temperatures go in order, "
                  "5 °C apart",
              .temperatureOutOfRange =
                  "Not accepted: the temperatures go from {lo} "
                  "to {hi} °C in order; now {t}",
              .pointOutOfRange = "Not accepted: {q} must be from {lo} to {hi}",
              .offTolerance =
                  "Not accepted: {q} must be within {tol} mm of {v}",
              .decimalComma = "Not accepted: decimals take a point: {w}",
              .notANumber = "Not accepted: '{w}' is not a number",
              .notMeasurable =
                  "Not accepted: the voltages cannot be computed for "
                  "this current",
              .notYesOrNo = "Not accepted: answer with the letter y or n",
              .sameAsInvT1 = "Not accepted: 1/T2 must differ from 1/T1",
              .anyKey = "Any key — type it again.",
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

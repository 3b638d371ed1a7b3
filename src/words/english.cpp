/*
 * Holds the English texts of the exercise in one constant table that EnglishWords hands out by
 * reference. A phase takes its group, as TemperatureSeries takes temperatures, and reads the texts
 * together with the columns, rows and blank-run lengths stored beside them. Texts for the screen
 * are converted from UTF-8 to code page 866 when written, as WriteLineAt does, so they need
 * characters which that page has: ° is one, while the em dash and ± of the guide's sentences are
 * not. The table cannot change, so no order of calls is needed.
 */
#include "words/english.h"

// Several texts repeat values that are also held elsewhere, and nothing ties the two together. "25
// to 80" and "5 °C apart" restate PrescribedTemperatures, where entry k is 20 + 5k: 25 for k = 1
// and 80 for k = 12. The factor 8.62*0.00001 in the band-gap formula is the report's 8.62·10⁻⁵
// eV/K, so both have to change together. With the model's exponent of -3828.3 K, ln G falls by
// 3828.3 per unit of 1/T, and the formula gives 2 * 0.0000862 * 3828.3, about 0.66 eV.
const Words& EnglishWords() {
  // The units on row 9 start at columns 5, 20, 35, 50 and 65, which TemperatureSeries repeats as
  // literals for the values below them; moving one means moving the other. Its previous readings
  // reach row 20, so seriesDone stands on row 21, and the go-on lines on rows 18 and 19 must end
  // before column 50. mismatchRoom blanks columns 40 to 77: "Press Enter and type " takes 21 of
  // the 38, leaving 17 for the value. Designated initializers must follow the structs' declaration
  // order, and a member left out gets its default without an error.
  static constexpr Words kWords{
      .language = Language::kEnglish,
      .mainLoop =
          {
              .currentPrompt = {2, 2, " Enter the current I from 3 to 10 mA"},
              .currentRoom = 52,
              .anotherRun = "Press Enter to work with another current I",
              .leave = "Press ESC to leave the program",
          },
      .entryError =
          {
              .first = "The number is not valid,",
              .second = "press any key to type it again",
          },
      .temperatures =
          {
              .prompt = {5, 1, "Enter the temperature in °C from 25 to 80"},
              .thisReading = {15, 7, "this reading"},
              .previousReading = {50, 7, "previous reading"},
              .currentUnit = {5, 9, "mA"},
              .voltageUnit = {20, 9, "V"},
              .temperatureUnit = {35, 9, "°C"},
              .previousTemperatureUnit = {50, 9, "°C"},
              .previousVoltageUnit = {65, 9, "V"},
              .mustType = {40, 2, "You must type "},
              .pressEnterAndType = {40, 3, "Press Enter and type "},
              .mismatchRoom = 38,
              .goOnQuestion = {6, 18, "Go on entering temperatures?"},
              .goOnKeys = {6, 19, "no - Esc; yes - Enter"},
              .seriesDone = {6, 21, "Press Enter to go on"},
          },
      .dimensions =
          {
              .promptA = {5, 3,
                          " Enter the value of \"a\" in mm:   \"2.7\"   "},
              .promptB = {5, 5, " Enter the value of \"b\" in mm:   \"1.2\"  "},
              .promptL = {5, 7,
                          " Enter the value of \"l\" in mm:    \"11.6\" "},
              .promptRoom = 52,
          },
      .table =
          {
              .heading = "*TEMPERATURE,°C * G,1/Om*m *TEMPERATURE,K "
                         "*VALUE OF 1/T * VALUE OF LNG*",
              .formula = {10, 18, "G=I*l/a*b*U"},
              .toPlot = {10, 20, "Press ESC to see the plot"},
          },
      .plot =
          {
              .lnGAxis = "LNG",
              .invTAxis = "1/T",
              .toEvaluation = "Press Esc to work out the band gap",
              .cannotOpen = "Error: the graphics screen cannot be opened",
              .notOpen = "Graphics error: the graphics screen is not open",
          },
      .bandGap =
          {
              .question = {5, 5, "Work out the band gap:  Yes-y, No-n ?"},
              .wrongKey = "Wrong key, press any key ",
              .questionRoom = 56,
              .ln1Prompt = " Enter the value ln1",
              .invT1Prompt = " Enter the value 1/T1",
              .ln2Prompt = " Enter the value ln2",
              .invT2Prompt = " Enter the value 1/T2",
              .confirm = "Are you sure of the number typed? YES-Y,No-N ",
              .promptRoom = 52,
              .formula = " Eg=2*8.62*0.00001*(ln1-ln2)/(1/T2-1/T1)",
              .result = "Band gap Eg=",
              .resultUnit = " eV",
              .toContinue = "Press ESC to go on",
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
  // The table is static, so the reference stays valid to the program's end. The names in braces in
  // the guide's sentences are placeholders and must keep their spelling. For a decimal comma the
  // word is the one refuseWord has corrected: "2,7" typed is kept as "2.7", the form to type,
  // while for notANumber it is kept as typed.
  return kWords;
}

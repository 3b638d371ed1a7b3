#pragma once

// The screens a walk of the scripted student passes through, as the
// headless dialogue shows them: at each step, when the step's keys are due,
// the text rows (UTF-8, trailing blanks removed, the blank rows after the
// last one left out), or "(graphics)" while the plot is shown. A golden
// file holds them for a language, and the real programs are held to it.

#include <string>
#include <string_view>
#include <vector>

#include "support/student.h"
#include "words/words.h"

inline constexpr std::string_view kGraphicsScreen = "(graphics)\n";

// The golden file of the English edition's typical road (the scripted
// student's TypicalRun and Leave), under tests/.
inline constexpr std::string_view kEnglishTypicalRoad =
    "words/english_typical_road.txt";

std::vector<std::string> WalkScreens(const student::Walk& walk,
                                     const Words& words);

// A screen's text (rows separated by line ends) in the form WalkScreens
// gives: trailing blanks and rows past the 25th or the last written one
// left out.
std::string NormalScreen(std::string_view text);

// The screens as a golden file: each after a line "== step N {...}", the
// step's text and keys as a JSON object, for the page's tests to play.
std::string GoldenText(const student::Walk& walk,
                       const std::vector<std::string>& screens);
std::vector<std::string> ScreensOfGoldenText(std::string_view golden);

// The file `name` under tests/, whole; empty when it cannot be read.
std::string ReadTestFile(std::string_view name);

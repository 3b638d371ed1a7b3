#pragma once

#include <gtest/gtest.h>

#include <string>

#include "console/program_exit.h"
#include "support/dialogue.h"

// The two ways a test sees the program end.

// Runs the dialogue: the program must come to every step of the script,
// each followed walk's step with its text on the screen, and then end with
// `code`. Otherwise says how far it came, with the last screen.
inline ::testing::AssertionResult RunsToTheEnd(Dialogue& d, int code) {
  const int ended = d.run();
  if (ended == code && d.scriptFinished() && d.unmetSteps().empty()) {
    return ::testing::AssertionSuccess();
  }
  ::testing::AssertionResult failure = ::testing::AssertionFailure();
  for (const std::string& unmet : d.unmetSteps()) failure << unmet;
  return failure << "exit code " << ended << " (expected " << code << ") after "
                 << d.stepsUsed() << " of " << d.steps()
                 << " steps; last screen:\n"
                 << ScreenDump(d.lastText());
}

// Calls `action`, which must end the program with `code`.
template <typename Action>
::testing::AssertionResult EndsTheProgram(int code, Action&& action) {
  try {
    action();
  } catch (const ProgramExit& exit) {
    if (exit.code == code) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "ended with code " << exit.code << ", expected " << code;
  }
  return ::testing::AssertionFailure() << "the program went on";
}

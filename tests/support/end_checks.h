#pragma once

#include <gtest/gtest.h>

#include <string>

#include "console/program_exit.h"
#include "support/dialogue.h"

// The two ways a test sees the program end.

// Runs the dialogue: the program must come to every step of the script and
// then end with `code`. Otherwise says how far it came, with the last screen.
inline ::testing::AssertionResult RunsToTheEnd(Dialogue& d, int code) {
  const int ended = d.run();
  if (ended == code && d.scriptFinished()) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "exit code " << ended << " (expected " << code << ") after "
         << d.stepsUsed() << " of " << d.steps() << " steps; last screen:\n"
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

#pragma once

// A real program a test talks to as its user does: keys in, the screen's
// text out. The program in the tests' own pseudo-terminal, in tmux, and the
// window program under Xvfb are each one, so that the scripted student
// (support/student.h) walks all of them the same way.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>
#include <thread>

#include "support/student.h"

class ProgramScreen {
 public:
  using Clock = std::chrono::steady_clock;

  virtual ~ProgramScreen() = default;

  // Types `keys`: characters, "\r" for Enter, "\x1b" for Esc, "\x03" for
  // Ctrl-C.
  virtual void sendKeys(std::string_view keys) = 0;
  // What the screen shows now, as UTF-8, one line per row.
  virtual std::string screenText() = 0;
  // How `text` reads in screenText(): itself, where the screen's letters
  // can be told apart.
  virtual std::string asShown(std::string_view text) const {
    return std::string(text);
  }

  // Polls the screen until it shows `text`; false once `bound` has passed.
  bool waitForScreen(std::string_view text, std::chrono::milliseconds bound =
                                                std::chrono::seconds(15)) {
    const auto end = Clock::now() + bound;
    const std::string shown = asShown(text);
    for (;;) {
      if (screenText().find(shown) != std::string::npos) return true;
      if (Clock::now() >= end) return false;
      awaitChange();
    }
  }

 protected:
  // Waits a moment for the program to change the screen, between two
  // looks at it.
  virtual void awaitChange() {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
};

// Plays `walk` on `screen`: each step's keys once the screen shows the
// step's text. Fails at the first step whose text does not show within
// `stepBound`, naming it, with the screen as it was.
inline ::testing::AssertionResult FollowWalk(
    ProgramScreen& screen, const student::Walk& walk,
    std::chrono::milliseconds stepBound = std::chrono::seconds(30)) {
  for (std::size_t i = 0; i < walk.size(); ++i) {
    const student::Step& step = walk[i];
    if (!screen.waitForScreen(step.shows, stepBound)) {
      return ::testing::AssertionFailure()
             << "step " << i + 1 << " of " << walk.size() << ": no \""
             << step.shows << "\" on the screen\n"
             << screen.screenText();
    }
    screen.sendKeys(step.keys);
  }
  return ::testing::AssertionSuccess();
}

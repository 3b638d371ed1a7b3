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
#include "support/walk_screens.h"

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

  // Polls the screen until it is `screen` (WalkScreens' form, as shown
  // here); false once `bound` has passed, with the last screen in `shown`.
  bool waitForWholeScreen(std::string_view screen, std::string& shown,
                          std::chrono::milliseconds bound) {
    const auto end = Clock::now() + bound;
    const std::string expected = asShown(screen);
    for (;;) {
      shown = NormalScreen(screenText());
      if (shown == expected) return true;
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

// Plays `walk` on `screen` as FollowWalk does, holding each step's screen
// to `screens` (WalkScreens' form, one for each step): the step's keys go
// once the screen is that one, or, for the plot, once it shows the step's
// text. Fails at the first step whose screen does not come within
// `stepBound`, with the screen expected and the one there was.
inline ::testing::AssertionResult FollowWalkShowing(
    ProgramScreen& screen, const student::Walk& walk,
    const std::vector<std::string>& screens,
    std::chrono::milliseconds stepBound = std::chrono::seconds(30)) {
  if (screens.size() != walk.size()) {
    return ::testing::AssertionFailure()
           << screens.size() << " screens for " << walk.size() << " steps";
  }
  for (std::size_t i = 0; i < walk.size(); ++i) {
    const student::Step& step = walk[i];
    if (screens[i] == kGraphicsScreen) {
      if (!screen.waitForScreen(step.shows, stepBound)) {
        return ::testing::AssertionFailure() << "step " << i + 1 << ": no \""
                                             << step.shows << "\" on the plot\n"
                                             << screen.screenText();
      }
    } else {
      std::string shown;
      if (!screen.waitForWholeScreen(screens[i], shown, stepBound)) {
        return ::testing::AssertionFailure()
               << "step " << i + 1 << " (\"" << step.shows
               << "\"): the screen is not\n"
               << screen.asShown(screens[i]) << "but\n"
               << shown;
      }
    }
    screen.sendKeys(step.keys);
  }
  return ::testing::AssertionSuccess();
}

// The English edition of the real bandgap in tmux: the scripted student's
// typical road shows the golden screens, and the program ends with code 0.

#include <gtest/gtest.h>

#include <string>

#include "support/program_screen.h"
#include "support/student.h"
#include "support/walk_screens.h"
#include "terminal/tmux_program.h"

#ifndef BANDGAP_EXECUTABLE
#error "BANDGAP_EXECUTABLE must name the program under test"
#endif

namespace {

TEST(TerminalProgram, TheTypicalRoadInEnglishShowsTheGoldenScreens) {
  const Words& english = WordsFor(Language::kEnglish);
  const student::Walk walk =
      student::TypicalRun(english) + student::Leave(english);
  const std::vector<std::string> screens =
      ScreensOfGoldenText(ReadTestFile(kEnglishTypicalRoad));
  Tmux t(80, 25, Quote(BANDGAP_EXECUTABLE) + " --lang en");
  ASSERT_TRUE(FollowWalkShowing(t, walk, screens));
  ASSERT_TRUE(t.waitForText("EXIT=")) << t.screen();
  EXPECT_NE(t.screen().find("EXIT=0\n"), std::string::npos) << t.screen();
}

}  // namespace

// The scripted student checked headless, where a wrong step costs
// milliseconds rather than a program harness's bound: every walk's steps
// show their texts when their keys are due and end where they say, and a
// step whose text is not there is reported.

#include <gtest/gtest.h>

#include <string>

#include "support/dialogue.h"
#include "support/end_checks.h"
#include "support/program_screen.h"
#include "support/student.h"

namespace {

TEST(Student, EveryWalkShowsItsStepsAndEndsWhereItSays) {
  const struct {
    const char* name;
    student::Walk walk;
    int exitCode;  // 255: the keys ran out
    // What the program waits at when the walk is over: a text on the
    // screen, "" for the plot; nullptr where it has ended.
    const char* waitsAt;
  } cases[] = {
      {"to the table", student::ToTheTable("5", 2), 255,
       "для вывода графика нажмите ESC"},
      {"to the table, all twelve", student::ToTheTable("3", 12), 255,
       "для вывода графика нажмите ESC"},
      {"to the plot", student::ToThePlot("10", 7), 255, ""},
      {"to the evaluation question", student::ToTheEvaluationQuestion("5", 3),
       255, "рассчитывать ширину"},
      {"to the repeat question", student::ToTheRepeatQuestion("7", 11), 255,
       "для работы с другим значением тока I"},
      {"the typical run", student::TypicalRun(), 255,
       "для работы с другим значением тока I"},
      {"the typical run, left", student::TypicalRun() + student::Leave(), 0,
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Dialogue d;
    d.follow(c.walk);
    if (c.waitsAt != nullptr) {
      d.expect([&c](const Dialogue::View& v) {
        if (*c.waitsAt == '\0') {
          EXPECT_TRUE(v.graphics());
        } else {
          EXPECT_TRUE(v.shows(c.waitsAt)) << v.dump();
        }
      });
    }
    EXPECT_TRUE(RunsToTheEnd(d, c.exitCode));
  }
}

TEST(Student, ASeriesOfNTakesNReadings) {
  for (const int n : {2, 3, 11, 12}) {
    SCOPED_TRACE(n);
    Dialogue d;
    d.follow(student::ToTheTable("5", n));
    d.expect([n](const Dialogue::View& v) {
      EXPECT_EQ(v.row(n + 3).substr(0, 9), student::Temperature(n) + ".000000")
          << v.dump();
      EXPECT_EQ(v.row(n + 4), "") << v.dump();
    });
    EXPECT_TRUE(RunsToTheEnd(d, 255));
  }
}

TEST(Student, AStepWhoseTextIsNotShownIsReported) {
  Dialogue d;
  d.follow(student::Current("5") + student::Walk{{"no such text", "25\r"}});
  EXPECT_FALSE(RunsToTheEnd(d, 255));
  ASSERT_EQ(d.unmetSteps().size(), 1u);
  EXPECT_NE(d.unmetSteps()[0].find("step 2: no \"no such text\""),
            std::string::npos)
      << d.unmetSteps()[0];
}

// A screen that shows what was typed on it, as a program echoes.
class EchoScreen : public ProgramScreen {
 public:
  void sendKeys(std::string_view keys) override { shown += keys; }
  std::string screenText() override { return shown; }
  std::string shown = "Введите значение I";
};

TEST(Student, FollowWalkTypesEachStepOnceItsTextShowsAndStopsAtAMissingOne) {
  EchoScreen screen;
  EXPECT_TRUE(FollowWalk(
      screen, student::Walk{{"значение I", "5\r"}, {"5\r", "25\r"}}));
  EXPECT_EQ(screen.shown, "Введите значение I5\r25\r");
  const ::testing::AssertionResult missing =
      FollowWalk(screen, student::Walk{{"25", "x"}, {"never", "y"}},
                 std::chrono::milliseconds(50));
  EXPECT_FALSE(missing);
  EXPECT_NE(std::string(missing.message()).find("step 2 of 2: no \"never\""),
            std::string::npos)
      << missing.message();
  EXPECT_EQ(screen.shown.back(), 'x');
}

}  // namespace

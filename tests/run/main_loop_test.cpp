// The current entry and the repeat-or-exit question, through the whole
// program.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "run_road.h"
#include "support/end_checks.h"

namespace {

const char* const kPrompt = "  Введите значение I в диапазоне от 3 до 10 mA";
const char* const kTemperaturePrompt =
    "    введите температуру в °C в диапазоне от 25 до 80";

void ExpectCurrentPrompt(const Dialogue::View& v) {
  EXPECT_EQ(v.row(1), "");
  EXPECT_EQ(v.row(2), kPrompt);
  EXPECT_EQ(v.colourAt(3, 2), 3);
  EXPECT_EQ(v.row(3), "");  // the echo of a rejected line is gone
  EXPECT_EQ(v.cursorColumn(), 1);
  EXPECT_EQ(v.cursorRow(), 3);
}

void ExpectCurrentMessage(const Dialogue::View& v) {
  EXPECT_EQ(v.row(2), " неправильно введено число ,") << v.dump();
  EXPECT_EQ(v.row(3), " для продолжения ввода нажмите  любую клавишу");
  EXPECT_EQ(v.colourAt(2, 2), 4);
  EXPECT_EQ(v.colourAt(2, 3), 4);
}

void ExpectTemperatureScreen(const Dialogue::View& v) {
  EXPECT_EQ(v.row(1), kTemperaturePrompt) << v.dump();
  EXPECT_EQ(v.row(2), "");
}

TEST(CurrentEntry, PromptInCyanAtItsPlace) {
  Dialogue d;
  d.expect(ExpectCurrentPrompt);
  EXPECT_TRUE(RunsToTheEnd(d, 255));
}

// Words that are not numbers, and currents the model cannot compute a run
// for, get the message; after a key the prompt returns on a cleaned area
// and waits for a new line (a number read drops the rest of its line).
TEST(CurrentEntry, RefusedEntriesShowTheMessageAndAskAgain) {
  const char* const cases[] = {
      "abc",       // letters
      "0,5",       // a decimal comma
      "0",         // every voltage would be 0
      "0 5",       // the 5 was dropped with the rest of the line
      "1e-39",     // below the smallest RealValue: stored as 0
      "1.2e-38",   // the 80 degree voltage would be stored as 0
      "1.02e38",   // the 25 degree voltage could not be stored
      "-1.02e38",  // likewise, negative
      "1e39",      // beyond every RealValue: not a number
  };
  for (const char* typed : cases) {
    SCOPED_TRACE(typed);
    Dialogue d;
    d.expect(ExpectCurrentPrompt).type(std::string(typed) + "\r");
    d.expect([&](const Dialogue::View& v) {
       ExpectCurrentMessage(v);
       EXPECT_EQ(v.row(4), "");
     }).key(' ');
    d.expect(ExpectCurrentPrompt);
    EXPECT_TRUE(RunsToTheEnd(d, 255));
  }
}

// Accepted currents start the run; the current line after the first
// reading shows the current as 4:2.
TEST(CurrentEntry, AcceptedEntriesStartTheRun) {
  struct Case {
    const char* typed;
    const char* shown;
  } const cases[] = {
      {"0.5", "0.50"},     {"50", "50.00"},
      {"-5", "-5.00"},     {"4 mA", "4.00"},  // the rest of the line is dropped
      {"1.3e-38", "0.00"},  // every voltage still above the smallest
      {"3", "3.00"},       {"10", "10.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Dialogue d;
    d.expect(ExpectCurrentPrompt).type(std::string(c.typed) + "\r");
    d.expect(ExpectTemperatureScreen).type("25\r");
    d.expect([&](const Dialogue::View& v) {
      EXPECT_EQ(v.at(5, 10, static_cast<int>(std::string(c.shown).size()) + 1),
                std::string(c.shown) + " ")
          << v.dump();
      EXPECT_EQ(v.row(2), "");  // no mismatch message: 25 was accepted
    });
    EXPECT_TRUE(RunsToTheEnd(d, 255));
  }
}

// Just below the size at which the 25 degree voltage overflows: the model
// can still store every voltage, so the run goes on.
TEST(CurrentEntry, LargestMeasurableCurrentsAreAccepted) {
  for (const char* typed : {"1e38", "-1.01e38"}) {
    SCOPED_TRACE(typed);
    Dialogue d;
    d.expect(ExpectCurrentPrompt).type(std::string(typed) + "\r");
    d.expect(ExpectTemperatureScreen);
    EXPECT_TRUE(RunsToTheEnd(d, 255));
  }
}

// A failed conversion keeps the rest of its line: the 4 after x is read
// at once when the prompt returns.
TEST(CurrentEntry, NumberLeftAfterARejectedWordIsReadWithoutANewLine) {
  Dialogue d;
  d.expect(ExpectCurrentPrompt).type("x 4\r");
  d.expect(ExpectCurrentMessage).key('\r');
  d.expect(ExpectTemperatureScreen).type("25\r");
  d.expect([](const Dialogue::View& v) {
    EXPECT_EQ(v.at(5, 10, 5), "4.00 ");
    EXPECT_EQ(v.at(20, 10, 5), "6.73 ");  // 4 * 3.58 / 2.12904
  });
  EXPECT_TRUE(RunsToTheEnd(d, 255));
}

void ExpectRepeatQuestion(const Dialogue::View& v) {
  EXPECT_EQ(v.row(1), "для работы с другим значением тока I нажмите Enter")
      << v.dump();
  EXPECT_EQ(v.colourAt(1, 1), 13);
  EXPECT_EQ(v.row(2), "");
  EXPECT_EQ(v.row(3), "для выхода из программы нажмите ESC");
  EXPECT_EQ(v.colourAt(1, 3), 4);
  EXPECT_EQ(v.row(4), "");
  EXPECT_EQ(v.cursorRow(), 4);
  EXPECT_EQ(v.cursorColumn(), 1);
}

TEST(RepeatQuestion, EscEndsTheProgramWithCodeZero) {
  Dialogue d;
  d.follow(student::ToTheEvaluationQuestion("5", 2));
  d.type("n\r");
  d.expect(ExpectRepeatQuestion).key(road::kEsc);
  EXPECT_TRUE(RunsToTheEnd(d, 0));
}

TEST(RepeatQuestion, AnyOtherKeyStartsANewPass) {
  struct Case {
    const char* name;
    std::function<void(Dialogue&)> press;
  } const cases[] = {
      {"Enter", [](Dialogue& d) { d.key('\r'); }},
      {"Space", [](Dialogue& d) { d.key(' '); }},
      {"letter", [](Dialogue& d) { d.key('q'); }},
      {"function key", [](Dialogue& d) { d.noCharKey(road::kF1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dialogue d;
    d.follow(student::ToTheEvaluationQuestion("5", 2));
    d.type("N\r");
    d.expect(ExpectRepeatQuestion);
    c.press(d);
    // A fresh pass: the whole screen cleared, the prompt waiting; a second
    // run with another current goes through.
    d.expect([](const Dialogue::View& v) {
      ExpectCurrentPrompt(v);
      for (int r = 4; r <= 25; ++r) EXPECT_EQ(v.row(r), "") << r;
    });
    d.type("3\r");
    d.expect(ExpectTemperatureScreen);
    EXPECT_TRUE(RunsToTheEnd(d, 255));
  }
}

}  // namespace

// The band-gap phase: the opening question, the four point entries with
// their bounds decided on stored values, the confirmations, and Eg.

#include <gtest/gtest.h>

#include <string>

#include "run_road.h"
#include "support/end_checks.h"

namespace {

using road::kEsc;

const char* const kQuestion =
    "    рассчитывать ширину запрещенной зоны:  Да-y, Нет-n ?";

struct Point {
  int promptRow;
  const char* prompt;  // from column 1
  bool confirmed;
};
const Point kLn1{2, "  Введите значение ln1", false};
const Point kInvT1{4, "  Введите значение 1/T1", true};
const Point kLn2{6, "  Введите значение ln2", false};
const Point kInvT2{8, "  Введите значение 1/T2", true};

void ExpectPrompt(const Dialogue::View& v, const Point& p) {
  EXPECT_EQ(v.row(p.promptRow), p.prompt) << v.dump();
  EXPECT_EQ(v.colourAt(3, p.promptRow), 10);
  EXPECT_EQ(v.row(p.promptRow + 1), "");
  EXPECT_EQ(v.cursorRow(), p.promptRow + 1);
}

void ExpectErrorBlock(const Dialogue::View& v, const Point& p) {
  EXPECT_EQ(v.row(p.promptRow), " неправильно введено число ,") << v.dump();
  EXPECT_EQ(v.row(p.promptRow + 1),
            " для продолжения ввода нажмите  любую клавишу");
  EXPECT_EQ(v.colourAt(2, p.promptRow), 4);
  EXPECT_EQ(v.colourAt(2, p.promptRow + 1), 4);
}

void ExpectEg(const Dialogue::View& v, const std::string& shown) {
  EXPECT_EQ(v.row(12), "ширина запрещенной зоны Eg=" + shown + "эВ")
      << v.dump();
}

void UpToEvaluation(Dialogue& d) {
  d.follow(student::ToTheEvaluationQuestion("5", 2));
  d.type("y\r");
}

// Types `typed` for point p (with Y at its confirmation) and checks that
// the error block comes `blocks` times before p is asked for again, or,
// with no block, that the entry is accepted.
void EnterAndExpect(Dialogue& d, const Point& p, const Point& next,
                    const std::string& typed, int blocks) {
  d.expect([&p](const Dialogue::View& v) {
     ExpectPrompt(v, p);
   }).type(typed + "\r");
  if (p.confirmed) d.key('Y');
  for (int i = 0; i < blocks; ++i) {
    d.expect([&p](const Dialogue::View& v) {
       ExpectErrorBlock(v, p);
     }).key(' ');
  }
  const Point& then = blocks > 0 ? p : next;
  d.expect([&then](const Dialogue::View& v) { ExpectPrompt(v, then); });
}

TEST(BandGap, PointsAreCheckedAgainstThePlottedRange) {
  struct Case {
    const Point* point;
    const char* typed;
    int blocks;
  } const cases[] = {
      {&kLn1, "9.6", 0},
      {&kLn1, "9.7", 1},
      {&kLn1, "9.6631", 1},  // its nearest 6-byte real lies above 9.6631
      {&kLn1, "9.663", 0},
      {&kLn1, "7.6635", 0},  // a bound itself passes
      {&kLn1, "7.6634", 1},
      {&kLn1, "7.663497", 1},  // the table's first and last ln G
      {&kLn1, "9.665099", 1},
      {&kLn1, "abc", 2},  // a failed read fails both tests
      {&kInvT1, "0.0028", 0},
      {&kInvT1, "0.0034", 0},
      {&kInvT1, "0.00279", 1},
      {&kInvT1, "0.00341", 1},
      {&kInvT1, "x", 2},
      {&kLn2, "8", 0},
      {&kLn2, "10", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Dialogue d;
    UpToEvaluation(d);
    const Point* order[] = {&kLn1, &kInvT1, &kLn2, &kInvT2};
    const char* valid[] = {"9.6", "0.0029", "7.8"};
    int i = 0;
    while (order[i] != c.point) {
      d.type(std::string(valid[i]) + "\r");
      if (order[i]->confirmed) d.key('Y');
      ++i;
    }
    EnterAndExpect(d, *c.point, *order[i + 1], c.typed, c.blocks);
    EXPECT_TRUE(RunsToTheEnd(d, 255));
  }
}

TEST(BandGap, NumberAfterARejectedWordIsTakenAtOnce) {
  Dialogue d;
  UpToEvaluation(d);
  d.type("abc 9\r");
  d.expect([](const Dialogue::View& v) { ExpectErrorBlock(v, kLn1); }).key(' ');
  d.expect([](const Dialogue::View& v) { ExpectErrorBlock(v, kLn1); }).key(' ');
  // The 9 left on the line answers the new ln1 prompt at once.
  d.expect([](const Dialogue::View& v) {
     EXPECT_EQ(v.row(2), kLn1.prompt);
     ExpectPrompt(v, kInvT1);
   })
      .type("0.0029\r")
      .key('y')
      .type("7.8\r0.0033\r")
      .key('y');
  // (9 - 7.8) * 0.0001724 / 0.0004 = 0.5172
  d.expect([](const Dialogue::View& v) { ExpectEg(v, "  0.5172"); });
  EXPECT_TRUE(RunsToTheEnd(d, 255));
}

// Any key but Y at the confirmation: the prompt is written again on the
// echo row, and the next number is taken without confirmation.
TEST(BandGap, DeclinedConfirmationReadsOneRowLower) {
  Dialogue d;
  UpToEvaluation(d);
  d.type("9.6\r0.003\r");
  d.expect([](const Dialogue::View& v) {
     EXPECT_EQ(v.row(4), " если вы уверены в набранном числе ДА-Y,Нет-N")
         << v.dump();
     EXPECT_EQ(v.colourAt(2, 4), 10);
   }).key('n');
  d.expect([](const Dialogue::View& v) {
     EXPECT_EQ(v.row(5), " Введите значение 1/T1") << v.dump();
     EXPECT_EQ(v.cursorRow(), 6);
   }).type("0.0029\r");
  d.expect([](const Dialogue::View& v) { ExpectPrompt(v, kLn2); })
      .type("7.8\r0.0033\r")
      .key('Y');
  d.expect([](const Dialogue::View& v) { ExpectEg(v, "  0.7758"); });
  EXPECT_TRUE(RunsToTheEnd(d, 255));
}

// 1/T2 equal to the accepted 1/T1 would make Eg's divisor zero: it is
// rejected once, whether confirmed or re-read.
TEST(BandGap, SecondInverseTemperatureMustDifferFromTheFirst) {
  for (bool reread : {false, true}) {
    SCOPED_TRACE(reread ? "after a re-read" : "confirmed");
    Dialogue d;
    UpToEvaluation(d);
    d.type("9.6\r0.003\r").key('Y').type("7.8\r");
    if (reread) {
      d.type("0.0031\r").key('n').type("0.003\r");
    } else {
      d.type("0.003\r").key('Y');
    }
    d.expect([](const Dialogue::View& v) {
       ExpectErrorBlock(v, kInvT2);
     }).key(' ');
    d.expect([](const Dialogue::View& v) { ExpectPrompt(v, kInvT2); })
        .type("0.0033\r")
        .key('Y');
    // (9.6 - 7.8) * 0.0001724 / (0.0033 - 0.003) = 1.0344
    d.expect([](const Dialogue::View& v) { ExpectEg(v, "  1.0344"); });
    EXPECT_TRUE(RunsToTheEnd(d, 255));
  }
}

TEST(BandGap, SwappedLogarithmsGiveANegativeEg) {
  Dialogue d;
  UpToEvaluation(d);
  d.type("7.8\r0.0029\r").key('Y').type("9.6\r0.0033\r").key('Y');
  d.expect([](const Dialogue::View& v) { ExpectEg(v, " -0.7758"); }).key(kEsc);
  d.expect([](const Dialogue::View& v) {
    EXPECT_EQ(v.row(1), "для работы с другим значением тока I нажмите Enter");
  });
  EXPECT_TRUE(RunsToTheEnd(d, 255));
}

void ExpectQuestion(const Dialogue::View& v) {
  EXPECT_EQ(v.row(5), kQuestion) << v.dump();
  EXPECT_EQ(v.colourAt(5, 5), 10);
}

void ExpectAnswerRefused(const Dialogue::View& v) {
  EXPECT_EQ(v.row(5), "    не правильно набран символ,нажмите любую клавишу")
      << v.dump();
  EXPECT_EQ(v.colourAt(5, 5), 4);
  EXPECT_EQ(v.row(6), "");
}

TEST(BandGap, OnlyTheFirstCharacterOfTheAnswerCounts) {
  struct Case {
    const char* typed;
    char outcome;  // e evaluation, r repeat-or-exit question, x refused
  } const cases[] = {
      {"y", 'e'},  {"Y", 'e'},  {"yes", 'e'}, {"n", 'r'}, {"N", 'r'},
      {"no", 'r'}, {" y", 'x'}, {"x", 'x'},   {"1", 'x'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Dialogue d;
    d.follow(student::ToTheEvaluationQuestion("5", 2));
    d.expect(ExpectQuestion).type(std::string(c.typed) + "\r");
    if (c.outcome == 'e') {
      d.expect([](const Dialogue::View& v) {
        ExpectPrompt(v, kLn1);
        EXPECT_EQ(v.row(5), "");  // cleared
      });
    } else if (c.outcome == 'r') {
      d.expect([](const Dialogue::View& v) {
        EXPECT_EQ(v.row(1),
                  "для работы с другим значением тока I нажмите Enter");
      });
    } else {
      d.expect(ExpectAnswerRefused).key(' ');
      d.expect(ExpectQuestion).type("y\r");
      d.expect([](const Dialogue::View& v) { ExpectPrompt(v, kLn1); });
    }
    EXPECT_TRUE(RunsToTheEnd(d, 255));
  }
}

// An empty line answers 13, and the drop after it takes the whole next
// line: only after that line is the answer refused.
TEST(BandGap, EmptyAnswerIsRefusedAfterOneMoreLine) {
  Dialogue d;
  d.follow(student::ToTheEvaluationQuestion("5", 2));
  d.expect(ExpectQuestion).type("\r");
  d.expect(ExpectQuestion).type("y\r");  // discarded
  d.expect(ExpectAnswerRefused).key(' ');
  d.expect(ExpectQuestion).type("y\r");
  d.expect([](const Dialogue::View& v) { ExpectPrompt(v, kLn1); });
  EXPECT_TRUE(RunsToTheEnd(d, 255));
}

// A graphics surface that cannot be opened: the two failure lines below
// the table and exit code 1.
TEST(BandGap, GraphicsFailureEndsTheProgramWithCodeOne) {
  Dialogue d;
  d.setGraphicsResult(-1);
  d.follow(student::ToTheTable("5", 12));
  d.key(kEsc);
  EXPECT_TRUE(RunsToTheEnd(d, 1));
  Dialogue::View v;
  v.text = &d.lastText();
  EXPECT_EQ(v.row(4), road::kTableRows[0]);
  EXPECT_EQ(v.row(21), "Error in graphdetecting") << v.dump();
  EXPECT_EQ(v.colourAt(1, 21), 9);
  EXPECT_EQ(v.row(22), "BGI Error: Graphics not initialized (use InitGraph)");
  EXPECT_FALSE(d.lastPixels());
}

}  // namespace

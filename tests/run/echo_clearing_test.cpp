// What the blank runs of each entry leave of a long typed line: each run
// has its own length, and the echo beyond it stays on the screen, so a
// run one cell too short or too long shows up as a character too many or
// too few.

#include <gtest/gtest.h>

#include <string>

#include "run_road.h"
#include "support/end_checks.h"

namespace {

std::string Blanks(int n) {
  return std::string(static_cast<std::size_t>(n), ' ');
}

// A 60-character word that is no number; its echo fills columns 1 to 60.
const std::string kLongWord = [] {
  std::string s;
  for (int i = 0; i < 6; ++i) s += "abcdefghij";
  return s;
}();

const char* const kSecondMessageLine =
    "для продолжения ввода нажмите  любую клавишу";  // 44 characters

// The current's echo on row 3: 55 blanks from column 1 before the
// message, which covers columns 2 to 45; nothing clears it afterwards.
TEST(EchoClearing, CurrentEntry) {
  Dialogue d;
  d.type(kLongWord + "\r");
  d.expect([](const Dialogue::View& v) {
     EXPECT_EQ(v.row(3),
               std::string(" ") + kSecondMessageLine + Blanks(10) + "fghij")
         << v.dump();
   }).key(' ');
  d.expect([](const Dialogue::View& v) {
    EXPECT_EQ(v.row(2), "  Введите значение I в диапазоне от 3 до 10 mA");
    EXPECT_EQ(v.row(3), Blanks(55) + "fghij") << v.dump();
  });
  EXPECT_TRUE(RunsToTheEnd(d, 255));
}

// The first reading clears 10 cells of its echo after each attempt, the
// later ones 9; the mismatch message clears 9 on the echo row first.
TEST(EchoClearing, TemperatureEntryFirstAndLaterReadings) {
  Dialogue d;
  d.type("5\r30.0000000\r");  // ten characters, 30 where 25 is due
  d.expect([](const Dialogue::View& v) {
     EXPECT_EQ(v.at(1, 2, 11), Blanks(9) + "0 ") << v.dump();
   }).key(' ');
  d.expect([](const Dialogue::View& v) {
     EXPECT_EQ(v.row(2), "") << v.dump();
   }).type("25.0000000\r");
  d.expect([](const Dialogue::View& v) {
     EXPECT_EQ(v.row(2), "") << v.dump();  // accepted: 10 blanks again
   }).type("30.0000000\r");
  d.expect([](const Dialogue::View& v) {
    EXPECT_EQ(v.row(19), "     нет -Esc ;да-Enter");
    EXPECT_EQ(v.row(2), Blanks(9) + "0") << v.dump();
  });
  EXPECT_TRUE(RunsToTheEnd(d, 255));
}

// The mismatch message (columns 40 to 71) is cleared by 38 blanks, up to
// column 77: of "xy" typed at columns 77 and 78 only the y stays. The xy
// left on the line is then read as a failed number, which shows the
// message once more.
TEST(EchoClearing, TemperatureMismatchMessage) {
  const std::string message = "необходимо ввести число  25.0000";
  Dialogue d;
  d.type("5\r30" + Blanks(74) + "xy\r");
  d.expect([&](const Dialogue::View& v) {
     EXPECT_EQ(v.row(2), Blanks(39) + message + Blanks(5) + "xy") << v.dump();
   }).key(' ');
  d.expect([&](const Dialogue::View& v) {
     EXPECT_EQ(v.row(2), Blanks(39) + message + Blanks(6) + "y") << v.dump();
   }).key(' ');
  d.expect([](const Dialogue::View& v) {
    EXPECT_EQ(v.row(2), Blanks(77) + "y") << v.dump();
  });
  EXPECT_TRUE(RunsToTheEnd(d, 255));
}

// The echo of a rejected a on row 4: 32 blanks, then the message from
// column 5 to 48; before the prompt returns, 17 blanks from column 1 and
// 52 from column 5 clear it up to column 56.
TEST(EchoClearing, DimensionEntry) {
  Dialogue d;
  d.type("5\r");
  d.follow(student::Series(2));
  d.type(kLongWord + "\r");
  d.expect([](const Dialogue::View& v) {
     EXPECT_EQ(v.row(4),
               std::string("    ") + kSecondMessageLine + "ijabcdefghij")
         << v.dump();
   }).key(' ');
  d.expect([](const Dialogue::View& v) {
    EXPECT_EQ(v.row(3), "     Введите значение \"a\" в mm:   \"2.7\"");
    EXPECT_EQ(v.row(4), Blanks(56) + "ghij") << v.dump();
  });
  EXPECT_TRUE(RunsToTheEnd(d, 255));
}

// The band-gap question's refusal clears 56 cells of the answer's echo on
// row 6.
TEST(EchoClearing, BandGapQuestion) {
  Dialogue d;
  d.follow(student::ToTheEvaluationQuestion("5", 2));
  d.type(kLongWord + "\r");
  d.expect([](const Dialogue::View& v) {
     EXPECT_EQ(v.row(5),
               "    не правильно набран символ,нажмите любую клавишу");
     EXPECT_EQ(v.row(6), Blanks(56) + "ghij") << v.dump();
   }).key(' ');
  d.expect([](const Dialogue::View& v) {
    EXPECT_EQ(v.row(5),
              "    рассчитывать ширину запрещенной зоны:  Да-y, Нет-n ?");
    EXPECT_EQ(v.row(6), Blanks(56) + "ghij") << v.dump();
  });
  EXPECT_TRUE(RunsToTheEnd(d, 255));
}

// A word typed for ln1 fails both range tests: the error block, with 32
// blanks before its second line (columns 2 to 45), comes twice; then 17
// blanks from column 1 and 52 from column 2 clear the echo to column 53.
TEST(EchoClearing, BandGapPointEntry) {
  Dialogue d;
  d.follow(student::ToTheEvaluationQuestion("5", 2));
  d.type("y\r" + kLongWord + "\r");
  for (int block = 0; block < 2; ++block) {
    d.expect([](const Dialogue::View& v) {
       EXPECT_EQ(v.row(3),
                 std::string(" ") + kSecondMessageLine + "fghijabcdefghij")
           << v.dump();
     }).key(' ');
  }
  d.expect([](const Dialogue::View& v) {
    EXPECT_EQ(v.row(2), "  Введите значение ln1");
    EXPECT_EQ(v.row(3), Blanks(53) + "defghij") << v.dump();
  });
  EXPECT_TRUE(RunsToTheEnd(d, 255));
}

}  // namespace

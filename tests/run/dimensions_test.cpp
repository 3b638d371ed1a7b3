// The dimensions screen: the tolerance decided on the stored value, the
// message over the start of the prompt line, and input left pending.

#include <gtest/gtest.h>

#include <string>

#include "run_road.h"
#include "support/end_checks.h"

namespace {

struct Quantity {
  int promptRow;
  const char* prompt;  // as shown from column 1, trailing blanks removed
  const char* tail;    // what the message leaves of the prompt
};

const Quantity kA{3, "     Введите значение \"a\" в mm:   \"2.7\"",
                  "   \"2.7\""};
const Quantity kB{5, "     Введите значение \"b\" в mm:   \"1.2\"",
                  "   \"1.2\""};
const Quantity kL{7, "     Введите значение \"l\" в mm:    \"11.6\"",
                  "    \"11.6\""};
const Quantity* const kQuantities[] = {&kA, &kB, &kL};
const char* const kNominal[] = {"2.7", "1.2", "11.6"};

void ExpectMessage(const Dialogue::View& v, const Quantity& q) {
  EXPECT_EQ(v.row(q.promptRow),
            std::string("    неправильно введено число ,") + q.tail)
      << v.dump();
  EXPECT_EQ(v.row(q.promptRow + 1),
            "    для продолжения ввода нажмите  любую клавишу");
  EXPECT_EQ(v.colourAt(5, q.promptRow), 9);
  EXPECT_EQ(v.colourAt(5, q.promptRow + 1), 9);
}

void ExpectPrompt(const Dialogue::View& v, const Quantity& q) {
  EXPECT_EQ(v.row(q.promptRow), q.prompt) << v.dump();
  EXPECT_EQ(v.row(q.promptRow + 1), "");
  EXPECT_EQ(v.colourAt(6, q.promptRow), 9);
  EXPECT_EQ(v.cursorRow(), q.promptRow + 1);
}

void UpToDimensions(Dialogue& d) {
  d.type("5\r");
  d.follow(student::Series(2));
}

// Boundary entries land inside or outside 0.01 mm once rounded to the
// 6-byte real.
TEST(Dimensions, ToleranceIsDecidedOnTheStoredValue) {
  struct Case {
    int quantity;  // 0 a, 1 b, 2 l
    const char* typed;
    bool accepted;
  } const cases[] = {
      {0, "2.7", true},    {0, "2.705", true},  {0, "2.695", true},
      {0, "2.71", true},   {0, "2.69", false},  {0, "2.72", false},
      {0, "2.68", false},  {1, "1.21", true},   {1, "1.19", true},
      {2, "11.61", false}, {2, "11.59", false}, {2, "11.6", true},
      {0, "abc", false},   {1, "1,2", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    const Quantity& q = *kQuantities[c.quantity];
    Dialogue d;
    UpToDimensions(d);
    for (int i = 0; i < c.quantity; ++i) {
      d.type(std::string(kNominal[i]) + "\r");
    }
    d.expect([&](const Dialogue::View& v) {
       ExpectPrompt(v, q);
     }).type(std::string(c.typed) + "\r");
    if (c.accepted) {
      d.expect([&](const Dialogue::View& v) {
        if (c.quantity < 2) {
          ExpectPrompt(v, *kQuantities[c.quantity + 1]);
        } else {
          EXPECT_EQ(v.row(1), std::string(71, '*')) << v.dump();
        }
      });
    } else {
      d.expect([&](const Dialogue::View& v) { ExpectMessage(v, q); }).key(' ');
      d.expect([&](const Dialogue::View& v) { ExpectPrompt(v, q); });
    }
    EXPECT_TRUE(RunsToTheEnd(d, 255));
  }
}

TEST(Dimensions, ANumberAfterARejectedWordIsTakenAtOnce) {
  Dialogue d;
  UpToDimensions(d);
  d.type("abc 2.7\r");
  d.expect([](const Dialogue::View& v) { ExpectMessage(v, kA); }).key(' ');
  d.expect([](const Dialogue::View& v) {
    EXPECT_EQ(v.row(3), kA.prompt);
    ExpectPrompt(v, kB);
  });
  EXPECT_TRUE(RunsToTheEnd(d, 255));
}

TEST(Dimensions, TextAfterAnAcceptedNumberIsDropped) {
  Dialogue d;
  UpToDimensions(d);
  d.type("2.7 1.2\r");
  d.expect([](const Dialogue::View& v) {
    EXPECT_EQ(v.row(4), "2.7 1.2");
    ExpectPrompt(v, kB);  // b is asked for anew
  });
  EXPECT_TRUE(RunsToTheEnd(d, 255));
}

// Dimensions within the tolerance but off nominal enter G: with a = 2.705
// the conductivity of reading 1 is 2129.190818 * 2.7 / 2.705, about 2125.25516.
TEST(Dimensions, AcceptedOffNominalValuesEnterTheTable) {
  Dialogue d;
  UpToDimensions(d);
  d.type("2.705\r1.2\r11.6\r");
  d.expect([](const Dialogue::View& v) {
    EXPECT_EQ(v.at(17, 4, 11), "2125.255161") << v.dump();
  });
  EXPECT_TRUE(RunsToTheEnd(d, 255));
}

}  // namespace

// The readings screen: the model's voltages for several currents, the
// number of readings, the mismatch message and input left pending.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run_road.h"
#include "support/end_checks.h"

namespace {

using road::kEsc;

const char* const kTemperaturePrompt =
    "    введите температуру в °C в диапазоне от 25 до 80";

// The voltages scale with the current, the table does not: with the
// nominal dimensions I cancels out of G.
TEST(TemperatureSeries, VoltagesScaleWithTheCurrentTableStaysTheSame) {
  // The voltages list needs at least as many entries as there are readings, because the last one
  // is fetched by index n - 1 without a bounds check.
  struct Case {
    const char* current;
    int readings;
    std::vector<std::string> voltages;  // 4:2, readings 1..n
  } const cases[] = {
      {"3",
       12,
       {"5.04", "4.08", "3.32", "2.73", "2.25", "1.87", "1.56", "1.31", "1.10",
        "0.94", "0.80", "0.68"}},
      {"5", 7, {"8.41", "6.80", "5.54", "4.54", "3.75", "3.11", "2.60"}},
      // 11.08 then 9.08: the shorter voltage must not keep the old tail.
      {"10", 4, {"16.82", "13.60", "11.08", "9.08"}},
      {"-5", 2, {"-8.41", "-6.80"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current);
    const int n = c.readings;
    Dialogue d;
    d.follow(student::Current(c.current));
    for (int k = 1; k <= n; ++k) {
      d.follow(student::Reading(k));
      // This check adds a step without keys between two walks. It runs at the first wait after
      // reading n has been typed, before the keys of the following walk are delivered.
      if (k == n) {
        d.expect([&](const Dialogue::View& v) {
          const std::string& last = c.voltages[static_cast<std::size_t>(n - 1)];
          // Two cells more than the voltage are read, so leftovers of a longer number show up. At
          // 10 mA, 9.08 replaces 11.08: a stale fifth digit would land in the first of the two
          // blanks.
          EXPECT_EQ(v.at(20, 10, static_cast<int>(last.size()) + 2),
                    last + "  ")
              << v.dump();
          // Reading j is listed on row j + 9 once a later reading has taken its place as the
          // current one. With n = 4, readings 1 to 3 stand on rows 10 to 12 and row 13 is still
          // empty.
          for (int j = 1; j < n; ++j) {
            const std::string& u = c.voltages[static_cast<std::size_t>(j - 1)];
            EXPECT_EQ(v.at(65, j + 9, static_cast<int>(u.size()) + 1), u + " ")
                << j;
          }
          // With twelve readings, row n + 9 is row 21, which then holds the line asking for Enter,
          // so the empty-row check applies only to shorter series.
          if (n < 12) {
            EXPECT_EQ(v.row(n + 9), "");  // reading n is not listed
          }
        });
      }
      d.follow(student::AfterReading(k, n));
    }
    d.follow(student::NominalDimensions());
    d.expect([&](const Dialogue::View& v) {
      // Reading j fills table row j + 3, and the expected text does not depend on the current: G
      // is I*l / (a*b*U) and U is itself proportional to I. Row n + 4 must be blank, which shows
      // that a short series gets no surplus rows.
      for (int j = 1; j <= n; ++j) {
        EXPECT_EQ(v.row(j + 3), road::kTableRows[j - 1]) << j;
      }
      EXPECT_EQ(v.row(n + 4), "");
    });
    EXPECT_TRUE(RunsToTheEnd(d, 255));
  }
}

// The value is passed with its leading blank, as in " 25.0000", so it takes 8 cells. The first row
// is 24 cells of text, 8 of value and 9 blanks, 41 in all, which covers columns 40 to 80. Lengths
// count screen cells, not UTF-8 bytes.
void ExpectMismatchMessage(const Dialogue::View& v, const char* value) {
  EXPECT_EQ(v.at(40, 2, 41),
            std::string("необходимо ввести число ") + value + "         ")
      << v.dump();
  EXPECT_EQ(v.at(40, 3, 32), std::string("нажмите Enter и введите ") + value);
  EXPECT_EQ(v.colourAt(40, 2), 4);
  EXPECT_EQ(v.colourAt(40, 3), 4);
}

// After the message's key: both message rows and the echo are cleared and
// the prompt waits again.
void ExpectPromptAgain(const Dialogue::View& v) {
  EXPECT_EQ(v.row(1), kTemperaturePrompt) << v.dump();
  for (int r : {2, 3, 4}) EXPECT_EQ(v.row(r), "") << r;
}

// The entry is compared as a number, not as text: 25.0, 2.5e1 and +25 all pass for 25, while
// 25.001 is not rounded to it. A decimal comma makes the entry a mismatch.
TEST(TemperatureSeries, OnlyThePrescribedTemperatureIsAccepted) {
  struct Case {
    const char* typed;
    bool accepted;
  } const cases[] = {
      {"30", false}, {"25.001", false}, {"abc", false},  {"2,5e1", false},
      {"25", true},  {"25.0", true},    {"2.5e1", true}, {"+25", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Dialogue d;
    // No expect comes first, so these keys go into an unchecked opening step that answers the
    // current prompt.
    d.type("5\r");
    d.expect(ExpectPromptAgain).type(std::string(c.typed) + "\r");
    if (c.accepted) {
      d.expect([](const Dialogue::View& v) {
        EXPECT_EQ(v.row(2), "");
        EXPECT_EQ(v.at(35, 10, 5), "25.00") << v.dump();
      });
    } else {
      // The message stays until a key is pressed. Afterwards the same reading is asked for again,
      // and row 10 stays empty because a refused temperature stores nothing.
      d.expect([](const Dialogue::View& v) {
         ExpectMismatchMessage(v, " 25.0000");
       }).key(' ');
      d.expect([](const Dialogue::View& v) {
        ExpectPromptAgain(v);
        EXPECT_EQ(v.row(10), "");  // nothing accepted yet
      });
    }
    EXPECT_TRUE(RunsToTheEnd(d, 255));
  }
}

TEST(TemperatureSeries, LaterReadingsNameTheirOwnTemperature) {
  Dialogue d;
  // One step answers both the current prompt and the first reading, so the next check already sees
  // the prompt for 30 degrees.
  d.type("5\r25\r");
  d.expect([](const Dialogue::View& v) {
     EXPECT_EQ(v.row(1), kTemperaturePrompt);
   }).type("35\r");
  d.expect([](const Dialogue::View& v) {
     ExpectMismatchMessage(v, " 30.0000");
   }).key('\r');
  d.expect(ExpectPromptAgain).type("30\r");
  d.expect([](const Dialogue::View& v) {
    EXPECT_EQ(v.row(18), "     продолжить ввод значений температуры");
  });
  EXPECT_EQ(d.run(), 255);
}

// Typed input outlives the prompt: the rest of a line is read by the next
// temperature entry without a new line being typed.
TEST(TemperatureSeries, RestOfALineServesTheNextEntry) {
  {
    SCOPED_TRACE("30 25: message for 30, then 25 accepted at once");
    Dialogue d;
    d.type("5\r30 25\r");
    // Only 30 has been taken from the line here. The 25 stays pending behind the message, and the
    // space dismisses the message without using it up.
    d.expect([](const Dialogue::View& v) {
       ExpectMismatchMessage(v, " 25.0000");
       EXPECT_EQ(v.row(2).substr(0, 9), std::string(9, ' '));  // echo gone
     }).key(' ');
    // No temperature is typed after the space, so a filled row 10 proves that the pending 25 was
    // read.
    d.expect([](const Dialogue::View& v) {
      EXPECT_EQ(v.row(10), "    5.00           8.41           25.00")
          << v.dump();
      for (int r : {2, 3, 4}) EXPECT_EQ(v.row(r), "") << r;
    });
    EXPECT_TRUE(RunsToTheEnd(d, 255));
  }
  {
    SCOPED_TRACE("abc 25: a word counts as 0, then 25 accepted at once");
    Dialogue d;
    d.type("5\rabc 25\r");
    d.expect([](const Dialogue::View& v) {
       ExpectMismatchMessage(v, " 25.0000");
     }).key(' ');
    d.expect([](const Dialogue::View& v) {
      EXPECT_EQ(v.at(35, 10, 5), "25.00") << v.dump();
    });
    EXPECT_TRUE(RunsToTheEnd(d, 255));
  }
  {
    SCOPED_TRACE("25 30: two readings from one line");
    Dialogue d;
    d.type("5\r25 30\r");
    // At the next wait both numbers are used up. Row 10 shows reading 2 (30 degrees, 6.80 V) on
    // the left and reading 1 (25 degrees, 8.41 V) in the columns for previous values.
    d.expect([](const Dialogue::View& v) {
      EXPECT_EQ(v.row(10),
                "    5.00           6.80           30.00          25.00"
                "          8.41")
          << v.dump();
    });
    EXPECT_TRUE(RunsToTheEnd(d, 255));
  }
}

// The end of the series after the twelfth reading: the row-21 line is
// dismissed by one key, the series ends on the next; a key without a
// character gives both codes at once.
TEST(TemperatureSeries, TwelfthReadingTakesTwoKeyReads) {
  // Follows eleven complete readings at 5 mA and then types lastLine, whose keys join the last
  // step the walks added. The caller chooses the line so that it can carry extra input past 80.
  auto upToTwelfth = [](Dialogue& d, const char* lastLine) {
    d.follow(student::Current("5"));
    for (int k = 1; k <= 11; ++k) {
      d.follow(student::Reading(k) + student::AfterReading(k, 12));
    }
    d.type(lastLine);
  };
  // The prompt for b would appear on row 5, so an empty row 5 shows that a is still unanswered and
  // that no dismissing key was taken as input for it.
  auto expectDimensionsAtA = [](const Dialogue::View& v) {
    EXPECT_EQ(v.row(3), "     Введите значение \"a\" в mm:   \"2.7\"")
        << v.dump();
    EXPECT_EQ(v.row(5), "");
  };
  {
    SCOPED_TRACE("two ordinary keys");
    Dialogue d;
    upToTwelfth(d, "80\r");
    // Esc is sent first to show that it has no special meaning here: like other keys, it only
    // serves the first of the two reads.
    d.expect([](const Dialogue::View& v) {
       EXPECT_EQ(v.row(21), "     для продолжения работы нажмите Enter");
     }).key(kEsc);
    d.expect([](const Dialogue::View& v) {
       // Still the readings screen, waiting for the second key.
       EXPECT_EQ(v.row(21), "     для продолжения работы нажмите Enter")
           << v.dump();
     }).key('q');
    d.expect(expectDimensionsAtA);
    EXPECT_TRUE(RunsToTheEnd(d, 255));
  }
  {
    SCOPED_TRACE("one function key");
    Dialogue d;
    upToTwelfth(d, "80\r");
    // Only one key press is scripted, so reaching the prompt for a shows that its two codes served
    // both reads.
    d.expect([](const Dialogue::View& v) {
       EXPECT_EQ(v.row(21), "     для продолжения работы нажмите Enter");
     }).noCharKey(road::kF1);
    d.expect(expectDimensionsAtA);
    EXPECT_TRUE(RunsToTheEnd(d, 255));
  }
  {
    SCOPED_TRACE("80 2.7: the 2.7 answers a");
    Dialogue d;
    upToTwelfth(d, "80 2.7\r");
    // The empty check only opens a new step, so the two Enter keys are delivered at the wait after
    // the typed line is used up. The pending 2.7 must survive both key reads.
    d.expect([](const Dialogue::View&) {}).key('\r').key('\r');
    d.expect([](const Dialogue::View& v) {
       EXPECT_EQ(v.row(3), "     Введите значение \"a\" в mm:   \"2.7\"")
           << v.dump();
       EXPECT_EQ(v.row(4), "");  // nothing typed for a
       EXPECT_EQ(v.row(5), "     Введите значение \"b\" в mm:   \"1.2\"");
       EXPECT_EQ(v.cursorRow(), 6);
     }).type("1.2\r11.6\r");
    // Row 15 is the table row of reading 12 (12 + 3). It matches the nominal figures only if the
    // left-over 2.7 was really stored as a.
    d.expect([](const Dialogue::View& v) {
      EXPECT_EQ(v.row(15), road::kTableRows[11]) << v.dump();
    });
    EXPECT_TRUE(RunsToTheEnd(d, 255));
  }
}

// The key follows reading 2, the first one after which the program asks whether to go on. A third
// reading must then be possible, with reading 2 moved to row 11 of the list.
TEST(TemperatureSeries, AnyKeyButEscAsksForTheNextReading) {
  for (std::uint8_t key :
       {std::uint8_t{'\r'}, std::uint8_t{' '}, std::uint8_t{'z'}}) {
    SCOPED_TRACE(key);
    Dialogue d;
    d.type("5\r25\r30\r").key(key);
    d.expect([](const Dialogue::View& v) {
       EXPECT_EQ(v.row(1), kTemperaturePrompt) << v.dump();
     }).type("35\r");
    d.expect([](const Dialogue::View& v) {
      EXPECT_EQ(v.at(35, 10, 5), "35.00") << v.dump();
      // The 20 cells from column 50 hold the temperature in 5 cells, 10 blanks, and the voltage at
      // column 65 with one blank after it.
      EXPECT_EQ(v.at(50, 11, 20), "30.00          6.80 ");
    });
    EXPECT_TRUE(RunsToTheEnd(d, 255));
  }
}

}  // namespace

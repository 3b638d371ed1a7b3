#include "console/number_entry.h"

#include <gtest/gtest.h>

#include <string>

#include "console/program_exit.h"
#include "support/recording_presenters.h"
#include "support/scripted_keys.h"

namespace {
class NumberEntryTest : public ::testing::Test {
 protected:
  // Each string is one typed line, Enter added.
  void lines(std::initializer_list<std::string> typed) {
    for (const std::string& l : typed) keyboard.type(l).key(13);
  }
  Extended readKeep() { return entry.readNumberKeepRest().value(); }
  Extended readDiscard() { return entry.readNumberDiscardRest().value(); }

  ScriptedKeys keyboard;
  RecordingTextPresenter display;
  TextConsole console{keyboard, display};
  NumberEntry entry{console};
};

TEST_F(NumberEntryTest, KeepRestReadsEveryNumberOfALine) {
  lines({"25 30", "  ", "", "\t35"});
  EXPECT_EQ(readKeep(), 25);
  EXPECT_EQ(entry.takeStatus(), 0);
  EXPECT_EQ(readKeep(), 30);
  EXPECT_EQ(entry.takeStatus(), 0);
  // Blank and empty lines are skipped on the way to the next number.
  EXPECT_EQ(readKeep(), 35);
  EXPECT_TRUE(keyboard.allUsed());
}

TEST_F(NumberEntryTest, DiscardRestDropsTheRestOfTheLine) {
  lines({"25 30", "4 mA", "7"});
  EXPECT_EQ(readDiscard(), 25);
  EXPECT_EQ(readDiscard(), 4);
  EXPECT_EQ(readDiscard(), 7);
  EXPECT_EQ(entry.takeStatus(), 0);
}

TEST_F(NumberEntryTest, AFailureKeepsTheRestAndBlocksReadsUntilFetched) {
  lines({"x 4", "99"});
  EXPECT_EQ(readDiscard(), 0);
  // Pending status: reads and drops do nothing, not even ask for a line.
  EXPECT_EQ(readDiscard(), 0);
  EXPECT_EQ(readKeep(), 0);
  EXPECT_EQ(entry.readCharacter(), 0);
  EXPECT_EQ(keyboard.remaining(), 3U);  // "99" and Enter still unread
  EXPECT_EQ(entry.takeStatus(), NumberEntry::kConversionFailed);
  EXPECT_EQ(entry.takeStatus(), 0);
  // The " 4" left on the line is read before a new line is asked for.
  EXPECT_EQ(readDiscard(), 4);
  EXPECT_EQ(entry.takeStatus(), 0);
  EXPECT_EQ(readDiscard(), 99);
}

TEST_F(NumberEntryTest, PendingInputOutlivesKeyWaits) {
  // A key wait between two entries reads the keyboard, not the line.
  keyboard.type("80 2.7").key(13).type("q");
  EXPECT_EQ(readKeep(), 80);
  EXPECT_EQ(console.readKey(), 'q');
  EXPECT_EQ(readDiscard(), RealValue::store(2.7L).value());
}

TEST_F(NumberEntryTest, ALongWordIsCutAfter64Characters) {
  // 70 characters: the first 64 are one number, the last 6 the next one.
  const std::string word = "0." + std::string(62, '1') + "222222";
  lines({word});
  const Extended first = readKeep();
  EXPECT_EQ(entry.takeStatus(), 0);
  EXPECT_EQ(first, RealValue::store(1.0L / 9).value());
  EXPECT_EQ(readKeep(), 222222);
  // 64 letters fail; the rest of the word stays pending and fails next.
  lines({std::string(64, 'a') + "7", "5"});
  EXPECT_EQ(readKeep(), 0);
  EXPECT_EQ(entry.takeStatus(), NumberEntry::kConversionFailed);
  EXPECT_EQ(readDiscard(), 7);
  EXPECT_EQ(readKeep(), 5);
}

TEST_F(NumberEntryTest, ReadCharacterTakesTheFirstAndDropsTheLine) {
  lines({"yes", " y", "n", "", "discarded", "y"});
  EXPECT_EQ(entry.readCharacter(), 'y');
  EXPECT_EQ(entry.readCharacter(), ' ');
  EXPECT_EQ(entry.readCharacter(), 'n');
  // An empty line gives 13, and the drop then takes the whole next line.
  EXPECT_EQ(entry.readCharacter(), 13);
  EXPECT_EQ(entry.readCharacter(), 'y');
  EXPECT_TRUE(keyboard.allUsed());
}

TEST_F(NumberEntryTest, ReadCharacterAfterANumberTakesWhatTheLineLeft) {
  lines({"3 yes", "5", "no"});
  EXPECT_EQ(readKeep(), 3);
  EXPECT_EQ(entry.readCharacter(), ' ');
  EXPECT_EQ(readKeep(), 5);
  // Only the line end was left: it reads as 13, and "no" is discarded.
  EXPECT_EQ(entry.readCharacter(), 13);
  EXPECT_TRUE(keyboard.allUsed());
}

TEST_F(NumberEntryTest, EchoesEachTypedLineOnItsOwnRow) {
  console.writeLineAt(2, 2, "prompt");
  lines({"abc 1"});
  EXPECT_EQ(readDiscard(), 0);
  EXPECT_EQ(console.screen().at(1, 3).ch, 'a');
  EXPECT_EQ(console.screen().cursorRow, 4);
}

TEST_F(NumberEntryTest, TheEndOfInputEndsTheProgram) {
  lines({"1"});
  EXPECT_EQ(readDiscard(), 1);
  EXPECT_THROW(readKeep(), ProgramExit);
}
}  // namespace

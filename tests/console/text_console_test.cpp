/*
 * Drives a TextConsole with scripted keys and checks the cells it leaves, the cursor and what
 * reached the presenter. Each test gets a fresh fixture, so colours, pending scan codes and the
 * last line carry over only within a test. The tests go from writing and scrolling through key
 * reads and line editing to the ways a break ends the program. Keys have to be queued before the
 * call that reads them, since a script that runs dry counts as a break and throws ProgramExit.
 */
#include "console/text_console.h"

#include <gtest/gtest.h>

#include <string>

#include "console/program_exit.h"
#include "support/end_checks.h"
#include "support/recording_presenters.h"
#include "support/screen_text.h"
#include "support/scripted_keys.h"

namespace {
class TextConsoleTest : public ::testing::Test {
 protected:
  ScriptedKeys keyboard;
  RecordingTextPresenter display;
  // Declared last, because members are constructed in order and the console is built on the other
  // two.
  TextConsole console{keyboard, display};

  // Returns exactly `length` cells, trailing blanks included.
  std::string text(int column, int row, int length) const {
    return CellBytes(console.screen(), column, row, length);
  }
  // Trailing blanks are dropped, so an empty row compares equal to ""; blanks before the text
  // stay.
  std::string row(int r) const { return RowBytes(console.screen(), r); }
  void expectCursor(int column, int row) const {
    EXPECT_EQ(console.screen().cursorColumn, column);
    EXPECT_EQ(console.screen().cursorRow, row);
  }
};

TEST_F(TextConsoleTest, StartsBlankInLightGreyOnBlack) {
  for (const TextCell& cell : console.screen().cells) {
    EXPECT_EQ(cell, (TextCell{' ', 7, 0}));
  }
  expectCursor(1, 1);
  EXPECT_EQ(console.colour(), 7);
}

TEST_F(TextConsoleTest, WritesWrapsAndScrolls) {
  struct Case {
    int column, row;
    std::string text;
    int endColumn, endRow;
    bool scrolled;
  };
  const Case cases[] = {
      {1, 1, "abc", 4, 1, false},
      {79, 1, "ab", 1, 2, false},  // column 80 filled: on at once
      {79, 1, "abc", 2, 2, false},
      {5, 3, "ab\rc", 2, 3, false},  // 13: column 1 of the same row
      {5, 3, "ab\nc", 8, 4, false},  // 10: one row down, same column
      {5, 25, "x\n", 6, 25, true},   // 10 on the last row scrolls
      {80, 25, "x", 1, 25, true},    // so does a wrap from the last cell
      {79, 25, "x", 80, 25, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    console.clearScreen();
    // The marker on row 2 detects a scroll: it stands on row 1 only if the screen moved up by one
    // row.
    console.moveTo(1, 2);
    console.write("marker");
    console.moveTo(c.column, c.row);
    console.write(c.text);
    expectCursor(c.endColumn, c.endRow);
    EXPECT_EQ(row(1) == "marker", c.scrolled);
  }
  // The table checks only the cursor and scrolling. This checks where the characters land: a and b
  // in columns 79 and 80, c at the start of row 2.
  console.clearScreen();
  console.moveTo(79, 1);
  console.write("abc");
  EXPECT_EQ(text(79, 1, 2), "ab");
  EXPECT_EQ(text(1, 2, 1), "c");
}

TEST_F(TextConsoleTest, ScrollingBlanksTheNewRowInTheCurrentColours) {
  console.setColour(2);
  console.writeLineAt(1, 1, "first");
  console.writeLineAt(1, 2, "second");
  console.setColour(12);
  console.moveTo(1, 25);
  console.write("last");
  // Each line end on row 25 scrolls once: "last" moves to row 24, then to row 23, leaving rows 24
  // and 25 as new blanks in colour 12.
  console.endLine();
  console.endLine();
  expectCursor(1, 25);
  EXPECT_EQ(row(1), "");  // "first" and "second" scrolled away
  EXPECT_EQ(row(23), "last");
  EXPECT_EQ(console.screen().at(1, 23).fg, 12);
  EXPECT_EQ(console.screen().at(40, 25), (TextCell{' ', 12, 0}));
  EXPECT_EQ(console.screen().at(40, 24), (TextCell{' ', 12, 0}));
}

TEST_F(TextConsoleTest, MoveToIgnoresPositionsOffTheScreen) {
  console.moveTo(10, 5);
  // Positions one step beyond each edge, then far outside. The cursor must stay at (10, 5) rather
  // than be clamped to the nearest cell.
  for (const auto& [c, r] :
       {std::pair{0, 5}, {81, 5}, {10, 0}, {10, 26}, {-1, -1}, {200, 200}}) {
    console.moveTo(c, r);
    expectCursor(10, 5);
  }
  console.moveTo(80, 25);
  expectCursor(80, 25);
}

TEST_F(TextConsoleTest, ColourSetsOnlyTheForeground) {
  console.setColour(4);
  console.write("a");
  // 16 + 13 sets one bit above the four that hold a colour; it must change neither the foreground,
  // 13, nor the background, 0.
  console.setColour(16 + 13);  // higher bits are ignored
  console.write("b");
  EXPECT_EQ(console.screen().at(1, 1), (TextCell{'a', 4, 0}));
  EXPECT_EQ(console.screen().at(2, 1), (TextCell{'b', 13, 0}));
  console.clearScreen();  // blanks in the current colours
  EXPECT_EQ(console.screen().at(1, 1), (TextCell{' ', 13, 0}));
  expectCursor(1, 1);
}

TEST_F(TextConsoleTest, BlankRunErasesAndEndsTheLine) {
  console.writeLineAt(1, 3, "0123456789");
  // Four cells from column 3 hold the digits 2 to 5; 6 in column 7 must survive.
  console.blankRun(3, 3, 4);
  EXPECT_EQ(row(3), "01    6789");
  expectCursor(1, 4);
  // Even a run of 0 cells ends the line, so the cursor moves on to row 2.
  console.blankRun(1, 1, 0);
  expectCursor(1, 2);
}

TEST_F(TextConsoleTest, ReadKeyGivesZeroThenTheScanCode) {
  keyboard.type("a").noCharKey(59).key(27);
  EXPECT_EQ(console.readKey(), 'a');
  EXPECT_EQ(console.readKey(), 0);
  // The 0 announced a key without a character. Its scan code is already held by the console, so
  // the next call must touch neither the keyboard nor the presenter.
  const int readsBefore = keyboard.reads();
  const int presentsBefore = display.presented;
  EXPECT_EQ(console.readKey(), 59);  // no wait, nothing presented
  EXPECT_EQ(keyboard.reads(), readsBefore);
  EXPECT_EQ(display.presented, presentsBefore);
  EXPECT_EQ(console.readKey(), 27);
}

TEST_F(TextConsoleTest, PresentsTheScreenBeforeEachBlockingRead) {
  keyboard.type("x");
  console.writeLineAt(3, 2, "hello");
  console.readKey();
  // A count of 1 shows that writing presents nothing by itself; the screen goes out once, at the
  // read.
  EXPECT_EQ(display.presented, 1);
  EXPECT_EQ(display.shown.at(3, 2).ch, 'h');
  EXPECT_EQ(display.shown.cursorRow, 3);
}

TEST_F(TextConsoleTest, ReadKeysUntilEscIgnoresOtherKeys) {
  keyboard.type("ab").noCharKey(72).key(13).key(27).type("z");
  console.readKeysUntilEsc();
  // Reading stops right at 27 and leaves only the z. The scan code 72 was passed over like any
  // other key.
  EXPECT_EQ(keyboard.remaining(), 1U);
}

struct LineCase {
  const char* name;
  std::string previous;  // a line handed over before, "" for none
  // The closing Enter is not part of this; the test loop adds it.
  ScriptedKeys keys;
  std::string line;  // handed over, without 13 10
  std::string echo;  // row 1 afterwards
};

// The keys are taken by value, so the case owns them once the temporary they were chained on is
// gone.
LineCase Case(const char* name, std::string previous, ScriptedKeys keys,
              std::string line, std::string echo) {
  return {name, std::move(previous), std::move(keys), std::move(line),
          std::move(echo)};
}

// Codes 8 and 19 rub out one character, 27 and 1 the whole line. Code 4 copies one character of
// the previous line from the position reached, and code 6 copies all the rest: after "12345",
// typing "ab" and two Ctrl-D gives "ab34", while "a" and Ctrl-F gives "a2345". Beyond the end of
// the previous line neither adds anything.
TEST_F(TextConsoleTest, LineEditingKeys) {
  const std::string longLine(100, 'q');
  const LineCase cases[] = {
      Case("plain", "", ScriptedKeys().type("25 30"), "25 30", "25 30"),
      Case("backspace", "", ScriptedKeys().type("25x").key(8).type("0"), "250",
           "250"),
      Case("ctrl-s", "", ScriptedKeys().type("ab").key(19).key(19).key(19), "",
           ""),
      Case("esc", "", ScriptedKeys().type("abc").key(27).type("d"), "d", "d"),
      Case("ctrl-a", "", ScriptedKeys().type("abc").key(1), "", ""),
      Case("ctrl-d", "12345", ScriptedKeys().type("ab").key(4).key(4), "ab34",
           "ab34"),
      Case("ctrl-f", "12345", ScriptedKeys().type("a").key(6), "a2345",
           "a2345"),
      Case("ctrl-f past the end", "12",
           ScriptedKeys().type("abc").key(6).key(4), "abc", "abc"),
      Case("ctrl-d then more", "12345", ScriptedKeys().key(4).type("x").key(6),
           "1x345", "1x345"),
      Case("other controls", "",
           ScriptedKeys().type("a").key(9).key(2).key(10).noCharKey(75).type(
               "b"),
           "ab", "ab"),
      Case("upper half", "", ScriptedKeys().key(0xE0).key(0xFF).key(127),
           "\xE0\xFF\x7F", "\xE0\xFF\x7F"),
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case has its own console, so no earlier case supplies a line for Ctrl-D or Ctrl-F to
    // copy.
    ScriptedKeys keys;
    if (!c.previous.empty()) keys.type(c.previous).key(13);
    keys.append(c.keys).key(13);
    RecordingTextPresenter shown;
    TextConsole con(keys, shown);
    if (!c.previous.empty()) {
      // The previous line has to be typed through readLine, as that is what makes it available for
      // copying. Clearing the screen then lets the echo under test start on row 1.
      ASSERT_EQ(con.readLine(), c.previous + "\r\n");
      con.clearScreen();
    }
    EXPECT_EQ(con.readLine(), c.line + "\r\n");
    EXPECT_EQ(RowBytes(con.screen(), 1), c.echo);
    EXPECT_EQ(con.screen().cursorColumn, 1);  // Enter echoed a line end
    EXPECT_EQ(con.screen().cursorRow, 2);
  }
}

TEST_F(TextConsoleTest, LineHoldsAtMost126Characters) {
  // Of the 130 letters only 126 are held and the last four are dropped. Backspace removes the
  // 126th and b takes its place, giving 125 letters a and one b.
  keyboard.type(std::string(130, 'a')).key(8).type("b").key(13);
  const std::string line = console.readLine();
  EXPECT_EQ(line, std::string(125, 'a') + "b\r\n");
  // 126 echoes: 80 on row 1, 46 on row 2, then the line end.
  EXPECT_EQ(row(2), std::string(45, 'a') + "b");
  expectCursor(1, 3);
  // Ctrl-F copies the whole 126 characters of that line.
  keyboard.key(6).key(13);
  EXPECT_EQ(console.readLine(), line);
}

TEST_F(TextConsoleTest, BackspaceAtColumnOneGoesBackToTheRowAbove) {
  console.setColour(5);
  console.moveTo(79, 4);
  // a at (79,4), b at (80,4), c at (1,5); two erasures go back over the
  // row start, and Z lands where b was.
  keyboard.type("abc").key(8).key(8).type("Z").key(13);
  EXPECT_EQ(console.readLine(), "aZ\r\n");
  EXPECT_EQ(text(79, 4, 2), "aZ");
  // The cell where c stood is blanked in the colour in force, not in the default 7.
  EXPECT_EQ(console.screen().at(1, 5), (TextCell{' ', 5, 0}));
  expectCursor(1, 6);  // the wrap after Z, then the line end
}

TEST_F(TextConsoleTest, AnEchoThatScrollsIsErasedWhereItNowStands) {
  console.writeLineAt(1, 1, "top");
  console.moveTo(75, 25);
  // Six letters fill row 25 and scroll it up to row 24; four more stand on
  // the new row 25. All ten are erased, back to (75,24), where Z lands.
  keyboard.type("abcdefghij");
  for (int i = 0; i < 10; ++i) keyboard.key(8);
  keyboard.type("Z").key(13);
  EXPECT_EQ(console.readLine(), "Z\r\n");
  EXPECT_EQ(row(1), "");  // scrolled away once, not twice
  EXPECT_EQ(row(24), std::string(74, ' ') + "Z");
  EXPECT_EQ(row(25), "");
  expectCursor(1, 25);
  // Esc over two scrolls: 126 letters from (50,25) end on row 25 after
  // the line began on what is now row 23.
  keyboard.type(std::string(126, 'q')).key(27).type("A").key(13);
  console.moveTo(50, 25);
  // From column 50 the 126 letters split into 31, 80 and 15 over three rows, which takes two
  // scrolls; erasing has to follow the line's start from row 25 up to row 23.
  EXPECT_EQ(console.readLine(), "A\r\n");
  EXPECT_EQ(row(23), std::string(49, ' ') + "A");
  EXPECT_EQ(row(24), "");
  EXPECT_EQ(row(25), "");
  expectCursor(1, 24);
}

TEST_F(TextConsoleTest, ErasingAllLeavesTheCursorWhereTheLineBegan) {
  console.moveTo(78, 4);
  // From column 78, a to c fill row 4 and d wraps to (1, 5), so Esc has to erase across the row
  // boundary before Y is echoed at column 78.
  keyboard.type("abcd").key(27).type("Y").key(13);
  EXPECT_EQ(console.readLine(), "Y\r\n");
  EXPECT_EQ(text(78, 4, 3), "Y  ");
  EXPECT_EQ(text(1, 5, 2), "  ");
  expectCursor(1, 5);
}

TEST_F(TextConsoleTest, AKeyWithoutCharacterInALineLeavesNoScanCode) {
  keyboard.noCharKey(59).type("7").key(13).type("k");
  EXPECT_EQ(console.readLine(), "7\r\n");
  // Had the line read kept the scan code, this would give 59 instead of k.
  EXPECT_EQ(console.readKey(), 'k');
}

TEST_F(TextConsoleTest, AScanCodeLeftByReadKeyOutlivesAReadLine) {
  keyboard.noCharKey(72).type("5").key(13);
  EXPECT_EQ(console.readKey(), 0);
  // Only the 0 has been taken so far. The waiting 72 must neither enter this line nor be lost, and
  // comes out at the next readKey.
  EXPECT_EQ(console.readLine(), "5\r\n");
  EXPECT_EQ(console.readKey(), 72);
}

TEST_F(TextConsoleTest, BreakAtAKeyReadWritesCaretCAndEnds) {
  keyboard.type("a");
  keyboard.ctrlBreak();
  keyboard.type("b");
  console.setColour(4);
  console.writeLineAt(1, 3, "prompt");
  EXPECT_EQ(console.readKey(), 'a');
  EXPECT_TRUE(EndsTheProgram(255, [&] { console.readKey(); }));
  // The prompt ended row 3, so ^C starts row 4, and the line end after it leaves the cursor on row
  // 5.
  EXPECT_EQ(row(4), "^C");
  EXPECT_EQ(console.screen().at(1, 4).fg, 4);
  expectCursor(1, 5);
  EXPECT_EQ(display.shown.at(2, 4).ch, 'C');  // presented before the end
}

TEST_F(TextConsoleTest, BreakIsNoticedAtTheReadOfAPendingScanCode) {
  keyboard.noCharKey(59);
  EXPECT_EQ(console.readKey(), 0);
  // With 59 pending no key would be read from the keyboard, so the break can be noticed only
  // through this flag. It takes precedence over the scan code.
  keyboard.breakRequested = true;
  EXPECT_TRUE(EndsTheProgram(255, [&] { console.readKey(); }));
  EXPECT_EQ(row(1), "^C");
}

TEST_F(TextConsoleTest, BreakInsideALineEndsAfterTheEcho) {
  keyboard.type("12");  // and then the input runs out, read as Break
  EXPECT_THROW(console.readLine(), ProgramExit);
  EXPECT_EQ(row(1), "12^C");
  expectCursor(1, 2);
}

TEST_F(TextConsoleTest, BreakIsNoticedAtTheNextWrite) {
  console.write("ab");
  keyboard.breakRequested = true;
  // The break is noticed before the text goes out: "cd" never appears, and ^C follows "ab"
  // directly.
  EXPECT_TRUE(EndsTheProgram(255, [&] { console.write("cd"); }));
  EXPECT_EQ(row(1), "ab^C");
  EXPECT_EQ(display.shown.at(3, 1).ch, '^');
  // Raised again to show that endLine notices a break just as write does.
  keyboard.breakRequested = true;
  EXPECT_THROW(console.endLine(), ProgramExit);
}

// Counts the calls the console makes to the owner of the display and draws nothing.
class RecordingOwner : public DisplayOwner {
 public:
  void presentDisplay() override { ++presents; }
  void surrenderDisplay() override { ++surrenders; }
  int presents = 0;
  int surrenders = 0;
};

TEST_F(TextConsoleTest, ADisplayOwnerIsPresentedAndGivesTheDisplayBack) {
  RecordingOwner owner;
  console.setDisplayOwner(&owner);
  keyboard.type("x");
  console.readKey();
  EXPECT_EQ(owner.presents, 1);
  // While an owner is set, a key wait presents the owner instead of the text screen.
  EXPECT_EQ(display.presented, 0);
  EXPECT_THROW(console.readKey(), ProgramExit);  // input ends: a break
  EXPECT_EQ(owner.surrenders, 1);
  // One for each of the two reads; the break itself adds none.
  EXPECT_EQ(owner.presents, 2);
  EXPECT_EQ(display.presented, 1);  // the text screen with "^C"
  EXPECT_EQ(display.shown.at(1, 1).ch, '^');
}
}  // namespace

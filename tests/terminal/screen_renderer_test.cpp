/*
 * Draws TextScreen pages with ScreenRenderer and checks what a terminal would then show. Put fills
 * the page, render turns it into a string of text and escape sequences, and VtModel.feed applies
 * that string so cells, colours and cursor can be read back. The renderer remembers the frame it
 * sent last and later sends only differences, so the frames it returns have to reach the same
 * model in order. Clearing the model's written marks between two frames shows which cells the
 * second one touched. A few tests look at the returned string itself, for its size or exact
 * sequences.
 */
#include "platform/terminal/screen_renderer.h"

#include <gtest/gtest.h>

#include <string>

#include "support/screen_text.h"
#include "vt_model.h"

namespace {

// Writes UTF-8 text into the screen model at (column, row) in `fg`.
void Put(TextScreen& s, int column, int row, std::string_view utf8,
         std::uint8_t fg) {
  // The conversion leaves one byte per character, so a two-byte Cyrillic letter still moves the
  // column by one.
  for (const char c : Cp866FromUtf8(utf8)) {
    s.at(column++, row) = {static_cast<std::uint8_t>(c), fg, 0};
  }
}

TextScreen Prompt() {
  TextScreen s;
  // The text is 19 characters with its leading space, so it fills columns 2 to 20 and the first
  // letter stands in column 3.
  Put(s, 2, 2, " Введите значение I", 3);
  s.cursorColumn = 1;
  s.cursorRow = 3;
  return s;
}

TEST(ScreenRenderer, FirstFrameClearsAndPaintsWholeScreenBlack) {
  VtModel vt(80, 25);
  ScreenRenderer r;
  vt.feed(r.render(Prompt(), 80, 25));

  EXPECT_EQ(vt.unknownSequences(), 0);
  // An erase alone leaves a cell's written mark unset, so this asks for all 2000 cells to be sent
  // as characters, blanks included.
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      ASSERT_EQ(vt.at(column, row).bg, 40) << column << "," << row;
      ASSERT_TRUE(vt.at(column, row).written) << column << "," << row;
    }
  }
  EXPECT_EQ(vt.text(2, 2, 19), " Введите значение I");
  EXPECT_EQ(vt.at(3, 2).fg, 36);  // PC cyan is ANSI cyan
  EXPECT_EQ(vt.text(1, 1, 80), std::string(80, ' '));
  EXPECT_EQ(vt.cursorColumn(), 1);
  EXPECT_EQ(vt.cursorRow(), 3);
  EXPECT_TRUE(vt.cursorVisible());
}

TEST(ScreenRenderer, PcColoursBecomeAnsiColours) {
  // PC: bit 0 blue, bit 1 green, bit 2 red, bit 3 bright.
  // ANSI: 30 + (bit 0 red, bit 1 green, bit 2 blue), bright 90 +.
  const int expected[16] = {30, 34, 32, 36, 31, 35, 33, 37,
                            90, 94, 92, 96, 91, 95, 93, 97};
  TextScreen s;
  for (int c = 0; c < 16; ++c) {
    s.at(c + 1, 1) = {'X', static_cast<std::uint8_t>(c), 0};
    // Backgrounds are tested on blanks in row 2. Their codes are the foreground ones plus 10: PC 1
    // (blue) gives 34 as text and 44 here, PC 9 gives 94 and 104.
    s.at(c + 1, 2) = {' ', 7, static_cast<std::uint8_t>(c)};
  }
  VtModel vt(80, 25);
  ScreenRenderer r;
  vt.feed(r.render(s, 80, 25));
  for (int c = 0; c < 16; ++c) {
    EXPECT_EQ(vt.at(c + 1, 1).fg, expected[c]) << "PC colour " << c;
    EXPECT_EQ(vt.at(c + 1, 2).bg, expected[c] + 10) << "PC colour " << c;
  }
}

TEST(ScreenRenderer, LaterFramesSendOnlyWhatChanged) {
  VtModel vt(80, 25);
  ScreenRenderer r;
  TextScreen s = Prompt();
  vt.feed(r.render(s, 80, 25));

  EXPECT_EQ(r.render(s, 80, 25), "") << "nothing changed, nothing sent";

  Put(s, 2, 2, "неправильно", 4);
  Put(s, 40, 20, "x", 14);
  s.cursorColumn = 5;
  s.cursorRow = 10;
  vt.clearWrittenMarks();
  vt.feed(r.render(s, 80, 25));

  int written = 0;
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      written += vt.at(column, row).written ? 1 : 0;
    }
  }
  // Eleven letters of the new word plus the x. The rest of the old prompt, from column 13 on, must
  // not be sent again, which is why its tail still shows after the word below.
  EXPECT_EQ(written, 12);
  EXPECT_EQ(vt.text(2, 2, 19), "неправильноачение I");
  EXPECT_EQ(vt.at(2, 2).fg, 31);
  EXPECT_EQ(vt.at(40, 20).fg, 93);
  EXPECT_EQ(vt.at(40, 20).bg, 40);
  EXPECT_EQ(vt.cursorColumn(), 5);
  EXPECT_EQ(vt.cursorRow(), 10);
  EXPECT_TRUE(vt.cursorVisible());
}

TEST(ScreenRenderer, KeystrokeEchoIsUnder32Bytes) {
  ScreenRenderer r;
  TextScreen s = Prompt();
  VtModel vt(80, 25);
  vt.feed(r.render(s, 80, 25));

  // Typed characters, Cyrillic included, then a Backspace.
  for (const char* typed : {"5", "Ж", ".", "ё"}) {
    Put(s, s.cursorColumn, s.cursorRow, typed, 3);
    ++s.cursorColumn;
    const std::string out = r.render(s, 80, 25);
    EXPECT_LT(out.size(), 32U) << typed;
    vt.feed(out);
  }
  // The cursor steps back before the cell is blanked: four characters left it at column 5, so the
  // blank replaces the one in column 4 and the cursor stays there.
  s.at(--s.cursorColumn, s.cursorRow) = {' ', 3, 0};
  const std::string erase = r.render(s, 80, 25);
  EXPECT_LT(erase.size(), 32U);
  vt.feed(erase);
  EXPECT_EQ(vt.text(1, 3, 4), "5Ж. ");
  EXPECT_EQ(vt.cursorColumn(), 4);
}

TEST(ScreenRenderer, TwentyFourRowsShowTheRowsAroundTheCursor) {
  TextScreen s;
  // Each row carries its own number, so the text in the terminal's first and last rows tells which
  // 24 of the 25 are shown.
  for (int row = 1; row <= 25; ++row) Put(s, 1, row, std::to_string(row), 7);
  VtModel vt(80, 24);
  ScreenRenderer r;

  s.cursorRow = 24;
  vt.feed(r.render(s, 80, 24));
  EXPECT_EQ(vt.text(1, 1, 2), "1 ");
  EXPECT_EQ(vt.text(1, 24, 2), "24");
  EXPECT_EQ(vt.cursorRow(), 24);

  // Row 25 does not fit, so the view moves down by one: rows 2 to 25 are shown and the cursor
  // lands on terminal row 25 - 1 = 24. The column is not shifted.
  s.cursorRow = 25;
  s.cursorColumn = 3;
  vt.feed(r.render(s, 80, 24));
  EXPECT_EQ(vt.text(1, 1, 2), "2 ");
  EXPECT_EQ(vt.text(1, 24, 2), "25");
  EXPECT_EQ(vt.cursorRow(), 24);
  EXPECT_EQ(vt.cursorColumn(), 3);

  // Going back up must move the view too, or the cursor's row would lie above the terminal's first
  // one.
  s.cursorRow = 1;
  vt.feed(r.render(s, 80, 24));
  EXPECT_EQ(vt.text(1, 1, 2), "1 ");
  EXPECT_EQ(vt.text(1, 24, 2), "24");
  EXPECT_EQ(vt.cursorRow(), 1);
  EXPECT_EQ(vt.unknownSequences(), 0);
}

TEST(ScreenRenderer, LargerTerminalShowsTheScreenAtTheTopLeft) {
  TextScreen s = Prompt();
  Put(s, 80, 25, "Z", 15);
  VtModel vt(100, 30);
  ScreenRenderer r;
  vt.feed(r.render(s, 100, 30));
  EXPECT_EQ(vt.text(80, 25, 1), "Z");
  EXPECT_EQ(vt.at(80, 25).bg, 40);
  // Outside the 80 x 25 area the terminal is cleared, not painted.
  EXPECT_FALSE(vt.at(81, 25).written);
  EXPECT_FALSE(vt.at(1, 26).written);
  EXPECT_EQ(vt.at(81, 25).ch, U' ');
}

TEST(ScreenRenderer, InvalidateRepaintsEverything) {
  ScreenRenderer r;
  TextScreen s = Prompt();
  VtModel vt(80, 25);
  vt.feed(r.render(s, 80, 25));
  vt.feed("\x1b[5;5Hjunk\x1b[0m");  // someone else wrote to the terminal
  // The page itself has not changed, so without this call the next render would return an empty
  // string and the junk would stay.
  r.invalidate();
  vt.clearWrittenMarks();
  vt.feed(r.render(s, 80, 25));
  EXPECT_EQ(vt.text(5, 5, 4), "    ");
  EXPECT_EQ(vt.at(5, 5).bg, 40);
  EXPECT_TRUE(vt.at(80, 25).written);
}

TEST(ScreenRenderer, FarewellLeavesTheScreenAboveTheShellPrompt) {
  ScreenRenderer r;
  TextScreen s = Prompt();
  Put(s, 1, 7, "^C", 3);
  // Row 7 is the last one used, so the shell's prompt belongs on row 8. The -1 colours below mean
  // the terminal's own, with none of the program's left in force.
  s.cursorRow = 8;
  VtModel vt(80, 25);
  vt.feed(r.render(s, 80, 25));
  vt.feed(r.farewell());
  EXPECT_EQ(vt.cursorRow(), 8);
  EXPECT_EQ(vt.cursorColumn(), 1);
  EXPECT_EQ(vt.fg(), -1);
  EXPECT_EQ(vt.bg(), -1);
  EXPECT_TRUE(vt.cursorVisible());
  EXPECT_EQ(vt.text(1, 7, 2), "^C");
  EXPECT_EQ(vt.text(2, 2, 19), " Введите значение I");

  // A screen used to its last row scrolls by one to make room.
  Put(s, 1, 25, "last", 7);
  // A new renderer and model, so that this case starts from a first frame. There is no row 26 for
  // the shell: the text of row 25 moves up to 24 and the freed last row has the terminal's own
  // background.
  ScreenRenderer full;
  VtModel vt2(80, 25);
  vt2.feed(full.render(s, 80, 25));
  vt2.feed(full.farewell());
  EXPECT_EQ(vt2.cursorRow(), 25);
  EXPECT_EQ(vt2.text(1, 24, 4), "last");
  EXPECT_EQ(vt2.at(1, 25).bg, -1);

  // After a picture erased the terminal, nothing of the screen is left to
  // keep: the shell starts at the top, not below rows that are gone.
  full.erased();
  // This model stands for a terminal that was erased with the cursor left on row 20, so reaching
  // row 1 must come from farewell itself.
  VtModel vt3(80, 25);
  vt3.feed("\x1b[2J\x1b[20;1H");
  vt3.feed(full.farewell());
  EXPECT_EQ(vt3.cursorRow(), 1);
  EXPECT_EQ(vt3.cursorColumn(), 1);
  EXPECT_TRUE(vt3.cursorVisible());
  // And the next frame paints the whole screen again.
  vt3.clearWrittenMarks();
  vt3.feed(full.render(s, 80, 25));
  EXPECT_TRUE(vt3.at(80, 24).written);
  EXPECT_EQ(vt3.text(1, 25, 4), "last");
}

TEST(ScreenRenderer, WiderTerminalIsBlackBesideTheScreenUntilTheEnd) {
  // Erasing fills with the background in force: black over the whole
  // terminal while the program runs, the terminal's own after it.
  ScreenRenderer r;
  VtModel vt(100, 30);
  TextScreen s = Prompt();
  Put(s, 1, 7, "^C", 3);
  vt.feed(r.render(s, 100, 30));
  // Points beside the 80 columns and below the 25 rows, the far corner included.
  for (const auto& [column, row] : {std::pair{81, 1}, std::pair{100, 7},
                                    std::pair{1, 26}, std::pair{100, 30}})
    EXPECT_EQ(vt.at(column, row).bg, 40) << column << "," << row;
  vt.feed(r.farewell());
  EXPECT_EQ(vt.unknownSequences(), 0);
  // Row 7 is the last used, so up to it only columns 81 to 100 return to the terminal's
  // background; from row 8 on the whole width does.
  for (int row = 1; row <= 30; ++row)
    for (int column = row <= 7 ? 81 : 1; column <= 100; ++column)
      ASSERT_EQ(vt.at(column, row).bg, -1) << column << "," << row;
  // The screen itself stays as it was.
  EXPECT_EQ(vt.at(1, 7).bg, 40);
  EXPECT_EQ(vt.text(1, 7, 2), "^C");
  EXPECT_EQ(vt.text(2, 2, 19), " Введите значение I");
}

TEST(ScreenRenderer, DirectColourWritesThePcsOwnRgb) {
  ScreenRenderer r;
  r.setColourDepth(ColourDepth::Direct);
  TextScreen s = Prompt();
  s.at(1, 5) = {'X', 14, 1};  // yellow on blue
  const std::string out = r.render(s, 80, 25);
  // The order matters: the black background has to be in force before the erase, which fills with
  // it.
  EXPECT_NE(out.find("\x1b[0;48;2;0;0;0m\x1b[H\x1b[2J"), std::string::npos);
  EXPECT_NE(out.find("38;2;0;170;170"), std::string::npos) << "cyan";
  EXPECT_NE(out.find("38;2;255;255;85;48;2;0;0;170mX"), std::string::npos);
  EXPECT_EQ(out.find("\x1b[36"), std::string::npos);
}

TEST(ScreenRenderer, PlainTextKeepsTheUsedRowsWithoutColours) {
  TextScreen s;
  Put(s, 2, 2, "неправильно", 4);
  Put(s, 1, 5, "^C  ", 3);
  // Blank row 1 and rows 3 and 4 stay as empty lines to keep the layout, while the blanks after ^C
  // and the rows below 5 are dropped.
  EXPECT_EQ(ScreenRenderer::plainText(s), "\r\n неправильно\r\n\r\n\r\n^C\r\n");
  EXPECT_EQ(ScreenRenderer::plainText(TextScreen{}), "");
}

}  // namespace

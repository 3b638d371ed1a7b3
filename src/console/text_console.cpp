/*
 * Keeps the text screen as cells in memory: output goes through putChar, which moves the cursor,
 * wraps and scrolls, and the presenter sees the result only when present() runs or a break ends
 * the program. Both readKey and readLine take keys from nextKey, which presents before it waits. A
 * Ctrl-Break noticed there or at the start of output throws ProgramExit, so it unwinds through
 * whatever code was using the console.
 */
#include "console/text_console.h"

#include "console/pc_keys.h"
#include "console/program_exit.h"

namespace {
using pc_key::kBackspace, pc_key::kCtrlA, pc_key::kCtrlD, pc_key::kCtrlF,
    pc_key::kCtrlS, pc_key::kEnter, pc_key::kEsc, pc_key::kLineFeed;
}  // namespace

TextConsole::TextConsole(KeySource& keys, TextPresenter& presenter)
    : keys_(keys), presenter_(presenter) {
  for (TextCell& cell : screen_.cells) {
    cell = TextCell{' ', foreground_, background_};
  }
}

void TextConsole::clearScreen() {
  for (TextCell& cell : screen_.cells) {
    cell = TextCell{' ', foreground_, background_};
  }
  screen_.cursorColumn = 1;
  screen_.cursorRow = 1;
}

void TextConsole::moveTo(int column, int row) {
  // An ignored move leaves the cursor in place, so writeLineAt and blankRun then write at the old
  // position. The check keeps the cursor within what screen_.at can index.
  if (column < 1 || column > TextScreen::kColumns || row < 1 ||
      row > TextScreen::kRows) {
    return;
  }
  screen_.cursorColumn = column;
  screen_.cursorRow = row;
}

void TextConsole::setColour(int colour) {
  foreground_ = static_cast<std::uint8_t>(colour & 15);
}

void TextConsole::write(std::string_view text) {
  // Checked once, before the first character, so a break never cuts a text in half.
  checkBreak();
  for (const char c : text) putChar(static_cast<std::uint8_t>(c));
}

void TextConsole::endLine() {
  checkBreak();
  putChar(kEnter);
  putChar(kLineFeed);
}

void TextConsole::writeLine(std::string_view text) {
  write(text);
  endLine();
}

void TextConsole::writeLineAt(int column, int row, std::string_view text) {
  moveTo(column, row);
  writeLine(text);
}

void TextConsole::blankRun(int column, int row, int count) {
  moveTo(column, row);
  // A count of 0 or less writes no blanks, as a negative one would convert to a huge size; the
  // line end still follows.
  if (count > 0) write(std::string(static_cast<std::size_t>(count), ' '));
  endLine();
}

void TextConsole::putChar(std::uint8_t c) {
  if (c == kEnter) {
    screen_.cursorColumn = 1;
    return;
  }
  if (c == kLineFeed) {
    lineFeed();
    return;
  }
  screen_.at(screen_.cursorColumn, screen_.cursorRow) =
      TextCell{c, foreground_, background_};
  // The wrap comes with the 80th column itself, so the cursor never rests at 81. Eighty characters
  // from column 1 followed by endLine therefore move down two rows.
  if (++screen_.cursorColumn > TextScreen::kColumns) {
    screen_.cursorColumn = 1;
    lineFeed();
  }
}

void TextConsole::lineFeed() {
  if (screen_.cursorRow < TextScreen::kRows) {
    ++screen_.cursorRow;
    return;
  }
  // Scroll up one row; the new bottom row is blank in the current colours.
  constexpr auto kRowCells = static_cast<std::size_t>(TextScreen::kColumns);
  auto& cells = screen_.cells;
  // Copying upwards in index order is sound because each source lies 80 cells ahead of its target.
  // The cursor stays in row 25.
  for (std::size_t i = kRowCells; i < cells.size(); ++i) {
    cells[i - kRowCells] = cells[i];
  }
  for (std::size_t i = cells.size() - kRowCells; i < cells.size(); ++i) {
    cells[i] = TextCell{' ', foreground_, background_};
  }
}

void TextConsole::present() {
  if (displayOwner_ != nullptr) {
    displayOwner_->presentDisplay();
  } else {
    presenter_.presentText(screen_);
  }
}

void TextConsole::checkBreak() {
  if (keys_.breakPending()) endByBreak();
}

void TextConsole::endByBreak() {
  if (displayOwner_ != nullptr) {
    DisplayOwner* owner = displayOwner_;
    // Cleared before the call, so a present() made during the surrender would show the text
    // screen.
    displayOwner_ = nullptr;
    owner->surrenderDisplay();
  }
  // Written directly: the break is being handled, not noticed again.
  for (const char c : std::string_view("^C")) {
    putChar(static_cast<std::uint8_t>(c));
  }
  putChar(kEnter);
  putChar(kLineFeed);
  presenter_.presentText(screen_);
  throw ProgramExit{255};
}

KeyEvent TextConsole::nextKey() {
  present();
  const KeyEvent key = keys_.readKey();
  // Break events end here, so readKey and readLine never have to handle one.
  if (key.kind == KeyEvent::Kind::Break) endByBreak();
  return key;
}

int TextConsole::readKey() {
  if (pendingScanCode_ >= 0) {
    // Handed out without a wait, but still a key read: a Ctrl-Break pressed
    // since the 0 ends the program here.
    checkBreak();
    const int scan = pendingScanCode_;
    pendingScanCode_ = -1;
    return scan;
  }
  const KeyEvent key = nextKey();
  if (key.kind == KeyEvent::Kind::NoCharacter) {
    // Kept for the next call: a key with scan code 59 gives 0 now and 59 then. readLine leaves a
    // pending code untouched.
    pendingScanCode_ = key.code;
    return 0;
  }
  return key.code;
}

void TextConsole::readKeysUntilEsc() {
  while (readKey() != kEsc) {
  }
}

void TextConsole::eraseLastEcho() {
  // Back one cell, over the start of the row to the end of the one above;
  // the blank written there is not an advance, so the cursor stays on it.
  if (screen_.cursorColumn > 1) {
    --screen_.cursorColumn;
  } else if (screen_.cursorRow > 1) {
    screen_.cursorColumn = TextScreen::kColumns;
    --screen_.cursorRow;
  }
  screen_.at(screen_.cursorColumn, screen_.cursorRow) =
      TextCell{' ', foreground_, background_};
}

std::string TextConsole::readLine() {
  std::string line;
  // Only codes from 32 up get here, each filling one cell, so line and echo stay in step and one
  // pop_back matches one eraseLastEcho.
  auto append = [&](char c) {
    line += c;
    write(std::string_view(&c, 1));
  };
  for (;;) {
    const KeyEvent key = nextKey();
    if (key.kind != KeyEvent::Kind::Character) continue;  // no character
    const std::uint8_t c = key.code;
    if (c >= 32) {
      if (line.size() < kMaxLineLength) append(static_cast<char>(c));
    } else if (c == kBackspace || c == kCtrlS) {
      if (!line.empty()) {
        line.pop_back();
        eraseLastEcho();
      }
    } else if (c == kEsc || c == kCtrlA) {
      while (!line.empty()) {
        line.pop_back();
        eraseLastEcho();
      }
    } else if (c == kCtrlD) {
      // Recall goes by position: with "3.5" before and "4" typed, Ctrl-D adds "." and Ctrl-F would
      // give "4.5". The earlier line already met the length limit, so none is checked.
      if (line.size() < previousLine_.size())
        append(previousLine_[line.size()]);
    } else if (c == kCtrlF) {
      while (line.size() < previousLine_.size()) {
        append(previousLine_[line.size()]);
      }
    } else if (c == kEnter) {
      endLine();
      // Saved before 13 and 10 are added, so recall never echoes a line end. An empty line leaves
      // nothing to recall.
      previousLine_ = line;
      line += "\r\n";
      return line;
    }
  }
}

#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/key_source.h"
#include "console/text_presenter.h"
#include "console/text_screen.h"

// The screen and keyboard service of every text screen: an 80 x 25 colour
// text mode with a cursor, scrolling, key reads without echo and an edited
// line input. All texts are code page 866.
class TextConsole {
 public:
  static constexpr std::size_t kMaxLineLength = 126;

  TextConsole(KeySource& keys, TextPresenter& presenter);

  // Every cell becomes a blank in the current colours; cursor to (1,1).
  void clearScreen();
  // Off-screen positions are ignored.
  void moveTo(int column, int row);
  // Foreground 0..15 (higher bits ignored); the background never changes.
  void setColour(int colour);
  int colour() const { return foreground_; }
  // Text at the cursor; 13 to column 1, 10 one row down, wrap after column
  // 80, scrolling when the cursor would pass below row 25.
  void write(std::string_view text);
  // Codes 13 and 10.
  void endLine();
  // write(text) then endLine().
  void writeLine(std::string_view text);
  // moveTo(column, row), then writeLine(text).
  void writeLineAt(int column, int row, std::string_view text);
  // `count` blanks at (column, row), then a line end.
  void blankRun(int column, int row, int count);

  // One key, no echo: a character code, or 0 for a key without a character,
  // whose scan code the next readKey returns.
  int readKey();
  // Reads keys until Esc (27).
  void readKeysUntilEsc();

  // One edited line, echoed at the cursor, handed over with codes 13 and 10
  // appended.
  std::string readLine();

  const TextScreen& screen() const { return screen_; }

  // While set, blocking reads present `owner` instead of the text screen,
  // and Ctrl-Break makes it give the display back first.
  void setDisplayOwner(DisplayOwner* owner) { displayOwner_ = owner; }

  // Shows the current display now (also done before every blocking read).
  void present();

 private:
  KeyEvent nextKey();  // presents, reads, handles Ctrl-Break
  [[noreturn]] void endByBreak();
  void putChar(std::uint8_t c);
  void lineFeed();
  void eraseLastEcho();
  void checkBreak();

  KeySource& keys_;
  TextPresenter& presenter_;
  DisplayOwner* displayOwner_ = nullptr;
  TextScreen screen_;
  std::uint8_t foreground_ = 7;
  std::uint8_t background_ = 0;
  int pendingScanCode_ = -1;
  std::string previousLine_;
};

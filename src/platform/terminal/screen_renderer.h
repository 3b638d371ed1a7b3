#pragma once

#include <string>
#include <vector>

#include "console/text_screen.h"
#include "platform/terminal/terminal_colours.h"

// Turns text screens into the bytes that show them on a VT terminal: plain
// ECMA-48 sequences that xterm, VTE, Konsole, tmux, screen and the Linux
// console all know, UTF-8 text, the PC's 16 colours as the terminal's 16
// ANSI colours or, where it takes them, as 24-bit colours. Remembers what
// the terminal shows, so that after the first frame only the cells that
// changed are sent.
class ScreenRenderer {
 public:
  // The smallest terminal the screen fits in: a 24-row one shows 24 of the
  // 25 rows, those around the cursor.
  static constexpr int kMinColumns = 80;
  static constexpr int kMinRows = 24;

  // The screen row shown on the terminal's first row.
  static int firstShownRow(int terminalRows, int cursorRow);

  // How colours are written from the next frame on (16 ANSI colours until
  // told otherwise).
  void setColourDepth(ColourDepth depth);

  // The bytes that make a terminal of `columns` x `rows` (at least the
  // minimum) show `screen` with the cursor at the screen's cursor. A whole
  // frame paints the terminal black beyond the screen too.
  std::string render(const TextScreen& screen, int columns, int rows);

  // Forgets what the terminal shows (after a resize, or after someone else
  // wrote to it): the next frame clears the terminal and paints it whole.
  void invalidate() { valid_ = false; }
  // Whether the next frame paints the terminal whole.
  bool paintsWhole() const { return !valid_; }
  // The terminal was erased by someone else (a picture taken down): none
  // of the last frame shows any more, and the next frame paints whole.
  void erased();

  // The bytes that hand the terminal back: the cursor on the line below the
  // last one the program wrote on, colours and attributes reset, the cursor
  // visible, the terminal's own background back beside and below the
  // screen. What was shown stays readable above the shell's prompt.
  std::string farewell() const;

  // What a terminal of `columns` x `rows`, too small for the screen, shows
  // instead: how large it must be, in Russian as the screens are and then
  // in English, light grey on black. The next frame paints whole.
  std::string tooSmallNotice(int columns, int rows);

  // `screen` as plain lines for a terminal too small to show it: its rows
  // up to the last one used, trailing blanks dropped, no colours, each
  // ended by CR LF. What the program's last screen said ("^C", the failure
  // lines) can so be read after it ends.
  static std::string plainText(const TextScreen& screen);

 private:
  struct Cursor {
    int column = 0;  // on the terminal, 1-based; 0 when not known
    int row = 0;
  };

  void moveTo(std::string& out, int column, int row);
  void setColours(std::string& out, const TextCell& cell);

  ColourDepth depth_ = ColourDepth::Ansi16;
  bool valid_ = false;
  int columns_ = kMinColumns;  // of the terminal, at the last frame
  int shownRows_ = 0;          // terminal rows in use, 24 or 25
  int firstRow_ = 1;
  std::vector<TextCell> shown_;  // what the terminal shows, shownRows_ x 80
  Cursor cursor_;
  int fg_ = -1;  // the terminal's current colours (PC numbers), -1: unknown
  int bg_ = -1;
};

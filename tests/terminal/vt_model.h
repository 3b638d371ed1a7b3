/*
 * Replays a byte stream into a grid of cells so that a test can ask what the screen would show.
 * feed() dispatches each byte: control bytes move the cursor, ESC goes to escape(), and everything
 * else is decoded from UTF-8 and handed to print(). The cursor, current colours and pending wrap
 * persist from one feed() to the next, but a partly received sequence or character does not, so
 * each must arrive whole in one call. Input outside the modelled set is tallied instead of
 * stopping the replay.
 */
#pragma once

// A small model of a VT terminal, written from the ECMA-48 rules rather
// than from the renderer, so that what the renderer sends can be checked by
// what a terminal would show: CUP, ED, EL, SGR colours, cursor visibility,
// BS, CR, LF with scrolling, UTF-8 text with the wrap that waits at the last
// column.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class VtModel {
 public:
  struct Cell {
    char32_t ch = U'#';  // what a terminal showed before: not a blank
    int fg = -1;         // SGR code in force when written; -1: default
    int bg = -1;
    bool written = false;  // since clearWrittenMarks
  };

  VtModel(int columns, int rows)
      : columns_(columns),
        rows_(rows),
        cells_(static_cast<std::size_t>(columns * rows)) {}

  // Columns and rows count from 1, as in cursor addressing: with 80 columns, column 1 of row 2 is
  // index 80. There is no bounds check, so callers must stay inside the grid.
  Cell& at(int column, int row) {
    return cells_[static_cast<std::size_t>((row - 1) * columns_ + column - 1)];
  }
  int cursorColumn() const { return column_; }
  int cursorRow() const { return row_; }
  bool cursorVisible() const { return cursorVisible_; }
  int fg() const { return fg_; }
  int bg() const { return bg_; }
  int unknownSequences() const { return unknown_; }
  // The last operating system command's text (a title: "2;...").
  const std::string& title() const { return title_; }

  // Call before feeding an update to learn which cells that update prints; contents and colours
  // stay as they are.
  void clearWrittenMarks() {
    for (Cell& c : cells_) c.written = false;
  }

  // Row `row` as UTF-8, `length` cells from column `column`.
  std::string text(int column, int row, int length) {
    std::string out;
    for (int c = column; c < column + length; ++c) {
      const char32_t u = at(c, row).ch;
      if (u < 0x80) {
        out.push_back(static_cast<char>(u));
      } else if (u < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (u >> 6)));
        out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
      } else {
        // Three-byte form: U+2500 becomes E2 94 80.
        out.push_back(static_cast<char>(0xE0 | (u >> 12)));
        out.push_back(static_cast<char>(0x80 | ((u >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (u & 0x3F)));
      }
    }
    return out;
  }

  void feed(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
      const auto b = static_cast<unsigned char>(bytes[i]);
      if (b == 0x1B) {
        i = escape(bytes, i + 1);
      } else if (b == '\r') {
        column_ = 1;
        wrapPending_ = false;
        ++i;
      } else if (b == '\n') {
        lineFeed();
        ++i;
      } else if (b == '\b') {
        // Backspace only moves the cursor, stopping at column 1; the character there stays.
        if (column_ > 1) --column_;
        wrapPending_ = false;
        ++i;
      } else if (b < 0x20) {
        ++unknown_;
        ++i;
      } else {
        char32_t u = b;
        std::size_t len = 1;
        if (b >= 0xF0) {
          // The lead byte's mask strips its length bits, then each continuation byte adds six
          // more: D0 92 gives 0x10, then 0x412.
          u = b & 0x07;
          len = 4;
        } else if (b >= 0xE0) {
          u = b & 0x0F;
          len = 3;
        } else if (b >= 0xC0) {
          u = b & 0x1F;
          len = 2;
        }
        for (std::size_t k = 1; k < len && i + k < bytes.size(); ++k) {
          u = (u << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
        }
        print(u);
        i += len;
      }
    }
  }

 private:
  void lineFeed() {
    wrapPending_ = false;
    if (row_ < rows_) {
      ++row_;
      return;
    }
    // On the last row the cursor stays put and the grid shifts up: dropping the first row's cells
    // makes row 2 row 1. The new bottom row takes the current colours and counts as unwritten.
    cells_.erase(cells_.begin(), cells_.begin() + columns_);
    cells_.resize(cells_.size() + static_cast<std::size_t>(columns_),
                  Cell{U' ', fg_, bg_, false});
  }

  void print(char32_t u) {
    // The wrap happens only when another character arrives. On 80 columns the 80th leaves the
    // cursor at column 80, so a CR LF after it moves down one row, not two.
    if (wrapPending_) {
      column_ = 1;
      lineFeed();
    }
    at(column_, row_) = {u, fg_, bg_, true};
    if (column_ < columns_) {
      ++column_;
    } else {
      wrapPending_ = true;
    }
  }

  void erase(std::size_t from) {
    for (std::size_t k = from; k < cells_.size(); ++k) {
      // Blanks take the current background, and the written mark is carried over, so erasing never
      // counts as printing.
      cells_[k] = {U' ', fg_, bg_, cells_[k].written};
    }
  }

  std::size_t escape(std::string_view bytes, std::size_t i) {
    if (i < bytes.size() && bytes[i] == ']') {
      // An operating system command (a title): up to BEL or ST.
      const std::size_t end = bytes.find_first_of("\x07\x1b", i);
      if (end == std::string_view::npos) return bytes.size();
      title_ = std::string(bytes.substr(i + 1, end - i - 1));
      // BEL is one byte, while ST is two (ESC and a backslash), hence the different skips.
      return bytes[end] == '\x07' ? end + 1 : end + 2;
    }
    if (i < bytes.size() && (bytes[i] == '7' || bytes[i] == '8')) {
      if (bytes[i] == '7') {
        saved_ = {column_, row_, fg_, bg_};
      } else {
        column_ = saved_.column;
        row_ = saved_.row;
        fg_ = saved_.fg;
        bg_ = saved_.bg;
        wrapPending_ = false;
      }
      return i + 1;
    }
    if (i >= bytes.size() || bytes[i] != '[') {
      ++unknown_;
      return i + 1;
    }
    ++i;
    bool privateMarker = false;
    if (i < bytes.size() && bytes[i] == '?') {
      privateMarker = true;
      ++i;
    }
    // -1 marks an omitted parameter, so each command can apply its own default; ESC[m therefore
    // acts as a reset.
    std::vector<int> params{-1};
    while (i < bytes.size() &&
           ((bytes[i] >= '0' && bytes[i] <= '9') || bytes[i] == ';')) {
      if (bytes[i] == ';') {
        params.push_back(-1);
      } else {
        int& p = params.back();
        // The first digit replaces the -1: "25" goes -1, 2, 25.
        p = (p < 0 ? 0 : p * 10) + (bytes[i] - '0');
      }
      ++i;
    }
    if (i >= bytes.size()) return i;
    const char final = bytes[i];
    auto param = [&](std::size_t k, int fallback) {
      return k < params.size() && params[k] >= 0 ? params[k] : fallback;
    };
    if (privateMarker) {
      if (param(0, 0) == 25 && final == 'h') {
        cursorVisible_ = true;
      } else if (param(0, 0) == 25 && final == 'l') {
        cursorVisible_ = false;
      } else {
        ++unknown_;
      }
      return i + 1;
    }
    switch (final) {
      case 'H':
        // Row comes before column, both default to 1, and values past the edge are clamped: 99;200
        // on an 80x25 grid lands on column 80, row 25.
        row_ = std::min(param(0, 1), rows_);
        column_ = std::min(param(1, 1), columns_);
        wrapPending_ = false;
        break;
      case 'J':
        if (param(0, 0) == 2) {
          erase(0);
        } else if (param(0, 0) == 0) {
          erase(static_cast<std::size_t>((row_ - 1) * columns_ + column_ - 1));
        } else {
          ++unknown_;
        }
        break;
      case 'K':
        if (param(0, 0) == 0) {
          for (int c = column_; c <= columns_; ++c) {
            Cell& cell = at(c, row_);
            cell = {U' ', fg_, bg_, cell.written};
          }
        } else {
          ++unknown_;
        }
        break;
      case 'm':
        // Parameters apply left to right, so 0;31 resets and then sets red.
        for (const int p : params) sgr(p < 0 ? 0 : p);
        break;
      default:
        ++unknown_;
    }
    return i + 1;
  }

  void sgr(int p) {
    if (p == 0) {
      fg_ = bg_ = -1;
    } else if ((p >= 30 && p <= 37) || (p >= 90 && p <= 97)) {
      fg_ = p;
    } else if ((p >= 40 && p <= 47) || (p >= 100 && p <= 107)) {
      bg_ = p;
    } else {
      ++unknown_;
    }
  }

  int columns_;
  int rows_;
  std::vector<Cell> cells_;
  int column_ = 1;
  int row_ = 1;
  // True only while the cursor is in the last column, just after a character was printed there.
  bool wrapPending_ = false;
  bool cursorVisible_ = false;
  int fg_ = -1;
  int bg_ = -1;
  int unknown_ = 0;
  // The initial values make a restore without an earlier save go to the top left with default
  // colours.
  struct Saved {
    int column = 1;
    int row = 1;
    int fg = -1;
    int bg = -1;
  } saved_;
  std::string title_;
};

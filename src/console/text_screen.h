#pragma once

#include <array>
#include <cstdint>

// The 80 x 25 colour text screen as data: what a presenter shows.
struct TextCell {
  std::uint8_t ch = ' ';  // code page 866
  std::uint8_t fg = 7;    // 0..15
  std::uint8_t bg = 0;    // 0..15
  friend bool operator==(const TextCell&, const TextCell&) = default;
};

// Whether a cell shows no character, only its background: a space, or code
// 0 or 255, whose glyphs are blank too. Where the screen is read as text,
// such cells at a row's end are no part of it.
constexpr bool IsBlank(const TextCell& cell) {
  return cell.ch == ' ' || cell.ch == 0 || cell.ch == 255;
}

// The last column of `row` that shows a character, 0 for none.
template <class Screen>
int LastShownColumn(const Screen& screen, int row) {
  int last = Screen::kColumns;
  while (last >= 1 && IsBlank(screen.at(last, row))) --last;
  return last;
}

struct TextScreen {
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;

  std::array<TextCell, kColumns * kRows> cells{};
  int cursorColumn = 1;  // 1..80
  int cursorRow = 1;     // 1..25

  TextCell& at(int column, int row) {
    // (1,1) is index 0 and (80,25) is 1999; callers must keep to that range.
    return cells[static_cast<std::size_t>((row - 1) * kColumns + column - 1)];
  }
  const TextCell& at(int column, int row) const {
    return cells[static_cast<std::size_t>((row - 1) * kColumns + column - 1)];
  }
};

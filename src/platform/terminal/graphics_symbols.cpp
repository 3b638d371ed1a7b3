#include "platform/terminal/graphics_symbols.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "console/cp866.h"
#include "console/utf8.h"
#include "platform/terminal/ansi_colour.h"
#include "platform/terminal/escape_sequences.h"

namespace {

void AppendColour(std::string& out, int colour, const SymbolOptions& options) {
  out += vt::kCsi;
  if (options.boldBright) {
    out += colour >= 8 ? "1;3" : "22;3";
    out += static_cast<char>('0' + AnsiColourOf(colour));
  } else {
    AppendSgrColour(out, colour, false, options.depth);
  }
  out += 'm';
}

// Dot bit layout: bit (row * 2 + column) within the cell.
char32_t BrailleOf(unsigned m) {
  // Braille numbers its dots down the left column first, then the right,
  // with the fourth row added later as dots 7 and 8.
  static constexpr std::array<unsigned, 8> kBit = {0x01, 0x08, 0x02, 0x10,
                                                   0x04, 0x20, 0x40, 0x80};
  unsigned b = 0;
  for (std::size_t i = 0; i < 8; ++i) {
    if (m & (1u << i)) b |= kBit[i];
  }
  return b == 0 ? U' ' : static_cast<char32_t>(0x2800 + b);
}

char32_t SextantOf(unsigned m) {
  // The sextant block leaves out the four patterns older blocks already
  // have: empty, full, left half and right half.
  if (m == 0) return U' ';
  if (m == 63) return U'\u2588';
  if (m == 21) return U'\u258C';
  if (m == 42) return U'\u2590';
  unsigned index = m - 1;
  if (m > 21) --index;
  if (m > 42) --index;
  return static_cast<char32_t>(0x1FB00 + index);
}

char32_t BlockOf(unsigned m) {
  // Only the half blocks: every lit dot stays lit, a pattern they cannot
  // draw takes the full block.
  switch (m) {
    case 0:
      return U' ';
    case 1:
    case 2:
    case 3:
      return U'\u2580';  // upper half
    case 4:
    case 8:
    case 12:
      return U'\u2584';  // lower half
    case 5:
      return U'\u258C';  // left half
    case 10:
      return U'\u2590';  // right half
    default:
      return U'\u2588';
  }
}

}  // namespace

std::string EncodeSymbols(const Framebuffer& fb,
                          const std::vector<SurfaceText>& texts,
                          const SymbolOptions& options) {
  const int cols = std::max(1, options.columns);
  const int rows = std::max(1, options.rows);
  const int dotRows = options.style == SymbolStyle::Braille    ? 4
                      : options.style == SymbolStyle::Sextants ? 3
                                                               : 2;
  const int dotsX = cols * 2;
  const int dotsY = rows * dotRows;
  const auto ucols = static_cast<std::size_t>(cols);
  const auto cells = ucols * static_cast<std::size_t>(rows);

  // Glyph pixels of the texts are left out of the dots: the texts come back
  // as characters, and their pixels would only smear the cells around them.
  std::vector<std::uint8_t> hidden(fb.pixels.size(), 0);
  for (const SurfaceText& t : texts) {
    const int x1 =
        std::min(fb.width, t.x + 8 * static_cast<int>(t.text.size()));
    const int y1 = std::min(fb.height, t.y + 8);
    for (int y = std::max(0, t.y); y < y1; ++y)
      for (int x = std::max(0, t.x); x < x1; ++x)
        hidden[static_cast<std::size_t>(y) *
                   static_cast<std::size_t>(fb.width) +
               static_cast<std::size_t>(x)] = 1;
  }

  std::vector<unsigned> mask(cells, 0);
  std::vector<std::array<std::uint16_t, 16>> counts(cells);
  for (auto& c : counts) c.fill(0);
  // Pixel x lies under dot x * dotsX / width; integer mapping keeps every
  // pixel under exactly one dot whatever the grid.
  std::vector<int> dotOfX(static_cast<std::size_t>(fb.width));
  for (int x = 0; x < fb.width; ++x)
    dotOfX[static_cast<std::size_t>(x)] = x * dotsX / fb.width;
  for (int y = 0; y < fb.height; ++y) {
    const int dy = y * dotsY / fb.height;
    const int cellRow = dy / dotRows;
    const int rowInCell = dy % dotRows;
    const std::size_t base =
        static_cast<std::size_t>(y) * static_cast<std::size_t>(fb.width);
    for (int x = 0; x < fb.width; ++x) {
      const std::size_t i = base + static_cast<std::size_t>(x);
      const std::uint8_t c = fb.pixels[i] & 15u;
      if (c == 0 || hidden[i]) continue;
      const int dx = dotOfX[static_cast<std::size_t>(x)];
      const std::size_t cell = static_cast<std::size_t>(cellRow) * ucols +
                               static_cast<std::size_t>(dx / 2);
      mask[cell] |= 1u << (rowInCell * 2 + (dx & 1));
      ++counts[cell][c];
    }
  }

  std::vector<char32_t> glyph(cells);
  std::vector<std::uint8_t> colour(cells, 7);
  for (std::size_t i = 0; i < cells; ++i) {
    const unsigned m = mask[i];
    glyph[i] = options.style == SymbolStyle::Braille    ? BrailleOf(m)
               : options.style == SymbolStyle::Sextants ? SextantOf(m)
                                                        : BlockOf(m);
    int best = 7;
    for (int c = 1; c < 16; ++c) {
      if (counts[i][static_cast<std::size_t>(c)] >
          counts[i][static_cast<std::size_t>(best)])
        best = c;
    }
    colour[i] = static_cast<std::uint8_t>(best);
  }

  for (const SurfaceText& t : texts) {
    const int y = t.tickY >= 0 ? t.tickY : t.y;
    const int x = t.tickX >= 0 ? t.tickX : t.x;
    const int row = std::clamp(y, 0, fb.height - 1) * rows / fb.height;
    int col = std::clamp(x, 0, fb.width - 1) * cols / fb.width;
    if (row < 0 || row >= rows) continue;
    for (char ch : t.text) {
      if (col >= cols) break;
      const std::size_t i =
          static_cast<std::size_t>(row) * ucols + static_cast<std::size_t>(col);
      glyph[i] = cp866::ToUnicode(static_cast<std::uint8_t>(ch));
      colour[i] = t.colour & 15u;
      ++col;
    }
  }

  std::string out;
  out.reserve(cells * 4 + static_cast<std::size_t>(rows) * 16);
  // A known state first: no attributes, black background for every cell
  // written, so the picture looks the same on a light terminal.
  out += BlackBackground(options.depth);
  int current = -1;
  for (int r = 0; r < rows; ++r) {
    vt::AppendCursorTo(out, 1, r + 1);
    for (int c = 0; c < cols; ++c) {
      const std::size_t i =
          static_cast<std::size_t>(r) * ucols + static_cast<std::size_t>(c);
      if (glyph[i] != U' ' && colour[i] != current) {
        AppendColour(out, colour[i], options);
        current = colour[i];
      }
      utf8::Append(out, glyph[i]);
    }
  }
  out += vt::kAttributesOff;
  return out;
}

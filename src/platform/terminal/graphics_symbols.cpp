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

int DotRowsOf(SymbolStyle style) {
  switch (style) {
    case SymbolStyle::Braille:
      return 4;
    case SymbolStyle::Sextants:
      return 3;
    case SymbolStyle::Blocks:
      break;
  }
  return 2;
}

char32_t GlyphOf(SymbolStyle style, unsigned dots) {
  switch (style) {
    case SymbolStyle::Braille:
      return BrailleOf(dots);
    case SymbolStyle::Sextants:
      return SextantOf(dots);
    case SymbolStyle::Blocks:
      break;
  }
  return BlockOf(dots);
}

// What the terminal's cell grid shows: a glyph and a colour per cell, row
// by row.
class CellPicture {
 public:
  CellPicture(const Framebuffer& fb, const SymbolOptions& options)
      : fb_(fb),
        style_(options.style),
        columns_(std::max(1, options.columns)),
        rows_(std::max(1, options.rows)),
        cells_(static_cast<std::size_t>(columns_) *
               static_cast<std::size_t>(rows_)),
        glyph_(cells_),
        colour_(cells_, 7) {}

  // The surface's lit pixels as dots; glyph pixels of the texts are left
  // out: the texts come back as characters, and their pixels would only
  // smear the cells around them.
  void drawDots(const std::vector<SurfaceText>& texts);
  // The texts as characters at the cells their pixel positions fall in,
  // over the dots; a tick's label in its tick's cell row or from its tick's
  // cell column.
  void writeTexts(const std::vector<SurfaceText>& texts);
  // Row by row with absolute cursor positions, on an explicit black.
  std::string encode(const SymbolOptions& options) const;

 private:
  std::vector<std::uint8_t> textPixels(
      const std::vector<SurfaceText>& texts) const;
  std::size_t cell(int column, int row) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns_) +
           static_cast<std::size_t>(column);
  }

  const Framebuffer& fb_;
  SymbolStyle style_;
  int columns_;
  int rows_;
  std::size_t cells_;
  std::vector<char32_t> glyph_;
  std::vector<std::uint8_t> colour_;
};

std::vector<std::uint8_t> CellPicture::textPixels(
    const std::vector<SurfaceText>& texts) const {
  std::vector<std::uint8_t> hidden(fb_.pixels.size(), 0);
  for (const SurfaceText& t : texts) {
    const int x1 =
        std::min(fb_.width, t.x + 8 * static_cast<int>(t.text.size()));
    const int y1 = std::min(fb_.height, t.y + 8);
    for (int y = std::max(0, t.y); y < y1; ++y)
      for (int x = std::max(0, t.x); x < x1; ++x)
        hidden[static_cast<std::size_t>(y) *
                   static_cast<std::size_t>(fb_.width) +
               static_cast<std::size_t>(x)] = 1;
  }
  return hidden;
}

void CellPicture::drawDots(const std::vector<SurfaceText>& texts) {
  const std::vector<std::uint8_t> hidden = textPixels(texts);
  const int dotRows = DotRowsOf(style_);
  const int dotsX = columns_ * 2;
  const int dotsY = rows_ * dotRows;
  std::vector<unsigned> mask(cells_, 0);
  std::vector<std::array<std::uint16_t, 16>> counts(cells_);
  for (auto& c : counts) c.fill(0);
  // Pixel x lies under dot x * dotsX / width; integer mapping keeps every
  // pixel under exactly one dot whatever the grid.
  std::vector<int> dotOfX(static_cast<std::size_t>(fb_.width));
  for (int x = 0; x < fb_.width; ++x)
    dotOfX[static_cast<std::size_t>(x)] = x * dotsX / fb_.width;
  for (int y = 0; y < fb_.height; ++y) {
    const int dy = y * dotsY / fb_.height;
    const int cellRow = dy / dotRows;
    const int rowInCell = dy % dotRows;
    const std::size_t base =
        static_cast<std::size_t>(y) * static_cast<std::size_t>(fb_.width);
    for (int x = 0; x < fb_.width; ++x) {
      const std::size_t i = base + static_cast<std::size_t>(x);
      const std::uint8_t c = fb_.pixels[i] & 15u;
      if (c == 0 || hidden[i]) continue;
      const int dx = dotOfX[static_cast<std::size_t>(x)];
      const std::size_t at = cell(dx / 2, cellRow);
      mask[at] |= 1u << (rowInCell * 2 + (dx & 1));
      ++counts[at][c];
    }
  }
  // A dot is lit when any pixel under it is lit; a cell takes the colour
  // most of its lit pixels have.
  for (std::size_t i = 0; i < cells_; ++i) {
    glyph_[i] = GlyphOf(style_, mask[i]);
    int best = 7;
    for (int c = 1; c < 16; ++c) {
      if (counts[i][static_cast<std::size_t>(c)] >
          counts[i][static_cast<std::size_t>(best)])
        best = c;
    }
    colour_[i] = static_cast<std::uint8_t>(best);
  }
}

void CellPicture::writeTexts(const std::vector<SurfaceText>& texts) {
  for (const SurfaceText& t : texts) {
    const int y = t.tickY >= 0 ? t.tickY : t.y;
    const int x = t.tickX >= 0 ? t.tickX : t.x;
    const int row = std::clamp(y, 0, fb_.height - 1) * rows_ / fb_.height;
    int column = std::clamp(x, 0, fb_.width - 1) * columns_ / fb_.width;
    if (row < 0 || row >= rows_) continue;
    for (const char ch : t.text) {
      if (column >= columns_) break;
      const std::size_t at = cell(column++, row);
      glyph_[at] = cp866::ToUnicode(static_cast<std::uint8_t>(ch));
      colour_[at] = t.colour & 15u;
    }
  }
}

std::string CellPicture::encode(const SymbolOptions& options) const {
  std::string out;
  out.reserve(cells_ * 4 + static_cast<std::size_t>(rows_) * 16);
  // A known state first: no attributes, black background for every cell
  // written, so the picture looks the same on a light terminal.
  out += BlackBackground(options.depth);
  int current = -1;
  for (int r = 0; r < rows_; ++r) {
    vt::AppendCursorTo(out, 1, r + 1);
    for (int c = 0; c < columns_; ++c) {
      const std::size_t i = cell(c, r);
      if (glyph_[i] != U' ' && colour_[i] != current) {
        AppendColour(out, colour_[i], options);
        current = colour_[i];
      }
      utf8::Append(out, glyph_[i]);
    }
  }
  out += vt::kAttributesOff;
  return out;
}

}  // namespace

std::string EncodeSymbols(const Framebuffer& fb,
                          const std::vector<SurfaceText>& texts,
                          const SymbolOptions& options) {
  CellPicture picture(fb, options);
  picture.drawDots(texts);
  picture.writeTexts(texts);
  return picture.encode(options);
}

#include "platform/terminal/graphics_sixel.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/terminal/escape_sequences.h"
#include "plot/pc_palette.h"

namespace {

void AppendNumber(std::string& out, int n) { out += std::to_string(n); }

// Sixel colour registers take percentages; rounding 170 to 67 % lands on
// 171 in the terminal, as near as the format gets.
int Percent(std::uint8_t v) { return (v * 100 + 127) / 255; }

void AppendRun(std::string& out, char sixel, int count) {
  if (count <= 0) return;
  // "!n" costs at least two more bytes than it saves below four repeats.
  if (count >= 4) {
    out += '!';
    AppendNumber(out, count);
    out += sixel;
  } else {
    out.append(static_cast<std::size_t>(count), sixel);
  }
}

}  // namespace

std::string EncodeSixel(const Framebuffer& fb, int scale, int marginLeft,
                        int marginTop) {
  if (scale < 1) scale = 1;
  marginLeft = std::max(0, marginLeft);
  marginTop = std::max(0, marginTop);
  const int outHeight = marginTop + fb.height * scale;
  const auto w = static_cast<std::size_t>(fb.width);
  // Column 0 is the left margin, column x + 1 the source column x.
  const std::size_t columns = w + 1;
  const auto widthOf = [&](std::size_t column) {
    return column == 0 ? marginLeft : scale;
  };

  std::string out;
  out.reserve(16384);
  // P2 = 1: pixels the image does not set keep what is there; every pixel
  // is set anyway. Raster attributes fix the aspect at 1:1 and the size.
  out += vt::kDcs;
  out += "0;1;0q\"1;1;";
  AppendNumber(out, marginLeft + fb.width * scale);
  out += ';';
  AppendNumber(out, outHeight);
  for (int c = 0; c < 16; ++c) {
    const Rgb& rgb = kPcPalette[static_cast<std::size_t>(c)];
    out += '#';
    AppendNumber(out, c);
    out += ";2;";
    AppendNumber(out, Percent(rgb.r));
    out += ';';
    AppendNumber(out, Percent(rgb.g));
    out += ';';
    AppendNumber(out, Percent(rgb.b));
  }

  // masks[c * columns + x]: the six bits of colour c in column x of the
  // current band.
  std::vector<std::uint8_t> masks(16 * columns, 0);
  for (int top = 0; top < outHeight; top += 6) {
    unsigned present = 0;
    for (int r = 0; r < 6 && top + r < outHeight; ++r) {
      const auto bit = static_cast<std::uint8_t>(1u << r);
      if (marginLeft > 0) {
        masks[0] |= bit;
        present |= 1u;
      }
      if (top + r < marginTop) {
        for (std::size_t x = 1; x < columns; ++x) masks[x] |= bit;
        present |= 1u;
        continue;
      }
      const int y = (top + r - marginTop) / scale;
      const std::uint8_t* row = &fb.pixels[static_cast<std::size_t>(y) * w];
      for (std::size_t x = 0; x < w; ++x) {
        const unsigned c = row[x] & 15u;
        masks[c * columns + x + 1] |= bit;
        present |= 1u << c;
      }
    }
    bool first = true;
    for (unsigned c = 0; c < 16; ++c) {
      if (!(present & (1u << c))) continue;
      std::uint8_t* m = &masks[c * columns];
      // Trailing empty sixels draw nothing: stop at the last set column.
      std::size_t end = columns;
      while (end > 0 && m[end - 1] == 0) --end;
      if (!first) out += '$';
      first = false;
      out += '#';
      AppendNumber(out, static_cast<int>(c));
      std::size_t x = 0;
      while (x < end) {
        const std::uint8_t v = m[x];
        int pixels = 0;
        for (; x < end && m[x] == v; ++x) pixels += widthOf(x);
        AppendRun(out, static_cast<char>('?' + v), pixels);
      }
      std::fill(m, m + columns, std::uint8_t{0});
    }
    if (top + 6 < outHeight) out += '-';
  }
  out += vt::kSt;
  return out;
}

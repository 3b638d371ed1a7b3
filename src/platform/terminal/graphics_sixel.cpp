#include "platform/terminal/graphics_sixel.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/terminal/csi_parameters.h"
#include "platform/terminal/escape_sequences.h"
#include "plot/pc_palette.h"

namespace {

// The largest sixel picture the terminal takes (XTSMGRAPHICS); whether it
// has sixels at all its device attributes say.
constexpr std::string_view kQuery = "\x1b[?2;1;0S";
// The device attribute of sixel graphics.
constexpr int kSixelAttribute = 4;

// A reply's numbers, empty fields as 0.
std::vector<int> Numbers(std::string_view params) {
  std::vector<int> out = ReadCsiParameters(params).values;
  for (int& n : out) n = n < 0 ? 0 : n;
  return out;
}

void Read(const TerminalReply& reply, PixelSupport& support) {
  if (reply.kind != '[' || !reply.body.starts_with('?')) return;
  const std::vector<int> n = Numbers(reply.body);
  if (reply.final == 'c') {
    if (std::find(n.begin(), n.end(), kSixelAttribute) != n.end())
      support.available = true;
  } else if (reply.final == 'S' && n.size() >= 4 && n[0] == 2 && n[1] == 0) {
    support.maxWidth = n[2];
    support.maxHeight = n[3];
  }
}

bool KnownByName(TerminalChannel& channel) {
  const std::string term = channel.environment("TERM");
  return term.starts_with("foot") || term.starts_with("mlterm") ||
         !channel.environment("KONSOLE_VERSION").empty() ||
         !channel.environment("WT_SESSION").empty();
}

std::string TakeDown() { return {}; }

void AppendNumber(std::string& out, int n) { out += std::to_string(n); }

// Sixel colour registers take percentages; rounding 170 to 67 % lands on
// 171 in the terminal, as near as the format gets.
int Percent(std::uint8_t v) { return (v * 100 + 127) / 255; }

// P2 = 1: pixels the image does not set keep what is there; every pixel is
// set anyway. Raster attributes fix the aspect at 1:1 and the size. Then
// the 16 colour registers.
void AppendHead(std::string& out, int width, int height) {
  out += vt::kDcs;
  out += "0;1;0q\"1;1;";
  AppendNumber(out, width);
  out += ';';
  AppendNumber(out, height);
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
}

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

// One band of six pixel rows at a time: for each colour, the six bits of
// each column. Column 0 is the left margin, column x + 1 the source
// column x.
class Bands {
 public:
  Bands(const Framebuffer& fb, int scale, int marginLeft, int marginTop)
      : fb_(fb),
        scale_(scale),
        marginLeft_(marginLeft),
        marginTop_(marginTop),
        columns_(static_cast<std::size_t>(fb.width) + 1),
        masks_(16 * columns_, 0) {}

  void append(std::string& out, int top, int height) {
    const unsigned present = fill(top, height);
    bool first = true;
    for (unsigned c = 0; c < 16; ++c) {
      if (!(present & (1u << c))) continue;
      if (!first) out += '$';
      first = false;
      appendColour(out, c);
    }
  }

 private:
  // Sets the band's bits; which colours it has.
  unsigned fill(int top, int height) {
    const auto w = static_cast<std::size_t>(fb_.width);
    unsigned present = 0;
    for (int r = 0; r < 6 && top + r < height; ++r) {
      const auto bit = static_cast<std::uint8_t>(1u << r);
      if (marginLeft_ > 0) {
        masks_[0] |= bit;
        present |= 1u;
      }
      if (top + r < marginTop_) {
        for (std::size_t x = 1; x < columns_; ++x) masks_[x] |= bit;
        present |= 1u;
        continue;
      }
      const int y = (top + r - marginTop_) / scale_;
      const std::uint8_t* row = &fb_.pixels[static_cast<std::size_t>(y) * w];
      for (std::size_t x = 0; x < w; ++x) {
        const unsigned c = row[x] & 15u;
        masks_[c * columns_ + x + 1] |= bit;
        present |= 1u << c;
      }
    }
    return present;
  }

  // Colour `c`'s runs in the band, its bits cleared for the next.
  void appendColour(std::string& out, unsigned c) {
    std::uint8_t* m = &masks_[c * columns_];
    // Trailing empty sixels draw nothing: stop at the last set column.
    std::size_t end = columns_;
    while (end > 0 && m[end - 1] == 0) --end;
    out += '#';
    AppendNumber(out, static_cast<int>(c));
    std::size_t x = 0;
    while (x < end) {
      const std::uint8_t v = m[x];
      int pixels = 0;
      for (; x < end && m[x] == v; ++x) pixels += x == 0 ? marginLeft_ : scale_;
      AppendRun(out, static_cast<char>('?' + v), pixels);
    }
    std::fill(m, m + columns_, std::uint8_t{0});
  }

  const Framebuffer& fb_;
  int scale_;
  int marginLeft_;
  int marginTop_;
  std::size_t columns_;
  std::vector<std::uint8_t> masks_;
};

}  // namespace

const PixelProtocol kSixelPixels = {GraphicsMode::Sixel, kQuery,      Read,
                                    KnownByName,         EncodeSixel, TakeDown};

std::string EncodeSixel(const Framebuffer& fb, int scale, int marginLeft,
                        int marginTop) {
  scale = std::max(scale, 1);
  marginLeft = std::max(0, marginLeft);
  marginTop = std::max(0, marginTop);
  const int height = marginTop + fb.height * scale;
  std::string out;
  out.reserve(16384);
  AppendHead(out, marginLeft + fb.width * scale, height);
  Bands bands(fb, scale, marginLeft, marginTop);
  for (int top = 0; top < height; top += 6) {
    bands.append(out, top, height);
    if (top + 6 < height) out += '-';
  }
  out += vt::kSt;
  return out;
}

#include "platform/web/sharp_painter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/web/byte_runs.h"
#include "plot/pc_palette.h"

PixelRect PixelRect::joined(const PixelRect& o) const {
  if (empty()) return o;
  if (o.empty()) return *this;
  return {std::min(left, o.left), std::min(top, o.top),
          std::max(right, o.right), std::max(bottom, o.bottom)};
}

namespace {

// The PC's colours as the canvas takes them: red, green, blue, alpha.
const std::array<std::uint32_t, 16>& Colours() {
  static const std::array<std::uint32_t, 16> colours = [] {
    std::array<std::uint32_t, 16> c{};
    for (std::size_t i = 0; i < c.size(); ++i) {
      c[i] = 0xFF000000u | std::uint32_t{kPcPalette[i].r} |
             (std::uint32_t{kPcPalette[i].g} << 8) |
             (std::uint32_t{kPcPalette[i].b} << 16);
    }
    return c;
  }();
  return colours;
}

// The nearest whole number, halves up.
double RoundHalfUp(double v) {
  const double down = std::floor(v);
  return v - down >= 0.5 ? down + 1 : down;
}

// `p` and `q` mixed channel by channel, `share` of `p`.
std::uint32_t Mix(std::uint32_t p, std::uint32_t q, double share) {
  const double rest = 1 - share;
  std::uint32_t mixed = 0xFF000000u;
  for (const int shift : {16, 8, 0}) {
    const double v = static_cast<double>((p >> shift) & 255u) * share +
                     static_cast<double>((q >> shift) & 255u) * rest;
    mixed |= static_cast<std::uint32_t>(RoundHalfUp(v)) << shift;
  }
  return mixed;
}

}  // namespace

std::vector<SharpPainter::Span> SharpPainter::Spans(int count, int pcCount) {
  std::vector<Span> spans(static_cast<std::size_t>(std::max(0, count)));
  const double scale = static_cast<double>(count) / pcCount;
  for (int d = 0; d < count; ++d) {
    Span& s = spans[static_cast<std::size_t>(d)];
    if (scale >= 1) {
      s.first = std::min(pcCount - 1, static_cast<int>(std::floor(d / scale)));
      // Where the next PC pixel starts.
      const double border = (s.first + 1) * scale;
      if (border < d + 1 && s.first + 1 < pcCount) {
        s.share = std::min(1.0, border - d);
      }
    } else {
      // Smaller than the picture: the PC pixel at the device pixel's centre.
      s.first = std::min(pcCount - 1,
                         static_cast<int>(std::floor((d + 0.5) / scale)));
    }
    s.second = std::min(pcCount - 1, s.first + 1);
  }
  return spans;
}

void SharpPainter::resize(int width, int height) {
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  columns_ = Spans(width_, kSurfaceWidth);
  rows_ = Spans(height_, kSurfaceHeight);
  firstColumn_.clear();
  if (width_ >= kSurfaceWidth) {
    firstColumn_.assign(kSurfaceWidth + 1, width_);
    for (int x = width_ - 1; x >= 0; --x) {
      const Span& c = columns_[static_cast<std::size_t>(x)];
      firstColumn_[static_cast<std::size_t>(c.first)] = x;
    }
    for (std::size_t p = kSurfaceWidth; p-- > 0;) {
      firstColumn_[p] = std::min(firstColumn_[p], firstColumn_[p + 1]);
    }
  }
  pixels_.reset(new std::uint32_t[static_cast<std::size_t>(width_) *
                                  static_cast<std::size_t>(height_)]);
  for (Across& kept : kept_) {
    kept.colours.assign(static_cast<std::size_t>(width_), 0);
  }
  all_ = true;
}

void SharpPainter::across(const Framebuffer& picture, int pcRow, int left,
                          int right, std::uint32_t* out) const {
  const auto& colours = Colours();
  const std::uint8_t* line =
      picture.pixels.data() +
      static_cast<std::size_t>(pcRow) * static_cast<std::size_t>(picture.width);
  const auto column = [&](int x) -> const Span& {
    return columns_[static_cast<std::size_t>(x)];
  };
  if (firstColumn_.empty()) {
    // Smaller than the picture: each device pixel is one PC pixel's.
    for (int x = left; x < right; ++x)
      out[x] = colours[line[column(x).first] & 15u];
    return;
  }
  // By runs of one colour along the PC row (a screen's rows are mostly
  // long runs): the device pixels inside a run take its colour, and only
  // the one on the border of two runs, if it straddles them, is mixed.
  const int lastRead = column(right - 1).second;
  int x = left;
  while (x < right) {
    const int first = column(x).first;
    const std::uint8_t colour = line[first];
    const int last = FirstNotOf(line, colour, first + 1, lastRead + 1) - 1;
    // The first device column that shows a later PC pixel first.
    const int runEnd = firstColumn_[static_cast<std::size_t>(last) + 1];
    const bool mixedEnd = runEnd <= right && column(runEnd - 1).share < 1;
    const int filled = std::min(right, runEnd) - (mixedEnd ? 1 : 0);
    std::fill(out + x, out + std::max(x, filled), colours[colour & 15u]);
    if (mixedEnd) {
      const Span& border = column(runEnd - 1);
      out[runEnd - 1] = Mix(colours[colour & 15u],
                            colours[line[border.second] & 15u], border.share);
    }
    x = std::min(right, runEnd);
  }
}

const std::uint32_t* SharpPainter::acrossOf(const Framebuffer& picture,
                                            int pcRow, int left, int right) {
  for (const Across& kept : kept_) {
    if (kept.pcRow == pcRow) return kept.colours.data();
  }
  // The rows go down: the higher one kept is the one still wanted.
  Across& slot = kept_[0].pcRow < kept_[1].pcRow ? kept_[0] : kept_[1];
  across(picture, pcRow, left, right, slot.colours.data());
  slot.pcRow = pcRow;
  return slot.colours.data();
}

PixelRect SharpPainter::paint(const Framebuffer& picture, PixelRect changed) {
  if (all_) changed = {0, 0, picture.width, picture.height};
  all_ = false;
  // The device columns and rows that show any of the changed PC pixels.
  const auto shows = [](const Span& s, int from, int to) {
    return (s.first >= from && s.first < to) ||
           (s.share < 1 && s.second >= from && s.second < to);
  };
  PixelRect out{width_, height_, 0, 0};
  for (int x = 0; x < width_; ++x) {
    if (shows(columns_[static_cast<std::size_t>(x)], changed.left,
              changed.right)) {
      out.left = std::min(out.left, x);
      out.right = x + 1;
    }
  }
  for (int y = 0; y < height_; ++y) {
    if (shows(rows_[static_cast<std::size_t>(y)], changed.top,
              changed.bottom)) {
      out.top = std::min(out.top, y);
      out.bottom = y + 1;
    }
  }
  if (out.empty()) return {};

  const auto count = static_cast<std::size_t>(out.right - out.left);
  const auto width = static_cast<std::size_t>(picture.width);
  const auto line = [&](int pcRow) {
    return picture.pixels.data() + static_cast<std::size_t>(pcRow) * width;
  };
  kept_[0].pcRow = -1;
  kept_[1].pcRow = -1;
  // The PC row that the device row above shows alone, if it does: a row
  // of the same colours is copied (most rows of a screen are alike).
  const std::uint8_t* above = nullptr;
  for (int y = out.top; y < out.bottom; ++y) {
    const Span& r = rows_[static_cast<std::size_t>(y)];
    std::uint32_t* row = pixels_.get() + static_cast<std::size_t>(y) *
                                             static_cast<std::size_t>(width_);
    const std::uint8_t* first = line(r.first);
    const bool blended =
        r.share < 1 && !SameBytes(first, line(r.second), picture.width);
    if (!blended) {
      const std::uint32_t* from =
          above != nullptr && SameBytes(above, first, picture.width)
              ? row - width_
              : acrossOf(picture, r.first, out.left, out.right);
      std::memcpy(row + out.left, from + out.left,
                  count * sizeof(std::uint32_t));
      above = first;
      continue;
    }
    above = nullptr;
    const std::uint32_t* upper =
        acrossOf(picture, r.first, out.left, out.right);
    const std::uint32_t* lower =
        acrossOf(picture, r.second, out.left, out.right);
    const auto mix = [&](int from, int to) {
      for (int x = from; x < to; ++x) {
        row[x] =
            upper[x] == lower[x] ? upper[x] : Mix(upper[x], lower[x], r.share);
      }
    };
    if (firstColumn_.empty()) {
      mix(out.left, out.right);
      continue;
    }
    // The two rows' device pixels differ only where their PC pixels do:
    // the upper row's, mixed with the lower's at those PC pixels only.
    std::memcpy(row + out.left, upper + out.left,
                count * sizeof(std::uint32_t));
    const std::uint8_t* lowerLine = line(r.second);
    const int lastRead =
        columns_[static_cast<std::size_t>(out.right) - 1].second;
    for (int p = FirstDifference(
             first, lowerLine,
             columns_[static_cast<std::size_t>(out.left)].first, lastRead + 1);
         p <= lastRead;
         p = FirstDifference(first, lowerLine, p + 1, lastRead + 1)) {
      // The device columns that show PC pixel p: those it is the first of,
      // and the one before them if that one straddles it.
      int from = firstColumn_[static_cast<std::size_t>(p)];
      if (from > 0 && columns_[static_cast<std::size_t>(from) - 1].share < 1) {
        --from;
      }
      mix(std::max(from, out.left),
          std::min(firstColumn_[static_cast<std::size_t>(p) + 1], out.right));
    }
  }
  return out;
}

#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/common/raster.h"

// A rectangle of pixels, its right and bottom edges excluded.
struct PixelRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;

  bool empty() const { return right <= left || bottom <= top; }
  // The smallest rectangle holding both.
  PixelRect joined(const PixelRect& o) const;
};

// Paints a picture of colour numbers (the 640 x 480 PC screen) into RGBA
// device pixels (red first, opaque) at any size, sharply: where the size
// is a whole number of device pixels per PC pixel each PC pixel becomes
// that many; between whole numbers each PC pixel covers the same
// fractional span and a device pixel on the border of two takes their
// colours by the share it covers, so that only the edges are blended. What
// each device row and column covers is worked out once per size; a device
// row is worked out from its PC rows only where those differ from the row
// above's, and copied otherwise, and along a row by runs of one colour, so
// that only the device pixels on the borders of runs cost more than a copy.
class SharpPainter {
 public:
  // The device pixels' size; the next paint paints all of them.
  void resize(int width, int height);
  // Paints the device pixels that show `changed` (in the picture's
  // pixels; all of it after a resize) and returns them.
  PixelRect paint(const Framebuffer& picture, PixelRect changed);

  int width() const { return width_; }
  int height() const { return height_; }
  const std::uint32_t* pixels() const { return pixels_.get(); }

 private:
  // The PC pixels a device row or column covers: the first, its share of
  // the device pixel (0..1], the next one.
  struct Span {
    int first = 0;
    double share = 1;
    int second = 0;
  };
  static std::vector<Span> Spans(int count, int pcCount);
  // Device row `row`'s colours as PC row `pcRow` gives them, for the device
  // columns from `left` to `right`.
  void across(const Framebuffer& picture, int pcRow, int left, int right,
              std::uint32_t* out) const;
  // The same, kept for the rows that follow in this paint.
  const std::uint32_t* acrossOf(const Framebuffer& picture, int pcRow, int left,
                                int right);

  int width_ = 0;
  int height_ = 0;
  bool all_ = true;
  std::vector<Span> columns_;
  std::vector<Span> rows_;
  // Where the canvas is at least as wide as the picture: for each PC
  // column, the first device column that shows it or a later one first;
  // past the last, the width.
  std::vector<int> firstColumn_;
  // Left unset by a resize: the paint after it sets every one (a screen's
  // worth is megabytes, which the first frame would otherwise go through
  // twice).
  std::unique_ptr<std::uint32_t[]> pixels_;
  // Two PC rows' colours across (from across()), kept while the device
  // rows go down: a border row mixes those of the rows around it.
  struct Across {
    int pcRow = -1;
    std::vector<std::uint32_t> colours;
  };
  std::array<Across, 2> kept_;
};

/*
 * Turns the text screen or the graphics surface into an image of one colour number per pixel, and
 * paints such an image into a 32-bit target. RasterizeText builds a whole screen by calling
 * RasterizeTextRow for each row, which a caller can also use alone to refresh one row. PaintScaled
 * takes scale and offset from PlaceImage and turns colour numbers into target pixels through the
 * palette. No state is kept between calls.
 */
#include "platform/common/raster.h"

#include <algorithm>
#include <cstring>

#include "platform/common/font8x16.h"

void RasterizeTextRow(const TextScreen& screen, bool cursorOn, int row,
                      Framebuffer& image, int top) {
  const auto width = static_cast<std::size_t>(image.width);
  for (int column = 1; column <= TextScreen::kColumns; ++column) {
    const TextCell& cell = screen.at(column, row);
    const auto& glyph = kFont8x16[cell.ch];
    const auto fg = static_cast<std::uint8_t>(cell.fg & 15);
    const auto bg = static_cast<std::uint8_t>(cell.bg & 15);
    const bool cursorHere =
        cursorOn && column == screen.cursorColumn && row == screen.cursorRow;
    // Rows and columns count from 1, so column 2 of row 2 starts 16 pixel rows below `top` and 8
    // pixels in. Nothing is clipped: the image must be wide enough for all columns and reach the
    // row's last line.
    std::uint8_t* origin =
        image.pixels.data() +
        static_cast<std::size_t>(top + (row - 1) * kCellHeight) * width +
        static_cast<std::size_t>((column - 1) * kCellWidth);
    for (int line = 0; line < kCellHeight; ++line) {
      unsigned bits = glyph[static_cast<std::size_t>(line)];
      // Setting all eight bits makes these lines solid foreground, covering whatever the glyph has
      // there.
      if (cursorHere && line >= kCursorFirstRow && line <= kCursorLastRow) {
        bits = 0xFF;
      }
      std::uint8_t* out = origin + static_cast<std::size_t>(line) * width;
      for (int bit = 0; bit < kCellWidth; ++bit) {
        out[bit] = (bits & (0x80u >> bit)) != 0 ? fg : bg;
      }
    }
  }
}

Framebuffer RasterizeText(const TextScreen& screen, bool cursorOn) {
  Framebuffer image(TextScreen::kColumns * kCellWidth,
                    TextScreen::kRows * kCellHeight);
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    RasterizeTextRow(screen, cursorOn, row, image, 0);
  }
  return image;
}

Framebuffer ImageOfSurface(const Framebuffer& surface) {
  Framebuffer image(surface.width, surface.height);
  std::transform(
      surface.pixels.begin(), surface.pixels.end(), image.pixels.begin(),
      [](std::uint8_t c) { return static_cast<std::uint8_t>(c & 15); });
  return image;
}

Placement PlaceImage(int imageWidth, int imageHeight, int targetWidth,
                     int targetHeight) {
  Placement p;
  if (imageWidth > 0 && imageHeight > 0) {
    // The tighter direction decides: 640 x 400 in 1920 x 1080 gives min(3, 2) = 2, placed at x
    // 320, y 140. A target smaller than the image divides to 0, which is raised to 1.
    p.scale = std::max(
        1, std::min(targetWidth / imageWidth, targetHeight / imageHeight));
  }
  p.x = (targetWidth - imageWidth * p.scale) / 2;
  p.y = (targetHeight - imageHeight * p.scale) / 2;
  return p;
}

void PaintScaled(const Framebuffer& image, void* target, int width, int height,
                 int pitchBytes, const PixelLayout& layout) {
  std::array<std::uint32_t, 16> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    const Rgb& c = kPcPalette[i];
    colours[i] = layout.opaque | (std::uint32_t{c.r} << layout.redShift) |
                 (std::uint32_t{c.g} << layout.greenShift) |
                 (std::uint32_t{c.b} << layout.blueShift);
  }
  const std::uint32_t black = colours[0];
  const Placement p = PlaceImage(image.width, image.height, width, height);
  auto* base = static_cast<unsigned char*>(target);

  // Visible part of the image, in target columns.
  const int left = std::max(0, p.x);
  const int right = std::min(width, p.x + image.width * p.scale);
  std::vector<std::uint32_t> line(static_cast<std::size_t>(width), black);
  int lineSource = -1;  // the image row `line` holds

  for (int y = 0; y < height; ++y) {
    auto* out = reinterpret_cast<std::uint32_t*>(
        base + static_cast<std::ptrdiff_t>(y) * pitchBytes);
    const int sy = y - p.y;
    // Lines above or below the image are all black, and so is every line when no image column is
    // visible.
    if (sy < 0 || sy >= image.height * p.scale || right <= left) {
      std::fill(out, out + width, black);
      continue;
    }
    const int sourceRow = sy / p.scale;
    if (sourceRow != lineSource) {
      // Each image row is expanded once and copied to its `scale` lines.
      const std::uint8_t* in =
          image.pixels.data() + static_cast<std::size_t>(sourceRow) *
                                    static_cast<std::size_t>(image.width);
      for (int x = left; x < right; ++x) {
        // Subtracting p.x also handles an image wider than the target: with p.x = -20 and scale 1,
        // target column 0 shows image column 20. Columns outside left..right keep their initial
        // black.
        line[static_cast<std::size_t>(x)] =
            colours[in[(x - p.x) / p.scale] & 15u];
      }
      lineSource = sourceRow;
    }
    std::memcpy(out, line.data(),
                static_cast<std::size_t>(width) * sizeof(std::uint32_t));
  }
}

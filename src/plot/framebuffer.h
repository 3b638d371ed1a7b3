#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The size of the PC's graphics screen in pixels.
inline constexpr int kSurfaceWidth = 640;
inline constexpr int kSurfaceHeight = 480;

// A 16-colour pixel surface: one colour number (0..15) per pixel, row by
// row from the top left.
struct Framebuffer {
  int width = kSurfaceWidth;
  int height = kSurfaceHeight;
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(
      static_cast<std::size_t>(kSurfaceWidth * kSurfaceHeight), 0);
  // Counts the changes made through set() and touched(), so that a
  // presenter shown the same surface before each key read can tell at once
  // that nothing changed, without comparing its pixels.
  std::uint64_t revision = 0;

  Framebuffer() = default;
  Framebuffer(int w, int h)
      : width(w),
        height(h),
        pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0) {}

  std::uint8_t at(int x, int y) const {
    return pixels[static_cast<std::size_t>(y) *
                      static_cast<std::size_t>(width) +
                  static_cast<std::size_t>(x)];
  }
  void set(int x, int y, std::uint8_t colour) {
    pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
           static_cast<std::size_t>(x)] = colour;
    ++revision;
  }
  // Call after changing `pixels` directly.
  void touched() { ++revision; }
};

// A text drawn on the surface, kept so that a frontend that cannot show
// pixels can write it as characters at its place.
struct SurfaceText {
  int x = 0;  // top-left corner of the first 8 x 8 character cell
  int y = 0;
  std::uint8_t colour = 15;
  std::string text;  // code page 866
  // The tick the text labels, where it labels one (-1: none): a frontend
  // that moves texts to a coarser grid than the pixels keeps a label level
  // with its tick's row (tickY) or starting at its tick's column (tickX),
  // as the pixels show it.
  int tickX = -1;
  int tickY = -1;

  bool operator==(const SurfaceText& o) const {
    return x == o.x && y == o.y && colour == o.colour && text == o.text &&
           tickX == o.tickX && tickY == o.tickY;
  }
};

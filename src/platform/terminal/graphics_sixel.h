#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "plot/framebuffer.h"

// The 16 PC colours as 8-bit RGB, indexed by the surface's colour numbers.
struct Rgb {
  std::uint8_t r, g, b;
};
extern const std::array<Rgb, 16> kPcPalette;

// The framebuffer as one sixel image (DCS ... ST) of 16 colour registers,
// every pixel painted (black too, so the picture never shows what was
// beneath it), each pixel drawn as a `scale` x `scale` square.
std::string EncodeSixel(const Framebuffer& pixels, int scale);

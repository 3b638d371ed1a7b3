#include "platform/web/sharp_painter.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "plot/pc_palette.h"

namespace {

// Colour `c` of the palette as the canvas takes it.
std::uint32_t Rgba(int c) {
  const Rgb& p = kPcPalette[static_cast<std::size_t>(c)];
  return 0xFF000000u | p.r | (std::uint32_t{p.g} << 8) |
         (std::uint32_t{p.b} << 16);
}

std::uint32_t At(const SharpPainter& painter, int x, int y) {
  return painter.pixels()[static_cast<std::size_t>(y) *
                              static_cast<std::size_t>(painter.width()) +
                          static_cast<std::size_t>(x)];
}

// A picture with PC pixel (1, 1) white (15) on black.
Framebuffer OneWhitePixel() {
  Framebuffer picture;
  picture.pixels[kSurfaceWidth + 1] = 15;
  return picture;
}

TEST(SharpPainter, AWholeScaleMakesEachPcPixelABlockOfItsColour) {
  SharpPainter painter;
  painter.resize(kSurfaceWidth * 2, kSurfaceHeight * 2);
  const PixelRect painted = painter.paint(OneWhitePixel(), {});
  EXPECT_EQ(painted.right, kSurfaceWidth * 2);
  EXPECT_EQ(painted.bottom, kSurfaceHeight * 2);
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) {
      const bool white = x >= 2 && x < 4 && y >= 2 && y < 4;
      EXPECT_EQ(At(painter, x, y), Rgba(white ? 15 : 0)) << x << "," << y;
    }
  }
}

TEST(SharpPainter, BetweenWholeScalesOnlyTheBordersAreBlendedByTheirShare) {
  // 1.5 device pixels a PC pixel: PC pixel 1 covers device pixels 1.5..3,
  // so device pixel 1 is half black, half white; pixel 2 is white.
  SharpPainter painter;
  painter.resize(kSurfaceWidth * 3 / 2, kSurfaceHeight * 3 / 2);
  painter.paint(OneWhitePixel(), {});
  const std::uint32_t half = 0xFF000000u | 128u | (128u << 8) | (128u << 16);
  const std::uint32_t quarter = 0xFF000000u | 64u | (64u << 8) | (64u << 16);
  EXPECT_EQ(At(painter, 0, 2), Rgba(0));
  EXPECT_EQ(At(painter, 1, 2), half);
  EXPECT_EQ(At(painter, 2, 2), Rgba(15));
  EXPECT_EQ(At(painter, 3, 2), Rgba(0));
  EXPECT_EQ(At(painter, 1, 1), quarter);
  EXPECT_EQ(At(painter, 2, 1), half);
}

TEST(SharpPainter, PaintsOnlyTheDevicePixelsOfWhatChanged) {
  SharpPainter painter;
  painter.resize(kSurfaceWidth * 3 / 2, kSurfaceHeight * 3 / 2);
  Framebuffer picture;
  painter.paint(picture, {});
  EXPECT_TRUE(painter.paint(picture, {}).empty());
  // PC pixel (1, 1) changes, and (5, 5) too but is not said to.
  picture.pixels[kSurfaceWidth + 1] = 15;
  picture.pixels[5 * kSurfaceWidth + 5] = 15;
  const PixelRect painted = painter.paint(picture, {1, 1, 2, 2});
  EXPECT_EQ(painted.left, 1);
  EXPECT_EQ(painted.top, 1);
  EXPECT_EQ(painted.right, 3);
  EXPECT_EQ(painted.bottom, 3);
  EXPECT_EQ(At(painter, 2, 2), Rgba(15));
  EXPECT_EQ(At(painter, 8, 8), Rgba(0));
  // A new size paints everything again.
  painter.resize(kSurfaceWidth, kSurfaceHeight);
  EXPECT_EQ(painter.paint(picture, {}).right, kSurfaceWidth);
  EXPECT_EQ(At(painter, 5, 5), Rgba(15));
}

}  // namespace

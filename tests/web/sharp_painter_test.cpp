#include "platform/web/sharp_painter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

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

// Device pixel (x, y) of a `width` x `height` painting of `picture` by the
// definition, one pixel at a time: on each axis the PC pixel it starts in,
// and where it straddles two (only at or above the picture's size) the
// next one by the share it covers; the two columns' colours mixed first,
// then the two rows', each channel rounded half up.
std::uint32_t Defined(const Framebuffer& picture, int width, int height, int x,
                      int y) {
  struct Cover {
    int first;
    int second;
    double share;
  };
  const auto cover = [](int d, int count, int pcCount) {
    const double scale = static_cast<double>(count) / pcCount;
    if (scale < 1) {
      const int centre = std::min(
          pcCount - 1, static_cast<int>(std::floor((d + 0.5) / scale)));
      return Cover{centre, centre, 1};
    }
    const int first =
        std::min(pcCount - 1, static_cast<int>(std::floor(d / scale)));
    const double border = (first + 1) * scale;
    if (border < d + 1 && first + 1 < pcCount) {
      return Cover{first, first + 1, std::min(1.0, border - d)};
    }
    return Cover{first, first, 1};
  };
  const auto mix = [](std::uint32_t p, std::uint32_t q, double share) {
    std::uint32_t out = 0xFF000000u;
    for (const int shift : {16, 8, 0}) {
      const double v =
          ((p >> shift) & 255u) * share + ((q >> shift) & 255u) * (1 - share);
      const double down = std::floor(v);
      out |= static_cast<std::uint32_t>(v - down >= 0.5 ? down + 1 : down)
             << shift;
    }
    return out;
  };
  const Cover c = cover(x, width, kSurfaceWidth);
  const Cover r = cover(y, height, kSurfaceHeight);
  const auto across = [&](int row) {
    const auto at = [&](int column) {
      return Rgba(picture.pixels[static_cast<std::size_t>(row) * kSurfaceWidth +
                                 static_cast<std::size_t>(column)]);
    };
    return at(c.first) == at(c.second)
               ? at(c.first)
               : mix(at(c.first), at(c.second), c.share);
  };
  const std::uint32_t upper = across(r.first);
  const std::uint32_t lower = across(r.second);
  return upper == lower ? upper : mix(upper, lower, r.share);
}

TEST(SharpPainter, EveryDevicePixelIsAsDefinedAfterAnyRepaint) {
  // Pictures of long runs with scattered changes, as screens are, at sizes
  // below, at and between whole scales; each checked whole after its first
  // paint and after repaints of parts of it.
  std::mt19937 random(2027);
  Framebuffer picture;
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
    picture.pixels[i] =
        (i / 97) % 5 == 0 ? static_cast<std::uint8_t>(random() % 16) : 1;
  }
  const int sizes[][2] = {{500, 400},  {640, 480},  {641, 481},  {912, 684},
                          {1000, 750}, {1170, 878}, {1280, 960}, {1921, 1441}};
  for (const auto& size : sizes) {
    const int width = size[0];
    const int height = size[1];
    SharpPainter painter;
    painter.resize(width, height);
    painter.paint(picture, {});
    for (int round = 0; round < 3; ++round) {
      int wrong = 0;
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          if (At(painter, x, y) != Defined(picture, width, height, x, y))
            ++wrong;
        }
      }
      ASSERT_EQ(wrong, 0) << width << "x" << height << ", round " << round;
      // A block of the picture changes, and is said to.
      const int left = static_cast<int>(random() % (kSurfaceWidth - 40));
      const int top = static_cast<int>(random() % (kSurfaceHeight - 20));
      for (int y = top; y < top + 20; ++y) {
        for (int x = left; x < left + 40; x += 3) {
          picture.pixels[static_cast<std::size_t>(y) * kSurfaceWidth +
                         static_cast<std::size_t>(x)] =
              static_cast<std::uint8_t>(random() % 16);
        }
      }
      painter.paint(picture, {left, top, left + 40, top + 20});
    }
  }
}

}  // namespace

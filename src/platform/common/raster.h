#pragma once

#include <array>
#include <cstdint>

#include "console/text_screen.h"
#include "plot/framebuffer.h"
#include "plot/pc_palette.h"

// What a frontend that draws pixels shows, before scaling, is a
// Framebuffer as the graphics surface is: one colour number per pixel.

// One glyph cell of the text screen in pixels.
inline constexpr int kCellWidth = 8;
inline constexpr int kCellHeight = 16;
// The underline cursor covers these pixel rows of its cell, as the PC's
// default cursor in a 16-line font does.
inline constexpr int kCursorFirstRow = 13;
inline constexpr int kCursorLastRow = 14;

// The 80 x 25 text screen as a 640 x 400 image in the 8 x 16 font; with
// `cursorOn` the underline cursor in the foreground colour of its cell.
Framebuffer RasterizeText(const TextScreen& screen, bool cursorOn);
// Row `row` (1..25) of it alone, into `image` from its pixel row `top`
// on, for a frontend that draws only the rows that changed.
void RasterizeTextRow(const TextScreen& screen, bool cursorOn, int row,
                      Framebuffer& image, int top);

// The graphics surface as it stands (its texts are already in its pixels).
Framebuffer ImageOfSurface(const Framebuffer& surface);

// Where an image lands in a target: the largest whole scale at which it
// fits (at least 1), centred.
struct Placement {
  int scale = 1;
  int x = 0;  // may be negative when the target is smaller than the image
  int y = 0;
};
Placement PlaceImage(int imageWidth, int imageHeight, int targetWidth,
                     int targetHeight);

// Paints `image` into a 32-bit target of `width` x `height` pixels (row
// pitch `pitchBytes`), placed by PlaceImage, nearest neighbour, black
// around it. `rgbShift` gives the bit positions of red, green and blue in
// a target pixel.
struct PixelLayout {
  int redShift = 16;
  int greenShift = 8;
  int blueShift = 0;
  std::uint32_t opaque = 0xFF000000;  // alpha bits, where the format has any
};
void PaintScaled(const Framebuffer& image, void* target, int width, int height,
                 int pitchBytes, const PixelLayout& layout);

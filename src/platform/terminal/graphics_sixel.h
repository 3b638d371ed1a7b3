#pragma once

#include <string>

#include "platform/terminal/pixel_protocol.h"
#include "plot/framebuffer.h"

// Sixel pictures.
extern const PixelProtocol kSixelPixels;

// The framebuffer as one sixel image (DCS ... ST) of 16 colour registers,
// every pixel painted (black too, so the picture never shows what was
// beneath it), each pixel drawn as a `scale` x `scale` square, after a black
// margin of `marginLeft` pixels on the left and `marginTop` on top.
std::string EncodeSixel(const Framebuffer& pixels, int scale,
                        int marginLeft = 0, int marginTop = 0);

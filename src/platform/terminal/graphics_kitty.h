#pragma once

#include <string>

#include "platform/terminal/pixel_protocol.h"
#include "plot/framebuffer.h"

// The kitty graphics protocol.
extern const PixelProtocol kKittyPixels;

// The image id the picture is transmitted under, so that it can be replaced
// and deleted without touching images of others.
inline constexpr int kKittyImageId = 6400;

// The framebuffer as a kitty graphics transmission: zlib-compressed 24-bit
// RGB, each pixel a `scale` x `scale` square, base64 in chunks of at most
// 4096 bytes, shown at the cursor, `offsetX` and `offsetY` pixels into its
// cell, without moving the cursor and without replies.
std::string EncodeKitty(const Framebuffer& pixels, int scale, int offsetX = 0,
                        int offsetY = 0);

// Removes the picture and frees its data in the terminal.
std::string KittyDelete();

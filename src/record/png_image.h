#pragma once

#include <string>

#include "plot/framebuffer.h"

// The framebuffer as a PNG file: 4 bits per pixel indexed by the PC
// palette, so each pixel keeps its colour number.
std::string EncodePng(const Framebuffer& pixels);

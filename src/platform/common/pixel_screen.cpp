/*
 * Keeps the last text screen and the last graphics surface side by side; the graphics flag alone
 * decides which of them image() returns.
 */
#include "platform/common/pixel_screen.h"

void PixelScreen::showText(const TextScreen& screen) {
  graphics_ = false;
  text_ = screen;
  cursorOn_ = true;
}

void PixelScreen::enterGraphics() {
  graphics_ = true;
  surface_ = Framebuffer(kSurfaceWidth, kSurfaceHeight);
}

void PixelScreen::showSurface(const Framebuffer& pixels) {
  // The texts are already drawn into the pixels.
  graphics_ = true;
  surface_ = ImageOfSurface(pixels);
}

void PixelScreen::leaveGraphics() { showText(TextScreen{}); }

bool PixelScreen::showCursor() {
  if (cursorOn_) return false;
  cursorOn_ = true;
  // Over graphics the cursor is not drawn, so turning it on leaves the picture as it was.
  return !graphics_;
}

Framebuffer PixelScreen::image() const {
  return graphics_ ? surface_ : RasterizeText(text_, cursorOn_);
}

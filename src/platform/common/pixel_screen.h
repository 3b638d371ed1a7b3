#pragma once

#include "console/text_screen.h"
#include "platform/common/raster.h"
#include "plot/framebuffer.h"

// What a frontend that draws the PC's pixels itself (the window, the web
// page) has to show: the text screen presented last, with its blinking
// cursor, or the graphics surface. The presenter calls change it; image()
// is the picture to scale onto the device.
class PixelScreen {
 public:
  // A new text screen comes with the cursor shown, as after a keystroke.
  void showText(const TextScreen& screen);
  // Graphics start on a black surface.
  void enterGraphics();
  void showSurface(const Framebuffer& pixels);
  // Back to an empty text screen.
  void leaveGraphics();

  // A key wait starts with the cursor shown; true when that changes the
  // picture.
  bool showCursor();
  // Half a blink period has passed on the text screen.
  void blink() { cursorOn_ = !cursorOn_; }
  // The last screen stays as it is, without a cursor.
  void hideCursor() { cursorOn_ = false; }

  bool graphics() const { return graphics_; }
  bool cursorShown() const { return !graphics_ && cursorOn_; }
  // The text screen presented last (empty after graphics were left).
  const TextScreen& text() const { return text_; }
  Framebuffer image() const;
  // The graphics surface shown last; it stays after graphics were left,
  // until they start again.
  const Framebuffer& surface() const { return surface_; }

 private:
  bool graphics_ = false;
  bool cursorOn_ = true;
  TextScreen text_;
  Framebuffer surface_;
};

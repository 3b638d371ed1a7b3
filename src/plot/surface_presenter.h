#pragma once

#include <vector>

#include "plot/framebuffer.h"

// Shows the graphics surface on a frontend's display.
class SurfacePresenter {
 public:
  virtual ~SurfacePresenter() = default;
  // Switches the display to graphics. 0 on success, otherwise an error code
  // and the display stays as it was.
  virtual int enterGraphics() = 0;
  // Shows the surface; called before each blocking key read.
  virtual void presentSurface(const Framebuffer& pixels,
                              const std::vector<SurfaceText>& texts) = 0;
  // Back to the text screen, which comes back empty.
  virtual void leaveGraphics() = 0;
};

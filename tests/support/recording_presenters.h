#pragma once

#include <vector>

#include "console/text_presenter.h"
#include "console/text_screen.h"
#include "plot/framebuffer.h"
#include "plot/surface_presenter.h"

// Keeps the text screen as last presented and counts the presentations.
class RecordingTextPresenter : public TextPresenter {
 public:
  int presented = 0;
  TextScreen shown;
  void presentText(const TextScreen& screen) override {
    ++presented;
    shown = screen;
  }
};

// Records what the surface asks of the display.
class RecordingSurfacePresenter : public SurfacePresenter {
 public:
  int openResult = 0;  // what enterGraphics answers
  int entered = 0;
  int left = 0;
  int presented = 0;
  Framebuffer lastFrame;
  std::vector<SurfaceText> lastTexts;

  int enterGraphics() override {
    if (openResult == 0) ++entered;
    return openResult;
  }
  void presentSurface(const Framebuffer& pixels,
                      const std::vector<SurfaceText>& texts) override {
    ++presented;
    lastFrame = pixels;
    lastTexts = texts;
  }
  void leaveGraphics() override { ++left; }
};

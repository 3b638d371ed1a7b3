#pragma once

#include <cmath>
#include <deque>
#include <vector>

#include "console/key_source.h"
#include "console/real_value.h"
#include "console/text_console.h"
#include "console/text_presenter.h"
#include "plot/graph_surface.h"
#include "plot/ln_g_plot.h"
#include "plot/surface_presenter.h"

// Keys handed out in order; when they run out the keyboard reports the end
// of input, which ends the program like Ctrl-Break, so no test can hang.
class ScriptedKeys : public KeySource {
 public:
  std::deque<KeyEvent> keys;
  KeyEvent readKey() override {
    if (keys.empty()) return KeyEvent::breakKey();
    const KeyEvent k = keys.front();
    keys.pop_front();
    return k;
  }
};

class NullTextPresenter : public TextPresenter {
 public:
  int presented = 0;
  TextScreen shown;  // the text screen as last presented
  void presentText(const TextScreen& screen) override {
    ++presented;
    shown = screen;
  }
};

// Records what the surface asks of the display.
class RecordingSurfacePresenter : public SurfacePresenter {
 public:
  int openResult = 0;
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

// A console and a surface over fakes.
struct PlotRig {
  explicit PlotRig(int height = 480)
      : surface(console, graphics, 640, height) {}

  ScriptedKeys keys;
  NullTextPresenter text;
  RecordingSurfacePresenter graphics;
  TextConsole console{keys, text};
  GraphSurface surface;

  void pressEsc() { keys.keys.push_back(KeyEvent::character(27)); }
  // Runs the plot with Esc ready, and hands back the picture it showed.
  const Framebuffer& plot(const std::vector<PlotPoint>& points) {
    pressEsc();
    ShowLnGPlot(surface, console, points);
    return graphics.lastFrame;
  }
};

// The reading of the typical run at t °C (I = 5 mA, a = 2.7, b = 1.2,
// l = 11.6 mm), worked out from the sample model's formulas here rather
// than taken from the run's code, and stored as the run stores it.
inline PlotPoint TypicalReading(int tC) {
  const Extended TK = tC + 273;
  const Extended Gm = std::exp(-3828.3L / TK) * 808000;
  const Extended lnG = std::log(1000 * Gm * (11.6L / (2.7L * 1.2L)) / 3.58L);
  return {RealValue::store(1 / TK).value(), RealValue::store(lnG).value()};
}

// The twelve readings 25, 30, ... 80 °C.
inline std::vector<PlotPoint> TypicalRoad() {
  std::vector<PlotPoint> points;
  for (int t = 25; t <= 80; t += 5) points.push_back(TypicalReading(t));
  return points;
}

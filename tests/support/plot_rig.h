#pragma once

#include <vector>

#include "console/text_console.h"
#include "plot/graph_surface.h"
#include "plot/ln_g_plot.h"
#include "support/recording_presenters.h"
#include "support/scripted_keys.h"
#include "support/typical_road.h"
#include "words/words.h"

// A console and a surface over fakes.
struct PlotRig {
  explicit PlotRig(int height = 480)
      : surface(console, graphics, words.plot.notOpen, 640, height) {}

  const Words& words = WordsFor(kDefaultLanguage);

  ScriptedKeys keys;
  RecordingTextPresenter text;
  RecordingSurfacePresenter graphics;
  TextConsole console{keys, text};
  GraphSurface surface;

  // Runs the plot with Esc ready, and hands back the picture it showed.
  const Framebuffer& plot(const std::vector<PlotPoint>& points) {
    keys.key(27);
    ShowLnGPlot(surface, console, words.plot, points);
    return graphics.lastFrame;
  }
};

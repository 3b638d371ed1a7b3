#pragma once

#include "console/number_entry.h"
#include "console/text_console.h"
#include "plot/graph_surface.h"
#include "run/run_recorder.h"
#include "run/state_keeper.h"
#include "words/words.h"

// The services every phase of a run talks to, and the words it shows.
struct RunIo {
  TextConsole& console;
  NumberEntry& entry;
  GraphSurface& surface;
  RunRecorder& recorder;
  const Words& words;
  // Where the phases say what they wait for.
  StateKeeper& state;
};

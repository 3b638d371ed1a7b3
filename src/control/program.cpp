/*
 * Builds the program's objects on the frontend's interfaces, runs the main loop and turns its
 * ProgramExit into the return value.
 */
#include "control/program.h"

#include "console/number_entry.h"
#include "console/program_exit.h"
#include "console/text_console.h"
#include "control/main_loop.h"
#include "plot/graph_surface.h"

int RunProgram(KeySource& keys, TextPresenter& text, SurfacePresenter& graphics,
               RunRecorder& recorder, const Words& words,
               StatePresenter& state) {
  try {
    StateKeeper keeper(keys, state);
    // Keys reach the console through the keeper, so it must exist first.
    TextConsole console(keeper, text);
    NumberEntry entry(console);
    GraphSurface surface(console, graphics, words.plot.notOpen);
    RunIo io{console, entry, surface, recorder, words, keeper};
    MainLoop(io);
  } catch (const ProgramExit& exit) {
    return exit.code;
  }
}

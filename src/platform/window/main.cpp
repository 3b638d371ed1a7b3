// bandgap-window: the exercise in a desktop window.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "control/program.h"
#include "platform/window/window_frontend.h"
#include "platform/window/window_setup.h"

namespace {
constexpr int kCannotRunHere = 2;

int Run() {
  SdlVideo video;
  if (!video.ok()) {
    std::fprintf(stderr, "bandgap-window: cannot use the display: %s\n",
                 video.error().c_str());
    return kCannotRunHere;
  }
  const WindowFrontend::Options options = WindowFrontend::fittingTheDisplay();
  int code = 0;
  std::string finalText;
  {
    WindowFrontend frontend(options);
    if (!frontend.ok()) {
      std::fprintf(stderr, "bandgap-window: cannot open a window: %s\n",
                   frontend.error().c_str());
      return kCannotRunHere;
    }
    code = RunProgram(frontend, frontend, frontend);
    finalText = FinalScreenText(frontend.lastText());
  }  // the window closes here, before the report
  // The window is gone with what it showed; whoever started the program
  // still sees why it ended ("^C", a failure).
  std::fputs(finalText.c_str(), stderr);
  return code;
}
}  // namespace

int main() {
  SDL_SetMainReady();
  if (!DisplayAvailable(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"),
                        std::getenv("SDL_VIDEODRIVER"))) {
    std::fputs(
        "bandgap-window: no display to open a window on (neither DISPLAY nor "
        "WAYLAND_DISPLAY is set); the terminal program is bandgap\n",
        stderr);
    return kCannotRunHere;
  }
  try {
    return Run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bandgap-window: %s\n", e.what());
    return EXIT_FAILURE;
  }
}

// bandgap-window: the exercise in a desktop window.
#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "control/program.h"
#include "platform/desktop/program_start.h"
#include "platform/desktop/user_message.h"
#include "platform/window/window_frontend.h"
#include "platform/window/window_setup.h"
#include "platform/window/window_title.h"

namespace {
constexpr char kName[] = "bandgap-window";

int Run(ProgramStart& start, const Words& words) {
  // Declared before the window, so it is destroyed after it: SDL must still be running when the
  // window is taken down.
  SdlVideo video;
  // Asked before ok(), which is also false in this case, so that the user gets the more exact
  // message.
  if (video.noDisplay()) {
    // getenv gives null for an unset variable, from which a string must not be built.
    const char* set = std::getenv("DISPLAY");
    const std::string display = set != nullptr ? set : "";
    TellUser(kName, [&](const DesktopWords& desktop) {
      return Fill(desktop.displayDead, display);
    });
    return kCannotRunHere;
  }
  if (!video.ok()) {
    TellUser(kName, [&](const DesktopWords& desktop) {
      return std::string(desktop.displayUnusable) + video.error();
    });
    return kCannotRunHere;
  }
  const WindowFrontend::Options options = WindowFrontend::fittingTheDisplay();
  int code = 0;
  std::string finalText;
  {
    WindowFrontend frontend(options);
    if (!frontend.ok()) {
      TellUser(kName, [&](const DesktopWords& desktop) {
        return std::string(desktop.windowFails) + frontend.error();
      });
      return kCannotRunHere;
    }
    // Declared after the frontend whose window it uses, so it is gone before that window is.
    WindowTitleGuide title(frontend.window(), words.guide);
    code = RunProgram(frontend, frontend, frontend, start.recorder(), words,
                      start.guide() ? static_cast<StatePresenter&>(title)
                                    : NoStatePresenter());
    // Copied out while the frontend still exists; the block's end destroys it together with its
    // screen.
    finalText = FinalScreenText(frontend.lastText());
  }  // the window closes here, before the report
  // The window is gone with what it showed; whoever started the program
  // still sees why it ended ("^C", a failure).
  std::fputs(finalText.c_str(), stderr);
  start.reportRecord();
  return code;
}
}  // namespace

int main(int argc, char** argv) {
  ProgramStart start(kName, argc, argv);
  if (const auto code = start.exitCode()) return *code;
  // With SDL_MAIN_HANDLED defined, SDL does not wrap main, so this must be called before SDL is
  // started in Run.
  SDL_SetMainReady();
  if (!DisplayAvailable(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"),
                        std::getenv("SDL_VIDEODRIVER"))) {
    TellUser(kName, &DesktopWords::noDisplay);
    return kCannotRunHere;
  }
  // The exercise's words, its record's report's too.
  const Words& words = start.words();
  // Opened only after the display check, so a start without a display ends before any record is
  // opened.
  if (!start.openRecord(words)) return kCannotRunHere;
  // An exception leaves Run before it is caught here, so the window is already closed when the
  // message is printed.
  try {
    return Run(start, words);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", kName, e.what());
    return EXIT_FAILURE;
  }
}

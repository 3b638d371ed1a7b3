#include "platform/window/window_title.h"

#include "guide/guide_line.h"

#ifdef BANDGAP_WINDOW_X11
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace {

// SDL's X11 driver converts a title through the C library's locale, which
// the program leaves at "C": a title beyond ASCII would reach X garbled
// (WM_NAME) or not at all (_NET_WM_NAME), and the failed conversion leaks
// its buffer. On X the UTF-8 properties are set here as they are, and SDL
// is not asked; false where the window is not on X.
bool SetUtf8TitleOnX11([[maybe_unused]] SDL_Window* window,
                       [[maybe_unused]] const std::string& title) {
#ifdef BANDGAP_WINDOW_X11
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11) {
    return false;
  }
  Display* display = info.info.x11.display;
  const Window xwindow = info.info.x11.window;
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  const auto* bytes = reinterpret_cast<const unsigned char*>(title.data());
  const int length = static_cast<int>(title.size());
  for (const char* name : {"_NET_WM_NAME", "WM_NAME"}) {
    XChangeProperty(display, xwindow, XInternAtom(display, name, False), utf8,
                    8, PropModeReplace, bytes, length);
  }
  XFlush(display);
  return true;
#else
  return false;
#endif
}

}  // namespace

std::string WindowTitle(const std::string& guideLine) {
  return guideLine.empty() ? "bandgap" : guideLine + " — bandgap";
}

WindowTitleGuide::WindowTitleGuide(SDL_Window* window, const GuideWords& words)
    : window_(window), words_(words) {}

void WindowTitleGuide::presentState(const ExerciseState& state) {
  const std::string title = WindowTitle(GuideFor(state, words_).oneLine());
  if (title == shown_) return;
  shown_ = title;
  if (!SetUtf8TitleOnX11(window_, title)) {
    SDL_SetWindowTitle(window_, title.c_str());
  }
}

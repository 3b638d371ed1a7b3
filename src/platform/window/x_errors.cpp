/*
 * Puts a filter in front of the current Xlib error handler, which still gets what the filter lets
 * through.
 */
#include "platform/window/x_errors.h"

#ifdef BANDGAP_WINDOW_X11
#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace {
XErrorHandler defaultHandler = nullptr;

int DropMessagesToDestroyedWindows(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow && error->request_code == X_SendEvent)
    return 0;
  return defaultHandler != nullptr ? defaultHandler(display, error) : 0;
}
}  // namespace

void IgnoreMessagesToDestroyedWindows() {
  // A second install would save the filter as its own fallback, and it would call itself
  // endlessly.
  if (defaultHandler != nullptr) return;
  defaultHandler = XSetErrorHandler(DropMessagesToDestroyedWindows);
}
#else
void IgnoreMessagesToDestroyedWindows() {}
#endif

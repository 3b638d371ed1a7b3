#pragma once

#include <string>

#include "console/text_screen.h"
#include "plot/framebuffer.h"

// Whether SDL has a display to open the window on. SDL would otherwise fall
// back to an invisible offscreen window, so only a display server or an
// explicitly chosen video driver (as in tests) counts.
bool DisplayAvailable(const char* display, const char* waylandDisplay,
                      const char* videoDriver);

// Whether the video driver SDL chose shows windows to someone. Without a
// driver asked for by name, SDL falls back to drivers that draw nowhere
// (offscreen, dummy) when the display named does not answer.
bool DriverShowsWindows(const char* chosen, const char* requested);

struct WindowSize {
  int width = kSurfaceWidth;
  int height = kSurfaceHeight;
};
// A 4:3 window, a whole multiple of 640 x 480 that leaves room for the
// window's frame on a screen of `usableWidth` x `usableHeight`.
WindowSize ChooseWindowSize(int usableWidth, int usableHeight);

// What the screen said when the program ended, for standard error: its
// non-empty rows, trailing blanks removed, in UTF-8.
std::string FinalScreenText(const TextScreen& screen);

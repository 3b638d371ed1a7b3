/*
 * Judges from plain values whether a window would be seen and how large it opens, and gathers the
 * screen's closing text.
 */
#include "platform/window/window_setup.h"

#include <algorithm>
#include <string_view>

#include "platform/common/screen_text.h"

namespace {
bool Set(const char* value) { return value != nullptr && *value != '\0'; }

// Room left for a title bar, a panel or a dock.
constexpr int kFrameAllowance = 64;
}  // namespace

bool DisplayAvailable(const char* display, const char* waylandDisplay,
                      const char* videoDriver) {
  return Set(display) || Set(waylandDisplay) || Set(videoDriver);
}

bool DriverShowsWindows(const char* chosen, const char* requested) {
  if (chosen == nullptr) return false;
  // A driver asked for by name counts even if it is dummy or offscreen.
  if (Set(requested)) return true;
  const std::string_view driver(chosen);
  return driver != "offscreen" && driver != "dummy";
}

WindowSize ChooseWindowSize(int usableWidth, int usableHeight) {
  // Integer division keeps the multiple whole: 1920 x 1080 gives min(3, 1016 / 480 = 2), so 1280 x
  // 960. Too small a screen still gets scale 1.
  const int scale =
      std::max(1, std::min(usableWidth / kSurfaceWidth,
                           (usableHeight - kFrameAllowance) / kSurfaceHeight));
  return {kSurfaceWidth * scale, kSurfaceHeight * scale};
}

std::string FinalScreenText(const TextScreen& screen) {
  std::string out;
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    const std::string text = ShownRowText(screen, row);
    // Blank rows between texts vanish too, so the original spacing is lost.
    if (text.empty()) continue;
    out += text;
    out += '\n';
  }
  return out;
}

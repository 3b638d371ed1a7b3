#include "platform/window/window_setup.h"

#include <algorithm>
#include <string_view>

#include "console/cp866.h"
#include "console/utf8.h"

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
  if (Set(requested)) return true;
  const std::string_view driver(chosen);
  return driver != "offscreen" && driver != "dummy";
}

WindowSize ChooseWindowSize(int usableWidth, int usableHeight) {
  const int scale = std::max(
      1, std::min(usableWidth / 640, (usableHeight - kFrameAllowance) / 480));
  return {640 * scale, 480 * scale};
}

std::string FinalScreenText(const TextScreen& screen) {
  std::string out;
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    int last = TextScreen::kColumns;
    // Code 0 shows as an empty cell, like a blank.
    while (last >= 1 &&
           (screen.at(last, row).ch == ' ' || screen.at(last, row).ch == 0)) {
      --last;
    }
    if (last == 0) continue;
    for (int column = 1; column <= last; ++column) {
      utf8::Append(out, cp866::ToUnicode(screen.at(column, row).ch));
    }
    out += '\n';
  }
  return out;
}

#pragma once

// The real bandgap-window on an X server (a private Xvfb), typed at with
// xdotool and looked at through screenshots of the server's root window.
// As a ProgramScreen its screen's text is read off the screenshot cell by
// cell, each cell's pixels told apart by the program's own font; letters
// that look alike read as one (CanonicalCode).

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/common/font8x16.h"
#include "support/child_process.h"
#include "support/program_screen.h"
#include "support/screen_text.h"
#include "support/shell_helpers.h"

// In a forked child about to start the window program: `display` as its X
// display, for SDL to find it there. In sanitized builds the session bus
// library SDL talks to keeps an allocation to the end, which is not the
// program's leak: the file `suppressions` is written to say so.
inline void UseDisplay(const std::string& display,
                       const std::string& suppressions) {
  if (FILE* f = std::fopen(suppressions.c_str(), "w")) {
    std::fputs("leak:libdbus-1.so\n", f);
    std::fclose(f);
    setenv("LSAN_OPTIONS",
           ("suppressions=" + suppressions + ":print_suppressions=0").c_str(),
           1);
  }
  setenv("DISPLAY", display.c_str(), 1);
  unsetenv("SDL_VIDEODRIVER");
  unsetenv("WAYLAND_DISPLAY");
}

// Starts argv[0] with `display` as its X display and its standard output
// and error going to `output`.
inline pid_t SpawnOnDisplay(const std::vector<std::string>& argv,
                            const std::string& display,
                            const std::string& output) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  UseDisplay(display, output + ".lsan");
  const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd >= 0) {
    dup2(fd, 1);
    dup2(fd, 2);
    close(fd);
  }
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv)
    args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  execvp(args[0], args.data());
  _exit(127);
}

// The exit code once the process has ended, -1 if it still runs after
// `timeout`.
inline int WaitForExit(pid_t pid, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  do {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  } while (std::chrono::steady_clock::now() < end);
  return -1;
}

// The exit code once the process has ended; -1, and the process killed,
// if it still runs after `timeout`.
inline int EndedWithin(pid_t pid, std::chrono::milliseconds timeout) {
  const int code = WaitForExit(pid, timeout);
  if (code == -1) KillAndReap(pid);
  return code;
}

// A screenshot's pixels, 3 bytes each, as `import ... rgb:-` gives them.
struct Screenshot {
  int width = 0;
  int height = 0;
  std::string rgb;

  bool whole() const {
    return rgb.size() == static_cast<std::size_t>(width) *
                             static_cast<std::size_t>(height) * 3;
  }
  std::uint32_t at(int x, int y) const {
    const auto* p =
        reinterpret_cast<const unsigned char*>(rgb.data()) +
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
         static_cast<std::size_t>(x)) *
            3;
    return static_cast<std::uint32_t>(p[0] << 16 | p[1] << 8 | p[2]);
  }
};

// The code of each glyph of the font. Where glyphs look alike (Latin and
// Cyrillic A, blanks) the lowest code stands for all.
inline const std::map<std::array<std::uint8_t, 16>, std::uint8_t>&
GlyphCodes() {
  static const std::map<std::array<std::uint8_t, 16>, std::uint8_t> codes = [] {
    std::map<std::array<std::uint8_t, 16>, std::uint8_t> m;
    for (int c = 255; c >= 1; --c) {
      m[kFont8x16[static_cast<std::size_t>(c)]] = static_cast<std::uint8_t>(c);
    }
    return m;
  }();
  return codes;
}

// The code-page-866 character that stands for `c` on a screenshot.
inline std::uint8_t CanonicalCode(std::uint8_t c) {
  return c == 0 ? ' ' : GlyphCodes().at(kFont8x16[c]);
}

// Where the window's 640 x 400 text screen lies on the screenshot: centred
// in the window at the largest whole scale that fits.
struct TextScreenPlace {
  int x = 0, y = 0, width = 0, height = 0;  // the window

  int scale() const { return std::max(1, std::min(width / 640, height / 400)); }
  // The middle of font pixel (bit, line) of cell (column, row).
  int pixelX(int column, int bit) const {
    return x + (width - 640 * scale()) / 2 + (column - 1) * 8 * scale() +
           bit * scale() + scale() / 2;
  }
  int pixelY(int row, int line) const {
    return y + (height - 400 * scale()) / 2 + (row - 1) * 16 * scale() +
           line * scale() + scale() / 2;
  }

  // Whether cell (column, row) shows `ch` in colour `fg` on black.
  bool showsGlyph(const Screenshot& shot, int column, int row, std::uint8_t ch,
                  std::uint32_t fg) const {
    if (!shot.whole()) return false;
    for (int line = 0; line < 16; ++line) {
      const unsigned bits = kFont8x16[ch][static_cast<std::size_t>(line)];
      for (int bit = 0; bit < 8; ++bit) {
        const std::uint32_t want = (bits >> (7 - bit)) & 1u ? fg : 0u;
        if (shot.at(pixelX(column, bit), pixelY(row, line)) != want) {
          return false;
        }
      }
    }
    return true;
  }

  // The character cell (column, row) shows, in code page 866: the glyph
  // its two colours make, either one taken for the foreground, as
  // CanonicalCode gives it; '?' for none (the blinking cursor over a
  // letter, say).
  std::uint8_t cell(const Screenshot& shot, int column, int row) const {
    const auto& glyphs = GlyphCodes();
    std::vector<std::uint32_t> colours;
    std::uint32_t pixel[16][8];
    for (int line = 0; line < 16; ++line) {
      for (int bit = 0; bit < 8; ++bit) {
        const std::uint32_t p = shot.at(pixelX(column, bit), pixelY(row, line));
        pixel[line][bit] = p;
        if (std::find(colours.begin(), colours.end(), p) == colours.end()) {
          colours.push_back(p);
        }
      }
    }
    if (colours.size() > 2) return '?';
    for (const std::uint32_t fg : colours) {
      std::array<std::uint8_t, 16> bits{};
      for (int line = 0; line < 16; ++line) {
        for (int bit = 0; bit < 8; ++bit) {
          if (pixel[line][bit] == fg) {
            bits[static_cast<std::size_t>(line)] |=
                static_cast<std::uint8_t>(0x80 >> bit);
          }
        }
      }
      // One colour alone is a blank, unless it is not black.
      if (colours.size() == 1 && fg == 0) return ' ';
      const auto found = glyphs.find(bits);
      if (found != glyphs.end()) return found->second;
    }
    return '?';
  }
};

class WindowProgram : public ProgramScreen {
 public:
  static constexpr int kScreenWidth = 1280;
  static constexpr int kScreenHeight = 1024;

  // Starts argv[0] on `display` (of kScreenWidth x kScreenHeight pixels),
  // its standard output and error going to `output`.
  WindowProgram(const std::string& display,
                const std::vector<std::string>& argv, const std::string& output)
      : display_(display), output_(output) {
    pid_ = SpawnOnDisplay(argv, display, output);
  }
  ~WindowProgram() override {
    if (pid_ > 0) EndedWithin(pid_, {});
  }
  WindowProgram(const WindowProgram&) = delete;
  WindowProgram& operator=(const WindowProgram&) = delete;

  // Its exit code once it has ended, -1 if it still runs after `timeout`.
  int exitCode(std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    if (pid_ <= 0) return code_;
    code_ = WaitForExit(pid_, timeout);
    if (code_ != -1) pid_ = -1;
    return code_;
  }
  // What it wrote to its standard output and error.
  std::string output() const { return ReadFile(output_); }

  // An X tool's output, run on the program's display.
  std::string tool(const std::string& args) const {
    return CommandOutput("DISPLAY=" + display_ + " " + args + " 2>/dev/null");
  }
  Screenshot screenshot() const {
    return {kScreenWidth, kScreenHeight,
            tool("import -window root -depth 8 rgb:-")};
  }

  // Waits for the program's window and reads where it lies.
  bool findWindow() {
    const bool found = Eventually(
        [&] {
          window_ = tool("xdotool search --name 'bandgap$'");
          return !window_.empty();
        },
        std::chrono::seconds(10));
    window_ = window_.substr(0, window_.find('\n'));
    std::istringstream geometry(
        tool("xdotool getwindowgeometry --shell " + window_));
    for (std::string line; std::getline(geometry, line);) {
      const auto eq = line.find('=');
      if (eq == std::string::npos) continue;
      const std::string key = line.substr(0, eq);
      const int value = std::atoi(line.c_str() + eq + 1);
      if (key == "X") place_.x = value;
      if (key == "Y") place_.y = value;
      if (key == "WIDTH") place_.width = value;
      if (key == "HEIGHT") place_.height = value;
    }
    return found;
  }
  const std::string& window() const { return window_; }
  const TextScreenPlace& place() const { return place_; }
  // Gives the window the keyboard (no window manager does it here).
  void focus() { tool("xdotool windowfocus " + window_); }

  bool eventuallyShows(int column, int row, std::uint8_t ch, std::uint32_t fg) {
    return Eventually(
        [&] { return place_.showsGlyph(screenshot(), column, row, ch, fg); },
        std::chrono::seconds(10));
  }

  // ProgramScreen: characters typed with xdotool, Enter, Esc and the Ctrl
  // keys as keys; the text screen read off a screenshot.
  void sendKeys(std::string_view keys) override {
    std::string typed;
    const auto flush = [&] {
      if (typed.empty()) return;
      tool("xdotool type --delay 30 " + Quote(typed));
      typed.clear();
    };
    for (const char c : keys) {
      const auto u = static_cast<unsigned char>(c);
      if (u >= 0x20) {
        typed += c;
        continue;
      }
      flush();
      if (c == '\r') {
        tool("xdotool key Return");
      } else if (c == '\x1b') {
        tool("xdotool key Escape");
      } else {
        tool(std::string("xdotool key ctrl+") + static_cast<char>('a' + u - 1));
      }
    }
    flush();
  }
  std::string asShown(std::string_view text) const override {
    std::string cp866 = Cp866FromUtf8(text);
    for (char& c : cp866) {
      c = static_cast<char>(CanonicalCode(static_cast<std::uint8_t>(c)));
    }
    return Utf8FromCp866(cp866);
  }
  std::string screenText() override {
    const Screenshot shot = screenshot();
    if (!shot.whole() || place_.width == 0) return {};
    std::string text;
    for (int row = 1; row <= 25; ++row) {
      std::string cp866;
      for (int column = 1; column <= 80; ++column) {
        cp866 += static_cast<char>(place_.cell(shot, column, row));
      }
      text += Utf8FromCp866(cp866) + "\n";
    }
    return text;
  }

 private:
  std::string display_;
  std::string output_;
  pid_t pid_ = -1;
  int code_ = -1;
  std::string window_;
  TextScreenPlace place_;
};

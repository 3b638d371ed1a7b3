// The real bandgap-window on a private X server (Xvfb), typed at with
// xdotool and looked at through screenshots of the server's root window.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/common/font8x16.h"
#include "support/xvfb_server.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kScreenWidth = 1280;
constexpr int kScreenHeight = 1024;

// Starts argv[0] with `display` as its X display and its standard output
// and error going to `output`.
pid_t Spawn(const std::vector<std::string>& argv, const std::string& display,
            const std::string& output) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  // In sanitized builds: the session bus library SDL talks to keeps an
  // allocation to the end, which is not the program's leak.
  const std::string suppressions = output + ".lsan";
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
int WaitForExit(pid_t pid, std::chrono::milliseconds timeout) {
  const auto end = Clock::now() + timeout;
  do {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  } while (Clock::now() < end);
  return -1;
}

// Polls `condition` until it holds or `timeout` has passed.
bool Eventually(const std::function<bool()>& condition,
                std::chrono::milliseconds timeout) {
  const auto end = Clock::now() + timeout;
  do {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  } while (Clock::now() < end);
  return false;
}

std::string Output(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class XvfbEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool", "import"}) {
      if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed";
    }
    dir_ = ::testing::TempDir();
    xvfb_ = std::make_unique<XvfbServer>(kScreenWidth, kScreenHeight);
    if (!xvfb_->running()) GTEST_SKIP() << xvfb_->failure();
    display_ = xvfb_->display();
  }

  void TearDown() override {
    if (program_ > 0 && WaitForExit(program_, {}) == -1) {
      kill(program_, SIGKILL);
      waitpid(program_, nullptr, 0);
    }
    xvfb_.reset();
  }

  std::string tool(const std::string& args) const {
    return Output("DISPLAY=" + display_ + " " + args + " 2>/dev/null");
  }

  // The root window's pixels, 3 bytes each.
  std::string screenshot() const {
    return tool("import -window root -depth 8 rgb:-");
  }

  // Whether the screen shows `ch` in cell (column, row) of the window's
  // text screen in colour `fg` on black.
  bool showsGlyph(const std::string& shot, int column, int row, std::uint8_t ch,
                  std::uint32_t fg) const {
    if (shot.size() !=
        static_cast<std::size_t>(kScreenWidth) * kScreenHeight * 3) {
      return false;
    }
    const int scale = std::min(width_ / 640, height_ / 400);
    const int x0 = x_ + (width_ - 640 * scale) / 2 + (column - 1) * 8 * scale;
    const int y0 = y_ + (height_ - 400 * scale) / 2 + (row - 1) * 16 * scale;
    for (int line = 0; line < 16; ++line) {
      for (int bit = 0; bit < 8; ++bit) {
        // The middle of each scaled font pixel.
        const int x = x0 + bit * scale + scale / 2;
        const int y = y0 + line * scale + scale / 2;
        const auto* p = reinterpret_cast<const unsigned char*>(shot.data()) +
                        (static_cast<std::size_t>(y) * kScreenWidth +
                         static_cast<std::size_t>(x)) *
                            3;
        const std::uint32_t rgb =
            static_cast<std::uint32_t>(p[0] << 16 | p[1] << 8 | p[2]);
        const unsigned bits = kFont8x16[ch][static_cast<std::size_t>(line)];
        if (rgb != ((bits >> (7 - bit)) & 1u ? fg : 0u)) return false;
      }
    }
    return true;
  }

  // The program's window, once it has appeared, and where it lies.
  bool findWindow(std::string& window) {
    const bool found = Eventually(
        [&] {
          window = tool("xdotool search --name '^bandgap$'");
          return !window.empty();
        },
        std::chrono::seconds(10));
    window = window.substr(0, window.find('\n'));
    std::istringstream geometry(
        tool("xdotool getwindowgeometry --shell " + window));
    for (std::string line; std::getline(geometry, line);) {
      const auto eq = line.find('=');
      if (eq == std::string::npos) continue;
      const std::string key = line.substr(0, eq);
      const int value = std::atoi(line.c_str() + eq + 1);
      if (key == "X") x_ = value;
      if (key == "Y") y_ = value;
      if (key == "WIDTH") width_ = value;
      if (key == "HEIGHT") height_ = value;
    }
    return found;
  }

  bool eventuallyShows(int column, int row, std::uint8_t ch, std::uint32_t fg) {
    return Eventually(
        [&] { return showsGlyph(screenshot(), column, row, ch, fg); },
        std::chrono::seconds(10));
  }

  std::string dir_;
  std::string display_;
  std::unique_ptr<XvfbServer> xvfb_;
  pid_t program_ = -1;
  int x_ = 0, y_ = 0, width_ = 0, height_ = 0;
};

TEST_F(XvfbEndToEnd, TypedCurrentRejectedThenCtrlCEndsWithTheScreenOnStderr) {
  const std::string errors = dir_ + "/bandgap-window-stderr.txt";
  program_ = Spawn({BANDGAP_WINDOW_EXECUTABLE}, display_, errors);

  std::string window;
  ASSERT_TRUE(findWindow(window)) << ReadFile(errors);
  // 4:3, the largest whole multiple of 640 x 480 that fits the screen.
  EXPECT_EQ(width_, 1280);
  EXPECT_EQ(height_, 960);

  // The first prompt, " Введите значение I ...", in cyan at (2,2).
  ASSERT_TRUE(eventuallyShows(3, 2, 0x82, 0x00AAAA)) << ReadFile(errors);

  tool("xdotool mousemove " + std::to_string(x_ + width_ / 2) + " " +
       std::to_string(y_ + height_ / 2));
  tool("xdotool windowfocus " + window);
  // A letter is echoed at (1,3). (Cyrillic is typed through a Russian
  // layout below: xdotool's own way of typing a character the keyboard map
  // lacks remaps a key for a moment, which a busy machine can miss.)
  tool("xdotool key x");
  ASSERT_TRUE(eventuallyShows(1, 3, 'x', 0x00AAAA));
  tool("xdotool key Return");
  // Not a number: "неправильно введено число ," in red at (2,2).
  ASSERT_TRUE(eventuallyShows(2, 2, 0xAD, 0xAA0000));
  tool("import -window root " + dir_ + "/bandgap-window-e2e.png");
  std::printf("screenshot: %s/bandgap-window-e2e.png\n", dir_.c_str());

  tool("xdotool key ctrl+c");
  EXPECT_EQ(WaitForExit(program_, std::chrono::seconds(10)), 255)
      << ReadFile(errors);
  program_ = -1;
  const std::string report = ReadFile(errors);
  EXPECT_NE(report.find("неправильно введено число ,\n"), std::string::npos)
      << report;
  EXPECT_NE(report.find("\n^C\n"), std::string::npos) << report;
}

// A student's Russian layout: the letters of the keys arrive in code page
// 866, and Ctrl with a key that gives a Cyrillic letter is the Ctrl-letter
// of the key's Latin place, with no letter typed: Ctrl-A (the key of ф)
// empties the line, Ctrl-C (the key of с) ends the program.
TEST_F(XvfbEndToEnd, RussianLayoutTypesCyrillicAndKeepsTheCtrlKeys) {
  if (!OnPath("setxkbmap")) GTEST_SKIP() << "setxkbmap is not installed";
  const std::string errors = dir_ + "/bandgap-window-ru-stderr.txt";
  program_ = Spawn({BANDGAP_WINDOW_EXECUTABLE}, display_, errors);
  std::string window;
  ASSERT_TRUE(findWindow(window)) << ReadFile(errors);
  // The server keeps the layout from here on: it never resets.
  tool("setxkbmap -layout ru");
  tool("xdotool windowfocus " + window);
  ASSERT_TRUE(eventuallyShows(3, 2, 0x82, 0x00AAAA)) << ReadFile(errors);

  tool("xdotool type --delay 30 'жя'");
  ASSERT_TRUE(eventuallyShows(2, 3, 0xEF, 0x00AAAA));  // я
  tool("xdotool key ctrl+Cyrillic_ef");
  tool("xdotool type --delay 30 '7'");
  ASSERT_TRUE(eventuallyShows(1, 3, '7', 0x00AAAA));
  tool("xdotool key ctrl+Cyrillic_es");
  EXPECT_EQ(WaitForExit(program_, std::chrono::seconds(10)), 255)
      << ReadFile(errors);
  program_ = -1;
  // The echo row holds the 7 alone, then the caret.
  const std::string report = ReadFile(errors);
  EXPECT_NE(report.find("mA\n7^C\n"), std::string::npos) << report;
}

TEST_F(XvfbEndToEnd, RecordKeepsTheReadingsOfARunCutShort) {
  const std::string errors = dir_ + "/bandgap-window-record-stderr.txt";
  const std::string record = dir_ + "/bandgap-window-record";
  std::system(("rm -rf '" + record + "'").c_str());
  program_ =
      Spawn({BANDGAP_WINDOW_EXECUTABLE, "--record", record}, display_, errors);
  std::string window;
  ASSERT_TRUE(findWindow(window)) << ReadFile(errors);
  tool("xdotool windowfocus " + window);
  ASSERT_TRUE(eventuallyShows(3, 2, 0x82, 0x00AAAA)) << ReadFile(errors);
  tool("xdotool type --delay 30 '5'");
  tool("xdotool key Return");
  // "введите температуру ..." in white at (5,1).
  ASSERT_TRUE(eventuallyShows(5, 1, 0xA2, 0xFFFFFF)) << ReadFile(errors);
  tool("xdotool type --delay 30 '25'");
  tool("xdotool key Return");
  ASSERT_TRUE(eventuallyShows(20, 10, '8', 0xFFFFFF));  // U = 8.41
  tool("xdotool key ctrl+c");
  EXPECT_EQ(WaitForExit(program_, std::chrono::seconds(10)), 255)
      << ReadFile(errors);
  program_ = -1;
  EXPECT_EQ(ReadFile(record + "/run-001.csv"),
            "section,n,quantity,value,unit\nrun,,I,5.000000,mA\n"
            "reading,1,t,25.00,°C\nreading,1,U,8.41,V\n");
  std::system(("rm -rf '" + record + "'").c_str());
}

TEST_F(XvfbEndToEnd, UnwritableRecordFolderIsRefusedBeforeAWindowOpens) {
  const std::string errors = dir_ + "/bandgap-window-refused.txt";
  const std::string file = dir_ + "/bandgap-window-plain-file";
  std::ofstream(file) << "x";
  program_ =
      Spawn({BANDGAP_WINDOW_EXECUTABLE, "--record", file}, display_, errors);
  EXPECT_EQ(WaitForExit(program_, std::chrono::seconds(10)), 2);
  program_ = -1;
  const std::string said = ReadFile(errors);
  EXPECT_EQ(said.find("bandgap-window: в папку результатов "), 0u) << said;
  EXPECT_NE(said.find("\nbandgap-window: cannot write to the record folder "),
            std::string::npos)
      << said;
  EXPECT_TRUE(tool("xdotool search --name '^bandgap$'").empty());
  std::remove(file.c_str());
}

}  // namespace

namespace {

// The command line is answered before any display is looked for.
TEST(WindowProgram, CommandLineNeedsNoDisplay) {
  const struct {
    std::vector<std::string> arguments;
    int status;
    const char* start;
  } cases[] = {
      {{"--help"}, 0, "Usage: bandgap-window [--record DIR]\n"},
      {{"--version"}, 0, "bandgap-window "},
      {{"--bogus"},
       2,
       "bandgap-window: unknown option '--bogus'; see 'bandgap-window "
       "--help'\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments[0]);
    const std::string out =
        ::testing::TempDir() + "/bandgap-window-command-line.txt";
    std::vector<std::string> argv{BANDGAP_WINDOW_EXECUTABLE};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    setenv("LC_ALL", "C", 1);
    const pid_t pid = Spawn(argv, "", out);
    unsetenv("LC_ALL");
    EXPECT_EQ(WaitForExit(pid, std::chrono::seconds(10)), c.status);
    const std::string said = ReadFile(out);
    EXPECT_EQ(said.substr(0, std::string(c.start).size()), c.start) << said;
  }
}

// Without a display SDL would quietly open an invisible window; the program
// says why it cannot run instead.
// Neither without a display nor with one that no server answers at (SDL
// then falls back to its offscreen driver).
TEST(WindowProgram, WithoutADisplayExitsWithCode2) {
  // No test starts a server at this display number.
  for (const char* display : {"", ":4711"}) {
    SCOPED_TRACE(display);
    const std::string errors =
        ::testing::TempDir() + "/bandgap-window-nodisplay.txt";
    const pid_t pid = Spawn({BANDGAP_WINDOW_EXECUTABLE}, display, errors);
    const int code = WaitForExit(pid, std::chrono::seconds(10));
    if (code == -1) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    EXPECT_EQ(code, 2);
    EXPECT_NE(ReadFile(errors).find("no display"), std::string::npos)
        << ReadFile(errors);
  }
}

}  // namespace

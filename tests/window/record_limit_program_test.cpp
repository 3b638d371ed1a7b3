// The real bandgap-window under a file-size limit (ulimit -f) on a private
// X server: a record write past the limit once killed it outright.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/shell_helpers.h"
#include "support/xvfb_server.h"
#include "window/window_program.h"

namespace {

namespace fs = std::filesystem;

// How long the program and the X server may take to get somewhere.
constexpr std::chrono::seconds kBound(20);

// A program started by the test, killed if the test ends before it does.
struct Child {
  pid_t pid = -1;
  bool ended = false;
  ~Child() {
    if (pid > 0 && !ended) KillAndReap(pid);
  }
  // Its exit code, or 128 + the signal that ended it; -1 (and killed) if
  // it still runs after a generous bound.
  int exitCode() {
    const int code = EndedWithin(pid, kBound);
    ended = true;
    return code;
  }
};

TEST(WindowRecord, AWritePastTheFileSizeLimitIsReportedAndTheRunGoesOn) {
  for (const char* tool : {"Xvfb", "xdotool", "import", "prlimit"}) {
    if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed";
  }
  XvfbServer xvfb(1024, 768);
  if (!xvfb.running()) GTEST_SKIP() << xvfb.failure();
  std::string folder = ::testing::TempDir() + "bandgap-window-limit-XXXXXX";
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  // Standard error through a pipe: a file would be held to the limit too.
  int errors[2] = {-1, -1};
  ASSERT_EQ(pipe(errors), 0);
  std::string said;
  const auto readErrors = [&] {
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(errors[0], buffer, sizeof buffer)) > 0)
      said.append(buffer, static_cast<std::size_t>(n));
    close(errors[0]);
  };
  const auto tool = [&](const std::string& args) {
    return CommandOutput("DISPLAY=" + xvfb.display() + " xdotool " + args +
                         " 2>/dev/null");
  };

  // Room for the first version of the CSV (the header and I), not for the
  // next one with a reading.
  Child program;
  program.pid = fork();
  if (program.pid == 0) {
    UseDisplay(xvfb.display(), folder + ".lsan");
    dup2(errors[1], 2);
    execlp("prlimit", "prlimit", "--fsize=64", BANDGAP_WINDOW_EXECUTABLE,
           "--record", folder.c_str(), nullptr);
    _exit(127);
  }
  ASSERT_GT(program.pid, 0);
  close(errors[1]);

  std::string window;
  ASSERT_TRUE(Eventually(
      [&] {
        window = tool("search --onlyvisible --name 'bandgap$'");
        return !window.empty();
      },
      kBound));
  window = window.substr(0, window.find('\n'));
  tool("windowfocus --sync " + window);
  tool("type --delay 30 5");
  tool("key Return");
  const std::string csv = folder + "/run-001.csv";
  ASSERT_TRUE(Eventually([&] { return fs::exists(csv); }, kBound));
  // A reading past the limit, then Ctrl-C once the screen has shown it
  // (Ctrl-C overtakes keys that wait).
  const auto shot = [&] {
    return CommandOutput("DISPLAY=" + xvfb.display() +
                         " import -window root -depth 8 rgb:- 2>/dev/null");
  };
  const auto changed = [&](const std::string& before) {
    std::string now;
    EXPECT_TRUE(Eventually([&] { return (now = shot()) != before; }, kBound));
    return now;
  };
  std::string screen = shot();
  tool("type --delay 30 25");
  screen = changed(screen);
  tool("key Return");
  changed(screen);
  tool("key ctrl+c");
  const int code = program.exitCode();
  readErrors();
  EXPECT_EQ(code, 255) << said;
  EXPECT_NE(said.find("bandgap-window:   run-001.csv: 2 of 4 lines written "
                      "(File too large)"),
            std::string::npos)
      << said;
  EXPECT_EQ(ReadFile(csv),
            "section,n,quantity,value,unit\nrun,,I,5.000000,mA\n");
  std::vector<std::string> entries;
  for (const auto& e : fs::directory_iterator(folder))
    entries.push_back(e.path().filename().string());
  EXPECT_EQ(entries, std::vector<std::string>{"run-001.csv"});
  fs::remove_all(folder);
  fs::remove(folder + ".lsan");
}

}  // namespace

// The real bandgap-window's record on a private X server: a write past the
// file-size limit (ulimit -f) once killed it outright; a signal once ended
// it with the versions of a slow folder still to be written.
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

const std::string kRunOneStart =
    "section,n,quantity,value,unit\nrun,,I,5.000000,mA\n";

// The window program recording into a folder of the test's own, on an X
// server of its own, its standard error through a pipe (a file would be
// held to a file-size limit too).
class WindowRecord : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool", "import", "prlimit"}) {
      if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed";
    }
    if (!xvfb_.running()) GTEST_SKIP() << xvfb_.failure();
    folder_ = ::testing::TempDir() + "bandgap-window-record-XXXXXX";
    ASSERT_NE(mkdtemp(folder_.data()), nullptr);
  }
  void TearDown() override {
    if (pid_ > 0) KillAndReap(pid_);
    if (errors_ >= 0) close(errors_);
    if (folder_.empty()) return;
    fs::remove_all(folder_);
    fs::remove(folder_ + ".lsan");
  }

  // Starts `before` (a command that runs the rest), then the program with
  // --record, and waits for its window.
  void start(std::vector<std::string> argv) {
    argv.insert(argv.end(), {BANDGAP_WINDOW_EXECUTABLE, "--record", folder_});
    int pipeFds[2] = {-1, -1};
    ASSERT_EQ(pipe(pipeFds), 0);
    pid_ = fork();
    if (pid_ == 0) {
      UseDisplay(xvfb_.display(), folder_ + ".lsan");
      dup2(pipeFds[1], 2);
      std::vector<char*> args;
      for (std::string& a : argv) args.push_back(a.data());
      args.push_back(nullptr);
      execvp(args[0], args.data());
      _exit(127);
    }
    ASSERT_GT(pid_, 0);
    close(pipeFds[1]);
    errors_ = pipeFds[0];
    ASSERT_TRUE(Eventually(
        [&] {
          window_ = tool("search --onlyvisible --name 'bandgap$'");
          return !window_.empty();
        },
        kBound));
    window_ = window_.substr(0, window_.find('\n'));
    tool("windowfocus --sync " + window_);
  }

  std::string tool(const std::string& args) {
    return CommandOutput("DISPLAY=" + xvfb_.display() + " xdotool " + args +
                         " 2>/dev/null");
  }
  std::string shot() {
    return CommandOutput("DISPLAY=" + xvfb_.display() +
                         " import -window root -depth 8 rgb:- 2>/dev/null");
  }
  // The screen once it differs from `before`.
  std::string changed(const std::string& before) {
    std::string now;
    EXPECT_TRUE(Eventually([&] { return (now = shot()) != before; }, kBound));
    return now;
  }

  // I = 5 and the first reading, each typed once the screen before it has
  // come; returns once the screen shows the reading.
  void takeTheFirstReading() {
    tool("type --delay 30 5");
    tool("key Return");
    const std::string csv = folder_ + "/run-001.csv";
    ASSERT_TRUE(Eventually([&] { return fs::exists(csv); }, kBound));
    std::string screen = shot();
    tool("type --delay 30 25");
    screen = changed(screen);
    tool("key Return");
    changed(screen);
  }

  // The program's exit code (128 + the signal that ended it), and what it
  // said on standard error.
  int exitCode(std::string& said) {
    const int code = WaitForExit(pid_, kBound);
    if (code != -1) pid_ = -1;
    char buffer[4096];
    ssize_t n = 0;
    while ((n = read(errors_, buffer, sizeof buffer)) > 0)
      said.append(buffer, static_cast<std::size_t>(n));
    return code;
  }

  std::vector<std::string> entries() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder_))
      out.push_back(e.path().filename().string());
    return out;
  }

  XvfbServer xvfb_{1024, 768};
  std::string folder_;
  std::string window_;
  pid_t pid_ = -1;
  int errors_ = -1;
};

TEST_F(WindowRecord, AWritePastTheFileSizeLimitIsReportedAndTheRunGoesOn) {
  // Room for the first version of the CSV (the header and I), not for the
  // next one with a reading.
  start({"prlimit", "--fsize=64"});
  if (HasFatalFailure()) return;
  takeTheFirstReading();
  if (HasFatalFailure()) return;
  tool("key ctrl+c");  // Ctrl-C overtakes keys that wait
  std::string said;
  EXPECT_EQ(exitCode(said), 255) << said;
  EXPECT_NE(said.find("bandgap-window:   run-001.csv: 2 of 4 lines written "
                      "(File too large)"),
            std::string::npos)
      << said;
  EXPECT_EQ(ReadFile(folder_ + "/run-001.csv"), kRunOneStart);
  EXPECT_EQ(entries(), std::vector<std::string>{"run-001.csv"});
}

TEST_F(WindowRecord, ASignalEndsItOnceTheRecordIsWritten) {
  // Every call on the folder 150 ms late: the reading's version is still
  // being written when SIGTERM comes, and the window program leaves
  // signals their own effect.
  start({"env", "LD_PRELOAD=" FOLDER_RULES,
         "BANDGAP_TEST_SLOW=150:" + fs::canonical(folder_).string()});
  if (HasFatalFailure()) return;
  takeTheFirstReading();
  if (HasFatalFailure()) return;
  kill(pid_, SIGTERM);
  std::string said;
  EXPECT_EQ(exitCode(said), 128 + SIGTERM) << said;
  EXPECT_EQ(ReadFile(folder_ + "/run-001.csv"),
            kRunOneStart + "reading,1,t,25.00,°C\nreading,1,U,8.41,V\n");
}

}  // namespace

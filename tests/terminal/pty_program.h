#pragma once

// The real bandgap in a pseudo-terminal of the test's own, where the test
// is the terminal: it sees every byte the program writes, answers its
// queries as a terminal would, hands over pastes, says what it likes of
// its size, and can stop reading. As a ProgramScreen its screen is what a
// terminal would show of all it read (VtModel).

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>
#include <thread>

#include "support/child_process.h"
#include "support/program_screen.h"
#include "support/student.h"
#include "terminal/vt_model.h"

// Only the program tests' executable knows where the program is.
#ifndef BANDGAP_EXECUTABLE
#error "a test that starts the program must be a *_program_test.cpp file"
#endif

class PtyProgram : public ProgramScreen {
 public:
  // Starts bandgap with TERM=`term` and COLORTERM=`colourTerm` (unset when
  // null) on a terminal of columns x rows cells that says it has
  // pixelWidth x pixelHeight pixels. With `shellCommand`, that command
  // line starts it instead (sh -c, the program's path in $BANDGAP), for
  // what only a shell sets up: arguments, a limit, a namespace.
  explicit PtyProgram(const char* term = "xterm-256color", int columns = 80,
                      int rows = 25, int pixelWidth = 0, int pixelHeight = 0,
                      const char* colourTerm = nullptr,
                      const char* shellCommand = nullptr)
      : columns_(columns), rows_(rows) {
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(columns);
    ws.ws_row = static_cast<unsigned short>(rows);
    ws.ws_xpixel = static_cast<unsigned short>(pixelWidth);
    ws.ws_ypixel = static_cast<unsigned short>(pixelHeight);
    pid_ = forkpty(&master_, nullptr, nullptr, &ws);
    if (pid_ == 0) {
      setenv("TERM", term, 1);
      if (colourTerm != nullptr) {
        setenv("COLORTERM", colourTerm, 1);
      } else {
        unsetenv("COLORTERM");
      }
      unsetenv("TMUX");
      unsetenv("STY");
      if (shellCommand != nullptr) {
        setenv("BANDGAP", BANDGAP_EXECUTABLE, 1);
        execl("/bin/sh", "sh", "-c", shellCommand, nullptr);
      }
      execl(BANDGAP_EXECUTABLE, BANDGAP_EXECUTABLE, nullptr);
      _exit(127);
    }
    if (master_ >= 0) {
      fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
    }
  }
  ~PtyProgram() override {
    if (pid_ > 0 && status_ < 0) {
      KillAndReap(pid_);
    }
    if (master_ >= 0) close(master_);
  }
  PtyProgram(const PtyProgram&) = delete;
  PtyProgram& operator=(const PtyProgram&) = delete;

  bool started() const { return pid_ > 0 && master_ >= 0; }
  pid_t pid() const { return pid_; }
  int master() const { return master_; }
  const std::string& output() const { return output_; }
  std::size_t outputSize() const { return output_.size(); }

  // A few keys or a reply, written at once.
  void type(const std::string& bytes) { ASSERT_TRUE(send(bytes)); }

  // Writes all of `bytes` as a terminal hands over a paste, reading what
  // the program writes meanwhile so that it never waits on its output.
  // Gives up at once when the program has closed the terminal.
  bool send(std::string_view bytes, int seconds = 30) {
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    while (!bytes.empty() && Clock::now() < end) {
      const ssize_t n = write(master_, bytes.data(), bytes.size());
      if (n > 0) bytes.remove_prefix(static_cast<std::size_t>(n));
      if (!bytes.empty() && !pump(5, POLLOUT)) break;
    }
    return bytes.empty();
  }

  // Reads what the program writes until `done` holds of all of it, or a
  // generous bound passes, or the program closes the terminal.
  template <class F>
  bool readUntil(F done, int seconds = 15) {
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    while (!done(output_)) {
      if (Clock::now() >= end || !pump(20)) return done(output_);
    }
    return true;
  }
  bool readUntilText(const std::string& text, int seconds = 15) {
    return readUntil(
        [&](const std::string& s) { return s.find(text) != std::string::npos; },
        seconds);
  }
  // `text` after offset `from` of output().
  bool waitFor(const std::string& text, std::size_t from = 0,
               int seconds = 20) {
    return readUntil(
        [&](const std::string& s) {
          return s.find(text, from) != std::string::npos;
        },
        seconds);
  }

  // The wait status once the program has ended, -1 if it still runs after
  // `seconds` (reading its output meanwhile only if `reading`).
  int waitForExit(int seconds = 20, bool reading = true) {
    const auto end = Clock::now() + std::chrono::seconds(seconds);
    while (!exited() && Clock::now() < end) {
      if (!reading || !pump(10)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
    // What it wrote last is still in the terminal.
    if (reading && status_ >= 0) pump(0);
    return status_;
  }
  // Its exit code, or 128 + the signal that ended it; -1 while it runs.
  int exitCode() {
    const int status = waitForExit();
    if (status < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  // ProgramScreen: keys as a terminal sends them, the screen as it shows
  // everything read so far.
  void sendKeys(std::string_view keys) override { send(keys); }
  std::string screenText() override {
    pump(0);
    VtModel vt(columns_, rows_);
    vt.feed(output_);
    std::string out;
    for (int row = 1; row <= rows_; ++row) {
      out += vt.text(1, row, columns_) + "\n";
    }
    return out;
  }

  // From now on answers every device attributes query (ESC [ c) at once
  // with `reply`, as a terminal does.
  void answerDeviceAttributes(std::string reply) {
    deviceAttributes_ = std::move(reply);
    answerQueries();
  }

  // Resizes the terminal, which makes the program redraw.
  void resize(int columns, int rows) {
    columns_ = columns;
    rows_ = rows;
    winsize ws{};
    ws.ws_col = static_cast<unsigned short>(columns);
    ws.ws_row = static_cast<unsigned short>(rows);
    ioctl(master_, TIOCSWINSZ, &ws);
  }

 protected:
  void awaitChange() override { pump(20); }

 private:
  bool exited() {
    if (status_ >= 0) return true;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) status_ = status;
    return status_ >= 0;
  }
  // Reads what has come within `timeoutMs`, or until the terminal takes
  // more input when `also` is POLLOUT; false once the program has closed
  // the terminal.
  bool pump(int timeoutMs, short also = 0) {
    pollfd fd = {master_, static_cast<short>(POLLIN | also), 0};
    if (poll(&fd, 1, timeoutMs) <= 0) return true;
    char buffer[65536];
    for (;;) {
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n > 0) {
        output_.append(buffer, static_cast<std::size_t>(n));
        answerQueries();
        continue;
      }
      return n < 0 && errno == EAGAIN;  // EIO: the program is gone
    }
  }
  void answerQueries() {
    if (deviceAttributes_.empty()) return;
    static const std::string query = "\x1b[c";
    for (std::size_t at = output_.find(query, unanswered_);
         at != std::string::npos; at = output_.find(query, unanswered_)) {
      unanswered_ = at + query.size();
      const ssize_t written =
          write(master_, deviceAttributes_.data(), deviceAttributes_.size());
      (void)written;  // a reply too big for the terminal's buffer is lost
    }
    if (output_.size() >= query.size()) {
      unanswered_ = std::max(unanswered_, output_.size() - query.size() + 1);
    }
  }

  int columns_;
  int rows_;
  int master_ = -1;
  pid_t pid_ = -1;
  int status_ = -1;
  std::string output_;
  std::string deviceAttributes_;  // empty: queries are the test's to answer
  std::size_t unanswered_ = 0;    // where in output_ queries are looked for
};

// Keys that type digits and rub them out again, `size` bytes of them: each
// one changes the screen.
inline std::string TypedAndErased(std::size_t size) {
  const std::string unit = "1234567" + std::string(7, '\x7f');
  std::string out;
  while (out.size() < size) out += unit;
  out.resize(size);
  return out;
}

// From the current prompt to the plot, shown as symbols: a label of the
// plot's scale on the screen.
inline ::testing::AssertionResult WalkToThePlot(PtyProgram& p) {
  ::testing::AssertionResult walked = FollowWalk(p, student::ToThePlot("5", 2));
  if (!walked) return walked;
  if (!p.waitForScreen("0.00288")) {
    return ::testing::AssertionFailure() << "no plot\n" << p.screenText();
  }
  return ::testing::AssertionSuccess();
}

#pragma once

// The real program in a pseudo-terminal of tmux's: a private tmux server
// per Tmux, keys sent with send-keys, the screen read back with
// capture-pane. After the program the pane's shell prints its exit code
// (EXIT=n) and the terminal's modes.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

#include "support/program_screen.h"
#include "support/shell_helpers.h"

// Only the program tests' executable knows where the program is.
#ifndef BANDGAP_EXECUTABLE
#error "a test that starts the program must be a *_program_test.cpp file"
#endif

class Tmux : public ProgramScreen {
 public:
  // Starts `program` (a shell command line) in a detached session.
  Tmux(int columns, int rows, const std::string& program)
      : socket_(
            "bandgap-test-" + std::to_string(counter_++) + "-" +
            std::to_string(
                std::chrono::steady_clock::now().time_since_epoch().count())) {
    // After the program ends the shell prints its exit code and the
    // terminal modes, and stays, so that the pane can be read.
    // Without COLORTERM the program writes the 16 ANSI colours the checks
    // read.
    const std::string script = "unset COLORTERM; " + program +
                               "; echo EXIT=$?; stty -a | tr -s ' ;' '\\n\\n' "
                               "| grep -E '^-?(icanon|echo|ixon)$' | "
                               "tr '\\n' ' '; echo; exec sleep 600";
    Shell(tmux() + " new-session -d -x " + std::to_string(columns) + " -y " +
          std::to_string(rows) + " " + Quote("sh -c " + Quote(script)));
    Shell(tmux() + " set-option -g status off");
  }
  ~Tmux() override { Shell(tmux() + " kill-server"); }

  std::string tmux() const { return "tmux -L " + socket_ + " -f /dev/null"; }

  // Keys in tmux's send-keys notation, each word one argument.
  void keys(const std::string& words) { Shell(tmux() + " send-keys " + words); }
  void text(const std::string& literal) {
    Shell(tmux() + " send-keys -l " + Quote(literal));
  }
  std::string screen() { return Shell(tmux() + " capture-pane -p"); }
  // The screen with the lines that wrapped at its edge joined again.
  std::string joinedScreen() { return Shell(tmux() + " capture-pane -p -J"); }
  std::string colouredScreen() { return Shell(tmux() + " capture-pane -p -e"); }
  std::string row(int n) {
    std::stringstream all(screen());
    std::string line;
    for (int i = 0; i < n && std::getline(all, line); ++i) {
    }
    return line;
  }
  std::string format(const std::string& f) {
    std::string out = Shell(tmux() + " display-message -p " + Quote(f));
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
  }
  void resize(int columns, int rows) {
    Shell(tmux() + " resize-window -x " + std::to_string(columns) + " -y " +
          std::to_string(rows));
  }

  // ProgramScreen: the characters as typed text, Esc and other control
  // codes as their keys, so that an Esc goes alone; the pane's text.
  void sendKeys(std::string_view keys) override {
    std::string literal;
    const auto flush = [&] {
      if (!literal.empty()) text(literal);
      literal.clear();
    };
    for (const char c : keys) {
      if (c == '\x1b') {
        flush();
        this->keys("Escape");
      } else if (c > 0 && c < 0x20 && c != '\r') {
        flush();
        this->keys(std::string("C-") + static_cast<char>('a' + c - 1));
      } else {
        literal += c;
      }
    }
    flush();
  }
  std::string screenText() override { return screen(); }

  // Polls the screen until `done` holds; false after a generous bound.
  bool waitFor(const std::function<bool(const std::string&)>& done,
               int seconds = 15) {
    return Eventually([&] { return done(screen()); },
                      std::chrono::seconds(seconds));
  }
  bool waitForText(const std::string& text, int seconds = 15) {
    return waitFor(
        [&](const std::string& s) { return s.find(text) != std::string::npos; },
        seconds);
  }

  // The pid of the program the pane's shell runs.
  std::string programPid() {
    const std::string shell = format("#{pane_pid}");
    std::ifstream children("/proc/" + shell + "/task/" + shell + "/children");
    std::string pid;
    children >> pid;
    return pid;
  }

 private:
  static inline int counter_ = 0;
  std::string socket_;
};

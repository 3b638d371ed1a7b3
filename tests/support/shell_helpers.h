#pragma once

// What the tests that drive real programs and tools through the shell share:
// a word quoted for sh, a scratch path, a command's output, a file read
// whole, and a condition polled within a bound.

#include <sys/wait.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

// `s` as one word for sh, whatever it holds.
inline std::string Quote(const std::string& s) {
  std::string out = "'";
  for (const char c : s) {
    if (c == '\'') {
      out += "'\\''";
    } else {
      out += c;
    }
  }
  return out + "'";
}

// A fresh path in $TMPDIR (or /tmp) ending in `what`, unique to this test
// run and call.
inline std::string TempPath(const std::string& what) {
  const char* dir = std::getenv("TMPDIR");
  static int counter = 0;
  return std::string(dir != nullptr ? dir : "/tmp") + "/bandgap-test-" +
         std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         "-" +
         std::to_string(
             std::chrono::steady_clock::now().time_since_epoch().count()) +
         "-" + std::to_string(counter++) + "-" + what;
}

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs a shell command: its standard output and error, and its exit status
// in `status`.
inline std::string Shell(const std::string& command, int* status = nullptr) {
  const std::string out = TempPath("out");
  const int rc = std::system((command + " > " + Quote(out) + " 2>&1").c_str());
  if (status != nullptr) *status = WEXITSTATUS(rc);
  std::string text = ReadFile(out);
  std::remove(out.c_str());
  return text;
}

// Standard output of a shell command, its standard error left alone.
inline std::string CommandOutput(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

// Polls `condition` until it holds; false if it still does not once
// `timeout` has passed.
inline bool Eventually(const std::function<bool()>& condition,
                       std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    if (condition()) return true;
    if (std::chrono::steady_clock::now() >= end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

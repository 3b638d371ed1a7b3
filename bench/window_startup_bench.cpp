// Startup of the window program up to its first prompt drawn, on a private
// Xvfb server: SDL's start, the window, the console and the first screen,
// until the program blocks for its first key.
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "control/program.h"
#include "platform/window/window_frontend.h"
#include "platform/window/window_setup.h"

namespace {

using Clock = std::chrono::steady_clock;

bool Exists(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0;
}

// A private X server for the whole benchmark run.
class Xvfb {
 public:
  Xvfb() {
    for (int n = 200; n < 260 && pid_ <= 0; ++n) {
      const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
      if (Exists(socket) || Exists("/tmp/.X" + std::to_string(n) + "-lock")) {
        continue;
      }
      display_ = ":" + std::to_string(n);
      pid_ = fork();
      if (pid_ == 0) {
        execlp("Xvfb", "Xvfb", display_.c_str(), "-screen", "0", "1280x1024x24",
               "-nolisten", "tcp", static_cast<char*>(nullptr));
        _exit(127);
      }
      const auto end = Clock::now() + std::chrono::seconds(10);
      while (!Exists(socket) && Clock::now() < end &&
             waitpid(pid_, nullptr, WNOHANG) == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      if (!Exists(socket)) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
      }
    }
  }
  ~Xvfb() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;
  bool ok() const { return pid_ > 0; }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

Xvfb& Server() {
  static Xvfb server;
  return server;
}

// The keyboard of a program that is stopped at its first key read: by then
// the first prompt has been presented.
class FirstRead : public KeySource {
 public:
  KeyEvent readKey() override {
    if (!reached_) {
      reached_ = true;
      at_ = Clock::now();
    }
    return KeyEvent::breakKey();
  }
  Clock::time_point at() const { return at_; }

 private:
  bool reached_ = false;
  Clock::time_point at_{};
};

// As main() does it, up to the first key read.
void StartToFirstPrompt(benchmark::State& state, bool accelerated) {
  if (!Server().ok()) {
    state.SkipWithError("Xvfb did not start");
    return;
  }
  setenv("DISPLAY", Server().display().c_str(), 1);
  unsetenv("SDL_VIDEODRIVER");
  // The environment overrides the hint the program sets.
  if (accelerated) {
    setenv("SDL_FRAMEBUFFER_ACCELERATION", "1", 1);
  } else {
    unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
  }
  for (auto _ : state) {
    const auto start = Clock::now();
    FirstRead keys;
    {
      SdlVideo video;
      if (!video.ok()) {
        state.SkipWithError(video.error().c_str());
        return;
      }
      WindowFrontend::Options options;
      SDL_Rect usable{};
      if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
        const WindowSize size = ChooseWindowSize(usable.w, usable.h);
        options.width = size.width;
        options.height = size.height;
      }
      WindowFrontend frontend(options);
      benchmark::DoNotOptimize(RunProgram(keys, frontend, frontend));
    }
    state.SetIterationTime(
        std::chrono::duration<double>(keys.at() - start).count());
  }
  unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
}

void BM_StartupToFirstPrompt(benchmark::State& state) {
  StartToFirstPrompt(state, false);
}
BENCHMARK(BM_StartupToFirstPrompt)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// For comparison: SDL's default, a GPU renderer behind the window surface.
void BM_StartupToFirstPromptAcceleratedSurface(benchmark::State& state) {
  StartToFirstPrompt(state, true);
}
BENCHMARK(BM_StartupToFirstPromptAcceleratedSurface)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// What comes before main(): starting the executable and loading SDL and
// its libraries. With no display it ends at its first check.
void BM_ExecutableLoad(benchmark::State& state) {
  for (auto _ : state) {
    const pid_t pid = fork();
    if (pid == 0) {
      unsetenv("DISPLAY");
      unsetenv("WAYLAND_DISPLAY");
      unsetenv("SDL_VIDEODRIVER");
      freopen("/dev/null", "w", stderr);
      execl(BANDGAP_WINDOW_EXECUTABLE, "bandgap-window",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 2) {
      state.SkipWithError("bandgap-window did not exit with code 2");
      return;
    }
  }
}
BENCHMARK(BM_ExecutableLoad)->Unit(benchmark::kMillisecond);

}  // namespace

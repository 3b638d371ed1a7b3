// Startup of the window program up to its first prompt drawn, on a private
// Xvfb server: SDL's start, the window, the console and the first screen,
// until the program blocks for its first key.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "control/program.h"
#include "platform/window/window_frontend.h"
#include "support/scripted_keys.h"
#include "support/xvfb_server.h"

namespace {

using Clock = std::chrono::steady_clock;

// A private X server for the whole benchmark run.
XvfbServer& Server() {
  static XvfbServer server(1280, 1024);
  return server;
}

// As main() does it, up to the first key read.
void StartToFirstPrompt(benchmark::State& state, bool accelerated) {
  if (!Server().running()) {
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
    // No keys: the program ends at its first read, when the first prompt
    // has been presented.
    ScriptedKeys keys;
    Clock::time_point firstRead{};
    keys.onRead = [&] {
      if (keys.reads() == 1) firstRead = Clock::now();
    };
    {
      SdlVideo video;
      if (!video.ok()) {
        state.SkipWithError(video.error().c_str());
        return;
      }
      const WindowFrontend::Options options =
          WindowFrontend::fittingTheDisplay();
      WindowFrontend frontend(options);
      benchmark::DoNotOptimize(RunProgram(keys, frontend, frontend));
    }
    state.SetIterationTime(
        std::chrono::duration<double>(firstRead - start).count());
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

#pragma once

#include "run/run_io.h"

// The program's outermost loop: asks for the current, runs the experiment,
// offers another run or the end (Esc ends the program with exit code 0).
[[noreturn]] void MainLoop(RunIo& io);

#pragma once

// Thrown to end the program: unwinds to the executable's main, which
// restores whatever its frontend changed and exits with `code`.
struct ProgramExit {
  int code;
};

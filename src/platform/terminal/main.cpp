// bandgap: the band-gap lab exercise in the terminal it is started from.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "control/program.h"
#include "platform/terminal/terminal_frontend.h"

namespace {

// Exit code of a failure of the program itself (an exception that is not
// one of the program's ends).
constexpr int kInternalError = 70;
// Exit code when there is no terminal to run in.
constexpr int kNoTerminal = 2;

}  // namespace

int main() {
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    std::fputs(
        "bandgap: standard input and output must be a terminal; start it "
        "from a terminal window\n",
        stderr);
    return kNoTerminal;
  }
  const char* term = std::getenv("TERM");
  if (term != nullptr && std::strcmp(term, "dumb") == 0) {
    std::fputs(
        "bandgap: this terminal (TERM=dumb) cannot position the cursor; "
        "start it in a terminal such as xterm\n",
        stderr);
    return kNoTerminal;
  }

  TerminalFrontend frontend(STDIN_FILENO, STDOUT_FILENO);
  if (!frontend.start()) {
    std::fprintf(stderr, "bandgap: cannot set up the terminal: %s\n",
                 std::strerror(errno));
    return kNoTerminal;
  }
  int code = kInternalError;
  try {
    code = RunProgram(frontend, frontend, frontend);
  } catch (const std::exception& e) {
    // The terminal first, so that the message lands below the last screen.
    frontend.shutdown();
    std::fprintf(stderr, "bandgap: %s\n", e.what());
  } catch (...) {
    frontend.shutdown();
    std::fputs("bandgap: internal error\n", stderr);
  }
  frontend.shutdown();
  return code;
}

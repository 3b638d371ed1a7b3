// bandgap: the band-gap lab exercise in the terminal it is started from.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "control/program.h"
#include "platform/desktop/program_start.h"
#include "platform/desktop/user_message.h"
#include "platform/terminal/terminal_frontend.h"

namespace {

// Exit code of a failure of the program itself (an exception that is not
// one of the program's ends).
constexpr int kInternalError = 70;
constexpr char kName[] = "bandgap";

}  // namespace

int main(int argc, char** argv) {
  ProgramStart start(kName, argc, argv);
  if (const auto code = start.exitCode()) return *code;
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    TellUser(kName,
             "ввод и вывод должны идти через терминал; запустите программу "
             "в окне терминала",
             "standard input and output must be a terminal; start it from a "
             "terminal window");
    return kCannotRunHere;
  }
  const char* term = std::getenv("TERM");
  if (term != nullptr && std::strcmp(term, "dumb") == 0) {
    TellUser(kName,
             "этот терминал (TERM=dumb) не умеет ставить курсор; запустите "
             "программу в терминале вроде xterm",
             "this terminal (TERM=dumb) cannot position the cursor; start it "
             "in a terminal such as xterm");
    return kCannotRunHere;
  }
  // The exercise's words, its record's report's too.
  const Words& words = start.words();
  if (!start.openRecord(words)) return kCannotRunHere;

  TerminalFrontend frontend(STDIN_FILENO, STDOUT_FILENO);
  if (start.guide()) frontend.useGuide(words.guide);
  if (!frontend.start()) {
    const int error = errno;
    TellUser(
        kName,
        std::string("терминал не настраивается: ") + std::strerror(error),
        std::string("cannot set up the terminal: ") + std::strerror(error));
    return kCannotRunHere;
  }
  int code = kInternalError;
  try {
    code = RunProgram(frontend, frontend, frontend, start.recorder(), words,
                      frontend);
  } catch (const std::exception& e) {
    // The terminal first, so that the message lands below the last screen.
    frontend.shutdown();
    std::fprintf(stderr, "%s: %s\n", kName, e.what());
  } catch (...) {
    frontend.shutdown();
    std::fprintf(stderr, "%s: internal error\n", kName);
  }
  frontend.shutdown();
  start.reportRecord();
  // Ended by a signal: ended by it, as the shell and any parent expect.
  if (const int signo = frontend.endingSignal();
      signo != 0 && code == 128 + signo)
    SignalState::endBy(signo);
  return code;
}

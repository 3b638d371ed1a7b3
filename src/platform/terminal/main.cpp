// bandgap: the band-gap lab exercise in the terminal it is started from.

#include <fcntl.h>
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

// The record's closing words, said without waiting on a terminal that does
// not read: ended by a signal, the program may be ending because of it (a
// window closed, a pager stopped), and a blocking write would keep it for
// ever, the ending signals being held back by then. What the terminal does
// not take is left out.
void ReportWithoutWaiting(ProgramStart& start) {
  constexpr int kOutputs[] = {STDOUT_FILENO, STDERR_FILENO};
  // Both read first: the two are most often one open terminal, whose
  // flags the first change would change for the second too.
  int flags[2] = {-1, -1};
  for (int i = 0; i < 2; ++i) {
    if (isatty(kOutputs[i]) != 0) flags[i] = fcntl(kOutputs[i], F_GETFL);
  }
  for (int i = 0; i < 2; ++i) {
    if (flags[i] >= 0) fcntl(kOutputs[i], F_SETFL, flags[i] | O_NONBLOCK);
  }
  start.reportRecord();
  for (int i = 0; i < 2; ++i) {
    if (flags[i] >= 0) fcntl(kOutputs[i], F_SETFL, flags[i]);
  }
}

}  // namespace

int main(int argc, char** argv) {
  ProgramStart start(kName, argc, argv);
  if (const auto code = start.exitCode()) return *code;
  if (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0) {
    TellUser(kName, &DesktopWords::notTerminal);
    return kCannotRunHere;
  }
  const char* term = std::getenv("TERM");
  if (term != nullptr && std::strcmp(term, "dumb") == 0) {
    TellUser(kName, &DesktopWords::dumbTerminal);
    return kCannotRunHere;
  }
  // The exercise's words, its record's report's too.
  const Words& words = start.words();
  if (!start.openRecord(words)) return kCannotRunHere;

  TerminalFrontend frontend(STDIN_FILENO, STDOUT_FILENO);
  if (start.guide()) frontend.useGuide(words.guide);
  if (!frontend.start()) {
    const int error = errno;
    TellUser(kName, [&](const DesktopWords& desktop) {
      return std::string(desktop.terminalSetup) + std::strerror(error);
    });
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
  if (frontend.endingSignal() != 0) {
    ReportWithoutWaiting(start);
  } else {
    start.reportRecord();
  }
  // Ended by a signal: ended by it, as the shell and any parent expect.
  if (const int signo = frontend.endingSignal();
      signo != 0 && code == 128 + signo)
    SignalState::endBy(signo);
  return code;
}

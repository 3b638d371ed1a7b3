// The real bandgap in a pseudo-terminal the test plays the terminal of:
// it writes what a terminal would send (pastes, replies cut by a slow link)
// and can stop reading what the program writes.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>

#include "platform/terminal/terminal_frontend.h"
#include "terminal/pty_program.h"

#ifndef BANDGAP_EXECUTABLE
#error "BANDGAP_EXECUTABLE must name the program under test"
#endif

namespace {

using Clock = std::chrono::steady_clock;

const std::string kPrompt = "Введите значение I";
const std::string kWrong = "неправильно введено число";

TEST(TerminalInput, AMegabytePasteAtThePromptIsTakenWhole) {
  // Cost per key that grew with the keys waiting behind it made this take
  // minutes.
  PtyProgram p;
  ASSERT_TRUE(p.waitFor(kPrompt));
  const std::size_t at = p.output().size();
  ASSERT_TRUE(p.send(TypedAndErased(1 << 20) + "x\r"));
  EXPECT_TRUE(p.waitFor(kWrong, at)) << p.output().substr(at, 2000);
}

TEST(TerminalInput, CtrlCOvertakesAPasteAtThePlot) {
  // Read only when the keys before it were used up, the Ctrl-C behind 4 MB
  // of keys came after more than a minute.
  PtyProgram p;
  ASSERT_TRUE(WalkToThePlot(p));
  ASSERT_TRUE(p.send(std::string(4 << 20, 'a') + "\x03"));
  const int status = p.waitForExit();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 255);
}

TEST(TerminalInput, KittyKeyboardProtocolWhereTheTerminalOffersIt) {
  PtyProgram p;
  ASSERT_TRUE(p.waitFor(kPrompt));
  EXPECT_NE(p.output().find("\x1b[?u"), std::string::npos);
  std::size_t at = p.output().size();
  p.send("\x1b[?0u\x1b[?62;22c");
  ASSERT_TRUE(p.waitFor("\x1b[>1u", at));
  // Esc as the protocol sends it empties the typed line; Ctrl-C as it
  // sends it ends the program, the protocol popped on the way out.
  at = p.output().size();
  p.send("77\x1b[27u");
  p.send("5\r");
  ASSERT_TRUE(p.waitFor("температуру", at)) << p.output().substr(at);
  at = p.output().size();
  p.send("\x1b[99;5u");
  const int status = p.waitForExit();
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 255);
  EXPECT_NE(p.output().find("\x1b[<u", at), std::string::npos);
}

TEST(TerminalInput, WithoutTheProtocolNothingIsPushed) {
  PtyProgram p;
  ASSERT_TRUE(p.waitFor(kPrompt));
  p.send("\x1b[?62;22c");
  p.send("\x03");
  p.waitForExit();
  EXPECT_EQ(p.output().find("\x1b[>1u"), std::string::npos);
  EXPECT_EQ(p.output().find("\x1b[<u"), std::string::npos);
}

TEST(TerminalInput, AnEndingSignalEndsTheProgramWhileTheTerminalDoesNotRead) {
  PtyProgram p;
  ASSERT_TRUE(p.waitFor(kPrompt));
  // Redraws that nobody reads until the program's writes block.
  for (int i = 0; i < 400; ++i) p.resize(80 + i % 2, 25);
  kill(p.pid(), SIGTERM);
  const int status = p.waitForExit(10, false);
  ASSERT_NE(status, -1) << "still running";
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
  termios modes{};
  const int slave = open(ptsname(p.master()), O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
  ASSERT_EQ(tcgetattr(slave, &modes), 0);
  close(slave);
  EXPECT_NE(modes.c_lflag & ICANON, 0u);
  EXPECT_NE(modes.c_lflag & ECHO, 0u);
}

TEST(TerminalShutdown, SignalsDuringTheShutdownLeaveTheChosenExitCode) {
  // From the moment the last screen ("^C") is written, interrupts rain on
  // the program: it still ends with the 255 of its Ctrl-C.
  PtyProgram p;
  ASSERT_TRUE(p.waitFor(kPrompt));
  const std::size_t at = p.output().size();
  p.send("\x03");
  ASSERT_TRUE(p.waitFor("^C", at));
  const auto end = Clock::now() + std::chrono::seconds(20);
  int status = -1;
  while (Clock::now() < end) {
    if (waitpid(p.pid(), &status, WNOHANG) == p.pid()) break;
    kill(p.pid(), SIGINT);
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 255);
}

TEST(TerminalShutdown, NoSignalFromTheShutdownOnDecidesTheEnd) {
  // A Ctrl-C that lands once the terminal's own modes are back is a SIGINT;
  // it must not end the process in place of the code it chose.
  int master = -1;
  int slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  {
    TerminalFrontend frontend(slave, slave);
    ASSERT_TRUE(frontend.start());
    frontend.shutdown();
  }
  raise(SIGINT);
  raise(SIGTERM);
  sigset_t pending;
  sigpending(&pending);
  EXPECT_TRUE(sigismember(&pending, SIGINT));
  EXPECT_TRUE(sigismember(&pending, SIGTERM));
  // Back to how the test process was: the held signals dropped.
  for (const int signo : {SIGINT, SIGTERM}) {
    std::signal(signo, SIG_IGN);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, signo);
    sigprocmask(SIG_UNBLOCK, &one, nullptr);
    std::signal(signo, SIG_DFL);
  }
  sigset_t all;
  sigfillset(&all);
  sigprocmask(SIG_UNBLOCK, &all, nullptr);
  close(master);
  close(slave);
}

}  // namespace

// The real bandgap in a pseudo-terminal of the test's own, where the test
// is the terminal: it sees every byte the program writes, answers its
// queries as a terminal would and says what it likes of its pixel size.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>

#include "support/student.h"
#include "terminal/pty_program.h"

#ifndef BANDGAP_EXECUTABLE
#error "BANDGAP_EXECUTABLE must name the program under test"
#endif

namespace {

const std::string kPrompt = "Введите значение I в диапазоне от 3 до 10 mA";

std::size_t Count(const std::string& s, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = s.find(part); at != std::string::npos;
       at = s.find(part, at + 1))
    ++n;
  return n;
}

}  // namespace

// The Linux console shows the PC's 16 colours from its own palette: set to
// the PC's before the first screen, given back after the last, whether the
// program ends by a key or by a signal.
TEST(PtyProgram, LinuxConsolePaletteIsThePcsWhileTheProgramRuns) {
  struct Case {
    const char* name;
    bool bySignal;
    int exitCode;
  };
  for (const Case& c :
       {Case{"Ctrl-C", false, 255}, Case{"SIGTERM", true, 143}}) {
    SCOPED_TRACE(c.name);
    PtyProgram p("linux", 80, 25, 0, 0);
    ASSERT_TRUE(p.started());
    ASSERT_TRUE(p.readUntilText(kPrompt)) << p.output();
    const std::string start = p.output();
    const std::size_t prompt = start.find(kPrompt);
    // Light red (PC 12) is the console's colour 9, cyan (PC 3) its 6,
    // brown (PC 6) its 3.
    for (const std::string entry :
         {"\x1b]P0000000", "\x1b]P600aaaa", "\x1b]P3aa5500", "\x1b]P9ff5555",
          "\x1b]Pfffffff"}) {
      EXPECT_LT(start.find(entry), prompt)
          << "palette entry " << entry.substr(2);
    }
    EXPECT_EQ(Count(start, "\x1b]P"), 16u);
    EXPECT_EQ(start.find("\x1b]R"), std::string::npos);
    // No query: the console would show it as text.
    EXPECT_EQ(start.find("\x1b[c"), std::string::npos);

    if (c.bySignal) {
      kill(p.pid(), SIGTERM);
    } else {
      p.type("\x03");
    }
    EXPECT_EQ(p.exitCode(), c.exitCode);
    const std::string& all = p.output();
    const std::size_t reset = all.rfind("\x1b]R");
    ASSERT_NE(reset, std::string::npos)
        << "the console's palette is given back";
    EXPECT_GT(reset, all.rfind(kPrompt));
    EXPECT_EQ(Count(all, "\x1b]R"), 1u);
  }
}

// Whatever size in pixels a terminal claims, the picture is bounded by what
// its cells can show: the program neither fails nor floods the terminal.
TEST(PtyProgram, AnyClaimedPixelSizeGivesABoundedPicture) {
  struct Case {
    const char* name;
    const char* term;
    int pixels;         // in the terminal's window size
    const char* reply;  // to the queries
    const char* picture;
  };
  const Case cases[] = {
      {"kitty, 65535 pixels in the window size", "xterm-kitty", 65535,
       "\x1b_Gi=31;OK\x1b\\\x1b[?62;22c", "\x1b_Ga=T"},
      {"sixel, a million pixels in the reply", "xterm", 0,
       "\x1b[4;1000000;1000000t\x1b[?63;4c", "\x1bP0;1;0q"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PtyProgram p(c.term, 80, 24, c.pixels, c.pixels);
    ASSERT_TRUE(p.started());
    ASSERT_TRUE(p.readUntilText("\x1b[c")) << "the queries";
    p.type(c.reply);
    ASSERT_TRUE(FollowWalk(p, student::ToThePlot("5", 2)));
    const std::size_t before = p.outputSize();
    ASSERT_TRUE(p.readUntil([&](const std::string& out) {
      const std::size_t at = out.find(c.picture, before);
      return at != std::string::npos &&
             out.find("\x1b\\", out.rfind(c.picture)) != std::string::npos &&
             out.find("\x1b[H", out.rfind("\x1b\\")) != std::string::npos;
    })) << "no picture";
    const std::size_t bytes = p.outputSize() - before;
    EXPECT_LT(bytes, 1000000u);
    p.type("\x03");
    EXPECT_EQ(p.exitCode(), 255);
  }
}

// The PC's exact colours where the terminal says it takes 24-bit colour or
// shows it when asked, its 16 colours elsewhere; black beneath either way.
TEST(PtyProgram, ColoursAreThePcsWhereTheTerminalTakesThem) {
  struct Case {
    const char* name;
    const char* colourTerm;
    const char* reply;
    const char* black;   // the erase's background
    const char* prompt;  // the prompt's colour, cyan
  };
  const Case cases[] = {
      {"COLORTERM", "truecolor", "\x1b[?62;22c", "\x1b[0;48;2;0;0;0m",
       "38;2;0;170;170"},
      {"the SGR report", nullptr, "\x1bP1$r0;48:2::1:2:3m\x1b\\\x1b[?62;22c",
       "\x1b[0;48;2;0;0;0m", "38;2;0;170;170"},
      {"neither", nullptr, "\x1b[?62;22c", "\x1b[0;40m", "\x1b[36"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PtyProgram p("xterm", 80, 25, 0, 0, c.colourTerm);
    ASSERT_TRUE(p.started());
    ASSERT_TRUE(p.readUntilText("\x1b[c")) << "the queries";
    p.type(c.reply);
    // The screen in these colours: at once, or painted again whole when
    // the answer says so.
    ASSERT_TRUE(p.readUntilText(c.black)) << "painted black";
    const std::size_t black = p.output().find(c.black);
    ASSERT_TRUE(p.waitFor(kPrompt, black)) << p.output();
    const std::string shown =
        p.output().substr(black, p.output().find(kPrompt, black) - black);
    EXPECT_NE(shown.find("\x1b[2J"), std::string::npos);
    EXPECT_NE(shown.find(c.prompt), std::string::npos);
    p.type("\x03");
    EXPECT_EQ(p.exitCode(), 255);
  }
}

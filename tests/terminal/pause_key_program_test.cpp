// The real bandgap in a kitty keyboard terminal the test plays: Pause, as
// that protocol sends it, is Ctrl-Break as in the window program.

#include <gtest/gtest.h>

#include <string>

#include "terminal/pty_program.h"

namespace {

TEST(PauseKey, PauseWithOrWithoutModifiersIsCtrlBreak) {
  for (const std::string pause :
       {"\x1b[57362u", "\x1b[57362;5u", "\x1b[57362;2u", "\x1b[57362;129u"}) {
    SCOPED_TRACE(pause.substr(1));
    PtyProgram p;
    ASSERT_TRUE(p.waitFor("Введите значение I")) << p.output();
    std::size_t at = p.output().size();
    p.send("\x1b[?0u\x1b[?62;22c");
    ASSERT_TRUE(p.waitFor("\x1b[>1u", at));
    at = p.output().size();
    p.send("7" + pause);
    EXPECT_EQ(p.exitCode(), 255);
    EXPECT_NE(p.output().find("^C", at), std::string::npos);
  }
}

}  // namespace

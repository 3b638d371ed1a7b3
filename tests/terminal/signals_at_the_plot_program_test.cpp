// The real bandgap ended by a signal from outside, in a pseudo-terminal the
// test plays a kitty terminal in: whatever the signal, the picture is
// deleted and the screen left in the terminal's own colours.

#include <signal.h>
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/terminal/graphics_kitty.h"
#include "support/student.h"
#include "terminal/pty_program.h"

namespace {

const std::string kPrompt = "Введите значение I";
const std::string kPicture = "\x1b_Ga=T,";
// Attributes off, then the screen erased: in the terminal's own colours.
const std::string kErasedInOwnColours = "\x1b[0m\x1b[H\x1b[2J";

// From the first prompt to the kitty picture of the plot; the terminal
// answers that it shows kitty images.
void WalkToThePicture(PtyProgram& p) {
  ASSERT_TRUE(p.waitFor(kPrompt)) << p.output();
  p.send("\x1b_Gi=31;OK\x1b\\\x1b[?62;22c");
  const std::size_t at = p.output().size();
  ASSERT_TRUE(FollowWalk(p, student::ToThePlot("5", 2)));
  ASSERT_TRUE(p.waitFor(kPicture, at)) << p.output().substr(at);
}

TEST(SignalsAtThePlot, ThePictureIsDeletedAndTheScreenLeftInItsOwnColours) {
  struct Case {
    int signo;
    bool fault;  // a fault's signal, sent from outside
  };
  const Case cases[] = {{SIGTERM, false}, {SIGINT, false}, {SIGQUIT, false},
                        {SIGSEGV, true},  {SIGABRT, true}, {SIGBUS, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(strsignal(c.signo));
    PtyProgram p("xterm-kitty", 80, 25, 1280, 960);
    WalkToThePicture(p);
    if (HasFatalFailure()) return;
    const std::size_t picture = p.output().rfind(kPicture);
    kill(p.pid(), c.signo);
    const int status = p.waitForExit();
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), c.signo);
    const std::string after = p.output().substr(picture);
    EXPECT_NE(after.find(KittyDelete()), std::string::npos);
    if (c.fault) {
      EXPECT_NE(after.find(kErasedInOwnColours), std::string::npos);
    }
  }
}

TEST(SignalsAtThePlot, AFaultSignalAtATextScreenErasesInTheOwnColours) {
  // Before, the cells stayed painted black, the shell's prompt mid-screen.
  for (const int signo : {SIGSEGV, SIGABRT, SIGBUS}) {
    SCOPED_TRACE(strsignal(signo));
    PtyProgram p;
    ASSERT_TRUE(p.waitFor(kPrompt)) << p.output();
    // The guide takes the title once the screen is out.
    ASSERT_TRUE(p.waitFor("\x1b[22;2t")) << p.output();
    const std::size_t at = p.output().size();
    kill(p.pid(), signo);
    const int status = p.waitForExit();
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), signo);
    const std::string after = p.output().substr(at);
    EXPECT_NE(after.find(kErasedInOwnColours), std::string::npos) << after;
    EXPECT_NE(after.find("\x1b[?25h"), std::string::npos);
    // 25 rows: the guide stood in the title, the terminal's own is popped.
    EXPECT_NE(after.find("\x1b[23;2t"), std::string::npos) << after;
  }
}

}  // namespace

// The real bandgap-window on a private X server (Xvfb), typed at with
// xdotool and looked at through screenshots of the server's root window
// (window_program.h).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "support/student.h"
#include "support/walk_screens.h"
#include "support/xvfb_server.h"
#include "window/window_program.h"

namespace {

class XvfbEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool", "import"}) {
      if (!OnPath(tool)) GTEST_SKIP() << tool << " is not installed";
    }
    // The files of this test's own: the same test of another build may
    // run beside it. Left for a look when the test fails.
    std::string dir = ::testing::TempDir() + "bandgap-window-e2e-XXXXXX";
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    dir_ = dir;
    xvfb_ = std::make_unique<XvfbServer>(WindowProgram::kScreenWidth,
                                         WindowProgram::kScreenHeight);
    if (!xvfb_->running()) GTEST_SKIP() << xvfb_->failure();
  }

  void TearDown() override {
    program_.reset();
    xvfb_.reset();
    if (!dir_.empty() && !HasFailure()) {
      std::system(("rm -rf " + Quote(dir_)).c_str());
    }
  }

  // Starts bandgap-window with `arguments`, its output going to `output`.
  WindowProgram& start(const std::vector<std::string>& arguments,
                       const std::string& output) {
    std::vector<std::string> argv{BANDGAP_WINDOW_EXECUTABLE};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    program_ =
        std::make_unique<WindowProgram>(xvfb_->display(), argv, dir_ + output);
    return *program_;
  }

  std::string dir_;
  std::unique_ptr<XvfbServer> xvfb_;
  std::unique_ptr<WindowProgram> program_;
};

TEST_F(XvfbEndToEnd, TypedCurrentRejectedThenCtrlCEndsWithTheScreenOnStderr) {
  WindowProgram& w = start({}, "/bandgap-window-stderr.txt");
  ASSERT_TRUE(w.findWindow()) << w.output();
  // 4:3, the largest whole multiple of 640 x 480 that fits the screen.
  EXPECT_EQ(w.place().width, 1280);
  EXPECT_EQ(w.place().height, 960);

  // The first prompt, " Введите значение I ...", in cyan at (2,2).
  ASSERT_TRUE(w.eventuallyShows(3, 2, 0x82, 0x00AAAA)) << w.output();
  EXPECT_TRUE(w.waitForScreen("Введите значение I в диапазоне от 3 до 10 mA"))
      << w.screenText();

  w.tool("xdotool mousemove " +
         std::to_string(w.place().x + w.place().width / 2) + " " +
         std::to_string(w.place().y + w.place().height / 2));
  w.focus();
  // A letter is echoed at (1,3). (Cyrillic is typed through a Russian
  // layout below: xdotool's own way of typing a character the keyboard map
  // lacks remaps a key for a moment, which a busy machine can miss.)
  w.tool("xdotool key x");
  ASSERT_TRUE(w.eventuallyShows(1, 3, 'x', 0x00AAAA));
  w.sendKeys("\r");
  // Not a number: "неправильно введено число ," in red at (2,2), and the
  // guide in the window's title says why.
  ASSERT_TRUE(w.eventuallyShows(2, 2, 0xAD, 0xAA0000));
  const std::string guide =
      "Не принято: «x» — не число. Любая клавиша — ввести снова. · Ток I в mA "
      "(предложено от 3 до 10): введите число и нажмите Enter — bandgap\n";
  EXPECT_TRUE(Eventually(
      [&] { return w.tool("xdotool getwindowname " + w.window()) == guide; },
      std::chrono::seconds(10)))
      << w.tool("xdotool getwindowname " + w.window());
  const std::string screenshot =
      ::testing::TempDir() + "bandgap-window-e2e.png";
  w.tool("import -window root " + screenshot);
  std::printf("screenshot: %s\n", screenshot.c_str());

  w.sendKeys("\x03");
  EXPECT_EQ(w.exitCode(), 255) << w.output();
  const std::string report = w.output();
  EXPECT_NE(report.find("неправильно введено число ,\n"), std::string::npos)
      << report;
  EXPECT_NE(report.find("\n^C\n"), std::string::npos) << report;
}

// A student's Russian layout: the letters of the keys arrive in code page
// 866, and Ctrl with a key that gives a Cyrillic letter is the Ctrl-letter
// of the key's Latin place, with no letter typed: Ctrl-A (the key of ф)
// empties the line, Ctrl-C (the key of с) ends the program.
TEST_F(XvfbEndToEnd, RussianLayoutTypesCyrillicAndKeepsTheCtrlKeys) {
  if (!OnPath("setxkbmap")) GTEST_SKIP() << "setxkbmap is not installed";
  // Without the guide: the title is the program's name alone.
  WindowProgram& w = start({"--no-guide"}, "/bandgap-window-ru-stderr.txt");
  ASSERT_TRUE(w.findWindow()) << w.output();
  // The server keeps the layout from here on: it never resets.
  w.tool("setxkbmap -layout ru");
  w.focus();
  ASSERT_TRUE(w.eventuallyShows(3, 2, 0x82, 0x00AAAA)) << w.output();
  EXPECT_EQ(w.tool("xdotool getwindowname " + w.window()), "bandgap\n");

  w.tool("xdotool type --delay 30 'жя'");
  ASSERT_TRUE(w.eventuallyShows(2, 3, 0xEF, 0x00AAAA));  // я
  w.tool("xdotool key ctrl+Cyrillic_ef");
  w.tool("xdotool type --delay 30 '7'");
  ASSERT_TRUE(w.eventuallyShows(1, 3, '7', 0x00AAAA));
  w.tool("xdotool key ctrl+Cyrillic_es");
  EXPECT_EQ(w.exitCode(), 255) << w.output();
  // The echo row holds the 7 alone, then the caret.
  const std::string report = w.output();
  EXPECT_NE(report.find("mA\n7^C\n"), std::string::npos) << report;
}

TEST_F(XvfbEndToEnd, RecordKeepsTheReadingsOfARunCutShort) {
  const std::string record = dir_ + "/bandgap-window-record";
  WindowProgram& w =
      start({"--record", record}, "/bandgap-window-record-stderr.txt");
  ASSERT_TRUE(w.findWindow()) << w.output();
  w.focus();
  ASSERT_TRUE(w.eventuallyShows(3, 2, 0x82, 0x00AAAA)) << w.output();
  ASSERT_TRUE(FollowWalk(w, student::Current("5") + student::Reading(1)));
  // "введите температуру ..." in white at (5,1).
  ASSERT_TRUE(w.eventuallyShows(5, 1, 0xA2, 0xFFFFFF)) << w.output();
  ASSERT_TRUE(w.eventuallyShows(20, 10, '8', 0xFFFFFF));  // U = 8.41
  w.sendKeys("\x03");
  EXPECT_EQ(w.exitCode(), 255) << w.output();
  EXPECT_EQ(ReadFile(record + "/run-001.csv"),
            "section,n,quantity,value,unit\nrun,,I,5.000000,mA\n"
            "reading,1,t,25.00,°C\nreading,1,U,8.41,V\n");
}

// The scripted student's whole run, read off the window's pixels: the
// table of all twelve readings, the plot, Eg, and Esc ends with code 0.
TEST_F(XvfbEndToEnd, TheTypicalRunFromTheCurrentToEg) {
  WindowProgram& w = start({}, "/bandgap-window-run-stderr.txt");
  ASSERT_TRUE(w.findWindow()) << w.output();
  w.focus();
  ASSERT_TRUE(FollowWalk(w, student::ToTheTable("5", 12)));
  ASSERT_TRUE(w.waitForScreen("для вывода графика нажмите ESC"))
      << w.screenText();
  EXPECT_TRUE(w.waitForScreen("80.000000.......15757.931290...353.000000"))
      << w.screenText();
  // The plot's texts are pixels of the graphics screen, not cells: the
  // Esc for it is typed ahead (the window queues keys in order), and the
  // question after the plot shows that both were taken.
  w.sendKeys(student::Keys(student::PastTheTable() + student::PastThePlot()));
  ASSERT_TRUE(FollowWalk(w, student::TypicalEvaluation() + student::Leave()));
  EXPECT_EQ(w.exitCode(), 0) << w.output();
}

// The same road in English, chosen by BANDGAP_LANG, against the golden
// screens; the plot's step is typed ahead as above.
TEST_F(XvfbEndToEnd, TheTypicalRoadInEnglishShowsTheGoldenScreens) {
  const Words& english = WordsFor(Language::kEnglish);
  const student::Walk walk =
      student::TypicalRun(english) + student::Leave(english);
  const std::vector<std::string> screens =
      ScreensOfGoldenText(ReadTestFile(kEnglishTypicalRoad));
  ASSERT_EQ(screens.size(), walk.size());
  std::size_t plot = 0;
  while (plot < screens.size() && screens[plot] != kGraphicsScreen) ++plot;
  ASSERT_LT(plot, screens.size());
  const auto part = [](const auto& all, std::size_t from, std::size_t to) {
    return std::vector(all.begin() + static_cast<std::ptrdiff_t>(from),
                       all.begin() + static_cast<std::ptrdiff_t>(to));
  };
  setenv("BANDGAP_LANG", "en", 1);
  WindowProgram& w = start({}, "/bandgap-window-english-stderr.txt");
  unsetenv("BANDGAP_LANG");
  ASSERT_TRUE(w.findWindow()) << w.output();
  w.focus();
  ASSERT_TRUE(
      FollowWalkShowing(w, part(walk, 0, plot), part(screens, 0, plot)));
  w.sendKeys(walk[plot].keys);
  ASSERT_TRUE(FollowWalkShowing(w, part(walk, plot + 1, walk.size()),
                                part(screens, plot + 1, screens.size())));
  EXPECT_EQ(w.exitCode(), 0) << w.output();
}

TEST_F(XvfbEndToEnd, UnwritableRecordFolderIsRefusedBeforeAWindowOpens) {
  const std::string file = dir_ + "/bandgap-window-plain-file";
  std::ofstream(file) << "x";
  WindowProgram& w = start({"--record", file}, "/bandgap-window-refused.txt");
  EXPECT_EQ(w.exitCode(), 2);
  const std::string said = w.output();
  EXPECT_EQ(said.find("bandgap-window: в папку результатов "), 0u) << said;
  EXPECT_NE(said.find("\nbandgap-window: cannot write to the record folder "),
            std::string::npos)
      << said;
  EXPECT_TRUE(w.tool("xdotool search --name 'bandgap$'").empty());
}

}  // namespace

namespace {

// The command line is answered before any display is looked for.
TEST(WindowProgram, CommandLineNeedsNoDisplay) {
  const struct {
    std::vector<std::string> arguments;
    int status;
    const char* start;
  } cases[] = {
      {{"--help"},
       0,
       "Usage: bandgap-window [--record DIR] [--lang ru|en] [--no-guide]\n"},
      {{"--version"}, 0, "bandgap-window "},
      {{"--bogus"},
       2,
       "bandgap-window: unknown option '--bogus'; see 'bandgap-window "
       "--help'\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments[0]);
    const std::string out = ::testing::TempDir() +
                            "bandgap-window-command-line-" +
                            std::to_string(getpid()) + ".txt";
    std::vector<std::string> argv{BANDGAP_WINDOW_EXECUTABLE};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    setenv("LC_ALL", "C", 1);
    const pid_t pid = SpawnOnDisplay(argv, "", out);
    unsetenv("LC_ALL");
    EXPECT_EQ(WaitForExit(pid, std::chrono::seconds(10)), c.status);
    const std::string said = ReadFile(out);
    EXPECT_EQ(said.substr(0, std::string(c.start).size()), c.start) << said;
    std::remove(out.c_str());
    std::remove((out + ".lsan").c_str());
  }
}

// Without a display SDL would quietly open an invisible window; the program
// says why it cannot run instead.
// Neither without a display nor with one that no server answers at (SDL
// then falls back to its offscreen driver).
TEST(WindowProgram, WithoutADisplayExitsWithCode2) {
  // No test starts a server at this display number.
  for (const char* display : {"", ":4711"}) {
    SCOPED_TRACE(display);
    const std::string errors = ::testing::TempDir() +
                               "bandgap-window-nodisplay-" +
                               std::to_string(getpid()) + ".txt";
    const pid_t pid =
        SpawnOnDisplay({BANDGAP_WINDOW_EXECUTABLE}, display, errors);
    const int code = EndedWithin(pid, std::chrono::seconds(10));
    EXPECT_EQ(code, 2);
    EXPECT_NE(ReadFile(errors).find("no display"), std::string::npos)
        << ReadFile(errors);
    std::remove(errors.c_str());
    std::remove((errors + ".lsan").c_str());
  }
}

}  // namespace

// The real bandgap in a pseudo-terminal of tmux's.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "support/student.h"
#include "terminal/tmux_program.h"

#ifndef BANDGAP_EXECUTABLE
#error "BANDGAP_EXECUTABLE must name the program under test"
#endif

namespace {

const std::string kProgram = Quote(BANDGAP_EXECUTABLE);
const std::string kPrompt = " Введите значение I в диапазоне от 3 до 10 mA";
const std::string kWrong = "неправильно введено число ,";
const std::string kAnyKey = "для продолжения ввода нажмите  любую клавишу";
const std::string kRepeat =
    "для работы с другим значением тока I нажмите Enter";
const std::string kExitLine = "для выхода из программы нажмите ESC";

// The foreground SGR code in force where `text` starts on the coloured
// capture, or -1.
int ForegroundAt(const std::string& coloured, const std::string& text) {
  const std::size_t at = coloured.find(text);
  if (at == std::string::npos) return -1;
  const std::string before = coloured.substr(0, at);
  static const std::regex sgr("\x1b\\[([0-9;]*)m");
  int fg = -1;
  for (auto it = std::sregex_iterator(before.begin(), before.end(), sgr);
       it != std::sregex_iterator(); ++it) {
    std::stringstream params((*it)[1].str());
    std::string p;
    while (std::getline(params, p, ';')) {
      const int n = p.empty() ? 0 : std::stoi(p);
      if (n == 0 || n == 39) fg = -1;
      if ((n >= 30 && n <= 37) || (n >= 90 && n <= 97)) fg = n;
    }
  }
  return fg;
}

// The terminal as the shell expects it after the program: line editing and
// echo on, no raw flow-control change left behind, the cursor visible.
void ExpectSaneTerminal(Tmux& t) {
  ASSERT_TRUE(t.waitForText("icanon")) << t.screen();
  const std::string s = t.screen();
  EXPECT_NE(s.find(" icanon "), std::string::npos) << s;
  EXPECT_EQ(s.find("-icanon"), std::string::npos) << s;
  EXPECT_EQ(s.find("-echo "), std::string::npos) << s;
  EXPECT_EQ(t.format("#{cursor_flag}"), "1");
}

// The walk to the repeat question ends with the keys that answer "no" to
// the evaluation; the question's two lines come after them.
bool WaitForTheRepeatQuestion(Tmux& t) {
  return t.waitFor([](const std::string& s) {
    return s.find(kRepeat) != std::string::npos &&
           s.find(kExitLine) != std::string::npos;
  });
}

// A label of the plot's x scale: only the picture has it.
const std::string kPlotLabel = "0.00288";

TEST(TerminalProgram, PromptErrorRetryAndEscEnds) {
  Tmux t(80, 25, kProgram);
  ASSERT_TRUE(t.waitForText(kPrompt)) << t.screen();
  EXPECT_EQ(t.row(2), " " + kPrompt);
  EXPECT_EQ(ForegroundAt(t.colouredScreen(), "Введите"), 36);
  EXPECT_EQ(t.format("#{cursor_x},#{cursor_y}"), "0,2");

  t.text("abc\r");
  ASSERT_TRUE(t.waitForText(kAnyKey)) << t.screen();
  EXPECT_EQ(t.row(2), " " + kWrong);
  EXPECT_EQ(t.row(3), " " + kAnyKey);
  EXPECT_EQ(ForegroundAt(t.colouredScreen(), kWrong), 31);

  t.text(" ");
  ASSERT_TRUE(t.waitForText(kPrompt)) << t.screen();
  EXPECT_EQ(t.row(2), " " + kPrompt);
  EXPECT_EQ(t.row(3), "");

  ASSERT_TRUE(FollowWalk(t, student::ToTheRepeatQuestion("5", 2)));
  ASSERT_TRUE(WaitForTheRepeatQuestion(t)) << t.screen();
  EXPECT_EQ(t.row(1), kRepeat);
  EXPECT_EQ(t.row(3), kExitLine);
  const std::string coloured = t.colouredScreen();
  EXPECT_EQ(ForegroundAt(coloured, kRepeat), 95);
  EXPECT_EQ(ForegroundAt(coloured, kExitLine), 31);

  t.keys("Escape");
  ASSERT_TRUE(t.waitForText("EXIT=")) << t.screen();
  EXPECT_NE(t.screen().find("EXIT=0\n"), std::string::npos) << t.screen();
  // The last screen stays readable above the shell's lines, and below it
  // the program says how to keep the runs, in Russian and English.
  EXPECT_EQ(t.row(3), kExitLine);
  EXPECT_EQ(t.row(4),
            "bandgap: прогоны не сохранены: для этого запустите программу с "
            "--record ПАПКА");
  EXPECT_EQ(t.row(5),
            "bandgap: the runs were not kept: to keep them, start it with "
            "--record DIR");
  ExpectSaneTerminal(t);
}

TEST(TerminalProgram, WholeExerciseFromTheCurrentToEg) {
  Tmux t(80, 25, kProgram);
  ASSERT_TRUE(FollowWalk(t, student::ToTheTable("5", 2)));

  // The table: G = 1000 Gm l/(a b)/3.58 at 25 and 30 degrees.
  ASSERT_TRUE(t.waitForText("для вывода графика нажмите ESC")) << t.screen();
  EXPECT_EQ(t.row(2),
            "*ТЕМПЕРАТУРА,°С * G,1/Om*m *ТЕМПЕРАТУРА,K *ЗНАЧЕНИЕ 1/T * "
            "ЗНАЧЕНИЕ LNG*");
  EXPECT_EQ(t.row(4),
            "25.000000.......2129.190818...298.000000....0.003356.......7."
            "663497");
  EXPECT_EQ(t.row(5),
            "30.000000.......2631.970592...303.000000....0.003300.......7."
            "875488");
  ASSERT_TRUE(FollowWalk(t, student::PastTheTable()));

  // The plot as symbols, its texts readable as characters.
  ASSERT_TRUE(t.waitForText(kPlotLabel)) << t.screen();
  const std::string plot = t.screen();
  for (const char* text : {"LNG", "1/T", "7.66", "9.66", "0.00328",
                           "для расчета ширины запрещенной зоны нажмите Esc"}) {
    EXPECT_NE(plot.find(text), std::string::npos) << text << "\n" << plot;
  }
  // The points read off the plot, up to the result, which the last step's
  // Esc leaves.
  student::Walk evaluation =
      student::PastThePlot() + student::TypicalEvaluation();
  const student::Step leaveTheResult = evaluation.back();
  evaluation.pop_back();
  ASSERT_TRUE(FollowWalk(t, evaluation));
  // 0.0001724 (9.6 - 7.8) / (0.0033 - 0.0029) = 0.7758
  ASSERT_TRUE(t.waitForText("ширина запрещенной зоны Eg=  0.7758эВ"))
      << t.screen();
  ASSERT_TRUE(FollowWalk(t, student::Walk{leaveTheResult} + student::Leave()));
  ASSERT_TRUE(t.waitForText("EXIT=0")) << t.screen();
}

TEST(TerminalProgram, CtrlCShowsCaretCAndEndsWith255) {
  Tmux t(80, 25, kProgram);
  ASSERT_TRUE(t.waitForText(kPrompt)) << t.screen();
  t.text("12");
  t.keys("C-c");
  ASSERT_TRUE(t.waitForText("EXIT=")) << t.screen();
  const std::string s = t.screen();
  EXPECT_NE(s.find("^C"), std::string::npos) << s;
  EXPECT_NE(s.find("EXIT=255"), std::string::npos) << s;
  EXPECT_LT(s.find("^C"), s.find("EXIT=255")) << s;
  EXPECT_NE(s.find(kPrompt), std::string::npos) << s;
  ExpectSaneTerminal(t);
}

TEST(TerminalProgram, FlowControlKeysReachTheLineEditor) {
  // Ctrl-S removes the last typed character, as Backspace does; with flow
  // control left on it would stop the output instead.
  Tmux t(80, 25, kProgram);
  ASSERT_TRUE(t.waitForText(kPrompt)) << t.screen();
  t.text("12x");
  t.keys("C-s");
  t.keys("BSpace");
  t.text("5");
  ASSERT_TRUE(t.waitFor([&](const std::string&) { return t.row(3) == "15"; }))
      << t.screen();
}

TEST(TerminalProgram, TwentyFourRowsRunTheProgram) {
  Tmux t(80, 24, kProgram);
  ASSERT_TRUE(t.waitForText(kPrompt)) << t.screen();
  EXPECT_EQ(t.row(2), " " + kPrompt);
  t.keys("C-c");
  ASSERT_TRUE(t.waitForText("EXIT=255")) << t.screen();
}

TEST(TerminalProgram, TooSmallTerminalWaitsWithoutLosingKeys) {
  Tmux t(60, 20, kProgram);
  ASSERT_TRUE(t.waitForText("80x24")) << t.screen();
  EXPECT_EQ(t.screen().find("Введите"), std::string::npos);
  // Typed while the notice is shown: held until the screen fits.
  t.text("abc\r");
  t.resize(80, 25);
  ASSERT_TRUE(t.waitForText(kAnyKey)) << t.screen();
  EXPECT_EQ(t.row(2), " " + kWrong);
  t.resize(90, 30);
  ASSERT_TRUE(t.waitFor([&](const std::string&) {
    return t.row(3) == " " + kAnyKey && t.row(2) == " " + kWrong;
  })) << t.screen();
  // Ended while still too small: the notice goes, the last screen's
  // lines stay readable above the shell's.
  t.resize(60, 20);
  ASSERT_TRUE(t.waitForText("80x24")) << t.screen();
  t.keys("C-c");
  ASSERT_TRUE(t.waitForText("EXIT=255")) << t.screen();
  const std::string s = t.screen();
  EXPECT_EQ(s.find("80x24"), std::string::npos) << s;
  EXPECT_NE(s.find(kWrong), std::string::npos) << s;
  EXPECT_LT(s.find("^C"), s.find("EXIT=255")) << s;
  ExpectSaneTerminal(t);
}

TEST(TerminalProgram, SignalsRestoreTheTerminalAndEndWith128PlusSignal) {
  const struct {
    const char* name;
    int number;
  } signals[] = {{"TERM", 15}, {"HUP", 1},     {"INT", 2},   {"QUIT", 3},
                 {"PIPE", 13}, {"USR1", 10},   {"USR2", 12}, {"ALRM", 14},
                 {"XCPU", 24}, {"VTALRM", 26}, {"PROF", 27}, {"RTMIN+3", 37},
                 {"SEGV", 11}, {"ABRT", 6}};
  for (const auto& sig : signals) {
    // No core file from the signals that would write one.
    Tmux t(80, 25, "ulimit -c 0; " + kProgram);
    ASSERT_TRUE(t.waitForText(kPrompt)) << t.screen();
    const std::string pid = t.programPid();
    ASSERT_FALSE(pid.empty());
    Shell(std::string("kill -") + sig.name + " " + pid);
    ASSERT_TRUE(t.waitForText("EXIT=")) << sig.name << "\n" << t.screen();
    EXPECT_NE(t.screen().find("EXIT=" + std::to_string(128 + sig.number)),
              std::string::npos)
        << sig.name << "\n"
        << t.screen();
    ExpectSaneTerminal(t);
  }
}

TEST(TerminalProgram, EndInThePlotTakesThePictureDownFirst) {
  // Ctrl-C ends as on a text screen: "^C" on the empty screen. A signal
  // leaves the empty screen, with the shell's lines at its top.
  const struct {
    const char* keys;    // sent with send-keys, or
    const char* signal;  // sent with kill
    int code;
    std::string firstRow;
  } ends[] = {
      {"C-c", nullptr, 255, "^C"},
      {nullptr, "TERM", 143, "EXIT=143"},
      {nullptr, "HUP", 129, "EXIT=129"},
  };
  for (const auto& end : ends) {
    SCOPED_TRACE(end.code);
    Tmux t(80, 25, kProgram);
    ASSERT_TRUE(t.waitForText(kPrompt)) << t.screen();
    ASSERT_TRUE(FollowWalk(t, student::ToThePlot("5", 2)));
    ASSERT_TRUE(t.waitForText(kPlotLabel)) << t.screen();
    if (end.keys != nullptr) {
      t.keys(end.keys);
    } else {
      Shell(std::string("kill -") + end.signal + " " + t.programPid());
    }
    ASSERT_TRUE(t.waitForText("EXIT=")) << t.screen();
    const std::string s = t.screen();
    EXPECT_NE(s.find("EXIT=" + std::to_string(end.code) + "\n"),
              std::string::npos)
        << s;
    // The program's word on the runs comes first; ended by a signal, the
    // shell may then say so on a line of its own.
    int row = 1;
    while (row < 25 && t.row(row).starts_with("bandgap: ")) ++row;
    if (end.signal != nullptr && !t.row(row).starts_with("EXIT=")) ++row;
    EXPECT_EQ(t.row(row), end.firstRow) << s;
    EXPECT_EQ(s.find(kPlotLabel), std::string::npos) << s;
    EXPECT_EQ(s.find("LNG"), std::string::npos) << s;
    ExpectSaneTerminal(t);
  }
}

TEST(TerminalProgram, AltKeysThatOpenStringsLoseNoKeyAfterThem) {
  for (const char* alt : {"M-P", "M-]", "M-X", "M-_", "M-^"}) {
    SCOPED_TRACE(alt);
    Tmux t(80, 25, kProgram);
    ASSERT_TRUE(t.waitForText(kPrompt)) << t.screen();
    // No pause between the Alt key and the next ones.
    t.keys(std::string(alt) + " 5 Enter");
    ASSERT_TRUE(t.waitForText("введите температуру")) << t.screen();
    t.keys("C-c");
    ASSERT_TRUE(t.waitForText("EXIT=255")) << t.screen();
  }
}

TEST(TerminalProgram, StoppedAndContinuedInAShellWithJobControl) {
  // The terminal is the shell's while the program is stopped; brought back
  // with fg, the program takes it again and shows its screen whole.
  Tmux t(80, 25, "env PS1='$ ' bash --norc --noprofile -i");
  ASSERT_TRUE(t.waitForText("$")) << t.screen();
  t.text(kProgram + "\r");
  ASSERT_TRUE(t.waitForText(kPrompt)) << t.screen();
  t.text("12");
  // The pane runs sh, which runs bash, which runs the program.
  const auto child = [](const std::string& parent) {
    std::ifstream children("/proc/" + parent + "/task/" + parent + "/children");
    std::string pid;
    children >> pid;
    return pid;
  };
  const std::string bash = t.programPid();
  std::string pid;
  ASSERT_TRUE(t.waitFor([&](const std::string&) {
    pid = child(bash);
    return !pid.empty();
  }));
  Shell("kill -TSTP " + pid);
  ASSERT_TRUE(t.waitForText("Stopped")) << t.screen();
  // The shell's own line editing answers: the terminal is cooked.
  t.text("clear; echo back at the shell\r");
  ASSERT_TRUE(t.waitForText("back at the shell")) << t.screen();
  t.text("fg\r");
  ASSERT_TRUE(t.waitFor([&](const std::string&) {
    return t.row(2) == " " + kPrompt && t.row(3) == "12";
  })) << t.screen();
  // Raw again: Enter is a key, Ctrl-C the Break.
  t.keys("BSpace BSpace 5 Enter");
  ASSERT_TRUE(t.waitForText("введите температуру")) << t.screen();
  t.keys("C-c");
  ASSERT_TRUE(t.waitForText("^C")) << t.screen();
  t.text("echo EXIT=$?\r");
  ASSERT_TRUE(t.waitForText("EXIT=255")) << t.screen();
}

TEST(TerminalProgram, DumbTerminalIsRefused) {
  Tmux t(80, 25, "TERM=dumb " + kProgram);
  ASSERT_TRUE(t.waitForText("EXIT=")) << t.screen();
  const std::string s = t.screen();
  EXPECT_NE(s.find("TERM=dumb"), std::string::npos) << s;
  EXPECT_NE(s.find("EXIT=2\n"), std::string::npos) << s;
}

TEST(TerminalProgram, NoTerminalSaysSoInRussianThenEnglishAndExitCode2) {
  int status = -1;
  const std::string out = Shell(kProgram + " < /dev/null", &status);
  EXPECT_EQ(status, 2);
  const std::size_t firstEnd = out.find('\n');
  ASSERT_NE(firstEnd, std::string::npos) << out;
  EXPECT_NE(out.substr(0, firstEnd).find("терминал"), std::string::npos) << out;
  EXPECT_EQ(out.find("bandgap: standard input and output must be a terminal"),
            firstEnd + 1)
      << out;
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2) << out;
  EXPECT_EQ(out.find('\x1b'), std::string::npos) << out;
}

// ---- the command line and the lab record

// The record files in `dir`, hidden ones included, sorted.
std::string Listing(const std::string& dir) {
  return Shell("ls -A " + Quote(dir));
}

int Lines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

TEST(TerminalProgram, CommandLineIsAnsweredBeforeTheTerminalIsTouched) {
  const struct {
    const char* arguments;
    int status;
    const char* output;  // the whole output, or its start for the help
    bool whole;
  } cases[] = {
      {"--help", 0,
       "Usage: bandgap [--record DIR] [--lang ru|en] [--no-guide]\n", false},
      {"-h", 0, "Usage: bandgap [--record DIR] [--lang ru|en] [--no-guide]\n",
       false},
      {"--bogus", 2,
       "bandgap: unknown option '--bogus'; see 'bandgap --help'\n", true},
      {"--record", 2,
       "bandgap: option '--record' needs a folder; see 'bandgap "
       "--help'\n",
       true},
      {"results", 2,
       "bandgap: unexpected argument 'results'; see 'bandgap --help'\n", true},
      {"--lang de", 2,
       "bandgap: unknown language 'de' for --lang (ru or en); see 'bandgap "
       "--help'\n",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    int status = -1;
    // No terminal here: the command line is dealt with first.
    const std::string out = Shell(
        "LC_ALL=C " + kProgram + " " + c.arguments + " < /dev/null", &status);
    EXPECT_EQ(status, c.status);
    if (c.whole) {
      EXPECT_EQ(out, c.output);
    } else {
      EXPECT_EQ(out.substr(0, std::string(c.output).size()), c.output) << out;
    }
  }
  int status = -1;
  EXPECT_TRUE(std::regex_match(
      Shell(kProgram + " --version < /dev/null", &status),
      std::regex("bandgap [0-9]+\\.[0-9]+\\.[0-9]+\nCopyright .* MIT "
                 "licence .*\n")));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(Shell("LANG=ru_RU.UTF-8 " + kProgram + " --help").substr(0, 26),
            "Использование");

  // In a terminal: one line where the shell left the cursor, nothing
  // cleared, the modes as they were.
  Tmux t(80, 25, "LC_ALL=C " + kProgram + " --bogus");
  ASSERT_TRUE(t.waitForText("EXIT=")) << t.screen();
  EXPECT_EQ(t.row(1),
            "bandgap: unknown option '--bogus'; see 'bandgap --help'");
  EXPECT_EQ(t.row(2), "EXIT=2");
  ExpectSaneTerminal(t);
}

TEST(TerminalProgram, UnwritableRecordFolderIsRefusedBeforeTheScreen) {
  const std::string dir = TempPath("refused");
  Shell("mkdir -p " + Quote(dir) + " && echo x > " + Quote(dir + "/file"));
  // A folder below a plain file can never be made.
  Tmux t(
      80, 25,
      "cd " + Quote(dir) + " && LC_ALL=C " + kProgram + " --record file/runs");
  ASSERT_TRUE(t.waitForText("EXIT=")) << t.screen();
  EXPECT_EQ(t.row(1),
            "bandgap: в папку результатов file/runs записать нельзя: это не "
            "папка")
      << t.screen();
  EXPECT_EQ(t.row(2),
            "bandgap: cannot write to the record folder file/runs: Not a "
            "directory");
  EXPECT_EQ(t.row(3), "EXIT=2");
  ExpectSaneTerminal(t);
  Shell("rm -rf " + Quote(dir));
}

TEST(TerminalProgram, CtrlCInTheReadingsKeepsTheReadingsSoFar) {
  const std::string dir = TempPath("record");
  Tmux t(80, 25, kProgram + " --record " + Quote(dir));
  ASSERT_TRUE(t.waitForText(kPrompt)) << t.screen();
  t.text("5\r25\r30\r");
  ASSERT_TRUE(t.waitForText("нет -Esc")) << t.screen();
  t.text("\r35\r");
  ASSERT_TRUE(t.waitForText("5.54")) << t.screen();
  t.keys("C-c");
  ASSERT_TRUE(t.waitForText("EXIT=255")) << t.screen();
  // It says where the run went, in both languages.
  const std::string said = t.joinedScreen();
  for (const std::string& line :
       {"bandgap: прогоны сохранены в папке " + dir + ": run-001 (",
        "bandgap: the runs are in the folder " + dir + ": run-001 ("}) {
    EXPECT_NE(said.find(line), std::string::npos) << line << "\n" << said;
  }
  // No plot yet: no picture of it.
  EXPECT_EQ(Listing(dir), "run-001.csv\nrun-001.html\nrun-001.xlsx\n");
  EXPECT_EQ(ReadFile(dir + "/run-001.csv"),
            "section,n,quantity,value,unit\n"
            "run,,I,5.000000,mA\n"
            "reading,1,t,25.00,°C\nreading,1,U,8.41,V\n"
            "reading,2,t,30.00,°C\nreading,2,U,6.80,V\n"
            "reading,3,t,35.00,°C\nreading,3,U,5.54,V\n");
  // The spreadsheet's numbers, as openpyxl reads them: I, then No., t and U
  // of each reading, and nothing more.
  const char* source = std::getenv("BANDGAP_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  std::string numbers;
  std::istringstream cells(
      Shell("/usr/bin/python3 " +
            Quote(std::string(source) + "/tests/record/xlsx_cells.py") + " " +
            Quote(dir + "/run-001.xlsx")));
  for (std::string line; std::getline(cells, line);) {
    std::istringstream fields(line);
    std::string cell, type, format, value;
    std::getline(fields, cell, '\t');
    std::getline(fields, type, '\t');
    std::getline(fields, format, '\t');
    std::getline(fields, value, '\t');
    if (type == "n") numbers += value + " ";
  }
  EXPECT_EQ(numbers, "5.0 1 25.0 8.41 2 30.0 6.8 3 35.0 5.54 ");
  // The page: the three rows, no dimensions, no plot, no Eg.
  const std::string page = ReadFile(dir + "/run-001.html");
  EXPECT_NE(page.find("<td>3</td><td>35.00</td><td>5.54</td><td></td>"),
            std::string::npos)
      << page;
  EXPECT_EQ(page.find("<td>4</td>"), std::string::npos);
  for (const char* absent : {"a = ", "<svg", "Eg = "})
    EXPECT_EQ(page.find(absent), std::string::npos) << absent;
  Shell("rm -rf " + Quote(dir));
}

TEST(TerminalProgram, TwoProgramsRecordIntoOneFolder) {
  const std::string dir = TempPath("shared");
  // One told by its option, one by the variable a lab sets once.
  Tmux a(80, 25, kProgram + " --record " + Quote(dir));
  Tmux b(80, 25, "BANDGAP_RECORD=" + Quote(dir) + " " + kProgram);
  ASSERT_TRUE(a.waitForText(kPrompt)) << a.screen();
  ASSERT_TRUE(b.waitForText(kPrompt)) << b.screen();
  ASSERT_TRUE(FollowWalk(a, student::ToTheRepeatQuestion("5", 2)));
  ASSERT_TRUE(FollowWalk(b, student::ToTheRepeatQuestion("7", 2)));
  a.keys("Escape");
  b.keys("Escape");
  ASSERT_TRUE(a.waitForText("EXIT=0")) << a.screen();
  ASSERT_TRUE(b.waitForText("EXIT=0")) << b.screen();

  EXPECT_EQ(Listing(dir),
            "run-001.csv\nrun-001.html\nrun-001.png\nrun-001.svg\n"
            "run-001.xlsx\nrun-002.csv\nrun-002.html\nrun-002.png\n"
            "run-002.svg\nrun-002.xlsx\n");
  std::string currents;
  for (const char* name : {"run-001", "run-002"}) {
    const std::string csv = ReadFile(dir + "/" + name + ".csv");
    EXPECT_EQ(Lines(csv), 1 + 1 + 4 + 3 + 10) << csv;  // no Eg: declined
    const std::size_t at = csv.find("run,,I,");
    ASSERT_NE(at, std::string::npos) << csv;
    currents += csv.substr(at + 7, csv.find('\n', at) - at - 7) + " ";
    EXPECT_EQ(ReadFile(dir + "/" + name + ".png").substr(0, 8),
              "\x89PNG\r\n\x1a\n");
  }
  EXPECT_TRUE(currents == "5.000000,mA 7.000000,mA " ||
              currents == "7.000000,mA 5.000000,mA ")
      << currents;
  Shell("rm -rf " + Quote(dir));
}

TEST(TerminalProgram, AFullDiskLeavesTheExerciseAloneAndIsReportedAfterIt) {
  // A tmpfs with one page left, in a mount namespace of the program's
  // own: the CSV's first version fits, the next one (written beside it)
  // and the picture do not.
  const std::string dir = TempPath("full");
  Shell("mkdir -p " + Quote(dir));
  const std::string setup = "mount -t tmpfs -o size=16k tmpfs " + Quote(dir) +
                            " && head -c 12288 /dev/zero > " +
                            Quote(dir + "/filler") + " && " + kProgram +
                            " --record " + Quote(dir);
  int status = -1;
  Shell("unshare -rm true", &status);
  if (status != 0) GTEST_SKIP() << "no mount namespace to make a small disk in";
  Tmux t(80, 25, "unshare -rm sh -c " + Quote(setup));
  ASSERT_TRUE(t.waitForText(kPrompt)) << t.screen();
  ASSERT_TRUE(FollowWalk(t, student::ToTheRepeatQuestion("5", 2)));
  ASSERT_TRUE(WaitForTheRepeatQuestion(t)) << t.screen();
  EXPECT_EQ(t.row(1), kRepeat);
  t.keys("Escape");
  ASSERT_TRUE(t.waitForText("EXIT=0")) << t.screen();
  const std::string s = t.screen();
  const std::size_t ru =
      s.find("bandgap: не всё записано в папку результатов:");
  const std::size_t en = s.find("bandgap: the record is incomplete:");
  ASSERT_NE(ru, std::string::npos) << s;
  ASSERT_NE(en, std::string::npos) << s;
  EXPECT_LT(s.find(kExitLine), ru) << s;  // after the last screen
  EXPECT_LT(ru, en);
  EXPECT_NE(
      s.find("run-001.csv: 2 of 19 lines written (No space left on device)"),
      std::string::npos)
      << s;
  EXPECT_NE(s.find("run-001.png: not written (No space left on device)"),
            std::string::npos)
      << s;
  ExpectSaneTerminal(t);
  Shell("rmdir " + Quote(dir));
}

}  // namespace

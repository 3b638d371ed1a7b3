// The record folder under attack, through the real bandgap in a
// pseudo-terminal: links planted in a shared folder, a file-size limit, a
// full disk, leftovers of killed programs, a folder replaced during a run,
// numbers past 999, a folder name that is a terminal command.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/desktop/directory_sink.h"
#include "support/shell_helpers.h"
#include "terminal/pty_program.h"

namespace {

namespace fs = std::filesystem;

const std::string kPrompt = "Введите значение I";
const std::string kTemperature = "введите температуру";
// U of the first reading at I = 5 mA.
const std::string kFirstVoltage = "8.41";

// A folder of the test's own, removed at the end.
class Folder {
 public:
  Folder() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern =
        std::string(tmp != nullptr ? tmp : "/tmp") + "/bandgap-folder-XXXXXX";
    path_ = mkdtemp(pattern.data()) != nullptr ? pattern : "";
  }
  ~Folder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Every name in `dir`, hidden ones too, in plain byte order.
std::vector<std::string> Entries(const std::string& dir) {
  std::vector<std::string> out;
  std::error_code ignored;
  for (const auto& e : fs::directory_iterator(dir, ignored)) {
    out.push_back(e.path().filename().string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// bandgap started by a shell command line ($BANDGAP is the program).
class Program : public PtyProgram {
 public:
  explicit Program(const std::string& command)
      : PtyProgram("xterm-256color", 80, 25, 0, 0, nullptr, command.c_str()) {}
};

// Types a current and waits for the temperature prompt after it.
void StartARun(Program& p, const std::string& current = "5") {
  ASSERT_TRUE(p.waitFor(kPrompt)) << p.output();
  const std::size_t at = p.output().size();
  p.type(current + "\r");
  ASSERT_TRUE(p.waitFor(kTemperature, at)) << p.output().substr(at);
}

// Types the first temperature and waits for its voltage.
void TakeTheFirstReading(Program& p, const std::string& voltage) {
  const std::size_t at = p.output().size();
  p.type("25\r");
  ASSERT_TRUE(p.waitFor(voltage, at)) << p.output().substr(at);
}

// Ends the program with Ctrl-C: its exit code.
int CtrlC(Program& p) {
  p.type("\x03");
  return p.exitCode();
}

const std::string kRunOneStart =
    "section,n,quantity,value,unit\nrun,,I,5.000000,mA\n";

TEST(RecordFolder, APlantedLinkLeadsNoFileOutOfTheFolder) {
  // Links under the names the record used to be written beside, with the
  // program's own pid, and under the record's own first name.
  Folder f;
  const std::string record = f.path() + "/record";
  const std::string outside = f.path() + "/outside.txt";
  std::ofstream(outside) << "a file of the victim's";
  fs::create_directory(record);
  fs::create_symlink(outside, record + "/run-001.csv");
  Program p("exec \"$BANDGAP\" --record " + Quote(record));
  ASSERT_TRUE(p.waitFor(kPrompt)) << p.output();
  const std::string pid = std::to_string(p.pid());
  for (const char* name : {"run-002.csv", "run-002.png"}) {
    fs::create_symlink(outside, record + "/." + name + "." + pid + ".part");
  }
  StartARun(p);
  if (HasFatalFailure()) return;
  TakeTheFirstReading(p, kFirstVoltage);
  if (HasFatalFailure()) return;
  EXPECT_EQ(CtrlC(p), 255);

  EXPECT_EQ(ReadFile(outside), "a file of the victim's");
  EXPECT_TRUE(fs::is_symlink(record + "/run-001.csv"));
  const fs::path run = record + "/run-002.csv";
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(run)));
  EXPECT_EQ(ReadFile(run.string()),
            kRunOneStart + "reading,1,t,25.00,°C\nreading,1,U,8.41,V\n");
}

TEST(RecordFolder, AWritePastTheFileSizeLimitIsReportedAndTheRunGoesOn) {
  // Room for the first version of the CSV (the header and I), not for the
  // next one with a reading: a write that once ended the program.
  Folder f;
  Program p("exec prlimit --fsize=64 \"$BANDGAP\" --record " + Quote(f.path()));
  StartARun(p);
  if (HasFatalFailure()) return;
  TakeTheFirstReading(p, kFirstVoltage);
  if (HasFatalFailure()) return;
  // The exercise goes on: the next temperature is taken.
  const std::size_t at = p.output().size();
  p.type("30\r");
  ASSERT_TRUE(p.waitFor("6.80", at)) << p.output().substr(at);
  EXPECT_EQ(CtrlC(p), 255);
  EXPECT_NE(p.output().find("bandgap:   run-001.csv: записано строк 2 из 6 "
                            "(файл больше допустимого размера)"),
            std::string::npos)
      << p.output();
  EXPECT_NE(
      p.output().find(
          "bandgap:   run-001.csv: 2 of 6 lines written (File too large)"),
      std::string::npos)
      << p.output();
  EXPECT_EQ(ReadFile(f.path() + "/run-001.csv"), kRunOneStart);
  EXPECT_EQ(Entries(f.path()), std::vector<std::string>{"run-001.csv"});
}

TEST(RecordFolder, AFolderOnAFullDiskIsRefusedAtTheStart) {
  // A tmpfs filled up, in a mount namespace of the program's own: a file
  // can still be made there, but takes no data.
  if (std::system("unshare -rm true > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "no mount namespace to make a small disk in";
  Folder f;
  const std::string dir = Quote(f.path());
  const std::string setup =
      "mount -t tmpfs -o size=16k tmpfs " + dir + " && { cat /dev/zero > " +
      dir + "/filler 2>/dev/null; exec \"$BANDGAP\" --record " + dir + "; }";
  Program p("exec unshare -rm sh -c " + Quote(setup));
  EXPECT_EQ(p.exitCode(), 2);
  EXPECT_NE(p.output().find("bandgap: cannot write to the record folder " +
                            f.path() + ": No space left on device"),
            std::string::npos)
      << p.output();
  EXPECT_NE(p.output().find(" записать нельзя: нет места на диске"),
            std::string::npos)
      << p.output();
  EXPECT_EQ(p.output().find(kPrompt), std::string::npos);
}

TEST(RecordFolder, NoKillLeavesAFileBehindForGood) {
  Folder f;
  // What a program killed between writing a version and naming it left,
  // and what a program still running holds.
  const std::string dead = DirectorySink::TemporaryName("run-001.csv");
  const std::string live = DirectorySink::TemporaryName("run-002.csv");
  std::ofstream(f.path() + "/" + dead) << "cut short";
  std::ofstream(f.path() + "/" + live) << "being written";
  const int holder = open((f.path() + "/" + live).c_str(), O_RDONLY);
  ASSERT_GE(holder, 0);
  ASSERT_EQ(flock(holder, LOCK_EX), 0);
  const std::string command = "exec \"$BANDGAP\" --record " + Quote(f.path());
  {
    Program p(command);
    StartARun(p);
    if (HasFatalFailure()) return;
    EXPECT_EQ(Entries(f.path()),
              (std::vector<std::string>{live, "run-001.csv", "run-001.html",
                                        "run-001.xlsx"}));
    // Killed while it writes: one reading rewrites the CSV, the keys of
    // the others arrive at once.
    const std::size_t at = p.output().size();
    p.type("25\r30\r35\r40\r");
    ASSERT_TRUE(p.waitFor(kFirstVoltage, at));
    kill(p.pid(), SIGKILL);
    EXPECT_EQ(p.exitCode(), 128 + SIGKILL);
  }
  // Whatever the kill left (a version has a name only for the moment of
  // its rename) goes when the folder is next opened.
  Program next(command);
  ASSERT_TRUE(next.waitFor(kPrompt)) << next.output();
  EXPECT_EQ(Entries(f.path()),
            (std::vector<std::string>{live, "run-001.csv", "run-001.html",
                                      "run-001.xlsx"}));
  EXPECT_EQ(CtrlC(next), 255);
  close(holder);
}

TEST(RecordFolder, AFolderReplacedDuringARunKeepsEachProgramsFiles) {
  // Program a records into results/; results/ is moved away and made
  // again, and program b starts a run there with the same number.
  Folder f;
  const std::string results = f.path() + "/results";
  Program a("exec \"$BANDGAP\" --record " + Quote(results));
  StartARun(a, "5");
  if (HasFatalFailure()) return;
  fs::rename(results, f.path() + "/results.old");
  fs::create_directory(results);
  Program b("exec \"$BANDGAP\" --record " + Quote(results));
  StartARun(b, "7");
  if (HasFatalFailure()) return;
  TakeTheFirstReading(a, kFirstVoltage);
  if (HasFatalFailure()) return;
  EXPECT_EQ(CtrlC(a), 255);
  EXPECT_EQ(CtrlC(b), 255);
  EXPECT_EQ(ReadFile(results + "/run-001.csv"),
            "section,n,quantity,value,unit\nrun,,I,7.000000,mA\n");
  EXPECT_EQ(ReadFile(f.path() + "/results.old/run-001.csv"),
            kRunOneStart + "reading,1,t,25.00,°C\nreading,1,U,8.41,V\n");
}

TEST(RecordFolder, NumbersPast999StaySortableAndLongOnesAreCounted) {
  const struct {
    std::vector<std::string> present;
    std::string next;
  } cases[] = {
      {{"run-998.csv", "run-999.csv"}, "run-a1000"},
      // As an older version named them.
      {{"run-999.csv", "run-1000000000.csv"}, "run-g1000000001"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.next);
    Folder f;
    for (const std::string& name : c.present)
      std::ofstream(f.path() + "/" + name) << "x";
    Program p("exec \"$BANDGAP\" --record " + Quote(f.path()));
    StartARun(p);
    if (HasFatalFailure()) return;
    EXPECT_EQ(CtrlC(p), 255);
    // The new run's files are the last by plain name order.
    const std::vector<std::string> entries = Entries(f.path());
    ASSERT_GE(entries.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(entries.end() - 3, entries.end()),
              (std::vector<std::string>{c.next + ".csv", c.next + ".html",
                                        c.next + ".xlsx"}));
    EXPECT_EQ(ReadFile(f.path() + "/" + c.next + ".csv"), kRunOneStart);
  }
}

TEST(RecordFolder, AFolderNameWithControlsIsShownEscaped) {
  // A name that would set the terminal's title and clear its screen, in a
  // folder that cannot be made (below a plain file).
  Folder f;
  std::ofstream(f.path() + "/file") << "x";
  const std::string name = f.path() + "/file/\x1b]0;owned\x07\x1b[2J";
  Program p("exec \"$BANDGAP\" --record " + Quote(name));
  EXPECT_EQ(p.exitCode(), 2);
  const std::string shown = f.path() + "/file/\\x1b]0;owned\\x07\\x1b[2J";
  EXPECT_NE(p.output().find("bandgap: cannot write to the record folder " +
                            shown + ": Not a directory"),
            std::string::npos)
      << p.output();
  EXPECT_NE(p.output().find("bandgap: в папку результатов " + shown),
            std::string::npos)
      << p.output();
  // Nothing reached the terminal as a command.
  EXPECT_EQ(p.output().find('\x1b'), std::string::npos);
  EXPECT_EQ(p.output().find('\x07'), std::string::npos);
}

}  // namespace

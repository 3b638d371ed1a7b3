// The record folder under attack, through the real bandgap in a
// pseudo-terminal: USB sticks of FAT and exFAT through FUSE, links planted
// in a shared folder, a file-size limit, a full disk, leftovers of killed
// programs, a folder replaced during a run, numbers past 999, a folder
// name that is a terminal command.

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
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

// A USB stick's file system in an image, mounted through FUSE as it is
// where the kernel has no driver for it: FAT32 with fusefat, exFAT with
// exfat-fuse (which takes only a block device: a loop device over the
// image). `why()` says what is missing when it could not be mounted.
class FuseStick {
 public:
  explicit FuseStick(const std::string& format) : format_(format) {
    image_ = folder_.path() + "/stick.img";
    mount_ = folder_.path() + "/stick";
    fs::create_directory(mount_);
    if (access("/dev/fuse", R_OK | W_OK) != 0) {
      why_ = "/dev/fuse cannot be opened here";
      return;
    }
    const bool fat = format_ == "FAT32";
    int status = 0;
    const std::string made =
        Shell("truncate -s 64M " + Quote(image_) + " && " +
                  (fat ? "mkfs.vfat -F 32 " : "mkfs.exfat ") + Quote(image_),
              &status);
    EXPECT_EQ(status, 0) << made;  // the tools are the tests' own packages
    if (status != 0) return;
    source_ = image_;
    if (!fat) {
      source_ =
          CommandOutput("losetup -f --show " + Quote(image_) + " 2>/dev/null");
      while (!source_.empty() && source_.back() == '\n') source_.pop_back();
      if (source_.empty()) {
        why_ = "no loop device for the exFAT image";
        return;
      }
      loop_ = source_;
    }
    mounted_ = mount();
    if (!mounted_) why_ = "the image does not mount through FUSE: " + why_;
  }
  ~FuseStick() {
    if (mounted_) unmount();
    if (!loop_.empty()) Shell("losetup -d " + Quote(loop_));
  }
  FuseStick(const FuseStick&) = delete;
  FuseStick& operator=(const FuseStick&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& why() const { return why_; }
  const std::string& path() const { return mount_; }

  // Unmounts and mounts the image again: what the stick holds once pulled
  // out and put back.
  bool remount() {
    mounted_ = unmount() && mount();
    return mounted_;
  }

 private:
  bool mount() {
    int status = 0;
    why_ =
        Shell((format_ == "FAT32" ? "fusefat -o rw+ " : "mount.exfat-fuse ") +
                  Quote(source_) + " " + Quote(mount_),
              &status);
    // The daemon answers once the mount is there.
    return status == 0 &&
           Eventually([&] { return fs::exists(mount_ + "/."); },
                      std::chrono::seconds(10)) &&
           Shell("mountpoint -q " + Quote(mount_), &status).empty() &&
           status == 0;
  }
  bool unmount() {
    int status = 0;
    Shell("umount " + Quote(mount_), &status);
    return status == 0;
  }

  Folder folder_;
  std::string format_;
  std::string image_;
  std::string mount_;
  std::string source_;
  std::string loop_;
  std::string why_;
  bool mounted_ = false;
};

TEST(RecordFolder, AUsbStickThroughFuseTakesTheRecord) {
  // No files of no name, no hard links, no rename that refuses to replace:
  // each new name is taken by an empty file and its version moved over it.
  for (const char* format : {"FAT32", "exFAT"}) {
    SCOPED_TRACE(format);
    FuseStick stick(format);
    if (!stick.mounted()) {
      GTEST_SKIP() << format
                   << " through FUSE cannot be tried: " << stick.why();
    }
    const std::string record = stick.path() + "/results";
    {
      Program p("exec \"$BANDGAP\" --record " + Quote(record));
      StartARun(p);
      if (HasFatalFailure()) return;
      TakeTheFirstReading(p, kFirstVoltage);
      if (HasFatalFailure()) return;
      EXPECT_EQ(CtrlC(p), 255);
      EXPECT_EQ(p.output().find("not written"), std::string::npos)
          << p.output();
    }
    ASSERT_TRUE(stick.remount()) << stick.why();
    EXPECT_EQ(Entries(record),
              (std::vector<std::string>{"run-001.csv", "run-001.html",
                                        "run-001.xlsx"}));
    EXPECT_EQ(ReadFile(record + "/run-001.csv"),
              kRunOneStart + "reading,1,t,25.00,°C\nreading,1,U,8.41,V\n");
  }
}

TEST(RecordFolder, AFolderThatCannotTakeTheRecordsWayIsRefusedAtTheStart) {
  // Files are made and written there, but none can be renamed: no version
  // could replace the one before. bindfs plays such a file system.
  Folder f;
  const std::string under = f.path() + "/under";
  const std::string record = f.path() + "/record";
  fs::create_directory(under);
  fs::create_directory(record);
  if (access("/dev/fuse", R_OK | W_OK) != 0)
    GTEST_SKIP() << "/dev/fuse cannot be opened here";
  int status = 0;
  const std::string mounted = Shell(
      "bindfs --rename-deny " + Quote(under) + " " + Quote(record), &status);
  ASSERT_EQ(status, 0) << mounted;
  {
    Program p("exec \"$BANDGAP\" --record " + Quote(record));
    EXPECT_EQ(p.exitCode(), 2);
    EXPECT_NE(p.output().find("bandgap: cannot write to the record folder " +
                              record + ": "),
              std::string::npos)
        << p.output();
    EXPECT_EQ(p.output().find(kPrompt), std::string::npos);
  }
  Shell("umount " + Quote(record));
}

TEST(RecordFolder, APlantedLinkLeadsNoFileOutOfTheFolder) {
  // Links under hidden names of the form ".NAME.PID.part", with the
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
  // next one with a reading: a write fails in the middle of the run.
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

// `command` run under the rules of another file system, as the
// folder_rules shim plays them (its environment variables before it).
std::string Under(const std::string& rules, const std::string& command) {
  return "LD_PRELOAD=" + Quote(FOLDER_RULES) + " " + rules + " " + command;
}

// The number of a process that has ended.
long PidOfAnEndedProcess() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

// Sets the time of change of `path` `seconds` back.
void Age(const std::string& path, std::time_t seconds) {
  const timespec then[2] = {{std::time(nullptr) - seconds, 0},
                            {std::time(nullptr) - seconds, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), then, 0), 0);
}

TEST(RecordFolder, OnlyWhatIsSurelyAbandonedIsRemoved) {
  // What other programs left hidden in the folder: one of this machine
  // killed while writing, one still running, and another machine's (whose
  // locks and processes cannot be seen from here) just written and two
  // days old; an older program's two days old too. Whatever the folder's
  // locks, the program removes the killed one and the old ones, and what
  // a kill of its own left.
  const struct {
    std::string rules;
    const char* locks;
  } folders[] = {{"", "locks"},
                 {"BANDGAP_TEST_LOCKS=none", "no locks (ENOLCK)"},
                 {"BANDGAP_TEST_LOCKS=nfs", "locks only for writers (NFS)"}};
  const std::string elsewhere = "0123456789abcdef";  // another boot
  for (const auto& folder : folders) {
    SCOPED_TRACE(folder.locks);
    Folder f;
    const auto put = [&](const std::string& name, std::time_t age) {
      std::ofstream(f.path() + "/" + name) << "a version";
      if (age > 0) Age(f.path() + "/" + name, age);
    };
    constexpr std::time_t kTwoDays = 2 * 24 * 60 * 60;
    const std::string killed = DirectorySink::TemporaryName(
        "run-001.csv", DirectorySink::Origin(), PidOfAnEndedProcess());
    const std::string live = DirectorySink::TemporaryName("run-002.csv");
    const std::string fresh =
        DirectorySink::TemporaryName("run-003.csv", elsewhere, 4242);
    const std::string old =
        DirectorySink::TemporaryName("run-004.csv", elsewhere, 4242);
    const std::string older = ".run-005.csv.0123456789abcdef.part";
    put(killed, 0);
    put(live, 0);
    put(fresh, 0);
    put(old, kTwoDays);
    put(older, kTwoDays);
    // The running one holds its version, where there are locks.
    const int holder = open((f.path() + "/" + live).c_str(), O_WRONLY);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(flock(holder, LOCK_EX), 0);
    const std::string command =
        Under(folder.rules, "exec \"$BANDGAP\" --record " + Quote(f.path()));
    std::vector<std::string> kept = {live, fresh, "run-001.csv", "run-001.html",
                                     "run-001.xlsx"};
    std::sort(kept.begin(), kept.end());
    {
      Program p(command);
      StartARun(p);
      if (HasFatalFailure()) return;
      EXPECT_TRUE(Eventually([&] { return Entries(f.path()) == kept; },
                             std::chrono::seconds(10)))
          << testing::PrintToString(Entries(f.path()));
      // Killed while it writes: one reading rewrites the CSV, the keys of
      // the others arrive at once.
      const std::size_t at = p.output().size();
      p.type("25\r30\r35\r40\r");
      ASSERT_TRUE(p.waitFor(kFirstVoltage, at));
      kill(p.pid(), SIGKILL);
      EXPECT_EQ(p.exitCode(), 128 + SIGKILL);
    }
    // Whatever the kill left (a version has a name only while it is put
    // in place) goes when the folder is next opened.
    Program next(command);
    ASSERT_TRUE(next.waitFor(kPrompt)) << next.output();
    EXPECT_EQ(Entries(f.path()), kept);
    EXPECT_EQ(CtrlC(next), 255);
    close(holder);
  }
}

TEST(RecordFolder, KeysTypedWhileTheFolderIsSlowActAsTyped) {
  // Every call on the folder 150 ms late, as on a network home over a slow
  // link: a version takes a second or more to be put in place.
  Folder f;
  Program p(Under("BANDGAP_TEST_SLOW=150:" + f.path(),
                  "exec \"$BANDGAP\" --record " + Quote(f.path())));
  // A terminal that answers, so that Esc waits for nothing but itself.
  p.answerDeviceAttributes("\x1b[?62;22c");
  StartARun(p);
  if (HasFatalFailure()) return;
  TakeTheFirstReading(p, kFirstVoltage);
  if (HasFatalFailure()) return;
  // A typist's keys a tenth of a second apart, while the record is being
  // written: the second reading, Esc at the question after it, and a at
  // the dimensions. (The pauses are the typist's, not waits for the
  // program.)
  const std::size_t at = p.output().size();
  for (const char* keys : {"30\r", "\x1b", "2.7\r"}) {
    p.type(keys);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_TRUE(p.waitFor("Введите значение \"b\"", at)) << p.output().substr(at);
  EXPECT_EQ(CtrlC(p), 255);
  // Written all the same, before the program ended, which said why it
  // waited.
  EXPECT_NE(p.output().find("bandgap: still writing the record to its folder, "
                            "please wait..."),
            std::string::npos)
      << p.output();
  EXPECT_EQ(ReadFile(f.path() + "/run-001.csv"),
            kRunOneStart +
                "reading,1,t,25.00,°C\nreading,1,U,8.41,V\n"
                "reading,2,t,30.00,°C\nreading,2,U,6.80,V\n");
  EXPECT_EQ(p.output().find("not written"), std::string::npos) << p.output();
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
  // A number whose next one's name would be longer than a file name may be
  // (240 digits: run-za…241 digits….csv has 258 bytes) blocks nothing:
  // it is passed over, however many runs come.
  const std::string tooLong = "run-" + std::string(240, '7') + ".csv";
  const struct {
    std::vector<std::string> present;
    std::string next;
    bool last;  // the new run's files are the last by plain name order
  } cases[] = {
      {{"run-998.csv", "run-999.csv"}, "run-a1000", true},
      // Digits alone, of any length, count with their number.
      {{"run-999.csv", "run-1000000000.csv"}, "run-g1000000001", true},
      {{"run-002.csv", tooLong}, "run-003", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.next);
    Folder f;
    for (const std::string& name : c.present)
      std::ofstream(f.path() + "/" + name) << "x";
    for (int run = 0; run < (c.last ? 1 : 2); ++run) {
      Program p("exec \"$BANDGAP\" --record " + Quote(f.path()));
      StartARun(p);
      if (HasFatalFailure()) return;
      EXPECT_EQ(CtrlC(p), 255);
      EXPECT_EQ(p.output().find("not written"), std::string::npos)
          << p.output();
    }
    if (c.last) {
      // The new run's files are the last by plain name order.
      const std::vector<std::string> entries = Entries(f.path());
      ASSERT_GE(entries.size(), 3u);
      EXPECT_EQ(std::vector<std::string>(entries.end() - 3, entries.end()),
                (std::vector<std::string>{c.next + ".csv", c.next + ".html",
                                          c.next + ".xlsx"}));
    }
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

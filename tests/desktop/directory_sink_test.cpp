// The record's files in a real folder: whole files, exclusive names, never
// through a link nor over another's file, the folder held open, made and
// checked at start, and cleared of what programs no longer running left.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/directory_sink.h"
#include "support/shell_helpers.h"

namespace {

namespace fs = std::filesystem;

// A folder of its own for each test object, made empty by the constructor and removed with all it
// holds by the destructor. The process number keeps test programs running side by side apart, and
// the counter does so for several folders within one program: "bandgap-sink-<pid>-0", then "-1",
// and so on.
class Folder {
 public:
  Folder() {
    const char* tmp = std::getenv("TMPDIR");
    path_ = fs::path(tmp != nullptr ? tmp : "/tmp") /
            ("bandgap-sink-" + std::to_string(getpid()) + "-" +
             std::to_string(counter_++));
    // Process numbers are used again, so a folder of this name may remain from an earlier run that
    // was cut short. Its files would upset the tests that compare the full list of entries.
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~Folder() {
    // The forms that take an error code report a failure there and do not throw; an exception
    // leaving a destructor would end the test program.
    std::error_code ignored;
    // Done before the removal: without write permission on the folder its entries could not be
    // deleted. Only the folder itself is treated, not those below it.
    fs::permissions(path_, fs::perms::owner_all, ignored);
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }
  std::string read(const std::string& name) const {
    return ReadFile(path_ / name);
  }
  std::vector<std::string> entries() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(path_)) {
      out.push_back(e.path().filename().string());
    }
    // The directory iterator gives entries in no set order, so they are sorted to be comparable
    // with a list. Hidden names are included, which is how a leftover temporary file would show
    // up.
    std::sort(out.begin(), out.end());
    return out;
  }

 private:
  static inline int counter_ = 0;
  fs::path path_;
};

using Placing = DirectorySink::Placing;
// Every way a version is put in place, each as the folder's file system
// would leave it the only one: this one takes them all.
constexpr Placing kEveryPlacing[] = {Placing::UnnamedLinked,
                                     Placing::NamedLinked, Placing::NamedMoved,
                                     Placing::NamedClaimed};

// Opens a sink with the chosen way of placing and records a test failure with the cause when that
// does not work. The check is not fatal, because a fatal one cannot be used in a function that
// returns a value. Null can thus come back, and callers assert on the result before they use it.
std::unique_ptr<DirectorySink> OpenSink(
    const fs::path& folder, Placing placing = Placing::UnnamedLinked) {
  int error = 0;
  auto sink = DirectorySink::Open(folder.string(), error, placing);
  EXPECT_NE(sink, nullptr) << std::strerror(error);
  return sink;
}

TEST(DirectorySink, NewFilesAreExclusiveAndLaterVersionsReplaceWhole) {
  for (const Placing placing : kEveryPlacing) {
    SCOPED_TRACE(static_cast<int>(placing));
    Folder f;
    const auto sink = OpenSink(f.path(), placing);
    ASSERT_NE(sink, nullptr);
    // Without this check a sink that settled on another way would let the loop test the same way
    // several times under different labels.
    EXPECT_EQ(sink->placing(), placing);
    int error = 0;
    EXPECT_EQ(sink->write("run-001.csv", "one\n", false, error),
              RecordSink::Outcome::Written);
    // With replace false a name already taken gives Exists, even to the sink that wrote it, and
    // the content stays. With replace true the same sink may put a longer version in its place.
    EXPECT_EQ(sink->write("run-001.csv", "other program\n", false, error),
              RecordSink::Outcome::Exists);
    EXPECT_EQ(f.read("run-001.csv"), "one\n");
    EXPECT_EQ(sink->write("run-001.csv", "one\ntwo\n", true, error),
              RecordSink::Outcome::Written);
    EXPECT_EQ(f.read("run-001.csv"), "one\ntwo\n");
    // Nothing written beside is left behind, whatever the outcome.
    EXPECT_EQ(f.entries(), std::vector<std::string>{"run-001.csv"});
    const std::vector<std::string> names = sink->names();
    EXPECT_NE(std::find(names.begin(), names.end(), "run-001.csv"),
              names.end());
  }
}

TEST(DirectorySink, AFolderRemovedUnderItFailsWithTheCause) {
  for (const Placing placing : kEveryPlacing) {
    SCOPED_TRACE(static_cast<int>(placing));
    Folder f;
    // The sink gets a folder below the test's own, which Open creates. That one can be removed
    // while the sink is in use, and the outer folder remains for the cleanup.
    const auto sink = OpenSink(f.path() / "gone", placing);
    ASSERT_NE(sink, nullptr);
    fs::remove_all(f.path() / "gone");
    int error = 0;
    EXPECT_EQ(sink->write("run-001.csv", "x", false, error),
              RecordSink::Outcome::Failed);
    // The cause must be ENOENT for each way of placing, whichever of its steps is the first to
    // fail in the removed folder.
    EXPECT_EQ(error, ENOENT);
  }
}

TEST(DirectorySink, OpenMakesMissingFoldersAndRefusesUnwritableOnes) {
  Folder f;
  const fs::path nested = f.path() / "lab" / "group 3";
  int error = -1;
  EXPECT_NE(DirectorySink::Open(nested.string(), error), nullptr);
  EXPECT_TRUE(fs::is_directory(nested));
  EXPECT_NE(DirectorySink::Open(nested.string(), error), nullptr);
  EXPECT_TRUE(fs::is_empty(nested));  // the probe is gone

  std::ofstream(f.path() / "file") << "x";
  // Turns an attempt to open into one number: the cause of the refusal, or 0 when the folder was
  // accepted. A sink that did open is closed again on return.
  const auto refusal = [](const fs::path& folder) {
    int cause = 0;
    const auto sink = DirectorySink::Open(folder.string(), cause);
    return sink == nullptr ? cause : 0;
  };
  EXPECT_EQ(refusal(f.path() / "file"), ENOTDIR);
  EXPECT_EQ(refusal(f.path() / "file" / "below"), ENOTDIR);
  EXPECT_EQ(refusal(""), ENOENT);

  // Permissions do not hold for root; a folder of /proc refuses files to
  // everyone.
  if (geteuid() == 0) {
    // For root only some refusal is asked for, without fixing which error it gives.
    EXPECT_NE(refusal("/proc/self"), 0);
  } else {
    const fs::path locked = f.path() / "locked";
    fs::create_directory(locked);
    // Reading and entering stay allowed and writing does not, so the refusal can come only from
    // the attempt to create something inside.
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(refusal(locked), EACCES);
  }
}

// The file-size limit of this process lowered for a while, its signal
// ignored as the programs ignore it.
class FileSizeLimit {
 public:
  // Only the soft limit is lowered. The hard one stays, so an ordinary user's process may raise
  // the soft limit back in the destructor.
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    // By default this signal ends the process when a write passes the limit. Ignored, it lets the
    // write fail with EFBIG, the error the test looks for. It is set before the limit is lowered.
    previous_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lower = saved_;
    lower.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lower);
  }
  ~FileSizeLimit() {
    // The limit goes back first and the signal after it, so the default handling does not return
    // while the low limit still holds.
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, previous_);
  }
  // A copy would restore the saved values a second time, possibly while another limit is in force.
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*previous_)(int) = nullptr;
};

TEST(DirectorySink, AFolderThatTakesNoDataIsRefusedAndAWritePastTheLimitFails) {
  // An empty file takes no space and passes any limit: only data shows
  // whether the folder takes the record.
  Folder f;
  {
    // A limit of 0 still allows files to be created but not a single byte to be written. The inner
    // block ends it before the folder is examined and the loop starts.
    const FileSizeLimit none(0);
    int error = 0;
    EXPECT_EQ(DirectorySink::Open(f.path().string(), error), nullptr);
    EXPECT_EQ(error, EFBIG);
  }
  EXPECT_TRUE(fs::is_empty(f.path()));
  for (const Placing placing : kEveryPlacing) {
    SCOPED_TRACE(static_cast<int>(placing));
    const auto sink = OpenSink(f.path(), placing);
    ASSERT_NE(sink, nullptr);
    // All rounds share one folder, so each needs its own name; a repeated one would give Exists.
    // The number is the value of the placing plus one: 0 gives "run-001.csv" and 3 gives
    // "run-004.csv".
    const std::string name =
        "run-00" + std::to_string(static_cast<int>(placing) + 1) + ".csv";
    // Lowered only after the sink is open, and raised again at the end of the round. The limit
    // holds for each file: 50 bytes fit, 200 do not.
    const FileSizeLimit small(100);
    int error = 0;
    EXPECT_EQ(sink->write(name, std::string(50, 'x'), false, error),
              RecordSink::Outcome::Written);
    EXPECT_EQ(sink->write(name, std::string(200, 'y'), true, error),
              RecordSink::Outcome::Failed);
    EXPECT_EQ(error, EFBIG);
    // The failed version must not touch the earlier one: all 50 bytes are still there, neither cut
    // nor mixed with the new ones.
    EXPECT_EQ(f.read(name), std::string(50, 'x'));
  }
  EXPECT_EQ(f.entries(),
            (std::vector<std::string>{"run-001.csv", "run-002.csv",
                                      "run-003.csv", "run-004.csv"}));
}

TEST(DirectorySink, NoLinkIsFollowedAndNoOtherFileIsReplaced) {
  for (const Placing placing : kEveryPlacing) {
    SCOPED_TRACE(static_cast<int>(placing));
    Folder f;
    const fs::path outside = f.path() / "outside.txt";
    std::ofstream(outside) << "not the record's";
    const fs::path record = f.path() / "record";
    const auto sink = OpenSink(record, placing);
    ASSERT_NE(sink, nullptr);
    int error = 0;
    // A link planted under a record name takes the name; the record goes
    // to the next one.
    fs::create_symlink(outside, record / "run-001.csv");
    EXPECT_EQ(sink->write("run-001.csv", "one\n", false, error),
              RecordSink::Outcome::Exists);
    // A file of this sink's replaced by a link, or by another file: left
    // as it is, the version refused.
    ASSERT_EQ(sink->write("run-002.csv", "two\n", false, error),
              RecordSink::Outcome::Written);
    fs::remove(record / "run-002.csv");
    fs::create_symlink(outside, record / "run-002.csv");
    EXPECT_EQ(sink->write("run-002.csv", "two\nthree\n", true, error),
              RecordSink::Outcome::Failed);
    EXPECT_EQ(error, EEXIST);
    EXPECT_TRUE(fs::is_symlink(record / "run-002.csv"));
    fs::remove(record / "run-002.csv");
    std::ofstream(record / "run-002.csv") << "another program's\n";
    // The name is the one this sink wrote, and the file is an ordinary one, yet it is refused:
    // having written a name once does not give the right to replace whatever stands there now.
    EXPECT_EQ(sink->write("run-002.csv", "two\nthree\n", true, error),
              RecordSink::Outcome::Failed);
    EXPECT_EQ(f.read("record/run-002.csv"), "another program's\n");
    // Removed by hand: made again.
    fs::remove(record / "run-002.csv");
    // With replace true a missing file is no error; the version is placed as a new file.
    EXPECT_EQ(sink->write("run-002.csv", "two\nthree\n", true, error),
              RecordSink::Outcome::Written);
    EXPECT_EQ(f.read("record/run-002.csv"), "two\nthree\n");
    EXPECT_EQ(f.read("outside.txt"), "not the record's");
    EXPECT_EQ(f.read("record/run-002.csv"), "two\nthree\n");
  }
}

TEST(DirectorySink, AFolderMovedAwayKeepsTheFilesOfTheProgramThatHasIt) {
  for (const Placing placing : kEveryPlacing) {
    SCOPED_TRACE(static_cast<int>(placing));
    Folder f;
    const fs::path folder = f.path() / "results";
    // The first sink keeps hold of the folder itself and not of its path. After the rename the
    // path is free, so the second sink makes a new folder there, and both can own a "run-001.csv".
    const auto a = OpenSink(folder, placing);
    ASSERT_NE(a, nullptr);
    int error = 0;
    ASSERT_EQ(a->write("run-001.csv", "a\n", false, error),
              RecordSink::Outcome::Written);
    fs::rename(folder, f.path() / "results.old");
    const auto b = OpenSink(folder, placing);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->write("run-001.csv", "b\n", false, error),
              RecordSink::Outcome::Written);
    // Written after the second sink has its file of the same name, so a sink that looked the path
    // up again would hit the wrong folder. The longer version must land in "results.old".
    EXPECT_EQ(a->write("run-001.csv", "a\na\n", true, error),
              RecordSink::Outcome::Written);
    EXPECT_EQ(f.read("results/run-001.csv"), "b\n");
    EXPECT_EQ(f.read("results.old/run-001.csv"), "a\na\n");
  }
}

TEST(DirectorySink, OpeningRemovesWhatProgramsNoLongerRunningLeft) {
  Folder f;
  // Three leftovers under real temporary names: one that nobody holds, one locked as if still
  // being written, and a link. Only the first may go.
  const std::string dead = DirectorySink::TemporaryName("run-001.csv");
  const std::string live = DirectorySink::TemporaryName("run-002.csv");
  const std::string link = DirectorySink::TemporaryName("run-003.csv");
  ASSERT_TRUE(DirectorySink::IsTemporaryName(dead));
  std::ofstream(f.path() / dead) << "cut short";
  std::ofstream(f.path() / live) << "being written";
  fs::create_symlink(f.path() / "elsewhere", f.path() / link);
  // Names of the user's own that look a little like them.
  const std::vector<std::string> others = {
      ".notes.part", ".run-001.csv.1234.part",
      "run-001.csv.0123456789abcdef.part",
      ".run-001.csv.0123456789ABCDEF.part"};
  // The user's names differ from a real one in small ways: no number at all, a number of only four
  // digits, no dot in front, or capital hex digits.
  for (const std::string& name : others) {
    EXPECT_FALSE(DirectorySink::IsTemporaryName(name)) << name;
    std::ofstream(f.path() / name) << "mine";
  }
  // A program still running holds its version.
  const int holder = open((f.path() / live).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(holder, 0);
  // The lock belongs to this opening of the file and not to the process, so it stands in the way
  // of the sink even though both are in the same program. Reading access is enough to take it.
  ASSERT_EQ(flock(holder, LOCK_EX), 0);
  ASSERT_NE(OpenSink(f.path()), nullptr);
  // Closing gives up the lock, so it has to come after the sink was opened; earlier, the file
  // would look abandoned and be removed.
  close(holder);
  std::vector<std::string> expected = others;
  expected.push_back(live);
  expected.push_back(link);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(f.entries(), expected);
}

}  // namespace

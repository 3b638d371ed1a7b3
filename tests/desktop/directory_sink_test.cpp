// The record's files in a real folder: whole files, exclusive names, the
// folder made and checked at start.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/desktop/directory_sink.h"

namespace {

namespace fs = std::filesystem;

class Folder {
 public:
  Folder() {
    const char* tmp = std::getenv("TMPDIR");
    path_ = fs::path(tmp != nullptr ? tmp : "/tmp") /
            ("bandgap-sink-" + std::to_string(getpid()) + "-" +
             std::to_string(counter_++));
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~Folder() {
    std::error_code ignored;
    fs::permissions(path_, fs::perms::owner_all, ignored);
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }
  std::string read(const std::string& name) const {
    std::ifstream in(path_ / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::vector<std::string> entries() const {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(path_)) {
      out.push_back(e.path().filename().string());
    }
    std::sort(out.begin(), out.end());
    return out;
  }

 private:
  static inline int counter_ = 0;
  fs::path path_;
};

TEST(DirectorySink, NewFilesAreExclusiveAndLaterVersionsReplaceWhole) {
  Folder f;
  DirectorySink sink(f.path().string());
  int error = 0;
  EXPECT_EQ(sink.write("run-001.csv", "one\n", false, error),
            RecordSink::Outcome::Written);
  EXPECT_EQ(sink.write("run-001.csv", "other program\n", false, error),
            RecordSink::Outcome::Exists);
  EXPECT_EQ(f.read("run-001.csv"), "one\n");
  EXPECT_EQ(sink.write("run-001.csv", "one\ntwo\n", true, error),
            RecordSink::Outcome::Written);
  EXPECT_EQ(f.read("run-001.csv"), "one\ntwo\n");
  // Nothing written beside is left behind, whatever the outcome.
  EXPECT_EQ(f.entries(), std::vector<std::string>{"run-001.csv"});
  const std::vector<std::string> names = sink.names();
  EXPECT_NE(std::find(names.begin(), names.end(), "run-001.csv"), names.end());
}

TEST(DirectorySink, AFolderRemovedUnderItFailsWithTheCause) {
  Folder f;
  DirectorySink sink((f.path() / "gone").string());
  ASSERT_EQ(DirectorySink::Prepare((f.path() / "gone").string()), 0);
  fs::remove_all(f.path() / "gone");
  int error = 0;
  EXPECT_EQ(sink.write("run-001.csv", "x", false, error),
            RecordSink::Outcome::Failed);
  EXPECT_EQ(error, ENOENT);
}

TEST(DirectorySink, PrepareMakesMissingFoldersAndRefusesUnwritableOnes) {
  Folder f;
  const fs::path nested = f.path() / "lab" / "group 3";
  EXPECT_EQ(DirectorySink::Prepare(nested.string()), 0);
  EXPECT_TRUE(fs::is_directory(nested));
  EXPECT_EQ(DirectorySink::Prepare(nested.string()), 0);  // already there
  EXPECT_TRUE(fs::is_empty(nested));                      // the probe is gone

  std::ofstream(f.path() / "file") << "x";
  EXPECT_EQ(DirectorySink::Prepare((f.path() / "file").string()), ENOTDIR);
  EXPECT_EQ(DirectorySink::Prepare((f.path() / "file" / "below").string()),
            ENOTDIR);
  EXPECT_EQ(DirectorySink::Prepare(""), ENOENT);

  // Permissions do not hold for root; a folder of /proc refuses files to
  // everyone.
  if (geteuid() == 0) {
    EXPECT_NE(DirectorySink::Prepare("/proc/self"), 0);
  } else {
    const fs::path locked = f.path() / "locked";
    fs::create_directory(locked);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(DirectorySink::Prepare(locked.string()), EACCES);
  }
}

}  // namespace

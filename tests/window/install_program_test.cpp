// `cmake --install` of this build into a scratch prefix, looked at as a
// desktop's menu and man would: both programs, the entry, the icon it
// names, the manual pages and the copyright file.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/shell_helpers.h"

namespace {

bool Executable(const std::string& path) {
  return access(path.c_str(), X_OK) == 0;
}

bool IsFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0;
}

// The value of `key` in the entry's main group, empty if it has none.
std::string EntryValue(const std::string& path, const std::string& key) {
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  }
  return {};
}

TEST(Install, BothProgramsAndADesktopEntryWithItsIcon) {
  const std::string prefix =
      ::testing::TempDir() + "/bandgap-install-" + std::to_string(getpid());
  int status = 0;
  std::string output = Shell("rm -rf " + Quote(prefix), &status);
  ASSERT_EQ(status, 0) << output;
  output = Shell(Quote(BANDGAP_CMAKE_COMMAND) + " --install " +
                     Quote(BANDGAP_BINARY_DIR) + " --prefix " + Quote(prefix),
                 &status);
  ASSERT_EQ(status, 0) << output;
  EXPECT_TRUE(Executable(prefix + "/bin/bandgap"));
  EXPECT_TRUE(Executable(prefix + "/bin/bandgap-window"));

  const std::string entry = prefix + "/share/applications/bandgap.desktop";
  ASSERT_TRUE(IsFile(entry));
  EXPECT_EQ(EntryValue(entry, "Exec"), "bandgap-window");
  const std::string icon = EntryValue(entry, "Icon");
  ASSERT_FALSE(icon.empty());
  const std::string theme = prefix + "/share/icons/hicolor/";
  EXPECT_TRUE(IsFile(theme + "scalable/apps/" + icon + ".svg"));
  // The size every icon theme must have.
  EXPECT_TRUE(IsFile(theme + "48x48/apps/" + icon + ".png"));

  // The manual pages of both, with this build's version, and the copyright
  // file with the fonts' notice.
  for (const char* page : {"bandgap", "bandgap-window"}) {
    const std::string path = prefix + "/share/man/man1/" + page + ".1";
    const std::string text = IsFile(path + ".gz")
                                 ? "gzip -dc " + Quote(path + ".gz")
                                 : "cat " + Quote(path);
    output = Shell(text, &status);
    ASSERT_EQ(status, 0) << page << ": " << output;
    EXPECT_NE(output.find(std::string(".TH ")), std::string::npos) << page;
    EXPECT_NE(output.find("bandgap " BANDGAP_VERSION), std::string::npos)
        << page;
  }
  output =
      Shell("cat " + Quote(prefix + "/share/doc/bandgap/copyright"), &status);
  ASSERT_EQ(status, 0);
  EXPECT_NE(output.find("u_vga16.bdf"), std::string::npos);

  // Not even a hint: one with two main categories puts the program in two
  // menus.
  Shell("command -v desktop-file-validate", &status);
  if (status == 0) {
    output = Shell("desktop-file-validate " + Quote(entry), &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(output, "");
  }
  Shell("rm -rf " + Quote(prefix));
}

}  // namespace

#include "platform/desktop/directory_sink.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>

namespace {

// A name of this process alone beside `name`, hidden, so that no other
// program takes it for a record file or for its own.
std::string TemporaryName(const std::string& name) {
  return "." + name + "." + std::to_string(getpid()) + ".part";
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Moves `from` to `to` only when `to` is not there.
int MoveIntoFreePlace(const std::string& from, const std::string& to) {
  if (link(from.c_str(), to.c_str()) == 0) {
    unlink(from.c_str());
    return 0;
  }
  const int linkError = errno;
  if (linkError == EEXIST) return EEXIST;
  // Folders without hard links (some network and removable ones) can
  // still refuse to replace a name when moving.
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(),
                RENAME_NOREPLACE) == 0) {
    return 0;
  }
  return errno == EINVAL || errno == ENOSYS ? linkError : errno;
}

}  // namespace

DirectorySink::DirectorySink(std::string folder) : folder_(std::move(folder)) {
  if (folder_.empty()) folder_ = ".";
}

int DirectorySink::Prepare(const std::string& folder) {
  if (folder.empty()) return ENOENT;
  // Each missing level in turn, as mkdir -p does.
  for (std::size_t at = 1; at <= folder.size(); ++at) {
    if (at != folder.size() && folder[at] != '/') continue;
    const std::string level = folder.substr(0, at);
    if (mkdir(level.c_str(), 0777) != 0 && errno != EEXIST) return errno;
  }
  struct stat st {};
  if (stat(folder.c_str(), &st) != 0) return errno;
  if (!S_ISDIR(st.st_mode)) return ENOTDIR;
  // Only making a file shows that one can be made (a read-only mount,
  // permissions that do not hold for root, a full disk).
  const std::string probe = folder + "/" + TemporaryName("probe");
  const int fd =
      open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return errno;
  close(fd);
  unlink(probe.c_str());
  return 0;
}

std::vector<std::string> DirectorySink::names() {
  std::vector<std::string> out;
  DIR* dir = opendir(folder_.c_str());
  if (dir == nullptr) return out;
  while (const dirent* entry = readdir(dir)) out.emplace_back(entry->d_name);
  closedir(dir);
  return out;
}

RecordSink::Outcome DirectorySink::write(const std::string& name,
                                         std::string_view bytes, bool replace,
                                         int& error) {
  const std::string target = folder_ + "/" + name;
  const std::string part = folder_ + "/" + TemporaryName(name);
  const int fd =
      open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = errno;
    return Outcome::Failed;
  }
  const bool written = WriteAll(fd, bytes);
  const int writeError = written ? 0 : (errno != 0 ? errno : EIO);
  // A full disk can show only when the data is flushed at close.
  const bool closed = close(fd) == 0;
  if (!written || !closed) {
    error = written ? errno : writeError;
    unlink(part.c_str());
    return Outcome::Failed;
  }
  if (replace) {
    if (rename(part.c_str(), target.c_str()) == 0) return Outcome::Written;
    error = errno;
    unlink(part.c_str());
    return Outcome::Failed;
  }
  const int moved = MoveIntoFreePlace(part, target);
  if (moved == 0) return Outcome::Written;
  unlink(part.c_str());
  if (moved == EEXIST) return Outcome::Exists;
  error = moved;
  return Outcome::Failed;
}

#include "platform/desktop/directory_sink.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>

namespace {

constexpr std::string_view kTemporaryEnd = ".part";
constexpr std::size_t kRandomDigits = 16;  // 64 bits, in hexadecimal
// A name of 64 random bits is taken by chance never; more tries are for
// names planted on purpose, and past them the folder is taken to refuse.
constexpr int kNameTries = 100;
// How many placed files a sink holds open (see own_).
constexpr std::size_t kHeldFiles = 8;
// What the check at the start writes: a little data, which takes space as
// the record will.
constexpr std::string_view kProbe = "bandgap: can this folder take a file?\n";

std::string RandomDigits() {
  unsigned char bytes[kRandomDigits / 2] = {};
  if (getrandom(bytes, sizeof bytes, GRND_NONBLOCK) !=
      static_cast<ssize_t>(sizeof bytes)) {
    // No randomness yet (early at boot): the time and a count still make
    // a new name, and the exclusive create keeps it this program's.
    static unsigned count = 0;
    auto v = static_cast<unsigned long long>(
        std::chrono::steady_clock::now().time_since_epoch().count());
    v ^= static_cast<unsigned long long>(getpid()) << 40 ^ ++count;
    for (unsigned char& b : bytes) {
      b = static_cast<unsigned char>(v);
      v >>= 8;
    }
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (const unsigned char b : bytes) {
    out += kHex[b >> 4];
    out += kHex[b & 0xFu];
  }
  return out;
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

// Whether `name` in `dir` is the file open as `fd` (not a link to it, not
// a file made under that name since).
bool SameFile(int dir, const std::string& name, int fd) {
  struct stat there {};
  struct stat open {};
  return fstatat(dir, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0 &&
         fstat(fd, &open) == 0 && there.st_dev == open.st_dev &&
         there.st_ino == open.st_ino;
}

// Marks the version as this program's for as long as `fd` is open: a
// program that opens the folder removes only versions nobody holds. False
// when another process holds it already (never waited for: whoever opens
// a name seen in the folder could hold it for good). Where the file system
// has no locks, nothing is removed, which is safe.
bool Hold(int fd) {
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EINTR) return errno != EWOULDBLOCK;
  }
  return true;
}

// Gives the file of no name open as `fd` the name `to` in `dir`: 0, or the
// errno (EEXIST when the name is taken). Linking it by its descriptor
// itself takes a privilege; its path under /proc does not.
int LinkUnnamed(int fd, int dir, const std::string& to) {
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  if (linkat(AT_FDCWD, path.c_str(), dir, to.c_str(), AT_SYMLINK_FOLLOW) == 0)
    return 0;
  return errno;
}

// Makes each missing level of `folder` in turn, as mkdir -p does.
int MakeFolders(const std::string& folder) {
  for (std::size_t at = 1; at <= folder.size(); ++at) {
    if (at != folder.size() && folder[at] != '/') continue;
    const std::string level = folder.substr(0, at);
    if (mkdir(level.c_str(), 0777) != 0 && errno != EEXIST) return errno;
  }
  return 0;
}

}  // namespace

std::string DirectorySink::TemporaryName(const std::string& name) {
  return "." + name + "." + RandomDigits() + std::string(kTemporaryEnd);
}

bool DirectorySink::IsTemporaryName(std::string_view name) {
  const std::size_t tail = 1 + kRandomDigits + kTemporaryEnd.size();
  if (name.size() < 2 + tail || name.front() != '.' ||
      !name.ends_with(kTemporaryEnd)) {
    return false;
  }
  const std::string_view tag = name.substr(name.size() - tail, tail);
  if (tag.front() != '.') return false;
  for (const char c : tag.substr(1, kRandomDigits)) {
    if ((c < '0' || c > '9') && (c < 'a' || c > 'f')) return false;
  }
  return true;
}

std::unique_ptr<DirectorySink> DirectorySink::Open(const std::string& folder,
                                                   int& error,
                                                   Versions versions) {
  if (folder.empty()) {
    error = ENOENT;
    return nullptr;
  }
  if ((error = MakeFolders(folder)) != 0) return nullptr;
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error = errno;
    return nullptr;
  }
  std::unique_ptr<DirectorySink> sink(new DirectorySink(fd, versions));
  // Only writing shows that a file can be written (a read-only mount,
  // permissions that do not hold for root, a full disk); the check goes
  // the way every version will, and files of no name are given up where
  // that way fails.
  error = sink->probe();
  if (error != 0 && versions == Versions::Unnamed) {
    sink->versions_ = Versions::Named;
    error = sink->probe();
  }
  if (error != 0) return nullptr;
  sink->removeAbandoned();
  return sink;
}

DirectorySink::~DirectorySink() {
  for (const auto& file : own_) close(file.second);
  close(folder_);
}

bool DirectorySink::isOwn(const std::string& name,
                          const struct stat& there) const {
  for (const auto& [ownName, fd] : own_) {
    struct stat own {};
    if (ownName == name) {
      return fstat(fd, &own) == 0 && own.st_dev == there.st_dev &&
             own.st_ino == there.st_ino;
    }
  }
  return false;
}

void DirectorySink::keep(const std::string& name, int fd) {
  for (auto it = own_.begin(); it != own_.end(); ++it) {
    if (it->first == name) {
      close(it->second);
      own_.erase(it);
      break;
    }
  }
  if (own_.size() == kHeldFiles) {
    close(own_.front().second);
    own_.erase(own_.begin());
  }
  own_.emplace_back(name, fd);
}

int DirectorySink::writeVersion(const std::string& name, std::string_view bytes,
                                int& fd, std::string& temporary) {
  temporary.clear();
  if (versions_ == Versions::Unnamed) {
    fd = openat(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
    if (fd < 0) {
      // A folder removed since takes no file of no name either, but tells
      // so as a want of permission.
      const int failure = errno;
      struct stat st {};
      return fstat(folder_, &st) == 0 && st.st_nlink == 0 ? ENOENT : failure;
    }
    Hold(fd);  // no name yet: nobody else can hold it
  } else {
    for (int tries = 0;; ++tries) {
      if (tries == kNameTries) return EEXIST;
      temporary = TemporaryName(name);
      fd = openat(folder_, temporary.c_str(),
                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
      if (fd < 0 && errno == EEXIST) continue;
      if (fd < 0) {
        temporary.clear();
        return errno;
      }
      // A program opening the folder between the create and the lock takes
      // the file for a leftover and removes it: another name is tried.
      const bool held = Hold(fd);
      const bool there = SameFile(folder_, temporary, fd);
      if (held && there) break;
      if (there) unlinkat(folder_, temporary.c_str(), 0);
      close(fd);
    }
  }
  int failure = 0;
  if (!WriteAll(fd, bytes)) {
    failure = errno != 0 ? errno : EIO;
  } else {
    // A file system that writes out at close (NFS) tells of a full disk
    // only then: closing a copy asks it, and the lock stays.
    const int copy = dup(fd);
    if (copy < 0 || close(copy) != 0) failure = errno;
  }
  if (failure != 0) discard(fd, temporary);
  return failure;
}

void DirectorySink::discard(int fd, std::string& temporary) {
  if (!temporary.empty()) unlinkat(folder_, temporary.c_str(), 0);
  temporary.clear();
  close(fd);
}

int DirectorySink::probe() {
  int fd = -1;
  std::string temporary;
  if (const int failure = writeVersion("probe", kProbe, fd, temporary))
    return failure;
  int failure = fsync(fd) == 0 ? 0 : errno;
  // A file of no name is linked once, as each version will be.
  if (failure == 0 && temporary.empty()) {
    temporary = TemporaryName("probe");
    failure = LinkUnnamed(fd, folder_, temporary);
    if (failure != 0) temporary.clear();
  }
  discard(fd, temporary);
  return failure;
}

void DirectorySink::removeAbandoned() {
  for (const std::string& name : names()) {
    struct stat st {};
    // Regular files only: opening anything else can do more than open.
    if (!IsTemporaryName(name) ||
        fstatat(folder_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(st.st_mode)) {
      continue;
    }
    const int fd =
        openat(folder_, name.c_str(),
               O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    // Nobody holds it, and it is still the file of that name.
    if (flock(fd, LOCK_EX | LOCK_NB) == 0 && SameFile(folder_, name, fd)) {
      unlinkat(folder_, name.c_str(), 0);
    }
    close(fd);
  }
}

std::vector<std::string> DirectorySink::names() {
  std::vector<std::string> out;
  const int fd = openat(folder_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return out;
  DIR* dir = fdopendir(fd);
  if (dir == nullptr) {
    close(fd);
    return out;
  }
  while (const dirent* entry = readdir(dir)) out.emplace_back(entry->d_name);
  closedir(dir);
  return out;
}

int DirectorySink::placeNew(int fd, std::string& temporary,
                            const std::string& name) {
  if (temporary.empty()) return LinkUnnamed(fd, folder_, name);
  if (linkat(folder_, temporary.c_str(), folder_, name.c_str(), 0) == 0) {
    unlinkat(folder_, temporary.c_str(), 0);
    temporary.clear();
    return 0;
  }
  const int linkError = errno;
  if (linkError == EEXIST) return EEXIST;
  // Folders without hard links (some network and removable ones) can
  // still refuse to replace a name when moving.
  if (renameat2(folder_, temporary.c_str(), folder_, name.c_str(),
                RENAME_NOREPLACE) == 0) {
    temporary.clear();
    return 0;
  }
  return errno == EINVAL || errno == ENOSYS ? linkError : errno;
}

int DirectorySink::placeOver(int fd, std::string& temporary,
                             const std::string& name) {
  // A rename needs a name to move from: a file of no name gets one only
  // now, for as long as the rename takes.
  for (int tries = 0; temporary.empty(); ++tries) {
    if (tries == kNameTries) return EEXIST;
    const std::string candidate = TemporaryName(name);
    const int failure = LinkUnnamed(fd, folder_, candidate);
    if (failure == 0) temporary = candidate;
    if (failure != 0 && failure != EEXIST) return failure;
  }
  if (renameat(folder_, temporary.c_str(), folder_, name.c_str()) != 0)
    return errno;
  temporary.clear();
  return 0;
}

RecordSink::Outcome DirectorySink::write(const std::string& name,
                                         std::string_view bytes, bool replace,
                                         int& error) {
  int fd = -1;
  std::string temporary;
  if (const int failure = writeVersion(name, bytes, fd, temporary)) {
    error = failure;
    return Outcome::Failed;
  }
  int failure = 0;
  struct stat there {};
  if (!temporary.empty() && !SameFile(folder_, temporary, fd)) {
    // The hidden name no longer holds this version (another user of the
    // folder put something else there): nothing is put in place.
    failure = ENOENT;
    temporary.clear();
  } else if (!replace) {
    failure = placeNew(fd, temporary, name);
  } else if (fstatat(folder_, name.c_str(), &there, AT_SYMLINK_NOFOLLOW) != 0) {
    // Removed since (by hand): made again, unless another program has
    // taken the name meanwhile.
    failure = errno == ENOENT ? placeNew(fd, temporary, name) : errno;
  } else {
    // Never over a file that another program made.
    failure = isOwn(name, there) ? placeOver(fd, temporary, name) : EEXIST;
  }
  if (failure != 0) {
    discard(fd, temporary);
  } else {
    keep(name, fd);
    return Outcome::Written;
  }
  if (failure == EEXIST && !replace) return Outcome::Exists;
  error = failure;
  return Outcome::Failed;
}

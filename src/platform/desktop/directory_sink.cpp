#include "platform/desktop/directory_sink.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <optional>

#include "number/digits.h"

namespace {

constexpr std::string_view kTemporaryEnd = ".part";
constexpr std::size_t kRandomDigits = 16;  // 64 bits, in hexadecimal
constexpr std::size_t kOriginDigits = 16;
// How much of a file's name its hidden versions show: enough to tell whose
// they are, short enough that any name's version has a name too.
constexpr std::size_t kShownName = 64;
// A name of 64 random bits is taken by chance never; more tries are for
// names planted on purpose, and past them the folder is taken to refuse.
constexpr int kNameTries = 100;
// How many placed files a sink holds open (see own_).
constexpr std::size_t kHeldFiles = 8;
// What the check at the start writes: a little data, which takes space as
// the record will.
constexpr std::string_view kProbe = "bandgap: can this folder take a file?\n";
// How old another machine's version must be to be taken for abandoned: a
// version is written and put in place within seconds, and clocks play no
// part (its age is the folder's own).
constexpr std::time_t kAbandonedAfter = 24 * 60 * 60;

std::string Hex(const unsigned char* bytes, std::size_t count) {
  std::string out;
  for (std::size_t i = 0; i < count; ++i) AppendHexByte(out, bytes[i]);
  return out;
}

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
  return Hex(bytes, sizeof bytes);
}

bool IsHex(std::string_view s) {
  for (const char c : s) {
    if ((c < '0' || c > '9') && (c < 'a' || c > 'f')) return false;
  }
  return true;
}

// What a hidden version's name tells of its writer: the boot (empty for a
// name without one, which tells nothing) and the process.
struct Writer {
  std::string origin;
  long pid = 0;
};

// Takes the last dot-separated field off `s`.
std::string_view LastField(std::string_view& s) {
  const std::size_t dot = s.rfind('.');
  if (dot == std::string_view::npos) {
    const std::string_view all = s;
    s = {};
    return all;
  }
  const std::string_view field = s.substr(dot + 1);
  s = s.substr(0, dot + 1);
  s.remove_suffix(1);
  return field;
}

// The writer of the hidden version `name` (".NAME.RANDOM.ORIGIN.PID.part",
// or ".NAME.RANDOM.part", which names no writer); none for any other name.
std::optional<Writer> WriterOf(std::string_view name) {
  if (name.size() < 2 || name.front() != '.' || !name.ends_with(kTemporaryEnd))
    return std::nullopt;
  name.remove_prefix(1);
  name.remove_suffix(kTemporaryEnd.size());
  std::string_view rest = name;
  const std::string_view pid = LastField(rest);
  const std::string_view origin = LastField(rest);
  const std::string_view random = LastField(rest);
  if (!rest.empty() && random.size() == kRandomDigits && IsHex(random) &&
      origin.size() == kOriginDigits && IsHex(origin) && !pid.empty() &&
      pid.size() <= 9 &&
      pid.find_first_not_of("0123456789") == std::string_view::npos) {
    return Writer{std::string(origin), std::stol(std::string(pid))};
  }
  rest = name;
  const std::string_view old = LastField(rest);
  if (!rest.empty() && old.size() == kRandomDigits && IsHex(old))
    return Writer{};
  return std::nullopt;
}

// The first line of a file of /proc, or empty.
std::string FirstLine(const char* path) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  char buffer[128] = {};
  const ssize_t n = read(fd, buffer, sizeof buffer - 1);
  close(fd);
  std::string line(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
  return line.substr(0, line.find('\n'));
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
// program of this machine that opens the folder removes only versions
// nobody holds. False when another process holds it already (never waited
// for: whoever opens a name seen in the folder could hold it for good).
// Where the file system has no locks, the process's name in the version's
// stands for it.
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

const std::string& DirectorySink::Origin() {
  // The kernel's boot, new at every boot of every machine, and the pid
  // namespace, in which the process numbers mean something. Where neither
  // can be read, a number of this process's own: its versions are then
  // another's to every program, and go only by their age.
  static const std::string origin = [] {
    const std::string boot = FirstLine("/proc/sys/kernel/random/boot_id") + " ";
    char ns[64] = {};
    const ssize_t n = readlink("/proc/self/ns/pid", ns, sizeof ns - 1);
    if (boot.size() == 1 || n <= 0) return RandomDigits();
    std::uint64_t hash = 0xcbf29ce484222325u;  // FNV-1a
    for (const char c : boot + std::string(ns, static_cast<std::size_t>(n))) {
      hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3u;
    }
    unsigned char bytes[kOriginDigits / 2] = {};
    for (unsigned char& b : bytes) {
      b = static_cast<unsigned char>(hash);
      hash >>= 8;
    }
    return Hex(bytes, sizeof bytes);
  }();
  return origin;
}

std::string DirectorySink::TemporaryName(const std::string& name) {
  return TemporaryName(name, Origin(), getpid());
}

std::string DirectorySink::TemporaryName(const std::string& name,
                                         std::string_view origin, long pid) {
  return "." + name.substr(0, kShownName) + "." + RandomDigits() + "." +
         std::string(origin) + "." + std::to_string(pid) +
         std::string(kTemporaryEnd);
}

bool DirectorySink::IsTemporaryName(std::string_view name) {
  return WriterOf(name).has_value();
}

std::unique_ptr<DirectorySink> DirectorySink::Open(const std::string& folder,
                                                   int& error, Placing first) {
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
  std::unique_ptr<DirectorySink> sink(new DirectorySink(fd, first));
  const long longest = fpathconf(fd, _PC_NAME_MAX);
  if (longest > 0) sink->longestName_ = static_cast<std::size_t>(longest);
  // Only writing shows that a file can be written (a read-only mount,
  // permissions that do not hold for root, a full disk), and only putting
  // it in place that the folder's file system takes the way: the ways are
  // tried in turn, the last one's refusal the folder's.
  constexpr Placing kLast = Placing::NamedClaimed;
  while ((error = sink->probe()) != 0 && sink->placing_ != kLast) {
    sink->placing_ = static_cast<Placing>(static_cast<int>(sink->placing_) + 1);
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
  if (placing_ == Placing::UnnamedLinked) {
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
  // The data on the disk before any name leads to it, so that a crash
  // leaves the earlier version or this one, never a name without its
  // data. A file system that writes out late (NFS) tells of a full disk
  // only here.
  if (!WriteAll(fd, bytes)) {
    failure = errno != 0 ? errno : EIO;
  } else if (fdatasync(fd) != 0) {
    failure = errno;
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
  // Under a hidden name of this program's: what a kill leaves of it goes
  // as any leftover.
  const std::string name = TemporaryName("probe");
  int error = 0;
  Outcome outcome = write(name, kProbe, false, error);
  if (outcome == Outcome::Written) {
    struct stat st {};
    if (fstatat(folder_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0)
      folderNow_ = st.st_mtime;
    // Empty, so that the check asks no more room than the record's first
    // file will.
    outcome = write(name, {}, true, error);
  }
  if (outcome == Outcome::Exists) error = EEXIST;
  for (auto it = own_.begin(); it != own_.end(); ++it) {
    if (it->first == name) {
      if (SameFile(folder_, name, it->second))
        unlinkat(folder_, name.c_str(), 0);
      close(it->second);
      own_.erase(it);
      break;
    }
  }
  return outcome == Outcome::Written ? 0 : error;
}

bool DirectorySink::abandoned(const std::string& name,
                              const struct stat& st) const {
  const std::optional<Writer> writer = WriterOf(name);
  if (!writer) return false;
  if (writer->origin != Origin()) {
    // Another machine's (or an earlier boot's, or a container's): its
    // locks, if any, are not seen from here, nor its processes.
    return folderNow_ != 0 && folderNow_ - st.st_mtime >= kAbandonedAfter;
  }
  // Opened for writing, as an exclusive lock on NFS needs.
  int fd = openat(folder_, name.c_str(),
                  O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    fd = openat(folder_, name.c_str(),
                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  }
  if (fd >= 0) {
    const int locked = flock(fd, LOCK_EX | LOCK_NB);
    const int lockError = errno;
    const bool same = SameFile(folder_, name, fd);
    close(fd);
    if (!same) return false;
    if (locked == 0) return true;  // nobody holds it
    if (lockError == EWOULDBLOCK || lockError == EINTR) return false;
  }
  // No locks here (ENOLCK; EBADF where the file could only be read): the
  // writer's process says. One of that number still running keeps it,
  // even if it is another program by now.
  return kill(static_cast<pid_t>(writer->pid), 0) != 0 && errno == ESRCH;
}

void DirectorySink::removeAbandoned() {
  for (const std::string& name : names()) {
    struct stat st {};
    // Regular files only: opening anything else can do more than open.
    if (!IsTemporaryName(name) ||
        fstatat(folder_, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(st.st_mode) || !abandoned(name, st)) {
      continue;
    }
    // Still the file that was looked at.
    struct stat now {};
    if (fstatat(folder_, name.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
        now.st_dev == st.st_dev && now.st_ino == st.st_ino) {
      unlinkat(folder_, name.c_str(), 0);
    }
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
  switch (placing_) {
    case Placing::UnnamedLinked:
      return LinkUnnamed(fd, folder_, name);
    case Placing::NamedLinked:
      if (linkat(folder_, temporary.c_str(), folder_, name.c_str(), 0) != 0)
        return errno;
      unlinkat(folder_, temporary.c_str(), 0);
      break;
    case Placing::NamedMoved:
      if (renameat2(folder_, temporary.c_str(), folder_, name.c_str(),
                    RENAME_NOREPLACE) != 0) {
        return errno;
      }
      break;
    case Placing::NamedClaimed: {
      // The empty file takes the name exclusively; the version replaces it
      // unless someone has put another file there meanwhile.
      const int claim =
          openat(folder_, name.c_str(),
                 O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
      if (claim < 0) return errno;
      int failure = EEXIST;
      if (SameFile(folder_, name, claim)) {
        failure =
            renameat(folder_, temporary.c_str(), folder_, name.c_str()) == 0
                ? 0
                : errno;
        if (failure != 0) unlinkat(folder_, name.c_str(), 0);
      }
      close(claim);
      if (failure != 0) return failure;
      break;
    }
  }
  temporary.clear();
  return 0;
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
    // The new name on the disk too. A folder that cannot be flushed
    // (EINVAL: not asked of this file system) still holds the file.
    fsync(folder_);
    keep(name, fd);
    return Outcome::Written;
  }
  if (failure == EEXIST && !replace) return Outcome::Exists;
  error = failure;
  return Outcome::Failed;
}

// The rules of other file systems, played for the program tests by
// LD_PRELOAD over the real calls, as environment variables ask:
//
//   BANDGAP_TEST_LOCKS=none      flock refused (ENOLCK), as on a file
//                                system without locks
//   BANDGAP_TEST_LOCKS=nfs       an exclusive flock on a file not open for
//                                writing refused (EBADF), as on NFS
//   BANDGAP_TEST_SLOW=MS:FOLDER  every call on FOLDER or a file in it (an
//                                open, a write, a flush, a link, a rename,
//                                a removal) takes MS milliseconds more, as
//                                on a network home over a slow link

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

template <typename F>
F Real(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

bool LocksAre(const char* rule) {
  const char* set = std::getenv("BANDGAP_TEST_LOCKS");
  return set != nullptr && std::strcmp(set, rule) == 0;
}

// The slowed folder, and by how much.
struct Slow {
  long ms = 0;
  std::string folder;
};

const Slow& SlowFolder() {
  static const Slow slow = [] {
    Slow s;
    const char* set = std::getenv("BANDGAP_TEST_SLOW");
    if (set == nullptr) return s;
    char* end = nullptr;
    s.ms = std::strtol(set, &end, 10);
    if (end != nullptr && *end == ':') s.folder = end + 1;
    return s;
  }();
  return slow;
}

// Whether `fd` is the slowed folder or a file in it (one of no name too).
bool InSlowFolder(int fd) {
  const Slow& slow = SlowFolder();
  if (slow.ms <= 0 || fd < 0) return false;
  char path[4096] = {};
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t n = readlink(link.c_str(), path, sizeof path - 1);
  if (n <= 0) return false;
  const std::string p(path, static_cast<std::size_t>(n));
  return p == slow.folder || p.rfind(slow.folder + "/", 0) == 0;
}

void Delay(int fd) {
  if (!InSlowFolder(fd)) return;
  const long ms = SlowFolder().ms;
  timespec t{ms / 1000, (ms % 1000) * 1000000};
  while (nanosleep(&t, &t) != 0 && errno == EINTR) {
  }
}

}  // namespace

extern "C" {

int flock(int fd, int operation) {
  static const auto real = Real<int (*)(int, int)>("flock");
  if (LocksAre("none")) {
    errno = ENOLCK;
    return -1;
  }
  if (LocksAre("nfs") && (operation & LOCK_EX) != 0 &&
      (fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY) {
    errno = EBADF;
    return -1;
  }
  return real(fd, operation);
}

int openat(int dir, const char* path, int flags, ...) {
  static const auto real = Real<int (*)(int, const char*, int, ...)>("openat");
  mode_t mode = 0;
  if ((flags & O_CREAT) != 0 || (flags & O_TMPFILE) == O_TMPFILE) {
    va_list args;
    va_start(args, flags);
    mode = static_cast<mode_t>(va_arg(args, int));
    va_end(args);
  }
  Delay(dir);
  return real(dir, path, flags, mode);
}

ssize_t write(int fd, const void* bytes, size_t count) {
  static const auto real = Real<ssize_t (*)(int, const void*, size_t)>("write");
  Delay(fd);
  return real(fd, bytes, count);
}

int fsync(int fd) {
  static const auto real = Real<int (*)(int)>("fsync");
  Delay(fd);
  return real(fd);
}

int fdatasync(int fd) {
  static const auto real = Real<int (*)(int)>("fdatasync");
  Delay(fd);
  return real(fd);
}

int linkat(int from, const char* fromPath, int to, const char* toPath,
           int flags) {
  static const auto real =
      Real<int (*)(int, const char*, int, const char*, int)>("linkat");
  Delay(to);
  return real(from, fromPath, to, toPath, flags);
}

int renameat(int from, const char* fromPath, int to, const char* toPath) {
  static const auto real =
      Real<int (*)(int, const char*, int, const char*)>("renameat");
  Delay(to);
  return real(from, fromPath, to, toPath);
}

int renameat2(int from, const char* fromPath, int to, const char* toPath,
              unsigned flags) {
  static const auto real =
      Real<int (*)(int, const char*, int, const char*, unsigned)>("renameat2");
  Delay(to);
  return real(from, fromPath, to, toPath, flags);
}

int unlinkat(int dir, const char* path, int flags) {
  static const auto real = Real<int (*)(int, const char*, int)>("unlinkat");
  Delay(dir);
  return real(dir, path, flags);
}

}  // extern "C"

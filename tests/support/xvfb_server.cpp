/*
 * Runs Xvfb as a child process and learns its display number through a pipe. The constructor sets
 * pid_ and display_ only after a whole number line has arrived; on the other ways out it leaves
 * pid_ at -1 and puts the reason in failure_. A child that does not report in time is stopped by
 * the constructor itself, one that came up by the destructor.
 */
#include "support/xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <sstream>
#include <string>
#include <thread>

#include "support/child_process.h"

namespace {

using Clock = std::chrono::steady_clock;

// SIGTERM lets the server tidy up after itself. waitpid gives 0 while the child still runs, so the
// loop ends once it is reaped; after five seconds KillAndReap takes over.
void Stop(pid_t pid) {
  kill(pid, SIGTERM);
  const auto end = Clock::now() + std::chrono::seconds(5);
  while (waitpid(pid, nullptr, WNOHANG) == 0) {
    if (Clock::now() >= end) return KillAndReap(pid);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace

bool OnPath(const std::string& tool) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path != nullptr ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    // An empty entry, which a shell reads as the current folder, is passed over.
    if (dir.empty()) continue;
    dir += '/';
    dir += tool;
    if (access(dir.c_str(), X_OK) == 0) return true;
  }
  return false;
}

XvfbServer::XvfbServer(int width, int height) {
  int fds[2];
  if (pipe(fds) != 0) {
    failure_ = "no pipe";
    return;
  }
  const std::string screen =
      std::to_string(width) + "x" + std::to_string(height) + "x24";
  // The write end keeps this number in the server, since pipe() does not mark it to be closed on
  // exec.
  const std::string reportFd = std::to_string(fds[1]);
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
      dup2(null, 0);
      dup2(null, 1);
      dup2(null, 2);
    }
    // -noreset: a server that resets whenever its last client leaves
    // refuses connections meanwhile, and a test's next client (a program
    // just started) would find no display.
    execlp("Xvfb", "Xvfb", "-displayfd", reportFd.c_str(), "-screen", "0",
           screen.c_str(), "-nolisten", "tcp", "-noreset",
           static_cast<char*>(nullptr));
    // Reached only when Xvfb could not be started. _exit leaves the parent's copied stdio buffers
    // and exit handlers alone.
    _exit(127);
  }
  // With this copy left open, the read below would not see end of file when the server dies, and
  // the wait would last the full twenty seconds.
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    failure_ = "no fork";
    return;
  }

  // The server writes its display number and a line end once it accepts
  // connections; end of file means it gave up.
  std::string number;
  // One deadline for all the reads, as the line may come in pieces.
  const auto end = Clock::now() + std::chrono::seconds(20);
  while (number.find('\n') == std::string::npos) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end - Clock::now());
    if (left.count() <= 0) break;
    pollfd p{fds[0], POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
    char buffer[32];
    const ssize_t n = read(fds[0], buffer, sizeof buffer);
    if (n <= 0) break;
    number.append(buffer, static_cast<std::size_t>(n));
  }
  close(fds[0]);
  // Digits without the line end do not count: a "1" may be the start of "12".
  if (number.find('\n') == std::string::npos) {
    Stop(pid);
    failure_ = "Xvfb did not come up";
    return;
  }
  number.erase(number.find('\n'));
  pid_ = pid;
  display_ = ":" + number;
}

XvfbServer::~XvfbServer() {
  // The check matters: kill with a pid of -1 would signal every process this user may signal.
  if (pid_ > 0) Stop(pid_);
}

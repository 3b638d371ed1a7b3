#pragma once

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>

// Ends child `pid` at once and reaps it, so that a test leaves neither a
// running program nor a zombie behind.
inline void KillAndReap(pid_t pid) {
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
}

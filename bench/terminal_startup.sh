#!/bin/sh
# Time from start to the first prompt of the terminal program, against a
# trivial C++ program that writes one line to the same kind of
# pseudo-terminal and waits for a key; and the bytes the program writes for
# one echoed keystroke. The pseudo-terminal answers the program's queries
# with device attributes at once, as a terminal does.
#
#   bench/terminal_startup.sh [path/to/bandgap] [runs]
set -eu

here=$(cd "$(dirname "$0")" && pwd)
program=${1:-$here/../build/bandgap}
runs=${2:-50}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/trivial.cpp" <<'EOF'
#include <cstdio>
#include <unistd.h>
int main() {
  std::fputs("ready\n", stdout);
  std::fflush(stdout);
  char c;
  return read(0, &c, 1) == 1 ? 0 : 1;
}
EOF
${CXX:-g++} -O2 -o "$work/trivial" "$work/trivial.cpp"

PYTHONPATH="$here" python3 - "$program" "$work/trivial" "$runs" <<'EOF'
import os, select, statistics, sys, time
from pty_terminal import (DEVICE_ATTRIBUTES_ANSWER, DEVICE_ATTRIBUTES_QUERY,
                          spawn)

program, trivial, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
PROMPT = "Введите значение I".encode()

def read_until(fd, marker, limit=10.0):
    seen = b""
    answered = False
    end = time.monotonic() + limit
    while marker not in seen:
        if not answered and DEVICE_ATTRIBUTES_QUERY in seen:
            os.write(fd, DEVICE_ATTRIBUTES_ANSWER)
            answered = True
        left = end - time.monotonic()
        if left <= 0:
            raise SystemExit("no %r within %.0f s" % (marker, limit))
        r, _, _ = select.select([fd], [], [], left)
        if r:
            seen += os.read(fd, 65536)
    return seen

def drain(fd, quiet=0.2):
    seen = b""
    while True:
        r, _, _ = select.select([fd], [], [], quiet)
        if not r:
            return seen
        try:
            chunk = os.read(fd, 65536)
        except OSError:
            return seen
        if not chunk:
            return seen
        seen += chunk

def finish(pid, fd, key):
    os.write(fd, key)
    drain(fd, 0.05)
    os.waitpid(pid, 0)
    os.close(fd)

def startup(path, marker, key):
    start = time.monotonic()
    pid, fd = spawn(path)
    read_until(fd, marker)
    elapsed = time.monotonic() - start
    finish(pid, fd, key)
    return elapsed

def report(name, times):
    ms = sorted(t * 1000 for t in times)
    print("%-10s median %6.2f ms   mean %6.2f ms   min %6.2f ms   max %6.2f ms"
          % (name, statistics.median(ms), statistics.mean(ms), ms[0], ms[-1]))
    return statistics.median(ms)

# Warm the page cache first.
startup(trivial, b"ready", b"\n")
startup(program, PROMPT, b"\x03")
ours, base = [], []
for _ in range(runs):
    base.append(startup(trivial, b"ready", b"\n"))
    ours.append(startup(program, PROMPT, b"\x03"))
print("start to first prompt, %d runs each, 80x25 pseudo-terminal:" % runs)
b = report("trivial", base)
o = report("bandgap", ours)
print("ratio of medians: %.2f" % (o / b))

# Bytes per keystroke echo: type a few characters at the current prompt,
# Cyrillic included, and a Backspace, and count what comes back for each.
pid, fd = spawn(program)
read_until(fd, PROMPT)
drain(fd)
for key, name in ((b"5", "digit"), ("Ж".encode(), "Cyrillic"),
                  (b".", "point"), (b"\x7f", "Backspace")):
    os.write(fd, key)
    out = drain(fd, 0.15)
    print("echo of %-9s %2d bytes  %r" % (name, len(out), out))
finish(pid, fd, b"\x03")
EOF

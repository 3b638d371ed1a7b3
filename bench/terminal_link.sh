#!/bin/sh
# The terminal program at the far end of a link: a simulated terminal on a
# pseudo-terminal answers each query one round trip (RTT) after it came, as
# a terminal does across ssh. For each RTT: the time from start to the first
# byte of the first prompt, to the first byte drawn in 24-bit colour (the
# terminal says it takes them; COLORTERM is unset), and from a lone Esc key
# to the program's answer to it. Beside each, the same figure for a program
# that writes the same bytes and asks nothing.
#
#   bench/terminal_link.sh [path/to/bandgap] [runs] [RTTs in ms...]
set -eu

here=$(cd "$(dirname "$0")" && pwd)
program=${1:-$here/../build/bandgap}
runs=${2:-10}
[ $# -gt 0 ] && shift
[ $# -gt 0 ] && shift
rtts=${*:-0 10 50 100 300}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Writes the bytes of its first argument's file, then at each key read
# those of its second; ends at Ctrl-C.
cat > "$work/replay.cpp" <<'CPP'
#include <termios.h>
#include <unistd.h>
#include <fstream>
#include <iterator>
#include <string>
static std::string Slurp(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}
static void Put(const std::string& s) {
  for (std::size_t at = 0; at < s.size();) {
    const ssize_t n = write(1, s.data() + at, s.size() - at);
    if (n <= 0) return;
    at += static_cast<std::size_t>(n);
  }
}
int main(int, char** argv) {
  termios saved{};
  tcgetattr(0, &saved);
  termios raw = saved;
  cfmakeraw(&raw);
  tcsetattr(0, TCSANOW, &raw);
  Put(Slurp(argv[1]));
  const std::string answer = Slurp(argv[2]);
  char c = 0;
  while (read(0, &c, 1) == 1 && c != 3) Put(answer);
  tcsetattr(0, TCSANOW, &saved);
  return 0;
}
CPP
${CXX:-g++} -O2 -o "$work/replay" "$work/replay.cpp"

PYTHONPATH="$here" python3 - "$program" "$work" "$runs" $rtts <<'PY'
import os, statistics, sys, time
from pty_terminal import SimulatedLink, spawn

program, work, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
rtts = [int(r) for r in sys.argv[4:]]
replay = os.path.join(work, "replay")
PROMPT = "Введите значение I".encode()
# The first screen painted in the PC's black as a 24-bit colour.
DIRECT = b"\x1b[0;48;2;0;0;0m"
# The queries, taken out of what the program without queries writes (the
# 24-bit colour query's attributes reset stays, as harmless).
QUERIES = (b"\x1bP$qm\x1b\\", b"\x1b[14t", b"\x1b[c", b"\x1b[?u",
           b"\x1b[?2;1;0S", b"\x1b[48;2;1;2;3m",
           b"\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\")
UNSET = ("COLORTERM", "TMUX", "STY", "KITTY_WINDOW_ID", "TERM_PROGRAM")


def end(pid, link):
    try:
        os.write(link.fd, b"\x03")
    except OSError:
        pass
    deadline = time.monotonic() + 5
    while time.monotonic() < deadline:
        link.pump(0.05)
        done, _ = os.waitpid(pid, os.WNOHANG)
        if done:
            break
    else:
        os.kill(pid, 9)
        os.waitpid(pid, 0)
    os.close(link.fd)


def esc_latency(link):
    """Milliseconds from a lone Esc to the first byte of the answer, after
    a digit typed and echoed (the Esc then empties the line)."""
    link.settle()
    os.write(link.fd, b"7")
    link.pump(2.0)
    link.settle(0.05)
    mark = len(link.seen)
    start = time.monotonic()
    os.write(link.fd, b"\x1b")
    while len(link.seen) == mark:
        if not link.pump(5.0) or time.monotonic() - start > 5:
            raise SystemExit("no answer to Esc")
    return (link.arrivals[-1][1] - start) * 1000, link.seen[mark:]


def run(path, args, rtt, esc=True):
    start = time.monotonic()
    pid, fd = spawn(path, args, UNSET)
    link = SimulatedLink(fd, rtt / 1000)
    prompt = link.wait_for(PROMPT)
    if prompt is None:
        raise SystemExit("no prompt from %s" % path)
    first_prompt = (link.time_of(prompt) - start) * 1000
    direct = link.wait_for(DIRECT, 0, 2 + 4 * rtt / 1000)
    first_direct = None if direct is None else (link.time_of(direct) - start) * 1000
    latency, answer = esc_latency(link) if esc else (0.0, b"")
    shown = link.seen
    end(pid, link)
    return first_prompt, first_direct, latency, shown, prompt, answer


def without_queries(data):
    for q in QUERIES:
        data = data.replace(q, b"")
    return data


# The bytes the program writes up to its prompt in 24-bit colour, and for
# the Esc, taken from a run at RTT 0: the program without queries writes
# these.
_, _, _, shown, _, answer = run(program, (), 0)
start_bytes = without_queries(shown)
with open(os.path.join(work, "start"), "wb") as f:
    f.write(start_bytes)
with open(os.path.join(work, "answer"), "wb") as f:
    f.write(answer)
replay_args = (os.path.join(work, "start"), os.path.join(work, "answer"))

print("medians of %d runs, ms; 'no query': the same bytes written at once"
      % runs)
print("%6s  %-22s %-22s %-22s" % ("", "first prompt byte", "first 24-bit byte",
                                   "Esc to its answer"))
print("%6s  %10s %11s %10s %11s %10s %11s" % (
    "RTT", "bandgap", "no query", "bandgap", "no query", "bandgap",
    "no query"))
for rtt in rtts:
    ours = [run(program, (), rtt) for _ in range(runs)]
    base = [run(replay, replay_args, rtt) for _ in range(runs)]
    def m(rows, i):
        if any(r[i] is None for r in rows):
            return "never"
        return "%.1f" % statistics.median(r[i] for r in rows)
    print("%6d  %10s %11s %10s %11s %10s %11s" % (
        rtt, m(ours, 0), m(base, 0), m(ours, 1), m(base, 1), m(ours, 2),
        m(base, 2)))
PY

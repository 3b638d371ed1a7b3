#!/bin/sh
# How the terminal program copes with a large paste: the time to take a
# paste at the current prompt and at the plot, and how soon a Ctrl-C typed
# behind a paste ends the program, in an 80x25 pseudo-terminal.
#
#   bench/terminal_input.sh [path/to/bandgap] [sizes in KB...]
set -eu

here=$(cd "$(dirname "$0")" && pwd)
program=${1:-$here/../build/bandgap}
[ $# -gt 0 ] && shift
sizes=${*:-64 128 1024}

PYTHONPATH="$here" python3 - "$program" $sizes <<'PY'
import os, select, sys, time
from pty_terminal import (DEVICE_ATTRIBUTES_ANSWER, DEVICE_ATTRIBUTES_QUERY,
                          spawn)

program = sys.argv[1]
sizes = [int(s) * 1024 for s in sys.argv[2:]]

class Session:
    def __init__(self):
        self.pid, self.fd = spawn(program)
        self.seen = b""
        self.status = None
        self.answered = 0

    # Writes `data` as the terminal would hand over a paste, reading what
    # the program writes meanwhile, until `marker` shows (or the program
    # ends, when marker is None). Returns the seconds from the first byte
    # and from the last byte written.
    def paste(self, data, marker, limit=300.0):
        start = time.monotonic()
        last = start if not data else None
        mark = len(self.seen)
        end = start + limit
        while True:
            if marker is not None and marker in self.seen[mark:]:
                break
            if marker is None and self.status is not None:
                break
            if time.monotonic() > end:
                raise SystemExit("no answer within %.0f s" % limit)
            want = [self.fd] if data else []
            r, w, _ = select.select([self.fd], want, [], 0.05)
            if w and data:
                try:
                    n = os.write(self.fd, data[:65536])
                    data = data[n:]
                    if not data:
                        last = time.monotonic()
                except BlockingIOError:
                    pass
            if r:
                try:
                    chunk = os.read(self.fd, 1 << 20)
                except OSError:
                    chunk = b""
                if not chunk:
                    _, self.status = os.waitpid(self.pid, 0)
                    continue
                self.seen += chunk
                # Answered as a terminal answers: the device attributes, to
                # every query that asks for them.
                while self.seen.count(DEVICE_ATTRIBUTES_QUERY) > self.answered:
                    self.answered += 1
                    os.write(self.fd, DEVICE_ATTRIBUTES_ANSWER)
            if marker is None and self.status is None:
                done, status = os.waitpid(self.pid, os.WNOHANG)
                if done:
                    self.status = status
        now = time.monotonic()
        return now - start, now - last

    def close(self):
        if self.status is None:
            os.kill(self.pid, 9)
            os.waitpid(self.pid, 0)
        os.close(self.fd)

PROMPT = "Введите значение I".encode()
WRONG = "неправильно".encode()

def typed(n):
    # Digits typed and rubbed out again: every key changes the screen.
    unit = b"1234567" + b"\x7f" * 7
    return (unit * (n // len(unit) + 1))[:n]

def at_prompt():
    s = Session()
    s.paste(b"", PROMPT)
    return s

def at_plot():
    s = at_prompt()
    s.paste(b"5\r", "температуру".encode())
    s.paste(b"25 30\r", "продолжить".encode())
    s.paste(b"\x1b", 'значение "a"'.encode())
    s.paste(b"2.7\r1.2\r11.6\r", "графика".encode())
    s.paste(b"\x1b", b"0.00288")
    return s

print("%-34s %8s %10s %12s" % ("", "KB", "total s", "after last"))
for size in sizes:
    s = at_prompt()
    total, tail = s.paste(typed(size) + b"x\r", WRONG)
    s.close()
    print("%-34s %8d %10.3f %12.3f" % ("paste at the current prompt", size // 1024, total, tail))
for size in sizes:
    s = at_plot()
    total, tail = s.paste(b"a" * size + b"\x1b", "рассчитывать".encode())
    s.close()
    print("%-34s %8d %10.3f %12.3f" % ("paste at the plot, then Esc", size // 1024, total, tail))
for size in sizes:
    s = at_prompt()
    total, tail = s.paste(typed(size) + b"\x03", None)
    code = os.waitstatus_to_exitcode(s.status)
    s.close()
    print("%-34s %8d %10.3f %12.3f  exit %d" % ("Ctrl-C behind a paste", size // 1024, total, tail, code))
for size in sizes:
    s = at_plot()
    total, tail = s.paste(b"a" * size + b"\x03", None)
    code = os.waitstatus_to_exitcode(s.status)
    s.close()
    print("%-34s %8d %10.3f %12.3f  exit %d" % ("Ctrl-C behind a paste at the plot", size // 1024, total, tail, code))
PY

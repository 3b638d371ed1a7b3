"""A program in an 80x25 pseudo-terminal, for the startup benchmark."""

import fcntl
import os
import pty
import select
import struct
import termios
import time

# The device attributes query the program sends, and a terminal's answer.
DEVICE_ATTRIBUTES_QUERY = b"\x1b[c"
DEVICE_ATTRIBUTES_ANSWER = b"\x1b[?62;22c"


def spawn(path, args=(), unset=()):
    """Starts `path` on a new 80x25 pseudo-terminal, without the
    environment variables in `unset`; returns (pid, fd)."""
    pid, fd = pty.fork()
    if pid == 0:
        os.environ["TERM"] = "xterm-256color"
        for name in unset:
            os.environ.pop(name, None)
        os.execv(path, [path, *args])
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    return pid, fd


# What a terminal with 24-bit colour and no pixels of its own answers, by
# query, as xterm does: the SGR in force (DECRQSS), the window's pixel size
# and, last, the device attributes. The kitty queries go unanswered.
XTERM_ANSWERS = (
    (b"\x1bP$qm\x1b\\", b"\x1bP1$r0;48:2::1:2:3m\x1b\\"),
    (b"\x1b[14t", b"\x1b[4;480;640t"),
    (DEVICE_ATTRIBUTES_QUERY, DEVICE_ATTRIBUTES_ANSWER),
)


class SimulatedLink:
    """The far end of a link with a round trip of `rtt` seconds: what the
    program writes is read at once (its first byte's time noted), and each
    query it makes is answered one round trip after it came."""

    def __init__(self, fd, rtt, answers=XTERM_ANSWERS):
        self.fd = fd
        self.rtt = rtt
        self.answers = answers
        self.seen = b""
        self.asked = set()  # offsets of the queries answered or due
        self.due = []  # (time, offset of the query, answer) to send
        self.arrivals = []  # (offset in seen, time it was read)
        self.closed = False

    def _schedule(self, now, start):
        for query, answer in self.answers:
            at = self.seen.find(query, max(0, start - len(query)))
            while at != -1:
                if at not in self.asked:
                    self.asked.add(at)
                    self.due.append((now + self.rtt, at, answer))
                at = self.seen.find(query, at + 1)
        # In the order the queries came, as a terminal answers.
        self.due.sort()

    def pump(self, timeout):
        """Reads and answers for up to `timeout` seconds; returns at the
        first bytes read or when that time is up."""
        end = time.monotonic() + timeout
        while True:
            now = time.monotonic()
            while self.due and self.due[0][0] <= now:
                _, _, answer = self.due.pop(0)
                os.write(self.fd, answer)
            wake = end if not self.due else min(end, self.due[0][0])
            r, _, _ = select.select([self.fd], [], [], max(0.0, wake - now))
            if r:
                try:
                    chunk = os.read(self.fd, 1 << 20)
                except OSError:
                    chunk = b""
                if not chunk:
                    self.closed = True
                    return False
                now = time.monotonic()
                start = len(self.seen)
                self.arrivals.append((start, now))
                self.seen += chunk
                self._schedule(now, start)
                return True
            if time.monotonic() >= end:
                return True

    def time_of(self, offset):
        """When the byte at `offset` of what was seen was read."""
        t = None
        for start, when in self.arrivals:
            if start > offset:
                break
            t = when
        return t

    def wait_for(self, marker, start=0, limit=10.0):
        """The offset of `marker` in what the program writes from `start`,
        None when it has not come within `limit` seconds."""
        end = time.monotonic() + limit
        while True:
            at = self.seen.find(marker, start)
            if at != -1:
                return at
            if self.closed or time.monotonic() >= end:
                return None
            self.pump(end - time.monotonic())

    def settle(self, quiet=0.1):
        """Until every query is answered and the program is quiet."""
        while True:
            wait = quiet if not self.due else self.due[0][0] - time.monotonic()
            self.pump(max(0.001, wait))
            if not self.due:
                mark = len(self.seen)
                self.pump(quiet)
                if len(self.seen) == mark and not self.due:
                    return

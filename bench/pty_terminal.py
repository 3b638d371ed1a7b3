"""A program in an 80x25 pseudo-terminal, for the startup benchmark."""

import fcntl
import os
import pty
import struct
import termios

# The device attributes query the program sends, and a terminal's answer.
DEVICE_ATTRIBUTES_QUERY = b"\x1b[c"
DEVICE_ATTRIBUTES_ANSWER = b"\x1b[?62;22c"


def spawn(path):
    """Starts `path` on a new 80x25 pseudo-terminal; returns (pid, fd)."""
    pid, fd = pty.fork()
    if pid == 0:
        os.environ["TERM"] = "xterm-256color"
        os.execv(path, [path])
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
    return pid, fd

#!/usr/bin/python3
"""Runs a command on a pseudo-terminal of 80x25 as a user at a terminal
would, types KEYS once TEXT has shown, and copies what the command writes
to standard output. Exits with the command's status (128 + the signal that
ended it; 124 on the time limit, after the command is killed).

    type_on_pty.py TEXT KEYS SECONDS COMMAND [ARG...]
"""
import fcntl
import os
import pty
import select
import signal
import struct
import sys
import termios
import time


def main():
    text, keys, seconds, command = sys.argv[1].encode(), sys.argv[2].encode(), \
        float(sys.argv[3]), sys.argv[4:]
    pid, terminal = pty.fork()
    if pid == 0:
        fcntl.ioctl(0, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        os.execvp(command[0], command)
    deadline = time.monotonic() + seconds
    seen, typed = b"", False
    while True:
        left = deadline - time.monotonic()
        if left <= 0:
            os.killpg(pid, signal.SIGKILL)
            os.waitpid(pid, 0)
            print(f"\ntype_on_pty: no end within {seconds:.0f} s", file=sys.stderr)
            return 124
        if select.select([terminal], [], [], min(left, 1))[0]:
            try:
                chunk = os.read(terminal, 65536)
            except OSError:  # the terminal's other side closed: the command ended
                chunk = b""
            if not chunk:
                break
            sys.stdout.buffer.write(chunk)
            sys.stdout.flush()
            # A text split between two reads is still found.
            seen = (seen + chunk)[-len(text) - 65536:]
            if not typed and text in seen:
                os.write(terminal, keys)
                typed = True
    code = os.waitstatus_to_exitcode(os.waitpid(pid, 0)[1])
    return code if code >= 0 else 128 - code  # a signal's end as a shell reports it


if __name__ == "__main__":
    sys.exit(main())

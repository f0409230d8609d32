#!/usr/bin/env python3
"""Runs a command in a process group of its own and kills the whole group
with SIGKILL the moment a file of a directory is written to (inotify), to
stop a program in the middle of what follows that write. Prints the
group's id (the command's pid) once the command is gone; a command that
never writes the file runs to its end. Its standard output is dropped.

usage: kill_on_write.py DIRECTORY NAME COMMAND..."""
import ctypes
import os
import select
import signal
import struct
import subprocess
import sys

IN_MODIFY = 0x2
IN_NONBLOCK = os.O_NONBLOCK


def main():
    directory, name, command = sys.argv[1], sys.argv[2].encode(), sys.argv[3:]
    libc = ctypes.CDLL(None, use_errno=True)
    fd = libc.inotify_init1(IN_NONBLOCK)
    if fd < 0 or libc.inotify_add_watch(fd, directory.encode(), IN_MODIFY) < 0:
        sys.exit(f"kill_on_write: inotify: {os.strerror(ctypes.get_errno())}")
    child = subprocess.Popen(command, cwd=directory, start_new_session=True,
                             stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
    written = False
    while not written and child.poll() is None:
        if not select.select([fd], [], [], 0.05)[0]:
            continue
        events = os.read(fd, 65536)
        while events:
            _, _, _, size = struct.unpack_from("iIII", events)
            written |= events[16:16 + size].rstrip(b"\0") == name
            events = events[16 + size:]
    if written:
        os.killpg(child.pid, signal.SIGKILL)
    child.wait()
    print(child.pid)


main()

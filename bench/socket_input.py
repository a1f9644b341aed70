#!/usr/bin/env python3
"""Runs a command with its standard input one end of a Unix stream socket
pair, the file INPUT sent into the other end meanwhile (sendfile), and
exits with the command's exit code.

    socket_input.py INPUT COMMAND...

bench/run.sh measures a count from a socket with it, beside the same run
without the count.
"""

import socket
import subprocess
import sys

with open(sys.argv[1], "rb") as data:
    ours, theirs = socket.socketpair()
    with theirs:
        command = subprocess.Popen(sys.argv[2:], stdin=theirs)
    with ours:
        try:
            ours.sendfile(data)
        except BrokenPipeError:  # a count ends before the input does
            pass
sys.exit(command.wait())

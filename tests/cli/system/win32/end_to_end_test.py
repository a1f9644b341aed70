#!/usr/bin/env python3
"""tarvilon-cli.exe under wine, run as a user runs it from a shell.

    end_to_end_test.py TARVILON-CLI.EXE HOLD_OPEN.EXE PIPE_FEED.EXE FIXTURES

Each case runs in a fresh folder, which is the program's current folder
(wine shows it as Z:\\...), so names are relative. Every run of the program
has a time limit; wine's own start-up is part of it.
"""

import os
import pty
import select
import signal
import socket
import subprocess
import sys
import tempfile
import termios
import threading
import time
import unittest

CLI, HOLD_OPEN, PIPE_FEED, FIXTURES = (os.path.abspath(path) for path in sys.argv[1:5])
TIME_LIMIT = 60  # seconds for one run, wine's start included


def fixture(name):
    with open(os.path.join(FIXTURES, name), "rb") as f:
        return f.read()


def windows_name(path):
    """An absolute Linux path as a Windows program names it (wine's Z: is /)."""
    return "Z:" + path.replace("/", "\\")


def text_with_end_of_data(size, end_of_data=None):
    """Bytes that tell every place from its neighbours, none of them 26 but
    the one at `end_of_data`."""
    data = bytearray(27 + i % 229 for i in range(size))
    if end_of_data is not None:
        data[end_of_data] = 26
    return bytes(data)


def encrypted_count(data, count):
    """What `encrypt -n count` writes for `data`: the data up to the count or
    up to its 26, enciphered, padded with 26 to the count."""
    end = data.find(b"\x1a", 0, count)
    used = data[:count] if end < 0 else data[:end]
    plain = bytes(range(0xE0, 0x100)) + b"\xb8., "
    cipher = b"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
    return used.translate(bytes.maketrans(plain, cipher)) + b"\x1a" * (count - len(used))


class EndToEnd(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="tarvilon-wine-")
        self.addCleanup(lambda: subprocess.run(["rm", "-rf", self.folder], check=False))

    def path(self, name):
        return os.path.join(self.folder, name)

    def write(self, name, data):
        with open(self.path(name), "wb") as f:
            f.write(data)

    def read(self, name):
        with open(self.path(name), "rb") as f:
            return f.read()

    def entries(self):
        return sorted(os.listdir(self.folder))

    def run_cli(self, *arguments, stdin=b"", stdout=subprocess.PIPE):
        return subprocess.run(["wine", CLI, *arguments], input=stdin, stdout=stdout, stderr=subprocess.PIPE,
                              cwd=self.folder, timeout=TIME_LIMIT)

    def run_in_console(self, *arguments, ready=lambda: True, typing=(), reading=False):
        """Runs the program with a console (wine's, on a pseudo-terminal):
        once `ready()` holds (and with `reading`, once the program reads the
        console), types each piece of `typing` in turn, each after the
        console has echoed the one before, and returns the exit status and
        everything the console showed. A run that fails the test is killed
        and reaped."""
        pid, terminal = pty.fork()
        if pid == 0:
            os.chdir(self.folder)
            os.execvp("wine", ["wine", CLI, *arguments])
        try:
            return self._console_run(pid, terminal, ready, typing, reading)
        except BaseException:
            os.kill(pid, signal.SIGKILL)
            os.waitpid(pid, 0)
            os.close(terminal)
            raise

    def _console_run(self, pid, terminal, ready, typing, reading):
        shown = b""
        deadline = time.monotonic() + TIME_LIMIT
        pieces = list(typing)
        echoed = None  # the length of what was shown when the last piece was typed
        # Wine's console takes the terminal raw when the program first reads
        # it; typed before, a CR would reach it as the terminal's LF, which
        # ends no line there.
        read = lambda: not termios.tcgetattr(terminal)[3] & termios.ICANON
        while True:
            if time.monotonic() > deadline:  # killed and reaped by the caller
                self.fail("the program did not end in time: " + repr(shown))
            if pieces and (len(shown) > echoed if echoed is not None else ready() and (not reading or read())):
                echoed = len(shown)
                os.write(terminal, pieces.pop(0))
            # Quick to notice when `ready()` comes true, while a piece waits.
            readable, _, _ = select.select([terminal], [], [], 0.001 if pieces else 0.1)
            if readable:
                try:
                    chunk = os.read(terminal, 4096)
                except OSError:  # the program has ended and closed its side
                    chunk = b""
                if not chunk:
                    break
                shown += chunk
        _, status = os.waitpid(pid, 0)
        os.close(terminal)
        return status, shown

    def test_slash_question_mark_shows_the_help_as_windows_tools_do(self):
        help_text = self.run_cli("--help")
        asked = self.run_cli("/?")
        self.assertEqual((asked.returncode, asked.stderr), (0, b""))
        self.assertEqual(asked.stdout, help_text.stdout)
        self.assertTrue(asked.stdout.startswith(b"Usage: tarvilon-cli encrypt|decrypt"), asked.stdout[:60])

    def test_files_go_round_trip(self):
        self.write("letter.txt", fixture("letter-1251.txt"))
        encrypted = self.run_cli("encrypt", "letter.txt", "-o", "letter.enc")
        self.assertEqual(encrypted.returncode, 0, encrypted.stderr)
        self.assertEqual(self.read("letter.enc"), fixture("letter-1251.enc"))
        decrypted = self.run_cli("decrypt", "letter.enc", "-o", "back.txt")
        self.assertEqual(decrypted.returncode, 0, decrypted.stderr)
        self.assertEqual(self.read("back.txt"), fixture("letter-1251.txt"))
        # Replacing an existing output leaves nothing beside it.
        again = self.run_cli("encrypt", "letter.txt", "-o", "letter.enc")
        self.assertEqual(again.returncode, 0, again.stderr)
        self.assertEqual(self.entries(), ["back.txt", "letter.enc", "letter.txt"])

    def test_a_file_of_many_chunks_goes_round_trip(self):
        # Large enough to be read ahead and written behind on threads.
        repeats = (3 << 20) // len(fixture("letter-1251.txt")) + 1
        self.write("letter.txt", fixture("letter-1251.txt") * repeats)
        encrypted = self.run_cli("encrypt", "letter.txt", "-o", "letter.enc")
        self.assertEqual(encrypted.returncode, 0, encrypted.stderr)
        self.assertEqual(self.read("letter.enc"), fixture("letter-1251.enc") * repeats)
        decrypted = self.run_cli("decrypt", "--utf8", "letter.enc")
        self.assertEqual(decrypted.returncode, 0, decrypted.stderr)
        self.assertEqual(decrypted.stdout, fixture("letter-utf8.txt") * repeats)

    def test_utf8_goes_round_trip_through_standard_streams(self):
        self.write("letter.txt", fixture("letter-utf8.txt"))
        encrypted = self.run_cli("encrypt", "--utf8", "letter.txt")
        self.assertEqual(encrypted.returncode, 0, encrypted.stderr)
        self.assertEqual(encrypted.stdout, fixture("letter-1251.enc"))
        decrypted = self.run_cli("decrypt", "--utf8", stdin=encrypted.stdout)
        self.assertEqual(decrypted.returncode, 0, decrypted.stderr)
        self.assertEqual(decrypted.stdout, fixture("letter-utf8.txt"))

    def test_byte_26_and_line_breaks_pass_standard_streams_unchanged(self):
        # Lowercase Russian letters, a space and a full stop change and come
        # back; CR, LF, 26 and 0 are left alone by both directions.
        plain = b"\xe0\xe1 \r\n\x1a\r\n\n\x00\x1a\xe2.\r"
        encrypted = self.run_cli("encrypt", stdin=plain)
        self.assertEqual(encrypted.returncode, 0, encrypted.stderr)
        self.assertEqual(len(encrypted.stdout), len(plain))
        for position, byte in enumerate(plain):
            if byte in b"\r\n\x1a\x00":
                self.assertEqual(encrypted.stdout[position], byte, position)
        decrypted = self.run_cli("decrypt", stdin=encrypted.stdout)
        self.assertEqual(decrypted.stdout, plain)

    def run_sharing(self, sharing, data, *arguments):
        """Runs the program with its standard input shared with the test,
        which reads what the run left after it: a file (set back by a seek),
        a pipe of Windows' own (tarvilon_pipe_feed: looked into), or a Linux
        pipe or socket (wine gives either as a pipe it refuses to look into:
        read a byte at a time). A pipe or socket gets more than it holds, so
        its writer waits for the run. Returns the run and the rest."""
        self.write("in.txt", data)
        if sharing == "pipe of Windows' own":
            run = subprocess.run(["wine", PIPE_FEED, "in.txt", "rest.txt", windows_name(CLI), *arguments],
                                 stdin=subprocess.DEVNULL, stderr=subprocess.PIPE, cwd=self.folder,
                                 timeout=TIME_LIMIT)
            return run, self.read("rest.txt")
        writer = None
        if sharing == "file":
            reader = open(self.path("in.txt"), "rb", buffering=0)
        else:
            if sharing == "Linux pipe":
                read_end, write_end = os.pipe()
                reader = os.fdopen(read_end, "rb", buffering=0)
                send = lambda: (os.write(write_end, data), os.close(write_end))
            else:
                ours, theirs = socket.socketpair()
                reader = theirs.makefile("rb", buffering=0)
                theirs.close()  # the file keeps it open
                send = lambda: (ours.sendall(data), ours.close())
            writer = threading.Thread(target=send)
            writer.start()
        with reader:
            run = subprocess.run(["wine", CLI, *arguments], stdin=reader, stderr=subprocess.PIPE, cwd=self.folder,
                                 timeout=TIME_LIMIT)
            rest = reader.read()
        if writer:
            writer.join()
        return run, rest

    def test_a_count_leaves_a_shared_input_right_after_the_last_byte_used(self):
        # The next reader of the same input gets exactly what follows the
        # last byte used: the count's last character or the 26. A pipe of
        # Windows' own is looked into a chunk (256 KiB) at a time: a count
        # and a 26 at a look's edge, just before and after it; a pipe or
        # socket read a byte at a time takes some 30 KB a second here, so
        # its counts are short.
        chunk = 256 << 10
        cases = [
            ("file", 90_000, 70_000),
            ("file", 5_000, None),
            ("Linux pipe", 90_000, 70_000),
            ("Linux pipe", 5_000, None),
            ("Linux socket", 90_000, 70_000),
            ("Linux socket", 5_000, None),
            ("pipe of Windows' own", 90_000, 70_000),
            ("pipe of Windows' own", 5_000, None),
            ("pipe of Windows' own", chunk, None),
            ("pipe of Windows' own", chunk + 1, None),
            ("pipe of Windows' own", 2 * chunk, chunk - 1),
            ("pipe of Windows' own", 2 * chunk, chunk),
        ]
        for sharing, count, end_of_data in cases:
            with self.subTest(sharing=sharing, count=count, end_of_data=end_of_data):
                data = text_with_end_of_data(3 * chunk, end_of_data)
                run, rest = self.run_sharing(sharing, data, "encrypt", "-n", str(count), "-o", "out.txt")
                self.assertEqual(run.returncode, 0, run.stderr)
                self.assertEqual(self.read("out.txt"), encrypted_count(data, count))
                used = count if end_of_data is None else min(count, end_of_data + 1)
                self.assertEqual(len(rest), len(data) - used)
                self.assertEqual(rest, data[used:])

    def test_a_count_read_a_byte_at_a_time_keeps_its_last_character(self):
        # A console, and a pipe or socket wine refuses to look into, are
        # read a byte at a time: the count's last character is kept, also
        # where the input ends with it or before the count.
        data = text_with_end_of_data(1_000)
        for sharing in ("Linux pipe", "Linux socket"):
            for count in (999, 1_000, 1_001):
                with self.subTest(sharing=sharing, count=count):
                    run, rest = self.run_sharing(sharing, data, "encrypt", "-n", str(count), "-o", "out.txt")
                    self.assertEqual(run.returncode, 0, run.stderr)
                    self.assertEqual(self.read("out.txt"), encrypted_count(data, count))
                    self.assertEqual(rest, data[count:])
        # The console gives a typed line with CR LF.
        pending = lambda: any(name.startswith(".tarvilon-") for name in self.entries())
        for count, expected in ((3, b"abc"), (5, b"abc\r\n")):
            with self.subTest(sharing="console", count=count):
                status, shown = self.run_in_console("encrypt", "-n", str(count), "-o", "out.txt", ready=pending,
                                                    typing=[b"abc\r"], reading=True)
                self.assertEqual(os.WEXITSTATUS(status), 0, shown)
                self.assertEqual(self.read("out.txt"), encrypted_count(expected, count), shown)

    def test_the_input_itself_as_output_is_refused_and_kept(self):
        self.write("letter.txt", fixture("letter-1251.txt"))
        os.link(self.path("letter.txt"), self.path("link.txt"))
        for output in ["letter.txt", "link.txt"]:
            run = self.run_cli("encrypt", "letter.txt", "-o", output)
            self.assertEqual(run.returncode, 1)
            self.assertIn(b"Input and output are the same file", run.stderr)
        with open(self.path("letter.txt"), "ab") as appended:
            run = self.run_cli("encrypt", "letter.txt", stdout=appended)
        self.assertEqual(run.returncode, 1)
        self.assertIn(b"standard output: Input and output are the same file", run.stderr)
        self.assertEqual(self.read("letter.txt"), fixture("letter-1251.txt"))
        self.assertEqual(self.entries(), ["letter.txt", "link.txt"])

    def test_an_output_open_elsewhere_fails_and_keeps_the_old_file(self):
        self.write("letter.txt", fixture("letter-1251.txt"))
        self.write("out.txt", b"old output")
        holder = subprocess.Popen(["wine", HOLD_OPEN, "out.txt"], cwd=self.folder, stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE)
        try:
            self.assertEqual(holder.stdout.readline(), b"held\n")
            run = self.run_cli("encrypt", "letter.txt", "-o", "out.txt")
        finally:
            holder.stdin.close()
            try:
                holder.wait(timeout=TIME_LIMIT)
            finally:
                holder.kill()  # nothing once it has ended
                holder.wait()
                holder.stdout.close()
        self.assertEqual(run.returncode, 1)
        self.assertIn(b"tarvilon-cli: out.txt: I/O error 32", run.stderr)
        self.assertEqual(self.read("out.txt"), b"old output")
        self.assertEqual(self.entries(), ["letter.txt", "out.txt"])

    def test_ctrl_c_leaves_the_old_output_and_nothing_else(self):
        self.write("out.txt", b"old output")
        pending = lambda: any(name.startswith(".tarvilon-") for name in self.entries())
        # Standard input is the console: the run reads typed lines, its
        # result pending beside out.txt, until Ctrl+C. (Wine ends the
        # process with exit code 0 then, Windows with STATUS_CONTROL_C_EXIT;
        # and wine drops a typed Ctrl+Z, the console's end of input.)
        _, shown = self.run_in_console("encrypt", "-o", "out.txt", ready=pending, typing=[b"t", b"\r", b"\x03"])
        self.assertEqual(self.read("out.txt"), b"old output", shown)
        self.assertEqual(self.entries(), ["out.txt"])

    def test_ctrl_c_during_the_copy_into_a_linked_output_waits_until_it_is_done(self):
        # A file with a second name keeps its identity: the result is copied
        # into it. A Ctrl+C typed once the copy has begun ends the program
        # only when the copy is done, so the file is wholly new, never new
        # at the start and old at the end. (The 64 MiB take some tens of
        # milliseconds to copy here; the Ctrl+C reaches the program within
        # a few, so without the hold it cuts the copy. Wine cannot close a
        # console so that the program hears of it: the terminal's hangup
        # kills wine outright.)
        size = 64 << 20
        old = b"\xe0"  # a letter the cipher changes
        self.write("in.txt", old * size)
        self.write("out.txt", old * size)
        os.link(self.path("out.txt"), self.path("other.txt"))

        def copy_begun():
            with open(self.path("out.txt"), "rb") as output:
                return output.read(1) != old

        _, shown = self.run_in_console("encrypt", "--no-sync", "-o", "out.txt", "in.txt", ready=copy_begun,
                                       typing=[b"\x03"])
        result = self.read("out.txt")
        self.assertEqual(len(result), size, shown)
        self.assertNotEqual(result[:1], old, shown)
        self.assertEqual(result.count(result[:1]), size, "part of the old bytes is left")
        self.assertEqual(self.entries(), ["in.txt", "other.txt", "out.txt"])

    def test_names_are_quoted_only_where_cmd_needs_it(self):
        # A backslash is the separator of every path, not a character to quote.
        cases = [
            ("nodir\\x.txt", "nodir\\x.txt: Invalid filename"),
            ("no dir\\x.txt", '"no dir\\x.txt": Invalid filename'),
            ("it's.txt", '"it\'s.txt": File not found'),
            ("a&b.txt", '"a&b.txt": File not found'),
        ]
        for name, message in cases:
            with self.subTest(name):
                run = self.run_cli("encrypt", name)
                self.assertEqual(run.returncode, 1)
                self.assertEqual(run.stderr, f"tarvilon-cli: {message}\n".encode())

    def test_messages_reach_a_console_as_its_characters(self):
        status, shown = self.run_in_console("encrypt", "\u043d\u0435\u0442.txt")
        self.assertEqual(os.WEXITSTATUS(status), 1)
        # The console shows the name as it was typed (the terminal behind it
        # takes UTF-8), not the UTF-8 bytes read as another code page.
        self.assertIn("tarvilon-cli: \u043d\u0435\u0442.txt: File not found".encode(), shown)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)

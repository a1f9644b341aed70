#!/usr/bin/env python3
"""tarvilon-cli.exe speaks the user's display language under wine.

    language_under_wine_test.py TARVILON-CLI.EXE LOCALES FIXTURES

Wine takes the display language of its programs from the Linux locale
(LC_MESSAGES, else LANG), so a Russian locale stands for a Russian Windows
and an English one for an English Windows. The locales are those the suite
makes for itself (LOCALES, for LOCPATH); a row whose locale could not be made
is skipped. Only the words change: the names, the exit codes and the bytes
on standard output are the same in both.
"""

import os
import pty
import select
import subprocess
import sys
import tempfile
import time
import unittest

CLI, LOCALES, FIXTURES = (os.path.abspath(path) for path in sys.argv[1:4])
TIME_LIMIT = 60  # seconds for one run, wine's start included

RUSSIAN_HINT = "По команде «tarvilon-cli --help» можно получить дополнительную информацию.\n"
ENGLISH_HINT = "Try 'tarvilon-cli --help' for more information.\n"


def fixture(name):
    with open(os.path.join(FIXTURES, name), "rb") as f:
        return f.read()


def environment(locale):
    """The suite's wine environment with this locale alone."""
    env = {k: v for k, v in os.environ.items() if not (k.startswith("LC_") or k in ("LANG", "LANGUAGE"))}
    env.update(LANG=locale, LOCPATH=LOCALES)
    return env


class LanguageUnderWine(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="tarvilon-wine-language-")
        self.addCleanup(lambda: subprocess.run(["rm", "-rf", self.folder], check=False))

    def need(self, locale):
        if not os.path.exists(os.path.join(LOCALES, locale, "LC_CTYPE")):
            self.skipTest(f"the locale {locale} could not be made: see the test cli_test_locales")

    def run_cli(self, locale, *arguments, stdin=b""):
        self.need(locale)
        return subprocess.run(["wine", CLI, *arguments], input=stdin, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                              cwd=self.folder, env=environment(locale), timeout=TIME_LIMIT)

    def test_messages_are_in_the_display_language_with_names_and_exit_codes_unchanged(self):
        rows = [
            ("ru_RU.UTF-8", "tarvilon-cli: неизвестный параметр \"--frob\"\n" + RUSSIAN_HINT,
             "tarvilon-cli: \"нет файла.txt\": Файл не найден\n",
             "tarvilon-cli: стандартный ввод: строка 2, столбец 2: недопустимые данные UTF-8 (байт 0xF2)\n"),
            ("en_US.UTF-8", "tarvilon-cli: unknown option \"--frob\"\n" + ENGLISH_HINT,
             "tarvilon-cli: \"нет файла.txt\": File not found\n",
             "tarvilon-cli: standard input: line 2, column 2: invalid UTF-8 (byte 0xF2)\n"),
        ]
        for locale, usage, missing, utf8 in rows:
            with self.subTest(locale=locale):
                run = self.run_cli(locale, "encrypt", "--frob")
                self.assertEqual((run.returncode, run.stderr.decode("utf-8")), (2, usage))
                run = self.run_cli(locale, "decrypt", "нет файла.txt")
                self.assertEqual((run.returncode, run.stderr.decode("utf-8")), (1, missing))
                run = self.run_cli(locale, "encrypt", "--utf8", stdin="аб\nв".encode() + b"\xf2x")
                self.assertEqual((run.returncode, run.stderr.decode("utf-8"), run.stdout), (1, utf8, b""))

    def test_the_help_is_russian_with_every_option_and_the_data_the_same(self):
        russian = self.run_cli("ru_RU.UTF-8", "--help")
        english = self.run_cli("en_US.UTF-8", "--help")
        self.assertEqual((russian.returncode, russian.stderr, english.returncode), (0, b"", 0))
        text = russian.stdout.decode("utf-8")
        self.assertTrue(text.startswith("Использование: tarvilon-cli encrypt|decrypt"), text[:80])
        self.assertTrue(english.stdout.startswith(b"Usage: tarvilon-cli encrypt|decrypt"), english.stdout[:80])
        for option in ("-o, --output", "-n, --count N", "--utf8", "--no-sync", "-h, --help", "--version",
                       "tarvilon-cli decrypt -n 100 < message.enc > message.txt", "Код возврата: 0"):
            self.assertIn(option, text)
        self.assertEqual(self.run_cli("ru_RU.UTF-8", "/?").stdout, russian.stdout)
        for locale in ("ru_RU.UTF-8", "en_US.UTF-8"):
            run = self.run_cli(locale, "encrypt", "--utf8", stdin=fixture("letter-utf8.txt"))
            self.assertEqual((run.returncode, run.stderr), (0, b""))
            self.assertEqual(run.stdout, fixture("letter-1251.enc"))
            self.assertEqual(self.run_cli(locale, "--version").stdout, self.run_cli("en_US.UTF-8", "--version").stdout)

    def test_a_console_shows_the_russian_words_as_its_characters(self):
        self.need("ru_RU.UTF-8")
        pid, terminal = pty.fork()
        if pid == 0:
            os.chdir(self.folder)
            os.execvpe("wine", ["wine", CLI, "encrypt", "--frob"], environment("ru_RU.UTF-8"))
        shown = b""
        deadline = time.monotonic() + TIME_LIMIT
        while time.monotonic() < deadline:
            readable, _, _ = select.select([terminal], [], [], 0.1)
            if readable:
                try:
                    chunk = os.read(terminal, 4096)
                except OSError:
                    chunk = b""
                if not chunk:
                    break
                shown += chunk
        _, status = os.waitpid(pid, 0)
        os.close(terminal)
        self.assertEqual(os.waitstatus_to_exitcode(status), 2)
        # Wine draws its console on the terminal with escape sequences of its own.
        self.assertIn("неизвестный параметр".encode(), shown)
        self.assertIn("«tarvilon-cli --help»".encode(), shown)


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)

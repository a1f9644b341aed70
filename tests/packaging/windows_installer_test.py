#!/usr/bin/env python3
"""The Windows installer under wine, in a wine prefix made fresh for it, once
for each way of installing (MODES): a silent installation; its files, its
Start-menu shortcut (target and working folder) and its "Apps and features"
entry; tarvilon-cli.exe run from the installed folder, enciphering the
golden letter to the golden bytes; PATH, where asked for; a second
installation over the first, as an upgrade, keeping one entry; a removal
while a program runs, refused with the installation left whole; the removal
through the entry's own QuietUninstallString, which leaves no file, shortcut,
key or PATH entry behind. What Explorer shows of the installer and the
installed programs (version information, the icon's sizes) is read back by
FILE_FACTS (tests/packaging/win32/file_facts.cpp).

    windows_installer_test.py BUILD_FOLDER VERSION SOURCE_FOLDER FILE_FACTS

The installer is made from the build folder as `make windows` makes it.

Wine runs every program as an administrator, so a plain /S installs for all
users there, as on Windows when run as administrator; /CurrentUser gives the
per-user installation that a user without those rights gets on Windows.
What wine cannot show is in docs/packaging.md ("The Windows installer and ZIP").
"""
import os
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import shell_link  # noqa: E402

BUILD = os.path.abspath(sys.argv[1])
VERSION = sys.argv[2]
SOURCE = os.path.abspath(sys.argv[3])
FILE_FACTS = os.path.abspath(sys.argv[4])
FIXTURES = os.path.join(SOURCE, "tests", "cli", "fixtures")
UNINSTALL = r"Software\Microsoft\Windows\CurrentVersion\Uninstall"
ROOTS = {"HKLM": "HKEY_LOCAL_MACHINE", "HKCU": "HKEY_CURRENT_USER"}
SHORTCUT = "тарвилон.lnk"  # the window's caption
# Set as the user's PATH before each installation: it must come out of the
# removal as it went in.
OLD_USER_PATH = r"C:\kept\before"
TIME_LIMIT = 120  # seconds for one run of wine, its start included

# Each way of installing: its options, the registry root of its entry, its
# folder, the folder of its shortcut and the shortcut's working folder (with
# %VARIABLE% expanded as wine has it, except where the shortcut keeps it),
# and whether tarvilon-cli goes on the user's PATH.
MODES = [
    dict(name="all users", options=["/S"], root="HKLM",
         folder=r"%ProgramFiles%\tarvilon",
         menu=r"%ProgramData%\Microsoft\Windows\Start Menu\Programs",
         start_in=r"%USERPROFILE%\Documents", expand_start_in=False, on_path=False),
    dict(name="current user, on PATH", options=["/S", "/CurrentUser", "/AddToPath"], root="HKCU",
         folder=r"%LOCALAPPDATA%\Programs\tarvilon",
         menu=r"%APPDATA%\Microsoft\Windows\Start Menu\Programs",
         start_in=r"%USERPROFILE%\Documents", expand_start_in=True, on_path=True),
]
INSTALLED = ["LICENSE.txt", "README.txt", "Uninstall.exe", "tarvilon-cli.exe", "tarvilon.exe"]
HOMEPAGE = "https://github.com/tarvilon/tarvilon"
# What Explorer shows of each file: the version information's strings (a
# description of its own for each) and the sizes of the program's icon.
COPYRIGHT = "Copyright \u00a9 2026 The tarvilon developers"
FACTS = {
    "tarvilon.exe": {"FileDescription": "tarvilon: encipher and decipher Windows-1251 text files",
                     "Icons": "32,48,256"},
    "tarvilon-cli.exe": {"FileDescription": "tarvilon-cli: encipher and decipher text files from the command line"},
    "setup": {"FileDescription": f"tarvilon {VERSION} setup"},
}


def facts(unix_file):
    """What FILE_FACTS reads of a file: name to value."""
    result = wine(FILE_FACTS, unix_file)
    return dict(line.split("=", 1) for line in result.text.splitlines() if "=" in line)


def wine(*arguments, cwd=None):
    """Runs a program under wine, its output read from files: the wineserver
    that the first run starts would hold a pipe open for seconds after the
    program has ended."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        result = subprocess.run(["wine", *arguments], stdout=out, stderr=err, timeout=TIME_LIMIT, cwd=cwd)
        out.seek(0)
        err.seek(0)
        result.stdout, result.stderr = out.read(), err.read()
    result.text = (result.stdout + result.stderr).decode("utf-8", "replace").replace("\r", "")
    return result


def fixture(name):
    with open(os.path.join(FIXTURES, name), "rb") as f:
        return f.read()


def wait_for_wine():
    """Until every program of the prefix has ended (the uninstaller goes on in
    a copy of itself after the one started has returned)."""
    subprocess.run(["wineserver", "--wait"], check=True, timeout=TIME_LIMIT)


def expand(text):
    return wine("cmd", "/c", "echo " + text).text.strip()


def unix_path(windows):
    return wine("winepath", "-u", windows).text.strip()


def registry_values(root, key):
    """The values of ROOT\\KEY, name to text, or None when it is missing."""
    result = wine("reg", "query", f"{root}\\{key}")
    if result.returncode != 0:
        return None
    values = {}
    for line in result.text.splitlines():
        if line.startswith("    "):
            name, _, value = (line.strip().split("    ", 2) + ["", ""])[:3]
            values[name] = value
    return values


def uninstall_entries(root):
    """The names of the entries under ROOT's Uninstall key that are ours."""
    result = wine("reg", "query", f"{root}\\{UNINSTALL}")
    return [line for line in result.text.splitlines()
            if line.lower().startswith(f"{ROOTS[root]}\\{UNINSTALL}\\tarvilon".lower())]


def files_under(folder):
    """Every file and folder below FOLDER, but wine's own and the temporary
    ones, which programs other than ours change."""
    found = set()
    for top, folders, files in os.walk(folder):
        relative = os.path.relpath(top, folder)
        if relative == "windows" or relative.endswith(os.sep + "Temp"):
            folders[:] = []
            continue
        for name in folders + files:
            found.add(os.path.join(relative, name))
    return found


class Installer(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="tarvilon-installer-")
        made = subprocess.run(["cpack", "-G", "NSIS", "--config", os.path.join(BUILD, "CPackConfig.cmake"),
                               "-B", cls.scratch], stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
        cls.setup = os.path.join(cls.scratch, f"tarvilon-{VERSION}-win64-setup.exe")
        if made.returncode != 0 or not os.path.isfile(cls.setup):
            raise RuntimeError("cpack -G NSIS made no installer:\n" + made.stdout.decode(errors="replace"))
        # A prefix and a home of the test's own: wine links the user's
        # documents to the home.
        os.environ["WINEPREFIX"] = os.path.join(cls.scratch, "prefix")
        os.environ["HOME"] = os.path.join(cls.scratch, "home")
        os.mkdir(os.environ["HOME"])
        subprocess.run(["wineboot", "--init"], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       timeout=300)
        wait_for_wine()
        cls.drive_c = unix_path("C:\\")

    @classmethod
    def tearDownClass(cls):
        subprocess.run(["wineserver", "--kill"], check=False)
        subprocess.run(["rm", "-rf", cls.scratch], check=False)

    def install(self, mode):
        result = wine(self.setup, *mode["options"])
        self.assertEqual(result.returncode, 0, f"{self.setup} {mode['options']}: {result.text}")

    def check_installation(self, mode, folder):
        unix_folder = unix_path(folder)
        self.assertEqual(sorted(os.listdir(unix_folder)), INSTALLED)
        # Text files a double click opens: Windows line ends, the licence
        # word for word, the readme for users with its version.
        with open(os.path.join(unix_folder, "LICENSE.txt"), "rb") as installed, \
                open(os.path.join(SOURCE, "LICENSE"), "rb") as source:
            self.assertEqual(installed.read(), source.read().replace(b"\n", b"\r\n"), "LICENSE.txt")
        with open(os.path.join(unix_folder, "README.txt"), "rb") as readme:
            text = readme.read()
        self.assertTrue(text.startswith(f"\ufefftarvilon {VERSION}\r\n".encode()), text[:40])
        self.assertNotIn(b"\n", text.replace(b"\r\n", b""), "a line end that is not CR LF")
        for program in ("tarvilon.exe", "tarvilon-cli.exe"):
            self.check_facts(os.path.join(unix_folder, program), program)

        link = shell_link.read(os.path.join(unix_path(expand(mode["menu"])), SHORTCUT))
        start_in = expand(mode["start_in"]) if mode["expand_start_in"] else mode["start_in"]
        self.assertEqual(link.get("target"), folder + r"\tarvilon.exe")
        self.assertEqual(link.get("working_dir"), start_in)

        entry = registry_values(mode["root"], UNINSTALL + r"\tarvilon")
        self.assertIsNotNone(entry, f"no entry {mode['root']}\\{UNINSTALL}\\tarvilon")
        uninstaller = folder + r"\Uninstall.exe"
        expected = {
            "DisplayName": "tarvilon",
            "DisplayVersion": VERSION,
            "Publisher": "tarvilon developers",
            "URLInfoAbout": HOMEPAGE,
            "DisplayIcon": folder + r"\tarvilon.exe,0",
            "InstallLocation": folder,
            "UninstallString": f'"{uninstaller}"',
            "QuietUninstallString": f'"{uninstaller}" /S',
            "NoModify": "0x1",
            "NoRepair": "0x1",
        }
        for name, value in expected.items():
            self.assertEqual(entry.get(name), value, name)
        # The size "Apps and features" shows, in KiB: that of the files.
        size = sum(os.path.getsize(os.path.join(unix_folder, name)) for name in INSTALLED)
        self.assertAlmostEqual(int(entry.get("EstimatedSize", "0"), 16), size // 1024, delta=1)
        other = "HKCU" if mode["root"] == "HKLM" else "HKLM"
        self.assertEqual(uninstall_entries(other), [], f"an entry in {other} too")

        user_path = registry_values("HKCU", "Environment").get("Path")
        if mode["on_path"]:
            self.assertEqual(user_path, OLD_USER_PATH + ";" + folder)
            found = wine("cmd", "/c", "tarvilon-cli --version")
            self.assertEqual(found.text.strip(), f"tarvilon-cli {VERSION}", "tarvilon-cli from PATH")
        else:
            self.assertEqual(user_path, OLD_USER_PATH)

    def check_facts(self, unix_file, kind):
        found = facts(unix_file)
        expected = {"ProductName": "tarvilon", "CompanyName": "The tarvilon developers",
                    "FileVersion": VERSION, "ProductVersion": VERSION, "Version": VERSION + ".0",
                    "LegalCopyright": COPYRIGHT, **FACTS[kind]}
        for name, value in expected.items():
            self.assertEqual(found.get(name), value, f"{kind}: {name}")

    def check_removal_waits_for_a_running_program(self, folder):
        """A removal while tarvilon-cli.exe runs from the folder: the silent
        one fails (exit code 32) and leaves every file and the entry; run
        in place (_?=) its exit code is the one a script sees."""
        unix_folder = unix_path(folder)
        work = tempfile.mkdtemp(dir=self.scratch)
        running = subprocess.Popen(["wine", folder + r"\tarvilon-cli.exe", "encrypt", "-o", "out.txt"],
                                   stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                   cwd=work)
        try:
            # It runs once it has made its output's temporary file, before it
            # reads its input, which the test holds back.
            deadline = time.monotonic() + TIME_LIMIT
            while not any(name.startswith(".tarvilon-") for name in os.listdir(work)):
                self.assertLess(time.monotonic(), deadline, "tarvilon-cli.exe did not start")
                self.assertIsNone(running.poll(), "tarvilon-cli.exe ended")
                time.sleep(0.1)
            # _?= must stand unquoted, last, though the folder has a space:
            # through a batch file, which passes the line as it is written.
            with open(os.path.join(work, "remove.bat"), "w", newline="\r\n") as batch:
                batch.write(f'@"{folder}\\Uninstall.exe" /S _?={folder}\n@exit /b %errorlevel%\n')
            result = wine("cmd", "/c", "remove.bat", cwd=work)
            self.assertEqual(result.returncode, 32, result.text)
            self.assertEqual(sorted(os.listdir(unix_folder)), INSTALLED)
        finally:
            running.stdin.close()
            running.wait(timeout=TIME_LIMIT)
        wait_for_wine()

    def check_program(self, folder):
        work = tempfile.mkdtemp(dir=self.scratch)
        with open(os.path.join(work, "letter.txt"), "wb") as f:
            f.write(fixture("letter-1251.txt"))
        cli = folder + r"\tarvilon-cli.exe"
        result = wine(cli, "encrypt", "letter.txt", "-o", "letter.enc", cwd=work)
        self.assertEqual(result.returncode, 0, result.text)
        with open(os.path.join(work, "letter.enc"), "rb") as f:
            self.assertEqual(f.read(), fixture("letter-1251.enc"))
        result = wine(cli, "decrypt", "--utf8", "letter.enc", cwd=work)
        self.assertEqual(result.returncode, 0, result.text)
        self.assertEqual(result.stdout, fixture("letter-utf8.txt"))

    def test_modes(self):
        for mode in MODES:
            with self.subTest(mode["name"]):
                wine("reg", "add", r"HKCU\Environment", "/v", "Path", "/t", "REG_EXPAND_SZ",
                     "/d", OLD_USER_PATH, "/f")
                before = files_under(self.drive_c)
                folder = expand(mode["folder"])

                self.install(mode)
                self.check_installation(mode, folder)
                self.check_program(folder)
                self.check_facts(self.setup, "setup")
                self.check_removal_waits_for_a_running_program(folder)
                self.check_installation(mode, folder)

                self.install(mode)  # the upgrade
                self.check_installation(mode, folder)
                self.assertEqual(len(uninstall_entries(mode["root"])), 1)

                # Removed as "Apps and features" removes it silently.
                command = registry_values(mode["root"], UNINSTALL + r"\tarvilon")["QuietUninstallString"]
                program, options = command[1:].split('" ', 1)
                result = wine(program, *options.split())
                self.assertEqual(result.returncode, 0, result.text)
                wait_for_wine()
                self.assertEqual(uninstall_entries(mode["root"]), [])
                self.assertEqual(registry_values("HKCU", "Environment").get("Path"), OLD_USER_PATH)
                left = files_under(self.drive_c) - before
                # The per-user programs' folder is the system's, shared by
                # every program installed there; it may stay, empty.
                shared = os.path.relpath(unix_path(expand(r"%LOCALAPPDATA%\Programs")), self.drive_c)
                self.assertEqual(left - {shared}, set(), "left behind")


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)

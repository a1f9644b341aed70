#!/usr/bin/env python3
"""The package lists of scripts/install-deps against what needs them.

    package_lists_test.py SOURCE BUILD GROUP...

- Every program the suite of the build folder BUILD calls, and every Python
  module its scripts import, comes from a package of the GROUPs (the
  install-deps groups that the suite's make target installs), from one they
  depend on, or from one every Debian system has (Essential, or of priority
  required). The programs are read from what ctest runs (its command lines)
  and from the scripts those run, source or import, followed by name.
- For the Linux build (with --build-depends): each of debian/control's
  Build-Depends is in the groups, and each package of `run` is a
  Build-Depends, a package the window depends on or recommends, or one of
  build-essential.

A program is looked for where Debian installs programs, not on the caller's
PATH: what a fresh machine has is the question. Runs on the machine the
suite is set up on, where the groups are installed.
"""

import json
import os
import re
import shutil
import subprocess
import sys

SOURCE, BUILD = os.path.realpath(sys.argv[1]), os.path.realpath(sys.argv[2])
GROUPS = [a for a in sys.argv[3:] if not a.startswith("--")]
BUILD_DEPENDS = "--build-depends" in sys.argv
SYSTEM_PATH = "/usr/sbin:/usr/bin:/sbin:/bin"

BUILTINS = set("""
    . : [ [[ ]] alias bg bind break builtin caller cd command compgen complete compopt continue
    declare dirs disown echo enable eval exec exit export false fc fg getopts hash help history
    jobs kill let local logout mapfile popd printf pushd pwd read readarray readonly return set
    shift shopt source suspend test times trap true type typeset ulimit umask unalias unset wait
    if then else elif fi case esac for select while until do done in function time ! { } coproc
""".split())
# Commands that run the command after them (after their own options).
WRAPPERS = {"env", "exec", "timeout", "nice", "taskset", "xargs", "sudo", "setsid", "nohup", "stdbuf",
            "dbus-run-session", "runuser", "unshare", "then", "do", "else", "elif", "time", "!", "if",
            "while", "until", "{"}
# Options of a wrapper that take the next word as their value.
VALUED_OPTIONS = {"env": {"-u", "--unset", "-C", "--chdir"}, "timeout": {"-s", "--signal", "-k", "--kill-after"},
                  "nice": {"-n"}, "taskset": {"-c"}, "runuser": {"-u", "-g", "-c"}, "xargs": {"-I", "-n", "-P", "-d"}}
# A shared script's command that one suite alone reaches: the debian branch
# of the reproducibility test.
ONE_SUITE_ONLY = {("tests/packaging/reproducible_test.sh", "dpkg-buildpackage"): "run"}

problems = []


def relative(path):
    return os.path.relpath(path, SOURCE)


def callers(where):
    where = sorted(where)
    return ", ".join(where[:3]) + (f" and {len(where) - 3} more" if len(where) > 3 else "")


def under(path, folder):
    """Whether a command line's word is a file's name in folder (a bare word is a program's name)."""
    return "/" in path and os.path.realpath(path).startswith(folder + os.sep)


# --- what the suite calls ---------------------------------------------------

def strip_heredocs(text):
    lines, out, ending = text.split("\n"), [], None
    for line in lines:
        if ending is not None:
            if line.strip() == ending:
                ending = None
            out.append("")
            continue
        m = re.search(r"<<-?\s*['\"]?(\w+)['\"]?", line)
        if m and "<<<" not in line:
            ending = m.group(1)
        out.append(line)
    return "\n".join(out)


def substitutions(text, i=0, inside=False):
    """Takes out the comments, and every $( ... ), ` ... ` and $(( ... )), also
    inside double quotes and each other: (the text left, the commands taken
    out[, where a $( ... ) that began before i ends])."""
    outer, inner, quote, depth = [], [], None, 0
    while i < len(text):
        c = text[i]
        if quote == "'":
            outer.append(c)
            quote = None if c == "'" else quote
            i += 1
            continue
        if c == "\\":
            outer.append(text[i:i + 2])
            i += 2
            continue
        if c == "'" and quote is None:
            quote = "'"
        elif c == '"':
            quote = None if quote == '"' else '"'
        elif c == "#" and quote is None and (i == 0 or text[i - 1] in " \t\n;|&()"):
            while i < len(text) and text[i] != "\n":
                i += 1
            continue
        elif text.startswith("$(", i) or (text.startswith("((", i) and quote is None):
            arithmetic = text.startswith(("$((", "(("), i)
            start = i + (2 if text[i] == "(" else 3 if arithmetic else 2)
            commands, more, i = substitutions(text, start, inside=True)
            if arithmetic:
                i += 1  # the second closing parenthesis
            else:
                inner.append(commands)
            inner.extend(more)
            outer.append("_substitution_")
            continue
        elif c == "`":
            j = text.find("`", i + 1)
            j = len(text) if j < 0 else j
            commands, more = substitutions(text[i + 1:j])
            inner.extend([commands, *more])
            outer.append("_substitution_")
            i = j + 1
            continue
        elif inside and quote is None and c in "()":
            if c == ")" and depth == 0:
                return "".join(outer), inner, i + 1
            depth += 1 if c == "(" else -1
        outer.append(c)
        i += 1
    if inside:
        return "".join(outer), inner, i
    return "".join(outer), inner


def closing(text, i, opening, close):
    """The index after the bracket that closes the one before i."""
    depth = 1
    while i < len(text) and depth:
        depth += {opening: 1, close: -1}.get(text[i], 0)
        i += 1
    return i


def segments(text):
    """The simple commands of a shell text, each as its words (quotes kept, comments gone)."""
    text = text.replace("\\\n", " ")
    words, word, quote, i = [], "", None, 0
    result = []

    def end_word():
        nonlocal word
        if word:
            words.append(word)
        word = ""

    def end_segment():
        end_word()
        if words:
            result.append(list(words))
        words.clear()

    while i < len(text):
        c = text[i]
        if quote:
            word += c
            if c == quote:
                quote = None
            elif c == "\\" and quote == '"':
                word += text[i + 1:i + 2]
                i += 1
            i += 1
            continue
        if c in "'\"":
            quote = c
            word += c
        elif c == "\\":
            word += text[i:i + 2]
            i += 1
        elif text.startswith("${", i):
            j = closing(text, i + 2, "{", "}")
            word += text[i:j]
            i = j
            continue
        elif c in "{}" and (word or text[i + 1:i + 2] not in ("", " ", "\t", "\n", ";")):
            word += c  # a brace in a word ({} of find -exec), not a group
        elif c in " \t":
            end_word()
        elif c in "\n;&|(){}":
            if c == "(" and word and text.startswith(")", i + 1):  # name() { ... }
                words.append(word + "()")
                word = ""
                i += 2
                continue
            elif c == ")" and not words and word:  # a case pattern
                word = ""
            else:
                end_segment()
                if c == ";" and text.startswith(";", i + 1):
                    i += 1
                    result.append([";;"])
        elif c in "<>":  # a redirection: its target, and the descriptor before it, are no command
            if word.isdigit():
                word = ""
            end_word()
            j = i
            while j < len(text) and text[j] in "<>&":
                j += 1
            while j < len(text) and text[j] in " \t":
                j += 1
            while j < len(text) and text[j] not in " \t\n;|&()":
                j += 1
            i = j
            continue
        else:
            word += c
        i += 1
    end_segment()
    return result


def command_of(words):
    """The program a simple command runs, or None (a builtin's, a check's, ours)."""
    i = 0
    while i < len(words):
        w = words[i]
        if re.fullmatch(r"[A-Za-z_][A-Za-z0-9_]*(\[[^]]*\])?\+?=.*", w, re.S):  # an assignment
            i += 1
            continue
        if w in WRAPPERS:
            if w == "dbus-run-session":
                yield w
                while i < len(words) and words[i] != "--":
                    i += 1
            elif w not in BUILTINS:
                yield w
            i += 1
            valued = VALUED_OPTIONS.get(w, set())
            while i < len(words) and words[i].startswith("-") and words[i] != "--":
                i += 2 if words[i] in valued else 1
            if i < len(words) and words[i] == "--":
                i += 1
            if w in ("timeout", "taskset") and i < len(words) and words[i - 1] not in valued:
                i += 1  # the duration; the mask of CPUs
            continue
        if w == "command" and i + 1 < len(words) and words[i + 1] in ("-v", "-V"):
            return  # asks whether a program is there; runs nothing
        yield w
        return


def shell_calls(text):
    """The programs a shell text runs, in order."""
    outer, inner = substitutions(strip_heredocs(text))
    calls = []
    for snippet in [outer, *inner]:
        for words in segments(snippet):
            programs = list(command_of(words))
            calls.extend(programs)
            # A script given to a shell on its command line, in single quotes.
            if programs and programs[-1] in ("bash", "sh") and "-c" in words:
                script = words[words.index("-c") + 1:][:1]
                if script and len(script[0]) > 1 and script[0][0] == script[0][-1] == "'":
                    calls.extend(shell_calls(script[0][1:-1]))
    return calls


def system_files(text):
    """The files of the system a script names by their full path (a library it sources, a configuration)."""
    return set(re.findall(r"(?<![\w.$}/-])((?:/usr|/etc|/bin|/sbin|/lib)/[\w./+-]*\w)", text))


def python_calls(text):
    programs = re.findall(r"subprocess\.\w+\(\s*\[\s*[\"']([^\"']+)[\"']", text)
    modules = re.findall(r"^\s*(?:import|from)\s+([A-Za-z_]\w*)", text, re.M)
    return programs, modules


class Suite:
    def __init__(self):
        self.programs = {}  # name -> set of the files (or tests) that call it
        self.modules = {}
        self.scripts = set()
        self.script_names = {}
        self.functions = set()  # the shell functions the scripts define, which a sourced script's calls may name
        self.files = {}  # the system's files the scripts name, and who names them

    def call(self, program, where):
        self.programs.setdefault(program, set()).add(where)

    def scan_script(self, path):
        path = os.path.realpath(path)
        if path in self.scripts or not os.path.isfile(path) or not path.startswith(SOURCE + os.sep):
            return
        self.scripts.add(path)
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        where = relative(path)
        first = text.split("\n", 1)[0]
        if path.endswith(".py") or "python" in first:
            programs, modules = python_calls(text)
            for p in programs:
                self.call(p, where)
            for m in modules:
                if os.path.exists(os.path.join(os.path.dirname(path), m + ".py")):
                    self.scan_script(os.path.join(os.path.dirname(path), m + ".py"))
                else:
                    self.modules.setdefault(m, set()).add(where)
        else:
            self.functions |= set(re.findall(r"^\s*([A-Za-z_][\w-]*)\s*\(\)", text, re.M))
            for p in shell_calls(text):
                if not p.endswith("()") and p not in BUILTINS and p != ";;":
                    self.call(p, where)
        for f in system_files(text):
            self.files.setdefault(f, set()).add(where)
        # The scripts it names (sources, runs, imports); the autopkgtest's tests
        # where it reads their list.
        for name, other in self.script_names.items():
            if re.search(r"(^|[/\s\"'$])" + re.escape(name) + r"\b", text):
                self.scan_script(other)
        if "debian/tests/control" in text and not path.endswith(".py"):
            with open(os.path.join(SOURCE, "debian/tests/control")) as f:
                for test in re.findall(r"^Tests:\s*(.*)$", f.read(), re.M):
                    for t in test.split():
                        self.scan_script(os.path.join(SOURCE, "debian/tests", t))

    def scan_command_line(self, argv, where):
        if not argv:
            return
        if os.path.basename(argv[0]) == "cmake" and argv[1:3] == ["-E", "env"]:
            argv = argv[3:]
            while argv and ("=" in argv[0].split("/")[0] or argv[0].startswith("--")):
                argv = argv[1:]
            return self.scan_command_line(argv, where)
        program = argv[0]
        if under(program, BUILD):
            return  # one of the build's own programs
        if under(program, SOURCE):
            return self.scan_script(program)
        self.call(os.path.basename(program), where)
        name = os.path.basename(program)
        if name in ("sh", "bash") and argv[1:2] == ["-c"]:
            for p in shell_calls(argv[2]):
                self.call(p, where)
            return
        rest = argv[1:]
        for k, a in enumerate(rest):
            if under(a, SOURCE) and not under(a, BUILD) and os.path.isfile(a):
                self.scan_script(a)
                # A script that runs "$@" runs the rest of the line.
                with open(a, encoding="utf-8", errors="replace") as f:
                    if re.search(r'^\s*"\$@"', f.read(), re.M):
                        self.scan_command_line(rest[k + 1:], where)
                return


def scripts_of_the_tree():
    found = {}
    for top in ("tests", "scripts", "debian/tests"):
        for folder, _, files in os.walk(os.path.join(SOURCE, top)):
            for f in files:
                if f.endswith((".sh", ".py", ".bash")):
                    found[f] = os.path.join(folder, f)
    return found


# --- what Debian has --------------------------------------------------------

def installed_packages():
    out = subprocess.run(["dpkg-query", "-W", "-f",
                          "${db:Status-Abbrev}\t${Package}\t${Essential}\t${Priority}\t${Depends}, "
                          "${Pre-Depends}\t${Provides}\n"],
                         capture_output=True, text=True, check=True).stdout
    packages, providers = {}, {}
    for line in out.splitlines():
        status, name, essential, priority, depends, provides = line.split("\t")
        if not status.startswith("ii"):
            continue
        alternatives = [[re.split(r"[\s:(]", a.strip())[0] for a in d.split("|")]
                        for d in depends.split(",") if d.strip()]
        packages[name] = {"base": essential == "yes" or priority == "required", "depends": alternatives}
        for p in provides.split(","):
            if p.strip():
                providers.setdefault(re.split(r"[\s:(]", p.strip())[0], set()).add(name)
    return packages, providers


def closure(names, packages, providers):
    todo, seen = list(names), set()
    while todo:
        name = todo.pop()
        for real in ({name} if name in packages else set()) | providers.get(name, set()):
            if real in seen:
                continue
            seen.add(real)
            for alternatives in packages[real]["depends"]:
                todo.extend(a for a in alternatives if a in packages or a in providers)
    return seen


def owners(paths):
    run = subprocess.run(["dpkg-query", "-S", *paths], capture_output=True, text=True)
    found = {}
    for line in run.stdout.splitlines():
        names, path = line.split(": ", 1)
        if "diversion" in names:
            continue
        for n in names.split(", "):
            found.setdefault(path, set()).add(n.split(":")[0])
    return found


def usr_merged(path):
    """The names dpkg may know a file by on a system whose /bin is /usr/bin."""
    forms = {path}
    for short, long in (("/bin/", "/usr/bin/"), ("/sbin/", "/usr/sbin/"), ("/lib/", "/usr/lib/")):
        if path.startswith(long):
            forms.add(short + path[len(long):])
        elif path.startswith(short):
            forms.add(long + path[len(short):])
    return forms


def package_of(path):
    forms = usr_merged(path) | usr_merged(os.path.realpath(path))
    found = owners(sorted(forms))
    return set().union(*found.values()) if found else set()


def module_file(module):
    run = subprocess.run(["/usr/bin/python3", "-c", "import importlib.util, sys\n"
                          "s = importlib.util.find_spec(sys.argv[1])\n"
                          "print(s.origin if s and s.origin else '')", module],
                         capture_output=True, text=True)
    return run.stdout.strip() if run.returncode == 0 else ""


def stdlib_modules():
    run = subprocess.run(["/usr/bin/python3", "-c", "import sys; print(' '.join(sys.stdlib_module_names))"],
                         capture_output=True, text=True, check=True)
    return set(run.stdout.split())


def group_packages(groups):
    run = subprocess.run(["bash", os.path.join(SOURCE, "scripts/install-deps"), "--list", *groups],
                         capture_output=True, text=True, check=True)
    return run.stdout.split()


# --- the checks -------------------------------------------------------------

def check_the_suites_calls(packages, providers, listed):
    suite = Suite()
    suite.script_names = scripts_of_the_tree()
    shown = subprocess.run(["ctest", "--test-dir", BUILD, "--show-only=json-v1"],
                           capture_output=True, text=True, check=True).stdout
    tests = json.loads(shown)["tests"]
    if not tests:
        problems.append(f"ctest lists no test in {BUILD}")
    for test in tests:
        suite.scan_command_line(test.get("command", []), "test " + test["name"])
    allowed = closure(listed, packages, providers)
    base = {n for n, p in packages.items() if p["base"]}
    suite_name = GROUPS[0]
    checked = 0
    ours = {"tarvilon", "tarvilon-cli"}  # the packages of this source, which the suite builds and installs
    for program, where in sorted(suite.programs.items()):
        if program.startswith(("$", '"$', "'", "_substitution_")) or "$" in program or program in suite.functions:
            continue  # a program named by a variable (the build's, or checked where it is set), a function
        if program in ours or program.startswith("_"):
            continue  # the suite's own program; a function of a script sourced from the system (bash-completion)
        where = {w for w in where if ONE_SUITE_ONLY.get((w, program), suite_name) == suite_name}
        if not where:
            continue
        path = shutil.which(program, path=SYSTEM_PATH) if "/" not in program else program
        if not path or not os.path.exists(path):
            problems.append(f"{program}, which {callers(where)} calls, is on no system PATH here")
            continue
        checked += 1
        owner = package_of(path)
        if not owner:
            problems.append(f"{program} ({path}), which {callers(where)} calls, is of no package")
        elif not owner & (allowed | base):
            problems.append(f"{program}, which {callers(where)} calls, is of {', '.join(sorted(owner))}:"
                            f" neither in the groups {' '.join(GROUPS)} nor needed by them")
    for path, where in sorted(suite.files.items()):
        owner = package_of(path) if os.path.exists(path) else set()
        if not owner or owner & ours:
            continue  # none of a package's, or this source's own
        checked += 1
        if not owner & (allowed | base):
            problems.append(f"{path}, which {callers(where)} names, is of {', '.join(sorted(owner))}:"
                            f" neither in the groups {' '.join(GROUPS)} nor needed by them")
    stdlib = stdlib_modules()
    for module, where in sorted(suite.modules.items()):
        if module in stdlib:
            continue
        origin = module_file(module)
        owner = package_of(origin) if origin else set()
        checked += 1
        if not owner & (allowed | base):
            problems.append(f"the Python module {module}, which {callers(where)} imports, is of "
                            f"{', '.join(sorted(owner)) or 'no package'}: not in the groups {' '.join(GROUPS)}")
    print(f"{checked} programs and modules of {len(suite.scripts)} scripts and {len(tests)} tests checked "
          f"against the groups {' '.join(GROUPS)}")


def control_paragraphs():
    with open(os.path.join(SOURCE, "debian/control")) as f:
        paragraphs = f.read().split("\n\n")
    result = []
    for paragraph in paragraphs:
        fields, name = {}, None
        for line in paragraph.splitlines():
            if line.startswith((" ", "\t")) and name:
                fields[name] += " " + line.strip()
            elif ":" in line:
                name, value = line.split(":", 1)
                fields[name] = value.strip()
        result.append(fields)
    return result


def relation_names(value):
    """The package names of a relation field: versions, architectures, profiles and :native gone."""
    names = []
    for relation in value.split(","):
        for alternative in relation.split("|"):
            name = re.sub(r"\(.*?\)|\[.*?\]|<.*?>", "", alternative).strip().split(":")[0]
            if name and not name.startswith("$"):
                names.append(name)
    return names


def check_build_depends(packages, providers):
    paragraphs = control_paragraphs()
    build_depends = relation_names(" , ".join(paragraphs[0].get(f, "") for f in
                                              ("Build-Depends", "Build-Depends-Arch", "Build-Depends-Indep")))
    run, test = group_packages(["run"]), group_packages(["test"])
    listed = set(run) | set(test)
    for name in build_depends:
        if name not in listed and not providers.get(name, set()) & listed:
            problems.append(f"debian/control's Build-Depends {name} is in neither group run nor test")
    window = next(p for p in paragraphs if p.get("Package") == "tarvilon")
    wanted = set(build_depends) | set(relation_names(window.get("Depends", "") + "," + window.get("Recommends", "")))
    essential_build = closure(["build-essential"], packages, providers)
    for name in run:
        if name not in wanted and name not in essential_build:
            problems.append(f"the group run's {name} is no Build-Depends of debian/control (nor a package the window "
                            "needs, nor one of build-essential)")
    print(f"{len(build_depends)} Build-Depends and {len(run)} packages of run checked")


def main():
    packages, providers = installed_packages()
    listed = group_packages(GROUPS)
    for name in listed:
        if name not in packages:
            problems.append(f"{name}, of the groups {' '.join(GROUPS)}, is not installed: set up first "
                            f"(scripts/install-deps {' '.join(GROUPS)})")
    check_the_suites_calls(packages, providers, listed)
    if BUILD_DEPENDS:
        check_build_depends(packages, providers)
    for p in problems:
        print("FAIL:", p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

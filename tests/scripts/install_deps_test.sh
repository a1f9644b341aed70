#!/usr/bin/env bash
# scripts/install-deps, and `make run` and `make test` through it, on a
# system of fakes: a PATH of its own holding dpkg-query (which reports the
# states a case gives), apt-get (which records what it was asked), id (the
# user a case runs as) and, where a case has it, sudo. Which packages it
# takes as missing, how it installs them, and what it says to a user who
# cannot.
#
#   install_deps_test.sh SOURCE
set -uo pipefail
source=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

bin=$work/bin
mkdir "$bin"
for tool in bash env make cat grep cut nproc; do ln -s "$(command -v "$tool")" "$bin/$tool"; done
# dpkg-query -W -f='${Package} ${Status}\n' NAME...: a package of the case's
# table ($work/states: NAME STATUS, or NAME - for one dpkg knows nothing of)
# as the table says, any other one installed.
cat > "$bin/dpkg-query" <<'EOF'
#!/bin/bash
shift 2
status=0
for name in "$@"; do
  lines=$(grep "^$name " "$FAKE/states" | cut -d' ' -f2-)
  if [ "$lines" = "-" ]; then
    echo "dpkg-query: no packages found matching $name" >&2
    status=1
  elif [ -n "$lines" ]; then
    while IFS= read -r line; do echo "$name $line"; done <<< "$lines"
  else
    echo "$name install ok installed"
  fi
done
exit $status
EOF
cat > "$bin/apt-get" <<'EOF'
#!/bin/bash
echo "apt-get $* (as $(id -u), front end ${DEBIAN_FRONTEND:-none})" >> "$FAKE/apt.log"
exit "${FAKE_APT_STATUS:-0}"
EOF
cat > "$bin/id" <<'EOF'
#!/bin/bash
case $1 in -u) echo "$FAKE_UID" ;; -un) echo tvuser ;; esac
EOF
# sudo runs a command as root, and as the real one passes on none of the
# caller's environment (but the fakes' own).
cat > "$work/sudo" <<'EOF'
#!/bin/bash
[ -z "${FAKE_SUDO_REFUSES:-}" ] || { echo "tvuser is not in the sudoers file." >&2; exit 1; }
echo "sudo $*" >> "$FAKE/apt.log"
exec env -i PATH="$PATH" FAKE="$FAKE" FAKE_UID=0 "$@"
EOF
chmod +x "$bin"/* "$work/sudo"

# run_case UID SUDO(yes|no|refuses) STATES... -- COMMAND...: runs COMMAND on
# the fakes, with the dpkg states given (NAME STATUS, one an argument);
# leaves $out (its output, both streams), $status and $asked (the packages
# handed to apt-get install).
run_case() {
  local uid=$1 sudo=$2
  shift 2
  FAKE=$(mktemp -d "$work/case.XXXX")
  : > "$FAKE/states"
  while [ "$1" != -- ]; do echo "$1" >> "$FAKE/states"; shift; done
  shift
  rm -f "$bin/sudo"
  [ "$sudo" = no ] || ln -s "$work/sudo" "$bin/sudo"
  local settings=(PATH="$bin" FAKE="$FAKE" FAKE_UID="$uid" USER=tvuser)
  [ -z "${FAKE_APT_STATUS:-}" ] || settings+=(FAKE_APT_STATUS="$FAKE_APT_STATUS")
  [ "$sudo" != refuses ] || settings+=(FAKE_SUDO_REFUSES=1)
  status=0
  out=$(cd "$source" && env -i "${settings[@]}" "$@" 2>&1) || status=$?
  asked=$(sed -n 's/^apt-get install \(.*\) (as .*/\1/p' "$FAKE/apt.log" 2>/dev/null | tr ' ' '\n' | grep -v '^-' | sort | tr '\n' ' ')
}
deps=(bash scripts/install-deps)

# Every package there: nothing said, nothing done.
run_case 0 no -- "${deps[@]}" run test
[ "$status" -eq 0 ] && [ -z "$out" ] && [ ! -e "$FAKE/apt.log" ] ||
  fail "all installed: status $status, said '$out', apt-get: $(cat "$FAKE/apt.log" 2>/dev/null)"

# Which states are "there": the status is "WANT FLAG STATE".
while IFS='|' read -r states expected what; do
  IFS=';' read -ra given <<< "$states"
  run_case 0 no "${given[@]}" -- "${deps[@]}" run
  [ "$status" -eq 0 ] && [ "$asked" = "$expected" ] ||
    fail "$what: apt-get was asked for '$asked', not '$expected' (status $status): $out"
done <<'EOF'
cmake hold ok installed||held at its version: there
cmake deinstall ok config-files|cmake |removed, its configuration files kept: installed again
cmake install ok half-installed|cmake |half installed: installed again
cmake install reinstreq half-installed|cmake |half installed, to be reinstalled: installed again
cmake install ok unpacked|cmake |unpacked, never configured: installed again
cmake install ok half-configured|cmake |half configured: installed again
cmake deinstall ok installed|cmake |marked for removal: installed to stay
cmake purge ok not-installed|cmake |purged: installed
cmake -|cmake |unknown to dpkg: installed
python3 install ok installed;python3 deinstall ok config-files||installed for one architecture of two: there
g++ install ok half-installed;qt6-base-dev deinstall ok config-files|g++ qt6-base-dev |two missing: both, in one apt-get
EOF
run_case 0 no "cmake deinstall ok config-files" -- "${deps[@]}" run
grep -q -- '--reinstall' "$FAKE/apt.log" || fail "a half-installed package is not unpacked again: $(cat "$FAKE/apt.log")"
grep -q '^apt-get update' "$FAKE/apt.log" || fail "no apt-get update before installing: $(cat "$FAKE/apt.log")"
grep -q 'front end noninteractive' "$FAKE/apt.log" || fail "apt-get may ask questions: $(cat "$FAKE/apt.log")"
grep -q '^sudo' "$FAKE/apt.log" && fail "root installs through sudo: $(cat "$FAKE/apt.log")"

# A user with sudo installs through it, without questions: sudo passes on
# no environment of the caller's.
run_case 1000 yes "cmake -" -- "${deps[@]}" run
[ "$status" -eq 0 ] && [ "$asked" = "cmake " ] && grep -q '^apt-get install .*(as 0, front end noninteractive)' "$FAKE/apt.log" ||
  fail "a user with sudo: status $status, apt-get: $(cat "$FAKE/apt.log" 2>/dev/null); said: $out"

# A user who cannot install: told what to do, for make's two commands too,
# which stop there. Without sudo, and with a sudo that refuses.
for sudo in no refuses; do
  for command in "bash scripts/install-deps run" "make run" "make test"; do
    # shellcheck disable=SC2086 # the command's words
    run_case 1000 "$sudo" "cmake -" "libgtest-dev purge ok not-installed" -- $command
    what="$command as a user, sudo: $sudo"
    [ "$status" -ne 0 ] || fail "$what: succeeded"
    grep -q 'apt-get install --no-install-recommends .*cmake' <<< "$out" || fail "$what: no apt-get line to run: $out"
    grep -qi 'as root' <<< "$out" && grep -q 'sudo' <<< "$out" || fail "$what: not told to run it as root or set up sudo: $out"
    grep -qi 'command not found\|No such file' <<< "$out" && fail "$what: $out"
    grep -q '^apt-get install' "$FAKE/apt.log" 2>/dev/null && fail "$what: apt-get install ran: $(cat "$FAKE/apt.log")"
    case $command in
      "make test") grep -q 'libgtest-dev' <<< "$out" || fail "$what: the suite's packages not named: $out" ;;
      "make run") grep -q 'libgtest-dev' <<< "$out" && fail "$what: the suite's packages named for the window: $out" ;;
    esac
  done
done

# apt-get failing for root: said, and the run stops.
FAKE_APT_STATUS=100 run_case 0 no "cmake -" -- "${deps[@]}" run
[ "$status" -ne 0 ] && grep -q 'apt-get failed' <<< "$out" || fail "a failing apt-get: status $status, said: $out"

# The groups: each make target's, and no unknown one taken for another.
run_case 0 no -- "${deps[@]}" --list run
grep -qx qt6-base-dev <<< "$out" && ! grep -qx libgtest-dev <<< "$out" ||
  fail "the group run lacks Qt or holds GoogleTest: $out"
[ ! -e "$FAKE/apt.log" ] || fail "--list installed something"
run_case 0 no -- "${deps[@]}" runn
[ "$status" -eq 2 ] && grep -q "no group 'runn'" <<< "$out" || fail "an unknown group: status $status, $out"

[ "$failures" -eq 0 ] && echo "install-deps: every case as expected"
exit $((failures > 0))

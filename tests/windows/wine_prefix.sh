# shellcheck shell=bash
# Sourced by the Windows tests: a fresh Wine prefix in a folder of its own, removed with
# Wine's server on exit, fail(), and a line naming any step that stops the test. A test
# that starts more defines on_exit() to end it.
work=$(mktemp -d)
on_exit() { :; }
trap 'on_exit; WINEPREFIX=$work/prefix wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# A step that stops the test under set -e says which one, even where its output is discarded,
# and a step inside $(...) stops it too.
set -E
shopt -s inherit_errexit
trap 'echo "FAIL: line $LINENO: \"$BASH_COMMAND\" exited $?" >&2' ERR

export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineboot --init >/dev/null 2>&1 || true
wineserver -w

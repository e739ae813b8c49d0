#!/usr/bin/env bash
# The tree kept in its declared style: the C++ laid out as .clang-format says, and the shell
# scripts clean of shellcheck's warnings. Usage: style_test.sh layout|shell <source folder>
set -euo pipefail
kind=$1
cd "$2"
fail() { echo "FAIL: $*" >&2; exit 1; }
tracked() {  # patterns: the project's own files, not the caches and build folders
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files -- "$@"
    else
        for pattern in "$@"; do
            find . -path ./.cache -prune -o -path './build*' -prune -o -path "./$pattern" -type f -print
        done | sed 's|^\./||'
    fi
}

case $kind in
    layout)
        # The layout is what Debian 12's clang-format (14) makes of .clang-format; other
        # versions place some constructs differently, so they are not asked.
        version=$(clang-format --version | sed -n 's/.*version \([0-9]*\).*/\1/p')
        [ "$version" = 14 ] || { echo "clang-format $version: the layout is kept with version 14"; exit 77; }
        mapfile -t files < <(tracked '*.cpp' '*.h' | sort -u)
        report=$(clang-format --dry-run "${files[@]}" 2>&1) || true
        [ -z "$report" ] || fail "not laid out as .clang-format says (clang-format -i FILE):
$(grep -o '^[^:]*:[0-9]*' <<<"$report" | sort -u | head -n 20)"
        ;;
    shell)
        mapfile -t files < <({ tracked '*.sh'; echo run; echo test; } | sort -u)
        shellcheck -x -S warning "${files[@]}" || fail "shellcheck"
        ;;
    *) fail "usage: $0 layout|shell <source folder>" ;;
esac
echo "PASS"

#!/bin/sh
# Runs the window tests' program from a private folder of its own, where the browser
# module is missing, is not a library, or was planted by someone else where a program
# could be tempted to look for it, on a virtual display. A planted module leaves a marker
# when it is loaded; the test fails if it was.
# Usage: without_web_engine.sh <ui_tests> <case> <xvfb-run> [<planted module>]
#   case: Missing | Broken | PlantedInASharedFolder | PlantedInTheOldLibraryFolder |
#         PlantedInTheCurrentFolder
set -eu
dir=$(mktemp -d)  # mode 0700: no one else may put anything in it
trap 'rm -rf "$dir"' EXIT
marker=$dir/loaded
program_dir=$dir
planted=${4:-}
plant() {  # folder: a module there, owned by another user, as they would leave it
    mkdir -p "$1"
    cp "$planted" "$1/zentra_browser.so"
    chown 65534:65534 "$1/zentra_browser.so" 2>/dev/null || true
}
case $2 in
    Missing) ;;
    Broken) head -c 4096 /dev/urandom >"$dir/zentra_browser.so" ;;
    PlantedInASharedFolder)  # a copy of the program in a folder everyone may write
        program_dir=$dir/shared
        mkdir "$program_dir" && chmod 0777 "$program_dir"
        plant "$program_dir" ;;
    PlantedInTheOldLibraryFolder)  # where ../lib/<arch>/zentra-quota of the program's folder was looked in
        program_dir=$dir/bin
        mkdir "$program_dir"
        plant "$dir/lib/$(gcc -print-multiarch 2>/dev/null || echo x86_64-linux-gnu)/zentra-quota" ;;
    PlantedInTheCurrentFolder)  # reached by the empty entry of a library path, a common slip
        plant "$dir/here"
        cd "$dir/here"
        export LD_LIBRARY_PATH="/opt/none:" ;;
    *) echo "unknown case $2" >&2; exit 2 ;;
esac
mkdir -p "$program_dir"
cp "$1" "$program_dir/"
export ZQ_PLANTED_MARKER="$marker"
# The program's debug lines on: they must say why the module was not loaded.
G_MESSAGES_DEBUG=ZentraQuota "$3" -a -s "-screen 0 1024x768x24 -nolisten tcp -noreset" "$program_dir/$(basename "$1")" \
    --gtest_filter='BrowserArea.WithoutAWorkingWebEngine*' >"$dir/output" 2>&1 || { cat "$dir/output"; exit 1; }
cat "$dir/output"
case $2 in
    Broken) why="web-engine module not loaded: .*zentra_browser.so" ;;
    *) why="web-engine module .*zentra_browser.so: not there, or in a place others may write" ;;
esac
grep -q "ZentraQuota-DEBUG.*$why" "$dir/output" || { echo "FAIL: no debug line saying why ($why)" >&2; exit 1; }
# The test above passed only once the area showed its sentence: the module's search was over.
if [ -e "$marker" ]; then
    echo "FAIL: the module planted for case $2 was loaded" >&2
    exit 1
fi

#!/usr/bin/env bash
# Makes the README's screenshots from the real program on a virtual display, against the
# demo usage server. The program runs with a throwaway home folder (a private mount over
# the real one, so root only), so your own setting file is neither read nor changed.
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/ensure-packages.sh
ensure_packages "${BUILD_PACKAGES[@]}" libcpp-httplib-dev xvfb xauth x11-apps imagemagick xdotool

port=47081
cmake --preset screenshots >/dev/null
cmake --build build-shots -j "$(nproc)" --target ZentraQuota demo_usage_server >/dev/null

work=$(mktemp -d)
cleanup() {
    kill "${program:-}" "${server:-}" "${xvfb:-}" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# The X server picks a free display itself and names it once it is ready.
mkfifo "$work/displayfd"
exec 3<>"$work/displayfd"
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp >/dev/null 2>"$work/xvfb.log" &
xvfb=$!
read -r -t 30 display <&3 || { echo "Xvfb did not start: $(cat "$work/xvfb.log")" >&2; exit 1; }
export DISPLAY=:$display
./build-shots/demo_usage_server --port "$port" >"$work/server.out" 2>&1 &
server=$!
until [ -s "$work/server.out" ]; do
    kill -0 "$server" 2>/dev/null || { echo "The demo server did not start: $(cat "$work/server.out")" >&2; exit 1; }
    sleep 0.05
done

home=$(getent passwd "$(id -u)" | cut -d: -f6)
mkdir -p "$work/home"
unshare -m sh -c 'mount --bind "$1" "$2" && exec "$3"' sh "$work/home" "$home" \
    "$PWD/build-shots/ZentraQuota" &
program=$!

window=""
for _ in $(seq 100); do
    window=$(xdotool search --name "Pengecekan Quota Zentra" 2>/dev/null | head -1) && [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "The window did not appear." >&2; exit 1; }
shot() { xwd -id "$window" -silent | convert xwd:- "$1"; }
# Taken once the window looks the same twice in a row: it has drawn itself. (Plain pixels:
# a PNG holds the time it was made.)
until shot "$work/a.ppm" && shot "$work/b.ppm" && cmp -s "$work/a.ppm" "$work/b.ppm"; do sleep 0.1; done
convert "$work/b.ppm" docs/screenshot-entry.png

xdotool mousemove --window "$window" 20 20 type --delay 40 123456789012
xdotool key alt+s
# The demo page's background covers the window once the page is revealed.
page_shown() { [ "$(shot ppm:- | convert - -format '%[pixel:p{100,300}]' info:)" = "srgb(244,248,252)" ]; }
for _ in $(seq 300); do page_shown && break; sleep 0.1; done
page_shown || { echo "The usage page was not shown." >&2; exit 1; }
shot docs/screenshot-usage.png
echo "Wrote docs/screenshot-entry.png and docs/screenshot-usage.png"

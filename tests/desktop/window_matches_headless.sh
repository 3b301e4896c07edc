#!/usr/bin/env bash
# The game in a real window under Xvfb: it starts, the autoplay player plays for 20 s of
# game time, it exits as the headless run does, its event log is the headless run's, and its
# last frame (read back from the renderer) is the headless rasteriser's picture of the same
# frame.
# Skips (exit 77) only where no X server can be started.
#   window_matches_headless.sh TIDYUP IMAGE_DIFF WORK_DIR
set -euo pipefail
tidyup=$1 image_diff=$2 work=$3
rm -rf "$work"
mkdir -p "$work"
cd "$work"

if ! command -v Xvfb >/dev/null; then
    echo "SKIP: Xvfb is not installed (scripts/install-deps installs xvfb)"
    exit 77
fi
# -displayfd: Xvfb picks a free display and writes its number once it accepts clients.
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>display 2>xvfb.log &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; wait $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 100); do
    [ -s display ] && break
    kill -0 $xvfb 2>/dev/null || break
    sleep 0.1
done
if [ ! -s display ]; then
    echo "SKIP: Xvfb could not start: $(tail -n 3 xvfb.log | tr '\n' ' ')"
    exit 77
fi
display=:$(head -n 1 display)

run=(--autoplay --until 20 --seed 1)
# The autoplay player's own verdict (0 done, 3 still playing at the end) is the game's; the
# window must reach the same one.
expected=0
"$tidyup" --headless "${run[@]}" --settings head-settings.txt --log head.log \
    --screenshot head.png || expected=$?
if [ "$expected" != 0 ] && [ "$expected" != 3 ]; then
    echo "FAIL: the headless run exited with $expected"
    exit 1
fi
# At four times real speed: game time moves in the same fixed steps at any speed.
# In the sanitizer build, leaks are not looked for here: the X11, GL and D-Bus libraries keep
# memory until exit in ways LeakSanitizer cannot trace. desktop_tests checks the window
# code's own leaks.
# window ERR ARGS...: the game in the window, its messages in ERR. On a loaded machine the X
# connection now and then fails before the game starts (SDL then finds no video driver);
# that is the test machine's, not the game's, so such a start is tried again, four times at
# most, waiting longer each time (three tries a second apart were once not enough in CI).
window() {
    local err=$1 rc
    shift
    for attempt in 1 2 3 4 5; do
        rc=0
        env -u WAYLAND_DISPLAY DISPLAY="$display" SDL_AUDIODRIVER=dummy "${driver[@]}" \
            ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" timeout 240 \
            "$tidyup" "$@" 2>"$err" || rc=$?
        grep -q 'no display for the game window' "$err" || break
        echo "(attempt $attempt: $(tail -n 1 "$err"))"
        sleep "$attempt"
    done
    return $rc
}
driver=()
status=0
window win.err "${run[@]}" --speed 4 --settings win-settings.txt --log win.log \
    --screenshot win.png || status=$?
cat win.err >&2
if [ "$status" != "$expected" ]; then
    echo "FAIL: the window run exited with $status, the headless one with $expected"
    exit 1
fi
if ! diff -u head.log win.log >log.diff; then
    echo "FAIL: the window's event log differs from the headless one:"
    head -n 40 log.diff
    exit 1
fi
echo "event logs equal ($(wc -l <win.log) lines)"
# Only filtering differs: the window smooths scaled pictures, the rasteriser does not.
"$image_diff" head.png win.png 2.0 diff.png

# A window of another shape shows the same frame, undistorted, between bars: drawn by SDL's
# renderer, and by the game's rasteriser where SDL would draw in software.
"$tidyup" --headless --seed 1 --until 5 --settings title-settings.txt --screenshot title.png
for renderer in default software; do
    driver=()
    [ "$renderer" = software ] && driver=(SDL_RENDER_DRIVER=software)
    for size in 1024x768 1600x720; do
        name=title-$renderer-$size
        window "$name.err" --seed 1 --until 5 --speed 4 --window "$size" \
            --settings "$name.txt" --screenshot "$name.png"
        echo "window $size: $(head -n 1 "$name.err")"
        # Scaled once more than the headless picture: a little softer still.
        "$image_diff" --frame title.png "$name.png" 4.0 "diff-$name.png"
    done
done

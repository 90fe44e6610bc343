#!/usr/bin/env bash
# Automatic profiles on X11, end to end: the real program on the simulated
# keyboard under Xvfb with a window manager that keeps _NET_ACTIVE_WINDOW,
# two windows of different classes, rules A -> profile 2 and B -> profile 3.
# Activating each window switches the keyboard (keyweave-cli info shows it)
# and moves the main window's profile mark; switched off, nothing follows.
#
#   auto_profiles_x11_test.sh BIN_DIR
. "$(dirname "$0")/../../testsupport/xvfb_session.sh" "$1"

if ! command -v openbox >/dev/null; then
    echo "auto_profiles_x11: skipped, no EWMH window manager (openbox)"
    exit 77
fi
tests="$bin/../tests"
export XDG_SESSION_TYPE=x11
unset WAYLAND_DISPLAY XDG_CURRENT_DESKTOP
openbox >"$work/openbox.log" 2>&1 &
wm=$!
windows=()
stop_all() {
    kill "${windows[@]}" "$wm" 2>/dev/null || true
    cleanup
}
trap stop_all EXIT

cli() { "$bin/keyweave-cli" --simulate="$state" "$@"; }
cli auto add alphatest 1 || fail "auto add"
cli auto add betatest 2 || fail "auto add"
cli auto on || fail "auto on"

for class in alphatest betatest; do
    "$tests/keyweave-x11-test-window" "$class" "$class window" &
    windows+=($!)
done
start_keyweave
# The test windows below the main window, so its profile buttons stay visible.
for class in alphatest betatest; do
    id=$(xdotool search --sync --class "$class" | head -n 1)
    xdotool windowmove "$id" 0 800
done

active_profile() { cli info | sed -n 's/.*"activeProfile": \([0-9]*\).*/\1/p'; }
wait_profile() {
    for _ in $(seq 50); do
        [ "$(active_profile)" = "$1" ] && return 0
        sleep 0.1
    done
    return 1
}
# The profile button drawn in the accent colour: the one with the most green.
marked_profile() {
    local means=() r
    for key in FUNC_PROFILE1 FUNC_PROFILE2 FUNC_PROFILE3; do
        r=$(rect Main.ini "$key")
        IFS=, read -r x y w h <<<"$r"
        means+=(--mean "$((x + 2)),$((y + 2)),$((w - 4)),$((h - 4))")
    done
    "$tests/keyweave-screen-grab" --window "$main" "${means[@]}" 2>/dev/null |
        awk '{ if ($2 > best) { best = $2; which = NR - 1 } } END { print which }'
}
wait_marked() {
    for _ in $(seq 30); do
        [ "$(marked_profile)" = "$1" ] && return 0
        sleep 0.1
    done
    return 1
}
activate() { xdotool windowactivate --sync "$(xdotool search --class "$1" | head -n 1)"; }

activate alphatest
wait_profile 1 || fail "alphatest in front: the keyboard is on $(active_profile), not 1; $(cli auto focus 2>&1)"
wait_marked 1 || fail "alphatest in front: the window marks profile $(marked_profile), not 1"
activate betatest
wait_profile 2 || fail "betatest in front: the keyboard is on $(active_profile), not 2"
wait_marked 2 || fail "betatest in front: the window marks profile $(marked_profile), not 2"
focus=$(cli auto focus) || fail "auto focus failed"
grep -q '"appId": "betatest"' <<<"$focus" || fail "auto focus: $focus"
grep -q '"from": "keyweave"' <<<"$focus" || fail "auto focus did not ask the program: $focus"
grep -q '"rule": 2' <<<"$focus" || fail "auto focus names no rule 2: $focus"

# Switched off from the command line: the program takes it at once.
cli auto off || fail "auto off"
activate alphatest
sleep 0.6
[ "$(active_profile)" = 2 ] || fail "switched off, the keyboard still followed alphatest"
# Switched off, the program's source rests; the command line asks X11 itself.
focus=$(cli auto focus) || fail "auto focus failed while switched off"
grep -q '"from": "desktop"' <<<"$focus" && grep -q '"appId": "alphatest"' <<<"$focus" ||
    fail "auto focus while switched off: $focus"

stop_keyweave
echo "auto_profiles_x11: 1 passed, 0 failed"

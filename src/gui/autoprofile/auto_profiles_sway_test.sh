#!/usr/bin/env bash
# Automatic profiles on a wlroots compositor, end to end: a headless sway with
# two foot terminals of different app ids, the focus moved with swaymsg, the
# real program (on the simulated keyboard, drawn offscreen) following it
# through the foreign-toplevel protocol. sway refuses root, so it and its
# clients run as an unprivileged user when the test runs as root; Keyweave
# runs as the test's user. Then sway goes away (the program says so) and
# comes back (the program follows again).
#
#   auto_profiles_sway_test.sh BIN_DIR
set -euo pipefail

bin=$(cd "$1" && pwd)
for tool in sway swaymsg foot; do
    if ! command -v "$tool" >/dev/null; then
        echo "auto_profiles_sway: skipped, $tool is not installed"
        exit 77
    fi
done
work=$(mktemp -d)
chmod 755 "$work"
export HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
export XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=offscreen
export XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=sway
unset DISPLAY
mkdir -m 700 "$XDG_RUNTIME_DIR"
state="$work/kb.state"
desktop="$work/desktop" # sway's own runtime folder
mkdir -m 700 "$desktop"
as_desktop=()
if [ "$(id -u)" -eq 0 ]; then
    chown 65534:65534 "$desktop"
    as_desktop=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
printf 'output * bg #202020 solid_color\n' >"$work/sway.config"
chmod 644 "$work/sway.config"

sway_pid=
app=
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null || true
    [ -n "$sway_pid" ] && kill "$sway_pid" 2>/dev/null || true
    sleep 0.2
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    sed 's/^/  keyweave: /' "$work/keyweave.log" >&2 2>/dev/null || true
    sed 's/^/  sway: /' "$work/sway.log" 2>/dev/null | tail -n 5 >&2 || true
    exit 1
}
# A program of the desktop's session, as its user.
desktop_run() {
    "${as_desktop[@]}" env -i HOME="$work" XDG_RUNTIME_DIR="$desktop" WAYLAND_DISPLAY=wayland-1 \
        SWAYSOCK="$desktop/sway.sock" PATH=/usr/bin:/bin "$@"
}
start_sway() {
    "${as_desktop[@]}" env -i HOME="$work" XDG_RUNTIME_DIR="$desktop" SWAYSOCK="$desktop/sway.sock" \
        WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 PATH=/usr/bin:/bin \
        sway -c "$work/sway.config" >>"$work/sway.log" 2>&1 &
    sway_pid=$!
    for _ in $(seq 100); do
        [ -S "$desktop/wayland-1" ] && [ -S "$desktop/sway.sock" ] && break
        sleep 0.1
    done
    [ -S "$desktop/wayland-1" ] || fail "sway did not start"
    for id in alphatest betatest; do
        desktop_run foot --app-id="$id" --title="$id terminal" sleep 600 >/dev/null 2>&1 &
    done
    for _ in $(seq 100); do
        tree=$(desktop_run swaymsg -t get_tree 2>/dev/null || true)
        grep -q '"app_id": "alphatest"' <<<"$tree" && grep -q '"app_id": "betatest"' <<<"$tree" &&
            return 0
        sleep 0.1
    done
    fail "the foot terminals did not open"
}
export WAYLAND_DISPLAY="$desktop/wayland-1"
cli() { "$bin/keyweave-cli" --simulate="$state" "$@"; }
active_profile() { cli info | sed -n 's/.*"activeProfile": \([0-9]*\).*/\1/p'; }
wait_profile() {
    for _ in $(seq 50); do
        [ "$(active_profile)" = "$1" ] && return 0
        sleep 0.1
    done
    return 1
}
focus() { desktop_run swaymsg "[app_id=$1] focus" >/dev/null; }

start_sway
cli auto add alphatest 1 || fail "auto add"
cli auto add betatest 2 || fail "auto add"
cli auto on || fail "auto on"
"$bin/keyweave" --simulate="$state" >"$work/keyweave.log" 2>&1 &
app=$!
for _ in $(seq 100); do
    cli auto focus 2>/dev/null | grep -q '"from": "keyweave"' && break
    sleep 0.1
done
cli auto focus | grep -q '"source": "wlroots"' || fail "the program does not follow sway: $(cli auto focus 2>&1)"

focus alphatest
wait_profile 1 || fail "alphatest in front: the keyboard is on $(active_profile), not 1"
focus betatest
wait_profile 2 || fail "betatest in front: the keyboard is on $(active_profile), not 2"

# The compositor goes away: the program notices and says so.
kill "$sway_pid"
wait "$sway_pid" 2>/dev/null || true
sway_pid=
for _ in $(seq 50); do
    gone=$(cli auto focus 2>&1 || true)
    grep -q "Wayland compositor" <<<"$gone" && break
    sleep 0.1
done
grep -q "connection to the Wayland compositor was lost" <<<"$gone" || fail "sway gone: $gone"
# It comes back: switching goes on.
start_sway
focus alphatest
wait_profile 1 || fail "after sway came back: the keyboard is on $(active_profile), not 1"

"$bin/keyweave" /Kill
wait "$app" || true
app=
echo "auto_profiles_sway: 1 passed, 0 failed"

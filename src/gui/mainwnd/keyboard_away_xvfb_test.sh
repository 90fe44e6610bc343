#!/usr/bin/env bash
# A desktop without a tray (Xvfb has none) and a FUSE keyboard that is
# unplugged and plugged again: the window stays visible throughout, shows the
# keyboard away (a key click opens nothing) and comes back to life within two
# seconds of the plug (a key click opens its editor).
#
#   keyboard_away_xvfb_test.sh BIN_DIR
. "$(dirname "$0")/../../testsupport/xvfb_session.sh" "$1"

if [ ! -r /dev/fuse ] || ! command -v fusermount3 >/dev/null; then
    echo "keyboard_away: skipped, FUSE cannot be used here"
    exit 0
fi
root="$work/root"
mkdir -p "$root"
"$bin/keyweave-simkbd" --mount "$root" --state "$work/fuse.state" >"$work/simkbd.log" 2>&1 &
simkbd=$!
unmount() {
    fusermount3 -u "$root" 2>/dev/null || true
    kill "$simkbd" 2>/dev/null || true
    cleanup
}
trap unmount EXIT
for _ in $(seq 100); do [ -e "$root/control" ] && break; sleep 0.1; done
[ -e "$root/control" ] || fail "the FUSE keyboard did not come up"

"$bin/keyweave" --hid-root "$root" >"$work/keyweave.log" 2>&1 &
app=$!
main=$(wait_window 1000x560) || fail "the main window did not appear"
sleep 0.5

visible() { [ -n "$(windows_of_size 1000x560)" ]; }

echo unplug >"$root/control"
for _ in $(seq 15); do
    visible || fail "the window disappeared when the keyboard was unplugged"
    sleep 0.1
done
click Main.ini KEY_01E "$main"
[ -z "$(windows_of_size 680x460)" ] || fail "a key's editor opened while the keyboard was away"
visible || fail "the window disappeared while the keyboard was away"

echo plug >"$root/control"
plugged=$(date +%s%N)
editor=
while [ -z "$editor" ] && [ $(($(date +%s%N) - plugged)) -lt 2000000000 ]; do
    visible || fail "the window disappeared when the keyboard came back"
    click Main.ini KEY_01E "$main"
    editor=$(wait_window 680x460 2) || editor=
done
[ -n "$editor" ] || fail "2 s after the plug the window did not show the keyboard again"
echo "keyboard_away: the keyboard was back in the window" \
    "$((($(date +%s%N) - plugged) / 1000000)) ms after the plug"
click Composite.ini CONTROL_CANCEL "$editor"
"$bin/keyweave" /Kill
wait "$app" || true
app=
echo "1 passed, 0 failed"

#!/usr/bin/env bash
# Automatic profiles on KDE Plasma (Wayland), end to end: a virtual KWin on a
# session bus of the test's own, the real program (on the simulated keyboard,
# drawn offscreen) choosing the KWin source by the session, loading its script
# through KWin's scripting interface; two foot terminals of different app ids
# activated in turn by a script of the test's own. Each activation reaches the
# program through its bus interface and switches the keyboard. When the
# program ends, its script is unloaded.
#
#   auto_profiles_kwin_test.sh BIN_DIR        (run inside dbus-run-session)
set -euo pipefail

bin=$(cd "$1" && pwd)
for tool in kwin_wayland dbus-send; do
    if ! command -v "$tool" >/dev/null; then
        echo "auto_profiles_kwin: skipped, $tool is not installed"
        exit 77
    fi
done
if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
    exec dbus-run-session -- "$0" "$@"
fi
work=$(mktemp -d)
export HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
export XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
state="$work/kb.state"
kwin=
app=
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null || true
    [ -n "$kwin" ] && kill "$kwin" 2>/dev/null || true
    sleep 0.2
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    sed 's/^/  keyweave: /' "$work/keyweave.log" >&2 2>/dev/null || true
    tail -n 5 "$work/kwin.log" | sed 's/^/  kwin: /' >&2 || true
    exit 1
}
# KWin carries a file capability that a container may not grant; a copy
# without it runs the same (it only raises its own limits).
mkdir "$work/kwin"
cp "$(command -v kwin_wayland)" "$work/kwin/kwin_wayland"
env -u QT_QPA_PLATFORM "$work/kwin/kwin_wayland" --virtual --no-lockscreen --socket keyweave-kwin \
    >"$work/kwin.log" 2>&1 &
kwin=$!
for _ in $(seq 100); do
    dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
        org.freedesktop.DBus.Peer.Ping >/dev/null 2>&1 && break
    sleep 0.1
done
[ -S "$XDG_RUNTIME_DIR/keyweave-kwin" ] || fail "KWin did not start"
export WAYLAND_DISPLAY=keyweave-kwin XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=KDE
unset DISPLAY
for id in alphatest betatest; do
    QT_QPA_PLATFORM=wayland "$bin/../tests/keyweave-test-window" "$id" "$id window" >/dev/null 2>&1 &
done

cli() { "$bin/keyweave-cli" --simulate="$state" "$@"; }
cli auto add alphatest 1 >/dev/null || fail "auto add"
cli auto add betatest 2 >/dev/null || fail "auto add"
cli auto on >/dev/null || fail "auto on"
QT_QPA_PLATFORM=offscreen "$bin/keyweave" --simulate="$state" /Start >"$work/keyweave.log" 2>&1 &
app=$!
for _ in $(seq 100); do
    cli auto focus 2>/dev/null | grep -q '"source": "kwin"' && break
    sleep 0.1
done
cli auto focus | grep -q '"source": "kwin"' || fail "the program does not follow KWin: $(cli auto focus 2>&1)"

active_profile() { cli info | sed -n 's/.*"activeProfile": \([0-9]*\).*/\1/p'; }
wait_profile() {
    for _ in $(seq 50); do
        [ "$(active_profile)" = "$1" ] && return 0
        sleep 0.1
    done
    return 1
}
# Activates the window of an app id with a KWin script of the test's own.
activate() {
    local script="$work/activate-$1.js"
    cat >"$script" <<JS
var windows = workspace.windowList ? workspace.windowList() : workspace.clientList();
for (var i = 0; i < windows.length; ++i) {
    if (String(windows[i].resourceClass) === "$1") {
        if (workspace.windowList) { workspace.activeWindow = windows[i]; }
        else { workspace.activeClient = windows[i]; }
    }
}
JS
    dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
        org.kde.kwin.Scripting.unloadScript string:"keyweave-test-activate" >/dev/null
    dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
        org.kde.kwin.Scripting.loadScript string:"$script" string:"keyweave-test-activate" >/dev/null
    dbus-send --session --print-reply --dest=org.kde.KWin /Scripting org.kde.kwin.Scripting.start \
        >/dev/null
}
for _ in $(seq 100); do
    cli auto focus 2>/dev/null | grep -Eq '"appId": "(alpha|beta)test"' && break
    sleep 0.1
done
activate alphatest
wait_profile 1 || fail "alphatest in front: the keyboard is on $(active_profile), not 1; $(cli auto focus 2>&1)"
activate betatest
wait_profile 2 || fail "betatest in front: the keyboard is on $(active_profile), not 2; $(cli auto focus 2>&1)"

echo "auto_profiles_kwin: last seen $(cli auto focus | tr -d "\n ")"
QT_QPA_PLATFORM=offscreen "$bin/keyweave" /Kill
wait "$app" || true
app=
loaded=$(dbus-send --session --print-reply --dest=org.kde.KWin /Scripting \
    org.kde.kwin.Scripting.isScriptLoaded string:"keyweave-focus" | tail -n 1)
grep -q false <<<"$loaded" || fail "the program's KWin script is still loaded after it ended"
echo "auto_profiles_kwin: 1 passed, 0 failed"

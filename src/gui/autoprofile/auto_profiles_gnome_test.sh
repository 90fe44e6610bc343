#!/usr/bin/env bash
# Automatic profiles on GNOME (Wayland), end to end: a headless GNOME Shell on
# session and system buses of the test's own, with the program's extension in
# the user's extension folder (GNOME Shell 43/44 or 45+ format, by the shell's
# version). The real program (on the simulated keyboard, drawn offscreen)
# chooses the GNOME source by the session and switches the extension on; two
# Qt windows of different app ids take the focus as they open, and the first
# gets it back when the second closes. Each focus change reaches the program
# through its bus interface and switches the keyboard. Switched off in the
# shell, the extension is noticed as gone.
#
#   auto_profiles_gnome_test.sh BIN_DIR
set -euo pipefail

bin=$(cd "$1" && pwd)
for tool in gnome-shell dbus-daemon dbus-send; do
    if ! command -v "$tool" >/dev/null; then
        echo "auto_profiles_gnome: skipped, $tool is not installed"
        exit 77
    fi
done
if [ -z "${KEYWEAVE_GNOME_TEST_BUS:-}" ]; then
    exec env KEYWEAVE_GNOME_TEST_BUS=1 dbus-run-session -- "$0" "$@"
fi
work=$(mktemp -d)
export HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
export XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$XDG_RUNTIME_DIR"
state="$work/kb.state"
pids=()
app=
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null || true
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    sleep 0.3
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    sed 's/^/  keyweave: /' "$work/keyweave.log" >&2 2>/dev/null || true
    grep -E 'JS ERROR|keyweave' "$work/shell.log" | head -n 5 | sed 's/^/  shell: /' >&2 || true
    sed 's/^/  windows: /' "$work/windows.log" >&2 2>/dev/null || true
    shell_call org.gnome.Shell.Extensions.GetExtensionInfo string:keyweave@example.org 2>&1 |
        tr -s ' \n' ' ' | sed 's/^/  extension: /' >&2 || true
    exit 1
}
shell_call() {
    dbus-send --session --print-reply --dest=org.gnome.Shell /org/gnome/Shell "$@"
}

# The shell asks the login manager on the system bus; one of our own stands in.
dbus-daemon --session --nofork --print-address=3 3>"$work/system-bus" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/system-bus" ] && break; sleep 0.1; done
export DBUS_SYSTEM_BUS_ADDRESS=$(head -n 1 "$work/system-bus")

version=$(gnome-shell --version | sed -n 's/.* \([0-9][0-9]*\)\..*/\1/p')
format=45
[ "$version" -lt 45 ] && format=43
mkdir -p "$XDG_DATA_HOME/gnome-shell/extensions"
cp -r "$bin/gnome-shell/$format/keyweave@example.org" "$XDG_DATA_HOME/gnome-shell/extensions/"

# Settings in the shell's memory: switching the extension on takes effect at
# once, not after a round through the settings service.
GSETTINGS_BACKEND=memory gnome-shell --headless --wayland --wayland-display keyweave-gnome \
    --virtual-monitor 1024x768 >"$work/shell.log" 2>&1 &
pids+=($!)
# Once its start-up is over, as when the user's session has come up.
for _ in $(seq 300); do
    grep -q "GNOME Shell started" "$work/shell.log" && break
    sleep 0.1
done
shell_call org.gnome.Shell.Extensions.GetExtensionInfo string:keyweave@example.org |
    grep -q '"uuid"' || fail "GNOME Shell $version did not start or does not see the extension"
# The session starts in the overview, where a new window does not take the focus.
shell_call org.freedesktop.DBus.Properties.Set string:org.gnome.Shell string:OverviewActive \
    variant:boolean:false >/dev/null
export WAYLAND_DISPLAY=keyweave-gnome XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME
unset DISPLAY

cli() { "$bin/keyweave-cli" --simulate="$state" "$@"; }
cli auto add alphatest 1 >/dev/null || fail "auto add"
cli auto add betatest 2 >/dev/null || fail "auto add"
cli auto on >/dev/null || fail "auto on"
QT_QPA_PLATFORM=offscreen "$bin/keyweave" --simulate="$state" /Start >"$work/keyweave.log" 2>&1 &
app=$!
for _ in $(seq 100); do
    cli auto focus 2>/dev/null | grep -q '"source": "gnome-shell"' && break
    sleep 0.1
done
cli auto focus | grep -q '"source": "gnome-shell"' ||
    fail "the program does not follow GNOME Shell: $(cli auto focus 2>&1)"

active_profile() { cli info | sed -n 's/.*"activeProfile": \([0-9]*\).*/\1/p'; }
wait_profile() {
    for _ in $(seq 80); do
        [ "$(active_profile)" = "$1" ] && return 0
        sleep 0.1
    done
    return 1
}
window() {
    QT_QPA_PLATFORM=wayland "$bin/../tests/keyweave-test-window" "$1" "$1 window" \
        >>"$work/windows.log" 2>&1 &
    pids+=($!)
    echo $!
}
window alphatest >/dev/null
wait_profile 1 || fail "alphatest opened: the keyboard is on $(active_profile), not 1; $(cli auto focus 2>&1)"
beta=$(window betatest)
wait_profile 2 || fail "betatest opened: the keyboard is on $(active_profile), not 2; $(cli auto focus 2>&1)"
kill "$beta"
wait_profile 1 || fail "betatest closed: the keyboard is on $(active_profile), not 1; $(cli auto focus 2>&1)"
echo "auto_profiles_gnome: GNOME Shell $version, extension format $format: $(cli auto focus | tr -d '\n ')"

# The user switches the extension off: the program says so.
shell_call org.gnome.Shell.Extensions.DisableExtension string:keyweave@example.org >/dev/null
for _ in $(seq 50); do
    off=$(cli auto focus 2>&1 || true)
    grep -q "switched off" <<<"$off" && break
    sleep 0.1
done
grep -q "switched off" <<<"$off" || fail "the extension was switched off, the program says: $off"

QT_QPA_PLATFORM=offscreen "$bin/keyweave" /Kill
wait "$app" || true
app=
echo "auto_profiles_gnome: 1 passed, 0 failed"

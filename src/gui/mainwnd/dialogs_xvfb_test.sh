#!/usr/bin/env bash
# The profile manager and the firmware update in the real program under a real
# X server, driven with xdotool at the skin's rectangles: a new profile file
# from the folder button; the update dialog from the menu, which refuses a
# program that may not run without touching the keyboard, and whose Update
# sends the simulated keyboard to boot mode and starts the chosen program; the
# keyboard leaves and comes back, with the window up all along (no tray).
#
#   dialogs_xvfb_test.sh BIN_DIR
. "$(dirname "$0")/../../testsupport/xvfb_session.sh" "$1"

# Answers the file dialog that is open now with a path.
answer_file_dialog() {
    sleep 1
    xdotool type --delay 20 "$1"
    xdotool key Return
    sleep 0.5
}

start_keyweave

# The folder button: a new profile file, then OK.
click Main.ini FUNC_PROFILES "$main"
manager=$(wait_window 520x350) || fail "the profile manager did not open"
click Profile.ini FUNC_ADD "$manager"
answer_file_dialog "$work/Evening.fwc"
[ "$(stat -c %s "$work/Evening.fwc" 2>/dev/null)" = 32832 ] ||
    fail "New did not write a 32832-byte profile file"
click Profile.ini CONTROL_OK "$manager"
wait_gone 520x350 || fail "OK did not close the profile manager"
grep -q "PROFILE00=.*4" "$XDG_CONFIG_HOME/keyweave/settings.ini" ||
    fail "the stored profile list does not hold four rows"

# The program's visible windows other than the ones given.
other_windows() {
    for id in $(xdotool search --onlyvisible --class keyweave 2>/dev/null); do
        case " $* " in *" $id "*) ;; *) echo "$id" ;; esac
    done
}

# An update program this user may not run: the update dialog says so and
# stays, and the keyboard is never sent to its boot mode, so it stays
# connected and the window up.
printf '#!/bin/sh\ntouch "%s/flashed"\n' "$work" >"$work/flash-not-executable"
click Main.ini CONTROL_MENU "$main"
xdotool key Down Down Down Return
update=$(wait_window 480x230) || fail "the menu did not open the update dialog"
click UpdateDlg.ini CONTROL_OPENButton "$update"
answer_file_dialog "$work/flash-not-executable"
click UpdateDlg.ini CONTROL_UPButton "$update"
message=
for _ in $(seq 50); do
    message=$(other_windows "$main" "$update" | head -n 1)
    [ -n "$message" ] && break
    sleep 0.1
done
[ -n "$message" ] || fail "no message for an update program that cannot be started"
# Long enough for a keyboard in boot mode to have gone.
sleep 3
[ -n "$(windows_of_size 480x230)" ] || fail "the update dialog closed with the message"
[ -e "$work/flashed" ] && fail "the program that may not run was run"
xdotool key Return
for _ in $(seq 30); do
    [ -z "$(other_windows "$main" "$update")" ] && break
    sleep 0.1
done
click UpdateDlg.ini CONTROL_CUPButton "$update"
wait_gone 480x230 || fail "Cancel update did not close the update dialog"
# The keyboard is still there: a key's editor opens (a keyboard away would not allow it).
click Main.ini KEY_01E "$main"
editor=$(wait_window 680x460) || fail "the keyboard left: it was sent to boot mode"
click Composite.ini CONTROL_CANCEL "$editor"
wait_gone 680x460 || fail "the key's editor did not close"

# The menu's firmware update: Open, Update, Yes.
cat >"$work/flash" <<SCRIPT
#!/bin/sh
touch "$work/flashed"
SCRIPT
chmod +x "$work/flash"
click Main.ini CONTROL_MENU "$main"
xdotool key Down Down Down Return
update=$(wait_window 480x230) || fail "the menu did not open the update dialog"
click UpdateDlg.ini CONTROL_OPENButton "$update"
answer_file_dialog "$work/flash"
click UpdateDlg.ini CONTROL_UPButton "$update"
# Asked first whether to put the keyboard into boot mode: Yes.
sleep 1
xdotool key y
wait_gone 480x230 || fail "Update did not close the update dialog"
for _ in $(seq 50); do [ -e "$work/flashed" ] && break; sleep 0.1; done
[ -e "$work/flashed" ] || fail "the update program did not run"
# The keyboard left for its boot mode. Xvfb shows no tray, so the window
# stays up and waits for it instead of hiding where nothing brings it back.
sleep 1
[ -n "$(windows_of_size 1000x560)" ] || fail "the window went away with the keyboard, and no tray"

# The simulated keyboard comes back after a few seconds; a second start shows
# the running window, connected again.
sleep 5
"$bin/keyweave"
main=$(wait_window 1000x560) || fail "the window did not open again"
sleep 0.5
click Main.ini KEY_01E "$main"
editor=$(wait_window 680x460) ||
    fail "after the keyboard came back, a key's editor did not open (profile unknown)"
click Composite.ini CONTROL_CANCEL "$editor"
stop_keyweave
"$bin/keyweave-cli" --simulate="$state" info >/dev/null || fail "the state file is not readable"
echo "1 passed, 0 failed"

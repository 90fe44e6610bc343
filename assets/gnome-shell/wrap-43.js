// Keyweave automatic profiles, for GNOME Shell 43 and 44: tells Keyweave
// which application is in front, on every focus change and title change, by
// calling its session-bus interface. Nothing else is done or read.
'use strict';

const { Gio, GLib } = imports.gi;

@FOCUS_TELLER@
function init() {
    return new FocusTeller();
}

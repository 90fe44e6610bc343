// Keyweave automatic profiles, for GNOME Shell 45 and later: tells Keyweave
// which application is in front, on every focus change and title change, by
// calling its session-bus interface. Nothing else is done or read.

import Gio from 'gi://Gio';
import GLib from 'gi://GLib';
import {Extension} from 'resource:///org/gnome/shell/extensions/extension.js';

@FOCUS_TELLER@
export default class KeyweaveFocusExtension extends Extension {
    enable() {
        this._teller = new FocusTeller();
        this._teller.enable();
    }

    disable() {
        this._teller.disable();
        this._teller = null;
    }
}

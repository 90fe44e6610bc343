// The part of the GNOME Shell extension that both of its formats share:
// the build wraps it for GNOME Shell 43-44 (legacy imports) and 45+ (modules).

const BUS_NAME = 'org.example.keyweave.Keyweave';
const OBJECT_PATH = '/org/example/keyweave/Keyweave';
const INTERFACE = 'org.example.keyweave.Keyweave1';

class FocusTeller {
    enable() {
        this._window = null;
        this._titleHandler = 0;
        this._focusHandler = global.display.connect('notify::focus-window', () => this._follow());
        this._follow();
    }

    disable() {
        global.display.disconnect(this._focusHandler);
        this._forgetWindow();
    }

    _forgetWindow() {
        if (this._window && this._titleHandler)
            this._window.disconnect(this._titleHandler);
        this._window = null;
        this._titleHandler = 0;
    }

    _follow() {
        this._forgetWindow();
        this._window = global.display.focus_window;
        if (this._window)
            this._titleHandler = this._window.connect('notify::title', () => this._tell());
        this._tell();
    }

    _tell() {
        const window = this._window;
        // The X11 class, or the Wayland app id, as Mutter keeps both.
        const appId = window ? String(window.get_wm_class() || '') : '';
        const title = window ? String(window.get_title() || '') : '';
        Gio.DBus.session.call(BUS_NAME, OBJECT_PATH, INTERFACE, 'WindowActivated',
            new GLib.Variant('(ss)', [appId.substring(0, 255), title.substring(0, 1000)]),
            null, Gio.DBusCallFlags.NO_AUTO_START, 1000, null, (connection, result) => {
                try {
                    connection.call_finish(result);
                } catch (e) {
                    // Keyweave not running, or switching is off: nothing to do.
                }
            });
    }
}

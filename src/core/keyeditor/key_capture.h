#pragma once
// What the single-key tab does with a key event while it captures: pass it
// on, swallow it, swallow it and take its key as the key's new function, or
// leave the capture for the dialog's buttons.

#include "core/keys/evdev_keys.h"

namespace kw {

struct CaptureDecision {
    bool swallow = false; // the event goes no further (no shortcut, no dialog key)
    bool take = false;    // the code becomes the captured key
    bool leave = false;   // Ctrl+Tab: the capture ends and the buttons get the focus
    bool operator==(const CaptureDecision&) const = default;
};

// Left and right Ctrl.
bool IsControlKey(KeyCode code);

// The two Windows keys and Menu are taken on every press, repeat and release,
// whatever the keyboard/mouse choice, because the desktop would act on them
// otherwise. Events without a code and media keys pass on. Everything else
// is swallowed and taken in keyboard mode only: a fresh press, or any event of
// Print Screen (which many systems report on release only). Enter, Escape,
// Space, Tab and the arrows are keys like any other; only a fresh Tab press
// while a Ctrl key is down (`controlHeld`) leaves the capture. A key function
// is one key, never a chord, so that gesture costs no key the user could want.
CaptureDecision DecideCapture(const KeyStroke& stroke, bool mouseMode, bool controlHeld = false);

} // namespace kw

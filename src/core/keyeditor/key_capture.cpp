/*
 * Sorts one key stroke into a CaptureDecision by checking in a fixed order: Windows and Menu keys,
 * then strokes with no code or a media code, then a fresh Ctrl+Tab, then every other key.
 */
#include "core/keyeditor/key_capture.h"

#include "core/keys/media_keys.h"

namespace kw {
namespace {

constexpr KeyCode kTab = 0x00F;
constexpr KeyCode kLeftCtrl = 0x01D;
constexpr KeyCode kRightCtrl = 0x11D;
constexpr KeyCode kPrintScreen = 0x137;
constexpr KeyCode kLeftWindows = 0x15B;
constexpr KeyCode kRightWindows = 0x15C;
constexpr KeyCode kMenu = 0x15D;

} // namespace

bool IsControlKey(KeyCode code) {
    return code == kLeftCtrl || code == kRightCtrl;
}

CaptureDecision DecideCapture(const KeyStroke& stroke, bool mouseMode, bool controlHeld) {
    const KeyCode k = stroke.code;
    if (k == kLeftWindows || k == kRightWindows || k == kMenu) {
        return {true, true};
    }
    if (k == kNoKey || IsMediaKeyCode(k)) {
        return {false, false};
    }
    if (k == kTab && controlHeld && stroke.isFreshPress()) {
        return {.swallow = true, .take = false, .leave = true};
    }
    // Example: in keyboard mode a repeat of B gives swallow without take, while a release of Print
    // Screen gives swallow and take.
    const bool take = !mouseMode && (stroke.isFreshPress() || k == kPrintScreen);
    return {true, take};
}

} // namespace kw

#include "core/macros/macro_recorder.h"

#include "core/keys/media_keys.h"
#include "core/macros/macro_working_set.h"

#include <algorithm>
#include <chrono>
#include <iterator>

namespace kw {

namespace {

bool isWindowsKey(KeyCode code) {
    return code == kLeftWindowsKey || code == kRightWindowsKey;
}

// Sys Req, KL, KR and Print Screen: some systems report only their release.
// Here the press arrives too, so a press is made up only for a release whose
// press was never seen.
constexpr KeyCode kReleaseOnlyKeys[] = {0x054, 0x071, 0x072, 0x137};

int releaseOnlySlot(KeyCode code) {
    for (std::size_t i = 0; i < std::size(kReleaseOnlyKeys); ++i) {
        if (kReleaseOnlyKeys[i] == code) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace

std::uint32_t MillisecondTicks() {
    const auto since = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

MacroRecorder::MacroRecorder(MacroWorkingSet& set, Clock clock)
    : set_(set), clock_(std::move(clock)) {}

void MacroRecorder::Start() {
    recording_ = true;
    lastEventTime_ = clock_();
    heldWindowsKey_ = kNoKey;
    pressedReleaseOnlyKeys_.reset();
}

void MacroRecorder::Stop() {
    recording_ = false;
}

void MacroRecorder::Toggle() {
    if (recording_) {
        Stop();
    } else {
        Start();
    }
}

bool MacroRecorder::KeyEvent(const KeyStroke& stroke) {
    if (!recording_) {
        return false;
    }
    // The held Windows key is forgotten on any release, whatever key it was.
    if (stroke.isRelease()) {
        heldWindowsKey_ = kNoKey;
    }
    if (stroke.code == kNoKey || IsMediaKeyCode(stroke.code)) {
        return false; // media keys keep working while recording
    }
    if (isWindowsKey(stroke.code) && !stroke.isRelease()) {
        // Some event sources report a held Windows key's repeats as presses.
        const bool repeat = stroke.code == heldWindowsKey_;
        heldWindowsKey_ = stroke.code;
        if (repeat) {
            return true;
        }
    }
    if (stroke.isAutoRepeat()) {
        return true;
    }
    const std::uint32_t now = clock_();
    if (const int slot = releaseOnlySlot(stroke.code); slot >= 0) {
        const auto bit = static_cast<std::size_t>(slot);
        if (stroke.isRelease() && !pressedReleaseOnlyKeys_.test(bit)) {
            record(stroke.code, false, kMadeUpPressGapMs);
        }
        pressedReleaseOnlyKeys_.set(bit, !stroke.isRelease());
    }
    record(stroke.code, stroke.isRelease(), now - lastEventTime_);
    lastEventTime_ = now;
    return true;
}

void MacroRecorder::record(KeyCode code, bool isRelease, std::uint32_t offeredGap) {
    // The keyboard holds no longer pause than the editor lets anyone type; a
    // longer gap is stored as that, so the row shows what the key will play.
    const std::uint32_t gap = std::min(offeredGap, kTypedDelayMaxMs);
    const MacroAction action{recordDelay_ ? gap : kFixedRecordGapMs, code,
                             static_cast<std::uint16_t>(isRelease ? 1 : 0)};
    // Past the 2000-row limit, or with no macro current, nothing is added and
    // recording goes on.
    set_.InsertAction(
        action, InsertOptions{
                    .grey = true, .markChanged = true, .afterSelection = true, .keepDelay = false});
}

} // namespace kw

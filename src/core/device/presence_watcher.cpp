/*
 * Watches on its own thread for the keyboard's configuration interface to appear and disappear,
 * and keeps DeviceLinkState and the DeviceWindow in step. start sets up the platform's change
 * watch, when there is one, and launches run; stop sets stopping_, wakes any wait and joins. run
 * probes once, then loops: it checks that an open interface still exists, scans when none is open,
 * and pauses between looks. OnDevicePresenceChanged acts only on transitions.
 */
#include "core/device/presence_watcher.h"

#include "core/device/commands.h"
#include "core/device/interface_selection.h"

namespace kw {

PresenceWatcher::PresenceWatcher(HidDevice& device, Transport& transport, DeviceLinkState& state,
                                 DeviceWindow& window, PresenceTimings timings)
    : device_(device), transport_(transport), state_(state), window_(window), timings_(timings) {}

PresenceWatcher::~PresenceWatcher() {
    stop();
}

void PresenceWatcher::start() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = false;
    }
    // Made before the thread starts, so run and pause see it; without a change watch, pause falls
    // back to polling.
    changes_ = device_.backend().watchChanges();
    thread_ = std::thread([this] { run(); });
}

void PresenceWatcher::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (changes_) {
        changes_->stop();
    }
    if (thread_.joinable()) {
        thread_.join();
    }
    // Reset only after the join, since the thread's pause uses it.
    changes_.reset();
}

bool PresenceWatcher::pause(std::chrono::milliseconds duration) {
    if (changes_) {
        // A device change or stop ends this wait early; stopping_ then decides whether the loop
        // goes on.
        changes_->wait(duration, device_.connection().get());
        std::lock_guard lock(mutex_);
        return !stopping_;
    }
    std::unique_lock lock(mutex_);
    // The predicate makes wait_for return true once stopping_ is set, so pause returns false.
    return !wake_.wait_for(lock, duration, [this] { return stopping_; });
}

std::chrono::milliseconds PresenceWatcher::presentWait() const {
    // A removal the platform reports ends the wait at once; without such
    // reports the handle and the node are polled.
    return changes_ ? timings_.presentCheck : timings_.presentPoll;
}

bool PresenceWatcher::wakeUpProbe() {
    // One information read wakes a keyboard that sleeps until it is spoken to.
    const InterfaceScan scan = openFirstMatching(device_, InterfaceRole::Configuration);
    if (scan.found) {
        state_.interfaceOpen = 1;
        DeviceInfo ignored;
        ReadDeviceInfo(transport_, ignored);
        state_.interfaceOpen = 0;
        device_.close();
    }
    // False only when the interfaces cannot be listed; a keyboard that is not found still lets run
    // go on.
    return scan.enumerated;
}

InterfaceScan PresenceWatcher::scan() {
    const InterfaceScan scan = openFirstMatching(device_, InterfaceRole::Configuration);
    if (scan.found) {
        interfacePath_ = device_.path();
    }
    return scan;
}

void PresenceWatcher::reportAccess(const InterfaceScan& scan) {
    // Reported only when it changes, and cleared to empty once the interface opens or no node
    // denies access.
    const std::string denied = !scan.found && scan.accessDenied ? scan.deniedPath : std::string();
    if (denied != deniedPath_) {
        deniedPath_ = denied;
        window_.reportAccessDenied(denied);
    }
}

void PresenceWatcher::run() {
    // The start delay applies only when a first presence was already handled; a stop during it
    // ends run.
    if (state_.firstPresenceHandled == 1 && !pause(timings_.startDelay)) {
        return;
    }
    // A platform that cannot list its interfaces ends the watcher.
    if (!wakeUpProbe()) {
        return;
    }
    bool initialReport = true;
    for (;;) {
        if (state_.interfaceOpen == 1) {
            // The node must exist and our handle must still reach it: a quick
            // re-plug can bring a new device to the same path.
            if (!device_.exists(interfacePath_) || !device_.isAlive()) {
                // Marked closed before the report, so the scan below can pick up a device
                // re-plugged at the same path in the same pass.
                state_.interfaceOpen = 0;
                OnDevicePresenceChanged(0);
            }
        }
        if (state_.interfaceOpen == 0) {
            const InterfaceScan found = scan();
            if (!found.enumerated) {
                break;
            }
            reportAccess(found);
            if (found.found) {
                state_.interfaceOpen = 1;
                OnDevicePresenceChanged(1);
            }
            // The first scan reports its result even when nothing was found;
            // postStartedWithoutKeyboard goes out only if no presence was handled before.
            if (initialReport) {
                initialReport = false;
                OnDevicePresenceChanged(state_.interfaceOpen);
                if (state_.interfaceOpen == 0) {
                    if (state_.firstPresenceHandled == 0) {
                        window_.postStartedWithoutKeyboard();
                    }
                    state_.firstPresenceHandled = 1;
                }
            }
        }
        if (!pause(state_.interfaceOpen == 1 ? presentWait() : timings_.absentPoll)) {
            break;
        }
    }
    state_.interfaceOpen = 0;
    device_.close();
}

void PresenceWatcher::OnDevicePresenceChanged(int present) {
    if (present == state_.devicePresent) {
        return;
    }
    if (present == 0) {
        state_.keyboard.currentProfile = kProfileUnknown;
        window_.closeEditors();
        window_.hideWindow();
        window_.setPresenceIcon(kIconKeyboardAbsent);
    } else {
        window_.checkFirmwareVersion();
        std::array<std::uint8_t, kKeyTableTransferBytes> bytes{};
        KeyMatrix matrix{};
        // A failed or undecodable default matrix prompts only while the keyboard is still there,
        // so a keyboard pulled out during the read gets no prompt.
        if (ReadDefaultMatrix(transport_, bytes) == kCommandOk &&
            keyMatrixFromBytes(bytes, matrix)) {
            state_.keyboard.defaultMatrix.replace(matrix);
        } else if (device_.isAlive()) {
            window_.showDefaultMatrixPrompt();
        }
        DeviceInfo info;
        if (ReadDeviceInfo(transport_, info) == kCommandOk) {
            state_.keyboard.macroCapacity = info.macroCapacityBytes();
        }
        // A keyboard that left during the sequence is reported gone at the
        // next look; reading it now would only fail, with a second message.
        if (device_.isAlive()) {
            window_.refreshProfiles();
        }
        window_.setPresenceIcon(kIconKeyboardPresent);
    }
    // devicePresent changes only after the whole sequence; the first transition handled posts the
    // show request only when it is an arrival.
    state_.devicePresent = present;
    if (state_.firstPresenceHandled == 0) {
        if (present == 1) {
            window_.postShowWindow();
        }
        state_.firstPresenceHandled = 1;
    }
}

} // namespace kw

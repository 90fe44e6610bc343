/*
 * Owns one command's connection to the keyboard, real or simulated. The constructor picks the
 * backend from the options, stacks a HidDevice and a Transport on it, and shares one keyboard lock
 * with the transport. connect must succeed before the transport is used: it checks the simulated
 * state file, opens the first configuration interface and takes the lock if the constructor had
 * not. The destructor closes the device, writes simulated state back where allowed, releases the
 * lock and records in the context whether the keyboard was written; lockHeld_ and interfaceOpen_
 * are the state these steps share.
 */
#include "cli/device_session.h"

#include "core/base/utf8_path.h"
#include "core/device/access_help.h"
#include "core/device/interface_selection.h"

#include <iomanip>
#include <ostream>
#include <sstream>

namespace kw::cli {

namespace {

// Two lowercase hex digits per byte, separated by single spaces: {0x0a, 0xff} gives "0a ff", and
// an empty span gives "".
std::string hex(std::span<const std::uint8_t> bytes) {
    std::ostringstream out;
    out << std::hex << std::setfill('0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out << (i ? " " : "") << std::setw(2) << static_cast<int>(bytes[i]);
    }
    return out.str();
}

} // namespace

DeviceSession::DeviceSession(Context& context)
    : context_(context), choice_{context.options.simulate, context.options.simulateState,
                                 context.options.hidRoot} {
    // device_ is still null when the lock is attached, so the lambda checks it and reports an
    // empty path until the device exists.
    sim::attachKeyboardLock(lock_, choice_,
                            [this] { return device_ ? device_->path() : std::string(); });
    if (choice_.simulate && choice_.simulateState) {
        // Another command loading the same file meanwhile would lose one of the two changes.
        lockHeld_ = lock_.lock(&busyHolder_);
    }
    // Order matters: the device wraps the backend, and the transport wraps the device and refers
    // to interfaceOpen_, which connect sets to 1 later.
    keyboard_ = sim::chooseKeyboardBackend(choice_);
    device_ = std::make_unique<HidDevice>(*keyboard_.backend);
    transport_ = std::make_unique<Transport>(*device_, interfaceOpen_);
    transport_->shareSequenceLock(lock_);
    if (context.options.trace) {
        transport_->setObserver(
            [&err = context.err](ReportDirection d, std::span<const std::uint8_t> bytes) {
                // Trace lines go to stderr, "> " for written reports and "< " for read ones.
                err << (d == ReportDirection::Written ? "> " : "< ") << hex(bytes) << '\n';
            });
    }
}

DeviceSession::~DeviceSession() {
    device_->close();
    saveState();
    if (lockHeld_) {
        lock_.unlock();
    }
    // The flag is only raised here, never cleared, so a write recorded by an earlier session is
    // kept.
    context_.keyboardChanged = context_.keyboardChanged || transport_->keyboardWritten();
}

// A state file we could not read is left as it is rather than overwritten,
// and one another command holds is not ours to write.
bool DeviceSession::saveState() {
    // With a state file but no lock nothing is written and false is returned; otherwise the save
    // call decides.
    if (choice_.simulateState && !lockHeld_) {
        return false;
    }
    return sim::saveKeyboardState(keyboard_, choice_);
}

int DeviceSession::failBusy() {
    // busyHolder_ is filled by a failed lock attempt; when it is empty the holder is unknown.
    return fail(context_, kExitNoKeyboard,
                "the keyboard is in use by " +
                    (busyHolder_.empty() ? std::string("another program") : busyHolder_) +
                    "; nothing was changed, try again when it has finished");
}

int DeviceSession::connect() {
    // For a state file the constructor already tried the lock, so failing here means another
    // command holds it.
    if (choice_.simulateState && !lockHeld_) {
        return failBusy();
    }
    if (keyboard_.stateLoadFailed) {
        return fail(context_, kExitUsage,
                    Utf8OfPath(*context_.options.simulateState) +
                        " is not a simulated keyboard state file");
    }
    // A missing state file is created now, with a factory-fresh keyboard.
    if (keyboard_.keyboard && context_.options.simulateState && !saveState()) {
        return fail(context_, kExitUsage,
                    "cannot write " + Utf8OfPath(*context_.options.simulateState));
    }
    const InterfaceScan scan = openFirstMatching(*device_, InterfaceRole::Configuration);
    if (scan.found) {
        // For a real keyboard the lock is taken only once the interface is found, and the device
        // is closed again if another program holds it.
        if (!lockHeld_) {
            lockHeld_ = lock_.lock(&busyHolder_);
            if (!lockHeld_) {
                device_->close();
                return failBusy();
            }
        }
        // The transport refers to this field and sees the interface as open from now on.
        interfaceOpen_ = 1;
        return kExitOk;
    }
    // Checked in order: permission denied, with the udev rule commands, then failure to list
    // devices, then nothing found.
    if (scan.accessDenied) {
        return fail(context_, kExitNoKeyboard,
                    "the keyboard is connected but " + scan.deniedPath +
                        " cannot be opened (permission denied). Install the udev rule:\n" +
                        accessRuleCommands(context_.programFolder / "70-keyweave.rules") +
                        "\nthen unplug the keyboard and plug it in again");
    }
    if (!scan.enumerated) {
        return fail(context_, kExitNoKeyboard, "cannot list the HID devices");
    }
    return fail(context_, kExitNoKeyboard, "no keyboard found");
}

} // namespace kw::cli

/*
 * Every override appends a fixed name to one list under a mutex and wakes all waiters; for a
 * denied path or an icon, the argument is added to the name. Tests read the list with calls or
 * count, or block in waitFor until a name has appeared often enough.
 */
#pragma once
// A DeviceWindow for tests: records every call in order and lets a test wait
// for one to happen.

#include "core/device/device_window.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace kw::testing {

class RecordingWindow : public DeviceWindow {
public:
    void checkFirmwareVersion() override { record("version"); }
    void refreshProfiles() override { record("refresh"); }
    void closeEditors() override { record("close-editors"); }
    void hideWindow() override { record("hide"); }
    void showDefaultMatrixPrompt() override { record("matrix-prompt"); }
    void postShowWindow() override { record("show"); }
    void postStartedWithoutKeyboard() override { record("absent-at-start"); }
    void armLightingRefresh() override { record("lighting"); }
    void reportAccessDenied(const std::string& deniedPath) override {
        record("denied " + deniedPath);
    }
    void setPresenceIcon(int icon) override { record("icon " + std::to_string(icon)); }
    // onEventIcon runs after record has released the mutex, so the callback may call back into
    // this window without deadlocking.
    void setEventIcon() override {
        record("event-icon");
        if (onEventIcon) {
            onEventIcon();
        }
    }
    void restorePresenceIcon() override { record("restore-icon"); }

    std::vector<std::string> calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }
    std::size_t count(const std::string& call) const {
        std::lock_guard lock(mutex_);
        return static_cast<std::size_t>(std::count(calls_.begin(), calls_.end(), call));
    }
    // True when `call` has been made at least `times` times within the wait.
    bool waitFor(const std::string& call, std::size_t times = 1,
                 std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        // The whole list is counted on every wake, so calls made before the wait began count too;
        // clear the list first to count only new ones.
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [&] {
            return static_cast<std::size_t>(std::count(calls_.begin(), calls_.end(), call)) >=
                   times;
        });
    }
    void clear() {
        std::lock_guard lock(mutex_);
        calls_.clear();
    }

    std::function<void()> onEventIcon; // runs inside setEventIcon, on the worker

private:
    void record(std::string call) {
        {
            std::lock_guard lock(mutex_);
            calls_.push_back(std::move(call));
        }
        // Notified after the lock is released, so a woken waiter can take the mutex at once.
        changed_.notify_all();
    }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> calls_;
};

} // namespace kw::testing

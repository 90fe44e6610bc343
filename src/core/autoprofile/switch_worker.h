#pragma once
// Automatic switches run off the window's thread: a switch waits for the
// keyboard lock when another program holds the keyboard, and the window must
// not stand still meanwhile. One attempt at a time; a request that arrives
// while one runs replaces any request still queued, so only the latest focus
// change is carried out.

#include "core/autoprofile/auto_switch_plan.h"

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace kw {

class SwitchWorker {
public:
    // `attempt` runs on the worker's thread; `done` too, right after it.
    using Attempt = std::function<SwitchOutcome(int profile)>;
    using Done = std::function<void(int profile, SwitchOutcome outcome)>;

    SwitchWorker(Attempt attempt, Done done);
    // Waits for an attempt under way.
    ~SwitchWorker();
    SwitchWorker(const SwitchWorker&) = delete;
    SwitchWorker& operator=(const SwitchWorker&) = delete;

    void request(int profile);

private:
    void run(std::stop_token stop);

    Attempt attempt_;
    Done done_;
    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::optional<int> queued_;
    std::jthread thread_; // last: it stops before the members it uses go
};

} // namespace kw

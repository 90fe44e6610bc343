/*
 * Runs switch attempts on a jthread. request stores the profile in a one-slot queue under the
 * mutex and wakes the thread. The thread empties the slot, then runs attempt and done outside the
 * lock.
 */
#include "core/autoprofile/switch_worker.h"

namespace kw {

SwitchWorker::SwitchWorker(Attempt attempt, Done done)
    : attempt_(std::move(attempt)), done_(std::move(done)),
      thread_([this](std::stop_token stop) { run(stop); }) {}

SwitchWorker::~SwitchWorker() {
    thread_.request_stop();
    wake_.notify_all();
}

void SwitchWorker::request(int profile) {
    {
        std::lock_guard guard(mutex_);
        queued_ = profile;
    }
    wake_.notify_all();
}

void SwitchWorker::run(std::stop_token stop) {
    for (;;) {
        int profile = 0;
        {
            std::unique_lock guard(mutex_);
            // Returns false only when a stop is requested while nothing is queued. The
            // destructor's notify_all wakes the wait for that.
            if (!wake_.wait(guard, stop, [this] { return queued_.has_value(); })) {
                return;
            }
            profile = *std::exchange(queued_, std::nullopt);
        }
        const SwitchOutcome outcome = attempt_(profile);
        done_(profile, outcome);
    }
}

} // namespace kw

/*
 * Checks that requests overtaken while an attempt is blocked are dropped, and that done receives
 * the profile and outcome that attempt returned.
 */
#include "core/autoprofile/switch_worker.h"

#include <future>
#include <gtest/gtest.h>
#include <vector>

namespace kw {
namespace {

TEST(SwitchWorker, RequestsWhileAnAttemptRunsLeaveOnlyTheLatest) {
    std::promise<void> entered;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::mutex mutex;
    std::vector<int> attempted;
    std::promise<void> finished;
    // Read and written only on the worker thread, so it needs no lock.
    bool first = true;
    SwitchWorker worker(
        [&](int profile) {
            if (first) {
                first = false;
                entered.set_value();
                released.wait(); // another program holds the keyboard
            }
            std::lock_guard guard(mutex);
            attempted.push_back(profile);
            return SwitchOutcome::Switched;
        },
        [&](int profile, SwitchOutcome) {
            if (profile == 2) {
                finished.set_value();
            }
        });
    worker.request(0);
    entered.get_future().wait();
    // Profile 0 is inside the blocked attempt when 1 and 2 arrive, so 2 replaces 1 in the slot and
    // only 0 and 2 are attempted.
    worker.request(1);
    worker.request(2);
    release.set_value();
    // done for profile 2 runs after its attempt pushed 2, so the vector is complete once finished
    // is set.
    ASSERT_EQ(finished.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    std::lock_guard guard(mutex);
    EXPECT_EQ(attempted, (std::vector<int>{0, 2}));
}

TEST(SwitchWorker, TellsEachOutcome) {
    std::promise<std::pair<int, SwitchOutcome>> told;
    SwitchWorker worker([](int) { return SwitchOutcome::Busy; },
                        [&](int profile, SwitchOutcome outcome) {
                            told.set_value({profile, outcome});
                        });
    worker.request(1);
    auto future = told.get_future();
    ASSERT_EQ(future.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_EQ(future.get(), std::make_pair(1, SwitchOutcome::Busy));
}

} // namespace
} // namespace kw

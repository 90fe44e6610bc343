/*
 * Drives FocusSettle through table-driven steps on a hand-made clock. It checks that each focus
 * change moves the deadline, that only the last window comes out once the settle time has passed,
 * and that clear drops a pending change.
 */
#include "core/autoprofile/focus_settle.h"

#include <gtest/gtest.h>

namespace kw {
namespace {

using namespace std::chrono_literals;
using Clock = FocusSettle::Clock;

TEST(FocusSettle, ChangesCloserThanTheSettleTimeSwitchOnceToWhereTheFocusRested) {
    struct Step {
        std::chrono::milliseconds at;
        const char* focus;   // a focus change at `at`, or nullptr: only look
        const char* settled; // what takeSettled gives at `at`, nullptr for nothing
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // In the Alt+Tab case the last change is at 240 ms, so the deadline is 240 + 150 = 390 ms: 389
    // gives nothing and 390 gives "e".
    const Case cases[] = {
        {"one change settles after 150 ms",
         {{0ms, "a", nullptr},
          {149ms, nullptr, nullptr},
          {150ms, nullptr, "a"},
          {400ms, nullptr, nullptr}}},
        {"Alt+Tab through five windows",
         {{0ms, "a", nullptr},
          {60ms, "b", nullptr},
          {120ms, "c", nullptr},
          {180ms, "d", nullptr},
          {240ms, "e", nullptr},
          {300ms, nullptr, nullptr},
          {389ms, nullptr, nullptr},
          {390ms, nullptr, "e"}}},
        {"changes further apart switch each time",
         {{0ms, "a", nullptr},
          {200ms, nullptr, "a"},
          {300ms, "b", nullptr},
          {460ms, nullptr, "b"}}},
        {"nothing pending", {{0ms, nullptr, nullptr}, {1000ms, nullptr, nullptr}}},
    };
    for (const Case& c : cases) {
        FocusSettle settle;
        // A default time_point serves as zero, so each step's offset is its time on the clock.
        const Clock::time_point start{};
        for (const Step& step : c.steps) {
            if (step.focus) {
                settle.focusChanged({step.focus, ""}, start + step.at);
                EXPECT_EQ(settle.deadline(), start + step.at + kFocusSettleTime) << c.name;
            }
            // Called at every step, so the steps between a change and its deadline check that
            // nothing comes out early.
            const auto settled = settle.takeSettled(start + step.at);
            if (step.settled) {
                ASSERT_TRUE(settled) << c.name << " at " << step.at.count();
                EXPECT_EQ(settled->appId, step.settled) << c.name;
                // Once the window is handed out nothing is pending. The 400 ms step of the first
                // case checks it is not handed out twice.
                EXPECT_EQ(settle.deadline(), std::nullopt) << c.name;
            } else {
                EXPECT_FALSE(settled) << c.name << " at " << step.at.count();
            }
        }
    }
}

TEST(FocusSettle, ClearForgetsAPendingChange) {
    // A 10 ms settle time, so by 1 s the change would long have settled had clear not dropped it.
    FocusSettle settle(10ms);
    settle.focusChanged({"a", ""}, Clock::time_point{});
    settle.clear();
    EXPECT_EQ(settle.deadline(), std::nullopt);
    EXPECT_FALSE(settle.takeSettled(Clock::time_point{} + 1s));
}

} // namespace
} // namespace kw

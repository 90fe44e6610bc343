/*
 * Tests the decisions of AutoSwitchPlan: which step a wanted profile leads to under given
 * conditions, and what an attempt's outcome does to what is wanted. The table tests also pin down
 * the order of the checks in step. Others show that an outcome for an older profile leaves a newer
 * wish alone, and that a waiting switch goes ahead once its obstacle is gone.
 */
#include "core/autoprofile/auto_switch_plan.h"

#include <gtest/gtest.h>

namespace kw {
namespace {

// Conditions with nothing in the way: switching on and the keyboard present on the given profile.
AutoSwitchConditions ready(int active) {
    AutoSwitchConditions c;
    c.enabled = true;
    c.keyboardPresent = true;
    c.activeProfile = active;
    return c;
}

TEST(AutoSwitchPlan, WhenASwitchHappensAndWhenItWaits) {
    struct Case {
        const char* name;
        std::optional<int> wanted;
        AutoSwitchConditions conditions;
        AutoSwitchStep step;
    };
    // Takes the conditions by value, so each case changes its own copy of ready(0).
    const auto with = [](AutoSwitchConditions c, auto change) {
        change(c);
        return c;
    };
    // "Already there" wins over edits, and an open editor wins over edits, because step checks the
    // active profile first and the editors before the edits. An unknown active profile (-1) never
    // equals a wanted one, so it switches.
    const Case cases[] = {
        {"another profile", 2, ready(0), AutoSwitchStep::Switch},
        {"active profile not known yet", 1, ready(-1), AutoSwitchStep::Switch},
        {"already there", 2, ready(2), AutoSwitchStep::Nothing},
        {"stay", std::nullopt, ready(0), AutoSwitchStep::Nothing},
        {"switched off", 2, with(ready(0), [](auto& c) { c.enabled = false; }),
         AutoSwitchStep::Nothing},
        {"keyboard absent", 2, with(ready(0), [](auto& c) { c.keyboardPresent = false; }),
         AutoSwitchStep::WaitForKeyboard},
        {"key editor open", 2, with(ready(0), [](auto& c) { c.keyEditorOpen = true; }),
         AutoSwitchStep::WaitForEditors},
        {"profile manager open", 2, with(ready(0), [](auto& c) { c.profileManagerOpen = true; }),
         AutoSwitchStep::WaitForEditors},
        {"unapplied edits", 2, with(ready(0), [](auto& c) { c.unappliedEdits = true; }),
         AutoSwitchStep::WaitForEdits},
        {"unapplied edits, already there", 0,
         with(ready(0), [](auto& c) { c.unappliedEdits = true; }), AutoSwitchStep::Nothing},
        {"editor open and edits", 1,
         with(ready(0),
              [](auto& c) {
                  c.keyEditorOpen = true;
                  c.unappliedEdits = true;
              }),
         AutoSwitchStep::WaitForEditors},
    };
    for (const Case& c : cases) {
        AutoSwitchPlan plan;
        plan.want(c.wanted);
        EXPECT_EQ(plan.step(c.conditions), c.step) << c.name;
    }
}

TEST(AutoSwitchPlan, ABusyKeyboardIsTriedAgainAFailedSwitchIsLeft) {
    struct Case {
        SwitchOutcome outcome;
        AutoSwitchStep next;
    };
    // Busy keeps the wish, so the same conditions lead to Switch again; Switched and Failed both
    // drop it.
    for (const Case c : {Case{SwitchOutcome::Busy, AutoSwitchStep::Switch},
                         Case{SwitchOutcome::Switched, AutoSwitchStep::Nothing},
                         Case{SwitchOutcome::Failed, AutoSwitchStep::Nothing}}) {
        AutoSwitchPlan plan;
        plan.want(2);
        ASSERT_EQ(plan.step(ready(0)), AutoSwitchStep::Switch);
        plan.attempted(2, c.outcome);
        EXPECT_EQ(plan.step(ready(0)), c.next) << static_cast<int>(c.outcome);
    }
}

TEST(AutoSwitchPlan, ANewerFocusChangeOutlivesTheAttemptForAnOlderOne) {
    AutoSwitchPlan plan;
    plan.want(1);
    plan.want(2); // while the switch to 1 is under way
    // The outcome names profile 1 while 2 is wanted, so attempted ignores it.
    plan.attempted(1, SwitchOutcome::Switched);
    EXPECT_EQ(plan.wanted(), 2);
    EXPECT_EQ(plan.step(ready(1)), AutoSwitchStep::Switch);
}

TEST(AutoSwitchPlan, AWaitingSwitchHappensOnceTheObstacleGoes) {
    AutoSwitchPlan plan;
    plan.want(2);
    AutoSwitchConditions c = ready(0);
    c.unappliedEdits = true;
    EXPECT_TRUE(isWaitingForUser(plan.step(c)));
    c.unappliedEdits = false; // applied or dropped
    EXPECT_EQ(plan.step(c), AutoSwitchStep::Switch);
    // An absent keyboard gives WaitForKeyboard, which is not a wait on the user.
    c.keyboardPresent = false;
    EXPECT_FALSE(isWaitingForUser(plan.step(c)));
    plan.clear();
    EXPECT_EQ(plan.step(ready(0)), AutoSwitchStep::Nothing);
}

} // namespace
} // namespace kw

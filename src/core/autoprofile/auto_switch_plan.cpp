#include "core/autoprofile/auto_switch_plan.h"

namespace kw {

AutoSwitchStep AutoSwitchPlan::step(const AutoSwitchConditions& conditions) const {
    if (!conditions.enabled || !wanted_) {
        return AutoSwitchStep::Nothing;
    }
    if (!conditions.keyboardPresent) {
        return AutoSwitchStep::WaitForKeyboard;
    }
    if (conditions.activeProfile == *wanted_) {
        return AutoSwitchStep::Nothing;
    }
    if (conditions.keyEditorOpen || conditions.profileManagerOpen) {
        return AutoSwitchStep::WaitForEditors;
    }
    // Switching would show another profile's keys while these edits belong
    // to the one shown; asking would interrupt whatever the user turned to.
    if (conditions.unappliedEdits) {
        return AutoSwitchStep::WaitForEdits;
    }
    return AutoSwitchStep::Switch;
}

void AutoSwitchPlan::attempted(int profile, SwitchOutcome outcome) {
    if (outcome == SwitchOutcome::Busy || wanted_ != profile) {
        return; // still wanted, or a newer focus change has taken over
    }
    wanted_.reset();
}

bool isWaitingForUser(AutoSwitchStep step) {
    return step == AutoSwitchStep::WaitForEditors || step == AutoSwitchStep::WaitForEdits;
}

} // namespace kw

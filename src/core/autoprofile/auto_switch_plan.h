#pragma once
// When an automatic switch happens. A settled focus change says where the
// keyboard should go; the switch waits while the key editor or the profile
// manager is open or the window holds unapplied edits (the user is in the
// middle of something that belongs to the profile shown), waits for an absent
// keyboard to return, and is tried again when another program held the
// keyboard. A newer focus change replaces whatever was waiting.

#include <optional>

namespace kw {

struct AutoSwitchConditions {
    bool enabled = false;
    bool keyboardPresent = false;
    int activeProfile = -1; // the keyboard's, -1 when not known
    bool keyEditorOpen = false;
    bool profileManagerOpen = false;
    bool unappliedEdits = false;
};

enum class AutoSwitchStep {
    Nothing,         // off, nothing wanted, or the keyboard is there already
    Switch,          // SetActiveProfile(wanted) now
    WaitForEditors,  // again when the editor or the manager closes
    WaitForEdits,    // again when the edits are applied or dropped
    WaitForKeyboard, // again when the keyboard is back
};

enum class SwitchOutcome {
    Switched,
    Busy,  // another program held the keyboard: tried again once it is free
    Failed // the keyboard did not take it: left until the next change
};

class AutoSwitchPlan {
public:
    // A settled focus change: the profile it selects, nullopt to stay.
    void want(std::optional<int> profile) { wanted_ = profile; }
    std::optional<int> wanted() const { return wanted_; }

    AutoSwitchStep step(const AutoSwitchConditions& conditions) const;
    // What became of SetActiveProfile(profile).
    void attempted(int profile, SwitchOutcome outcome);
    // Switching turned off: nothing waits any more.
    void clear() { wanted_.reset(); }

private:
    std::optional<int> wanted_;
};

// Whether a step is one of the waits the tray tooltip tells about.
bool isWaitingForUser(AutoSwitchStep step);

} // namespace kw

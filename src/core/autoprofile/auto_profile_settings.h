#pragma once
// The automatic profiles as the settings store keeps them: on or off, what
// happens when no rule matches, and the rules in order. A damaged entry in
// the file is skipped on its own, with a warning that names it; the others
// still count.

#include "core/autoprofile/focus_rule.h"
#include "core/base/settings_store.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace kw {

inline constexpr std::string_view kAutoProfileSection = "AutoProfiles";
// A list longer than anyone keeps by hand; beyond it rules are refused.
inline constexpr std::size_t kAutoProfileMaxRules = 100;
// The "no rule" choice that leaves the keyboard as it is.
inline constexpr int kStayOnProfile = -1;

struct AutoProfileSettings {
    bool enabled = false;
    int noRuleProfile = kStayOnProfile; // or 0..2
    std::vector<AutoProfileRule> rules;
    friend bool operator==(const AutoProfileSettings&, const AutoProfileSettings&) = default;
};

// One entry of the file that was skipped, and why.
struct SkippedRule {
    int number = 0; // as numbered in the file ("Rule7App": 7); 0 for the other settings
    std::string reason;
};

struct LoadedAutoProfiles {
    AutoProfileSettings settings;
    std::vector<SkippedRule> skipped;
};

LoadedAutoProfiles loadAutoProfiles(const SettingsStore& store);
// Writes the whole list at once; rules are numbered 1.. in order.
bool saveAutoProfiles(SettingsStore& store, const AutoProfileSettings& settings);

// "rule 3 skipped: the profile is not 0, 1 or 2" and the like, for logs and the command line.
std::string describeSkipped(const SkippedRule& skipped);
// A sentence for a refused rule, in English (the command line's language).
std::string describeRuleProblem(const RuleCheck& check);

// Where a focus change takes the keyboard: the matching rule's profile, the
// "no rule" profile, or nullopt to leave it as it is.
struct AutoProfileTarget {
    std::optional<std::size_t> rule; // the first matching rule
    std::optional<int> profile;
};
AutoProfileTarget autoProfileTarget(const AutoProfileSettings& settings,
                                    const FocusedWindow& window);

} // namespace kw

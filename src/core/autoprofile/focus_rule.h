#pragma once
// One rule of the automatic profiles: an application, by the id the desktop
// gives it (the X11 class or the Wayland app id, compared without case), an
// optional window-title pattern, and the keyboard profile (0..2) it selects.

#include "core/autoprofile/title_pattern.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kw {

// Longest application id a rule keeps, in bytes.
inline constexpr std::size_t kAppIdMaxBytes = 200;

// The window in front as a focus source sees it.
struct FocusedWindow {
    std::string appId; // empty when the window has none
    std::string title;
    friend bool operator==(const FocusedWindow&, const FocusedWindow&) = default;
};

struct AutoProfileRule {
    std::string appId;
    std::string titlePattern; // empty: any title
    int profile = 0;
    friend bool operator==(const AutoProfileRule&, const AutoProfileRule&) = default;
};

enum class RuleProblem {
    None,
    EmptyAppId,
    BadAppId, // too long, not UTF-8, or holding control characters
    ProfileOutOfRange,
    BadTitlePattern, // see patternProblem
};

struct RuleCheck {
    RuleProblem problem = RuleProblem::None;
    PatternProblem patternProblem = PatternProblem::None;
    explicit operator bool() const { return problem == RuleProblem::None; }
};

RuleCheck checkRule(const AutoProfileRule& rule);

// Whether the rule selects its profile for `window`. A rule whose pattern is
// malformed matches nothing.
bool ruleMatches(const AutoProfileRule& rule, const FocusedWindow& window);

// Keyweave's own windows (the X11 class "keyweave", the Wayland app id of its
// desktop entry): the keyboard stays on the profile of the application the
// user came from, so that is the profile the window shows and edits.
bool isOwnWindow(const FocusedWindow& window);

// The first rule that matches, or nullopt.
std::optional<std::size_t> firstMatchingRule(const std::vector<AutoProfileRule>& rules,
                                             const FocusedWindow& window);

} // namespace kw

/*
 * Checks and matches single automatic-profile rules against the focused window. checkRule reports
 * the first problem found, testing the id, then the profile, then the pattern. Matching compares
 * case-folded ids and parses the title pattern on each call.
 */
#include "core/autoprofile/focus_rule.h"

#include "core/base/text.h"
#include "core/config/config_block.h"

namespace kw {

// Only the first problem is recorded: an empty id with a bad pattern reports EmptyAppId.
RuleCheck checkRule(const AutoProfileRule& rule) {
    RuleCheck check;
    if (rule.appId.empty()) {
        check.problem = RuleProblem::EmptyAppId;
    } else if (rule.appId.size() > kAppIdMaxBytes || !isPlainText(rule.appId)) {
        check.problem = RuleProblem::BadAppId;
    } else if (rule.profile < 0 || rule.profile >= kProfileCount) {
        check.problem = RuleProblem::ProfileOutOfRange;
    } else if (!TitlePattern::parse(rule.titlePattern, &check.patternProblem)) {
        check.problem = RuleProblem::BadTitlePattern;
    }
    return check;
}

bool ruleMatches(const AutoProfileRule& rule, const FocusedWindow& window) {
    // Whole ids are compared after case folding, so "webbrowser" does not match
    // "org.example.WebBrowser".
    if (foldedCodePoints(rule.appId) != foldedCodePoints(window.appId)) {
        return false;
    }
    // A pattern that fails to parse gives nullopt, so the rule matches no window.
    const auto pattern = TitlePattern::parse(rule.titlePattern);
    return pattern && pattern->matches(window.title);
}

bool isOwnWindow(const FocusedWindow& window) {
    return equalsIgnoreCase(window.appId, "keyweave") ||
           equalsIgnoreCase(window.appId, "org.example.keyweave.Keyweave");
}

// Rules are tried in list order, so an earlier, narrower rule shadows a later, broader one.
std::optional<std::size_t> firstMatchingRule(const std::vector<AutoProfileRule>& rules,
                                             const FocusedWindow& window) {
    for (std::size_t i = 0; i < rules.size(); ++i) {
        if (ruleMatches(rules[i], window)) {
            return i;
        }
    }
    return std::nullopt;
}

} // namespace kw

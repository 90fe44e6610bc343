/*
 * Reads and writes the automatic-profile section of the settings store, and turns a focused window
 * into the profile the keyboard should move to. loadAutoProfiles reads Enabled and NoRule, then
 * gathers each key shaped like Rule<n><field>. It builds the rules in ascending number order from
 * their App, Title and Profile entries and passes each through checkRule. A bad entry becomes a
 * SkippedRule instead of stopping the load. saveAutoProfiles writes the same keys back, and the
 * describe functions turn problems into English sentences.
 */
#include "core/autoprofile/auto_profile_settings.h"

#include "core/base/text.h"
#include "core/config/config_block.h"

#include <algorithm>
#include <charconv>
#include <map>

namespace kw {

namespace {

constexpr std::string_view kEnabledKey = "Enabled";
constexpr std::string_view kNoRuleKey = "NoRule";
constexpr std::string_view kStayValue = "stay";
// Rule fields are keyed as prefix, number and field: rule 3's profile lives under Rule3Profile.
constexpr std::string_view kRulePrefix = "Rule";
constexpr std::string_view kAppField = "App";
constexpr std::string_view kTitleField = "Title";
constexpr std::string_view kProfileField = "Profile";

// Accepts only a whole decimal number within low..high once blanks are trimmed: " 2 " gives 2,
// while "2x", "" or 9 with high 2 give nullopt; from_chars reports overflow as an error, so a huge
// value fails instead of wrapping.
std::optional<int> parseInt(std::string_view text, int low, int high) {
    text = trimBlanks(text);
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < low ||
        value > high) {
        return std::nullopt;
    }
    return value;
}

// "Rule12Title" -> 12; nullopt for keys that are not a rule's field.
std::optional<int> ruleNumberOf(std::string_view key) {
    // The prefix is compared without case and something must follow it, so a bare "Rule" key is
    // not a rule.
    if (key.size() <= kRulePrefix.size() ||
        !equalsIgnoreCase(key.substr(0, kRulePrefix.size()), kRulePrefix)) {
        return std::nullopt;
    }
    key.remove_prefix(kRulePrefix.size());
    const auto digits = key.find_first_not_of("0123456789");
    // digits is both the count of leading digits and where the field name starts: 0 means no
    // number ("RuleXApp"), npos means nothing follows the number ("Rule12").
    if (digits == 0 || digits == std::string_view::npos) {
        return std::nullopt;
    }
    const std::string_view field = key.substr(digits);
    if (!equalsIgnoreCase(field, kAppField) && !equalsIgnoreCase(field, kTitleField) &&
        !equalsIgnoreCase(field, kProfileField)) {
        return std::nullopt;
    }
    // Numbers run from 1 to 1'000'000, so Rule0App or an overlong digit string is ignored rather
    // than read.
    return parseInt(key.substr(0, digits), 1, 1'000'000);
}

// Builds the spelling both load and save look fields up by: (3, "Profile") gives "Rule3Profile".
std::string fieldKey(int number, std::string_view field) {
    return std::string(kRulePrefix) + std::to_string(number) + std::string(field);
}

} // namespace

LoadedAutoProfiles loadAutoProfiles(const SettingsStore& store) {
    LoadedAutoProfiles loaded;
    AutoProfileSettings& settings = loaded.settings;
    const auto read = [&store](std::string_view key) -> std::optional<std::string> {
        // A value that cannot be there, to tell a missing key from an empty one.
        constexpr std::string_view kMissing = "\n";
        std::string value = store.readProfileString(kAutoProfileSection, key, kMissing);
        // Equal only when the store handed back the default, so an entry written as Rule1Title=
        // still yields an empty string, not nullopt.
        if (value == kMissing) {
            return std::nullopt;
        }
        return value;
    };
    // A bad Enabled value leaves switching off and is reported as a general entry, numbered 0.
    if (const auto enabled = read(kEnabledKey)) {
        const auto value = parseInt(*enabled, 0, 1);
        settings.enabled = value.value_or(0) == 1;
        if (!value) {
            loaded.skipped.push_back({0, "\"Enabled\" is not 0 or 1; switching stays off"});
        }
    }
    if (const auto noRule = read(kNoRuleKey)) {
        const auto profile = parseInt(*noRule, 0, kProfileCount - 1);
        // A valid number is taken; "stay" in any case, with blanks around it, keeps the default
        // silently; anything else keeps the default and is reported.
        if (profile) {
            settings.noRuleProfile = *profile;
        } else if (!equalsIgnoreCase(trimBlanks(*noRule), kStayValue)) {
            loaded.skipped.push_back({0, "\"NoRule\" is not stay, 0, 1 or 2; the keyboard stays"});
        }
    }
    // Rules by their numbers, in order; gaps are fine, the order is what counts.
    std::map<int, bool> numbers;
    // The map holds each rule number once, however many of its fields appear, and iterates in
    // ascending order, so Rule12 follows Rule7 whatever the key order in the file.
    for (const std::string& key : store.profileKeys(kAutoProfileSection)) {
        if (const auto number = ruleNumberOf(key)) {
            numbers[*number] = true;
        }
    }
    for (const auto& [number, unused] : numbers) {
        // Only accepted rules count toward the limit, so damaged ones do not push good ones out;
        // each number past it is reported on its own.
        if (settings.rules.size() >= kAutoProfileMaxRules) {
            loaded.skipped.push_back(
                {number, "more than " + std::to_string(kAutoProfileMaxRules) + " rules"});
            continue;
        }
        AutoProfileRule rule;
        // A missing App or Title reads as empty; checkRule then refuses an empty App, while an
        // empty Title matches any title.
        rule.appId = read(fieldKey(number, kAppField)).value_or("");
        rule.titlePattern = read(fieldKey(number, kTitleField)).value_or("");
        const auto profileText = read(fieldKey(number, kProfileField));
        // The wide range lets any parseable number through, so Profile=5 reaches checkRule and is
        // reported as out of range, while Profile=one or a missing Profile is reported as having
        // no profile number.
        const auto profile =
            profileText ? parseInt(*profileText, -1'000'000, 1'000'000) : std::optional<int>();
        if (!profile) {
            loaded.skipped.push_back({number, "it has no profile number"});
            continue;
        }
        rule.profile = *profile;
        // After this check every rule kept in settings.rules has passed checkRule.
        if (const RuleCheck check = checkRule(rule); !check) {
            loaded.skipped.push_back({number, describeRuleProblem(check)});
            continue;
        }
        settings.rules.push_back(std::move(rule));
    }
    return loaded;
}

bool saveAutoProfiles(SettingsStore& store, const AutoProfileSettings& settings) {
    std::vector<std::pair<std::string, std::string>> entries;
    // Enabled is written as 1 or 0 and NoRule as "stay" or a number, the forms loadAutoProfiles
    // reads back.
    entries.emplace_back(kEnabledKey, settings.enabled ? "1" : "0");
    entries.emplace_back(kNoRuleKey, settings.noRuleProfile == kStayOnProfile
                                         ? std::string(kStayValue)
                                         : std::to_string(settings.noRuleProfile));
    // Rules are renumbered from 1 in list order, so gaps left in a hand-edited file vanish on the
    // next save.
    int number = 1;
    for (const AutoProfileRule& rule : settings.rules) {
        entries.emplace_back(fieldKey(number, kAppField), rule.appId);
        entries.emplace_back(fieldKey(number, kTitleField), rule.titlePattern);
        entries.emplace_back(fieldKey(number, kProfileField), std::to_string(rule.profile));
        ++number;
    }
    // Replacing the whole section drops rule keys beyond the new list; the result is the store's
    // success flag.
    return store.replaceProfileSection(kAutoProfileSection, entries);
}

std::string describeSkipped(const SkippedRule& skipped) {
    if (skipped.number == 0) {
        return skipped.reason;
    }
    return "rule " + std::to_string(skipped.number) + " skipped: " + skipped.reason;
}

std::string describeRuleProblem(const RuleCheck& check) {
    // The first switch covers problems of the rule itself, and None yields an empty string; a bad
    // title pattern falls through to the second switch, which names the pattern's own problem.
    switch (check.problem) {
    case RuleProblem::None:
        return {};
    case RuleProblem::EmptyAppId:
        return "the application id is empty";
    case RuleProblem::BadAppId:
        return "the application id is longer than " + std::to_string(kAppIdMaxBytes) +
               " bytes or holds characters that are not text";
    case RuleProblem::ProfileOutOfRange:
        return "the profile is not 0, 1 or 2";
    case RuleProblem::BadTitlePattern:
        break;
    }
    switch (check.patternProblem) {
    case PatternProblem::TooLong:
        return "the title pattern is longer than " + std::to_string(kTitlePatternMaxChars) +
               " characters";
    case PatternProblem::DanglingEscape:
        return "the title pattern ends in a \\ that escapes nothing";
    // NotText and any other pattern problem share this sentence.
    default:
        return "the title pattern holds characters that are not text";
    }
}

AutoProfileTarget autoProfileTarget(const AutoProfileSettings& settings,
                                    const FocusedWindow& window) {
    AutoProfileTarget target;
    target.rule = firstMatchingRule(settings.rules, window);
    if (target.rule) {
        target.profile = settings.rules[*target.rule].profile;
    } else if (settings.noRuleProfile != kStayOnProfile) {
        target.profile = settings.noRuleProfile;
    }
    return target;
}

} // namespace kw

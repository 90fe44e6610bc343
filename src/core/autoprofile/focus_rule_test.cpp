/*
 * Tests single rules: how an id and a title pattern match a window, that the first matching rule
 * wins, what checkRule refuses, and which windows count as the program's own. Most tests are
 * tables of cases, each printed on failure, so a failing row names itself. The matching table also
 * shows the two kinds of pattern. A plain pattern, including one whose wildcards are escaped, is
 * found anywhere in the title. A pattern with a live '*' or '?' must cover the whole title.
 */
#include "core/autoprofile/focus_rule.h"

#include <gtest/gtest.h>

namespace kw {
namespace {

// "*a*b*c" fits "xxaxxbxxcxxc" because the last c ends the title, but not a title ending in d;
// "**" fits the empty title.
TEST(FocusRule, MatchesByApplicationIdWithoutCaseAndByTitlePattern) {
    struct Case {
        const char* ruleApp;
        const char* pattern;
        const char* windowApp;
        const char* title;
        bool matches;
    };
    const Case cases[] = {
        {"Webbrowser", "", "webbrowser", "Anything", true},
        {"webbrowser", "", "org.example.WebBrowser", "Anything", false}, // whole ids only
        {"game_app_1245620", "", "GAME_APP_1245620", "", true},
        // A plain pattern is a piece of the title, without case.
        {"webbrowser", "cliptube", "webbrowser", "Music - ClipTube — Web Browser", true},
        {"webbrowser", "ClipTube", "webbrowser", "Mail — Web Browser", false},
        {"code", "ÉDITION", "code", "édition - main.cpp", true},
        {"term", "ПРИВЕТ", "term", "привет мир", true},
        // With '*' or '?' the whole title must fit.
        {"webbrowser", "*ClipTube*", "webbrowser", "Music - ClipTube — Web Browser", true},
        {"webbrowser", "ClipTube*", "webbrowser", "Music - ClipTube", false},
        {"game", "Level ?", "game", "Level 7", true},
        {"game", "Level ?", "game", "Level 10", false},
        {"game", "*a*b*c", "game", "xxaxxbxxcxxc", true},
        {"game", "*a*b*c", "game", "xxaxxbxxcxxd", false},
        {"game", "**", "game", "", true},
        // Escaped wildcards are the characters themselves.
        {"calc", "2\\*3", "calc", "2*3=6", true},
        {"calc", "2\\*3", "calc", "2x3=6", false},
        {"calc", "\\?", "calc", "what?", true},
        // A window without an id matches only rules for the empty id.
        {"webbrowser", "", "", "Webbrowser", false},
        {"", "", "", "Webbrowser", true},
        // Titles that are not valid UTF-8 are still compared, byte by byte.
        {"x", "ab", "x",
         "\xff"
         "ab",
         true},
    };
    // The profile number plays no part in matching, so each case uses 1.
    for (const Case& c : cases) {
        const AutoProfileRule rule{c.ruleApp, c.pattern, 1};
        EXPECT_EQ(ruleMatches(rule, {c.windowApp, c.title}), c.matches)
            << c.ruleApp << " / " << c.pattern << " against " << c.windowApp << " / " << c.title;
    }
}

TEST(FocusRule, FirstMatchingRuleWins) {
    const std::vector<AutoProfileRule> rules = {
        {"webbrowser", "*ClipTube*", 2},
        {"webbrowser", "", 1},
        {"code", "", 0},
    };
    // Both of the first two rules match this window; index 0 wins because it comes first.
    EXPECT_EQ(firstMatchingRule(rules, {"webbrowser", "ClipTube - Webbrowser"}), 0u);
    EXPECT_EQ(firstMatchingRule(rules, {"webbrowser", "Mail - Webbrowser"}), 1u);
    // "Code" matches "code" because ids are compared without case.
    EXPECT_EQ(firstMatchingRule(rules, {"Code", "x"}), 2u);
    EXPECT_EQ(firstMatchingRule(rules, {"paintapp", "x"}), std::nullopt);
    // An empty list matches nothing.
    EXPECT_EQ(firstMatchingRule({}, {"paintapp", "x"}), std::nullopt);
}

TEST(FocusRule, ChecksWhatARuleMayHold) {
    struct Case {
        AutoProfileRule rule;
        RuleProblem problem;
        PatternProblem pattern;
    };
    // Rows run through the checks in checkRule's order: empty id, bad id (a control character, a
    // cut-off UTF-8 sequence, one byte over the limit), profile out of range on either side, then
    // pattern problems.
    const Case cases[] = {
        {{"webbrowser", "", 0}, RuleProblem::None, PatternProblem::None},
        {{"webbrowser", "*tube*", 2}, RuleProblem::None, PatternProblem::None},
        {{"", "", 0}, RuleProblem::EmptyAppId, PatternProblem::None},
        {{"fire\nfox", "", 0}, RuleProblem::BadAppId, PatternProblem::None},
        {{"fire\xc3", "", 0}, RuleProblem::BadAppId, PatternProblem::None},
        {{std::string(kAppIdMaxBytes + 1, 'a'), "", 0},
         RuleProblem::BadAppId,
         PatternProblem::None},
        {{std::string(kAppIdMaxBytes, 'a'), "", 0}, RuleProblem::None, PatternProblem::None},
        {{"webbrowser", "", 3}, RuleProblem::ProfileOutOfRange, PatternProblem::None},
        {{"webbrowser", "", -1}, RuleProblem::ProfileOutOfRange, PatternProblem::None},
        {{"webbrowser", "tube\\", 0}, RuleProblem::BadTitlePattern, PatternProblem::DanglingEscape},
        {{"webbrowser", "a\tb", 0}, RuleProblem::BadTitlePattern, PatternProblem::NotText},
        {{"webbrowser", "\xed\xa0\x80", 0}, RuleProblem::BadTitlePattern, PatternProblem::NotText},
        {{"webbrowser", std::string(kTitlePatternMaxChars + 1, 'a'), 0},
         RuleProblem::BadTitlePattern,
         PatternProblem::TooLong},
        // Characters, not bytes: 120 two-byte letters fit.
        {{"webbrowser",
          [] {
              std::string s;
              for (std::size_t i = 0; i < kTitlePatternMaxChars; ++i) {
                  s += "é";
              }
              return s;
          }(),
          0},
         RuleProblem::None,
         PatternProblem::None},
    };
    for (const Case& c : cases) {
        const RuleCheck check = checkRule(c.rule);
        EXPECT_EQ(check.problem, c.problem) << c.rule.appId << " / " << c.rule.titlePattern;
        EXPECT_EQ(check.patternProblem, c.pattern) << c.rule.titlePattern;
    }
}

// The id decides, compared whole and without case: "keyweave-cli" is another program, and a title
// alone does not count.
TEST(FocusRule, KeyweavesOwnWindowsAreKnown) {
    EXPECT_TRUE(isOwnWindow({"keyweave", "Keyweave"}));
    EXPECT_TRUE(isOwnWindow({"Keyweave", "Automatic profiles"}));
    EXPECT_TRUE(isOwnWindow({"org.example.keyweave.Keyweave", ""}));
    EXPECT_FALSE(isOwnWindow({"keyweave-cli", ""}));
    EXPECT_FALSE(isOwnWindow({"", "keyweave"}));
}

// Even the window whose title equals the pattern text is not matched.
TEST(FocusRule, AMalformedPatternMatchesNothing) {
    EXPECT_FALSE(ruleMatches({"webbrowser", "tube\\", 0}, {"webbrowser", "tube\\"}));
}

} // namespace
} // namespace kw

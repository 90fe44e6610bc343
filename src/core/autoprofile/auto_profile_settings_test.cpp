/*
 * Tests the round trip between AutoProfileSettings and the settings file, and how a damaged or
 * hand-edited file is read. Each test gets a fresh temporary folder with a store on settings.ini
 * in it. writeFile puts raw text there, so a test can start from a file no save would produce. The
 * last test checks autoProfileTarget on its own.
 */
#include "core/autoprofile/auto_profile_settings.h"
#include "core/base/atomic_file.h"
#include "testsupport/temp_dir.h"

#include <gtest/gtest.h>

namespace kw {
namespace {

class AutoProfileSettingsTest : public ::testing::Test {
protected:
    // Writing through writeFileAtomically fails the test at once if the file cannot be written.
    void writeFile(const std::string& text) {
        ASSERT_TRUE(writeFileAtomically(dir_ / "settings.ini", text));
    }
    testing::TempDir dir_;
    SettingsStore store_{dir_ / "settings.ini"};
};

// No file has been written, so every field keeps its default: off, stay, no rules.
TEST_F(AutoProfileSettingsTest, NothingStoredMeansOffAndStay) {
    const LoadedAutoProfiles loaded = loadAutoProfiles(store_);
    EXPECT_EQ(loaded.settings, AutoProfileSettings{});
    EXPECT_TRUE(loaded.skipped.empty());
}

// Blanks around a title and quotes inside it must come back unchanged, since only numbers are
// trimmed on load.
TEST_F(AutoProfileSettingsTest, SavedRulesComeBackInOrderWithTheirBlanksAndQuotes) {
    AutoProfileSettings settings;
    settings.enabled = true;
    settings.noRuleProfile = 1;
    settings.rules = {{"webbrowser", " *ClipTube* ", 2},
                      {"code", "\"quoted\"", 0},
                      {"org.example.Terminal", "", 1}};
    ASSERT_TRUE(saveAutoProfiles(store_, settings));
    EXPECT_EQ(loadAutoProfiles(store_).settings, settings);

    // A shorter list leaves nothing of the longer one behind.
    settings.rules.resize(1);
    // The first save wrote rules 1 to 3; replacing the section must leave no Rule2 or Rule3 keys
    // for the load to find.
    settings.noRuleProfile = kStayOnProfile;
    ASSERT_TRUE(saveAutoProfiles(store_, settings));
    const LoadedAutoProfiles loaded = loadAutoProfiles(store_);
    EXPECT_EQ(loaded.settings, settings);
    EXPECT_TRUE(loaded.skipped.empty());
}

// The save replaces only the AutoProfiles section: the other section's value survives, and the old
// Rule9App is gone.
TEST_F(AutoProfileSettingsTest, TheRestOfTheFileStays) {
    writeFile("[ProductKey]\nLANGUAGE=dword:1046\n[AutoProfiles]\nRule9App=old\n");
    AutoProfileSettings settings;
    settings.rules = {{"webbrowser", "", 2}};
    ASSERT_TRUE(saveAutoProfiles(store_, settings));
    EXPECT_EQ(store_.readDword("LANGUAGE"), 1046u);
    EXPECT_EQ(loadAutoProfiles(store_).settings.rules, settings.rules);
}

// Expected skips in order: Enabled and NoRule as 0, then rule 2 (empty App), 3 (profile 5), 4
// (title ends in a backslash), 5 ("one" is no number) and 6 (no App key). Rules 1, 7 and 12
// remain; "Rule", "RuleXApp" and "Other" are not rule keys at all.
TEST_F(AutoProfileSettingsTest, DamagedEntriesAreSkippedOneByOne) {
    writeFile("[AutoProfiles]\n"
              "Enabled=yes\n"
              "NoRule=7\n"
              "Rule1App=webbrowser\nRule1Title=\nRule1Profile=2\n"
              "Rule2App=\nRule2Profile=1\n"                            // empty id
              "Rule3App=code\nRule3Profile=5\n"                        // profile out of range
              "Rule4App=paintapp\nRule4Title=ends\\\nRule4Profile=0\n" // malformed pattern
              "Rule5App=mpv\nRule5Profile=one\n"                       // not a number
              "Rule6Title=no application\nRule6Profile=1\n"            // no id at all
              "Rule7App=gamelauncher\nRule7Profile=1\n"
              "Rule12App=late\nRule12Profile=0\n"  // gaps keep the order
              "Rule=what\nRuleXApp=x\nOther=1\n"); // not rules at all
    const LoadedAutoProfiles loaded = loadAutoProfiles(store_);
    const std::vector<AutoProfileRule> expected = {
        {"webbrowser", "", 2}, {"gamelauncher", "", 1}, {"late", "", 0}};
    EXPECT_EQ(loaded.settings.rules, expected);
    EXPECT_FALSE(loaded.settings.enabled);
    EXPECT_EQ(loaded.settings.noRuleProfile, kStayOnProfile);
    std::vector<int> skipped;
    for (const SkippedRule& s : loaded.skipped) {
        skipped.push_back(s.number);
        EXPECT_FALSE(describeSkipped(s).empty());
    }
    EXPECT_EQ(skipped, (std::vector<int>{0, 0, 2, 3, 4, 5, 6}));
    // Index 3 is rule 3 because the two general entries come first.
    EXPECT_EQ(describeSkipped(loaded.skipped[3]), "rule 3 skipped: the profile is not 0, 1 or 2");
}

// Whatever rules arbitrary bytes yield, each must still pass checkRule, since load keeps no rule
// that fails it.
TEST_F(AutoProfileSettingsTest, AFileThatIsNotTextReadsAsNoRules) {
    std::string bytes(4096, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        bytes[i] = static_cast<char>(i * 37 + 11);
    }
    writeFile("[AutoProfiles]\n" + bytes);
    const LoadedAutoProfiles loaded = loadAutoProfiles(store_);
    for (const AutoProfileRule& rule : loaded.settings.rules) {
        EXPECT_TRUE(checkRule(rule));
    }
}

// Rules 1 to 102 are all valid, so exactly the two beyond the limit are skipped.
TEST_F(AutoProfileSettingsTest, MoreRulesThanTheLimitAreSkipped) {
    std::string text = "[AutoProfiles]\n";
    for (std::size_t i = 1; i <= kAutoProfileMaxRules + 2; ++i) {
        text += "Rule" + std::to_string(i) + "App=app" + std::to_string(i) + "\nRule" +
                std::to_string(i) + "Profile=0\n";
    }
    writeFile(text);
    const LoadedAutoProfiles loaded = loadAutoProfiles(store_);
    EXPECT_EQ(loaded.settings.rules.size(), kAutoProfileMaxRules);
    EXPECT_EQ(loaded.skipped.size(), 2u);
}

// The id matches without case; when nothing matches, profile stays nullopt until noRuleProfile is
// set to 0.
TEST(AutoProfileTarget, TheMatchingRuleOrTheNoRuleChoice) {
    AutoProfileSettings settings;
    settings.rules = {{"webbrowser", "", 2}};
    EXPECT_EQ(autoProfileTarget(settings, {"Webbrowser", ""}).profile, 2);
    EXPECT_EQ(autoProfileTarget(settings, {"Webbrowser", ""}).rule, 0u);
    EXPECT_EQ(autoProfileTarget(settings, {"paintapp", ""}).profile, std::nullopt);
    EXPECT_EQ(autoProfileTarget(settings, {"", ""}).profile, std::nullopt);
    settings.noRuleProfile = 0;
    EXPECT_EQ(autoProfileTarget(settings, {"paintapp", ""}).profile, 0);
    EXPECT_EQ(autoProfileTarget(settings, {"paintapp", ""}).rule, std::nullopt);
}

} // namespace
} // namespace kw

/*
 * Tests export, import and restore of profile files against the simulated keyboard.
 * profileWithMacros builds a separate image with macros, binds profile 2's Escape to the last
 * macro and exports it. Tests then import that file and check which key tables and macro-area
 * bytes reach the keyboard, along with the configuration file, the modified flag and the messages
 * shown. Other tests damage the file or script a refusal from the keyboard. They check that the
 * image, the configuration file and the keyboard stay as they were, or that the configuration is
 * left marked unapplied.
 */
#include "core/config/profile_file.h"
#include "core/sync/apply_pipeline.h"
#include "core/sync/keyboard_refresh.h"
#include "core/sync/profile_transfer.h"
#include "core/sync/sync_test_fixture.h"

#include <gmock/gmock.h>

namespace kw {
namespace {

using ::testing::ElementsAre;

constexpr KeyCode kEscape = 0x01;

class ProfileTransferTest : public testing::SyncTest {
protected:
    // After the refresh the image holds no macros, which the checks for an untouched image rely
    // on.
    ProfileTransferTest() { RefreshFromKeyboard(context); }

    // A profile file with `count` macros and the Escape key of profile 2 bound to the last.
    std::filesystem::path profileWithMacros(int count) {
        ConfigImage image;
        image.createDefaultBlock();
        for (int i = 0; i < count; ++i) {
            MacroRecord m;
            // Each macro gets its own name, one letter per index: "macro a", "macro b" and so on.
            m.setName(u"macro " + std::u16string(1, static_cast<char16_t>(u'a' + i)));
            m.macroId = static_cast<std::uint16_t>(i + 1);
            m.repeatCount = 1;
            m.actionCount = 2;
            m.actions[0] = {10, 0x1E, 0};
            m.actions[1] = {10, 0x1E, 1};
            image.macros.push_back(m);
        }
        image.entry(2, KeyIndexOf(kEscape))->type = KeyEntryType::KeyMacro;
        // The value equals count, the macroId of the last macro (ids run 1..count); for 5 macros
        // Escape is bound to macro 5.
        image.entry(2, KeyIndexOf(kEscape))->value = static_cast<std::uint32_t>(count);
        // The file is named five.fwc whatever the count, and the restore test expects that name in
        // its question.
        const auto file = files / "five.fwc";
        EXPECT_EQ(ExportProfileFile(image, file), 1);
        return file;
    }

    testing::TempDir files;
};

TEST_F(ProfileTransferTest, ImportWritesEveryProfileAndTheMacros) {
    const auto file = profileWithMacros(5);
    // Setting the flag before the import shows that a successful import clears it.
    modified.set();
    link.keyboard.clearLog();

    EXPECT_EQ(ImportProfileFile(context, file), 1);

    EXPECT_EQ(config.macros.size(), 5u);
    std::vector<std::uint16_t> starts;
    for (const auto& r : sent()) {
        if (r.command == kCmdWriteKeyMatrix && r.offset % 0x200 == 0) {
            starts.push_back(r.offset);
        }
    }
    // All three tables are written, at 0x0000, 0x0200 and 0x0400, unlike the switch's apply, which
    // writes only the active one.
    EXPECT_THAT(starts, ElementsAre(0x0000, 0x0200, 0x0400));
    // The macro area's reports are joined in order, so `area` indexes the whole area; the size
    // check guards the index below.
    const auto area = payloadOf(kCmdWriteMacroArea);
    ASSERT_GE(area.size(), 6u);
    EXPECT_EQ(area[4], 5); // macro count
    EXPECT_EQ(link.keyboard.memory().macroArea[4], 5);
    // The import saves the loaded image as the configuration file, which here comes out
    // byte-identical to the imported file.
    EXPECT_EQ(readFileBytes(context.configFile()), readFileBytes(file));
    EXPECT_FALSE(modified.isSet());
    EXPECT_TRUE(prompter.messages.empty());
    // At least two redraws: one from the constructor's refresh and one from the import.
    EXPECT_GE(keyRedraws, 2);
}

// The window's restore asks first, naming the file, and says what is lost.
TEST_F(ProfileTransferTest, RestoreAsksFirstAndNoChangesNothing) {
    struct Case {
        const char* name;
        bool edited;
        bool answer;
    };
    const Case cases[] = {
        {"no edits, No", false, false},
        {"edits waiting, No", true, false},
        {"edits waiting, Yes", true, true},
    };
    const auto file = profileWithMacros(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a refresh. The Yes case comes last because it changes what the
        // keyboard holds, and later refreshes would read that.
        RefreshFromKeyboard(context);
        if (c.edited) {
            modified.set();
        }
        prompter.questions.clear();
        prompter.answers = {c.answer};
        link.keyboard.clearLog();

        EXPECT_EQ(RestoreProfileFile(context, file), c.answer ? 1 : 0);

        // Only the file name goes into the question, not its folder.
        std::string question =
            Language::formatWithText(language.text("PROFILE_RESTORE_PROMPT"), "five.fwc");
        if (c.edited) {
            question += "\n\n" + language.text("PENDING_EDITS_LOST");
        }
        EXPECT_THAT(prompter.questions, ElementsAre(question));
        EXPECT_EQ(config.macros.size(), c.answer ? 3u : 0u);
        EXPECT_EQ(sent().empty(), !c.answer);
        // The flag stays set only when edits were waiting and the answer was No; a Yes clears it
        // through the successful import.
        EXPECT_EQ(modified.isSet(), c.edited && !c.answer);
    }
    // A file that is no profile file is refused before anything is asked.
    prompter.questions.clear();
    // A missing file fails validation, so the user is never asked.
    EXPECT_EQ(RestoreProfileFile(context, files / "absent.fwc"), 0);
    EXPECT_TRUE(prompter.questions.empty());
}

TEST_F(ProfileTransferTest, UnusableFilesLeaveEverythingAsItWas) {
    const auto invalid = files / "invalid.fwc";
    auto bytes = *readFileBytes(profileWithMacros(1));
    // Flipping one bit makes validation fail. The invalid file gets the format message before the
    // import message, while the missing one gets only the import message.
    bytes[31] ^= 1; // checksum
    ASSERT_TRUE(writeFileAtomically(invalid, bytes));
    struct Case {
        std::filesystem::path file;
        std::vector<std::string> messages;
    } cases[] = {
        {files / "absent.fwc", {"MAIN_PROMPT_INPORT"}},
        {invalid, {"PROFILE_FORMAT_ERROR", "MAIN_PROMPT_INPORT"}},
    };
    const auto configBefore = readFileBytes(context.configFile());
    for (const auto& c : cases) {
        prompter.messages.clear();
        link.keyboard.clearLog();

        EXPECT_EQ(ImportProfileFile(context, c.file), 0);

        EXPECT_EQ(prompter.messages, c.messages) << c.file;
        EXPECT_TRUE(sent().empty());
        EXPECT_TRUE(config.macros.empty());
        // The configuration file keeps its bytes in both cases.
        EXPECT_EQ(readFileBytes(context.configFile()), configBefore);
    }
}

TEST_F(ProfileTransferTest, AKeyboardThatDoesNotTakeTheImportLeavesItUnapplied) {
    const auto file = profileWithMacros(2);
    link.keyboard.answerStatus(1, kStatusFailed); // the write sequence is refused
    EXPECT_EQ(ImportProfileFile(context, file), 0);
    EXPECT_EQ(config.macros.size(), 2u);
    // The flag is set for every profile, because each key table refers to macros in the file's
    // macro area.
    EXPECT_TRUE(modified.isSet());

    // The next Apply writes what the import would have: every profile's key
    // table names macros by position in the file's new macro area.
    link.keyboard.clearLog();
    // Because every profile was marked, the next Apply rewrites all three tables and the two-macro
    // area.
    EXPECT_EQ(ApplyConfiguration(context, nullptr), 1);
    std::vector<std::uint16_t> starts;
    for (const auto& r : sent()) {
        if (r.command == kCmdWriteKeyMatrix && r.offset % 0x200 == 0) {
            starts.push_back(r.offset);
        }
    }
    EXPECT_THAT(starts, ElementsAre(0x0000, 0x0200, 0x0400));
    EXPECT_EQ(link.keyboard.memory().macroArea[4], 2);
}

TEST_F(ProfileTransferTest, ExportKeepsALongMacroNameWhole) {
    MacroRecord m;
    // A 249-character name must come back whole from the exported file, and the file must still
    // validate.
    m.setName(std::u16string(249, u'n'));
    m.macroId = 1;
    config.macros = {m};
    const auto file = files / "backup.fwc";

    ASSERT_EQ(ExportProfileFile(config, file), 1);

    ConfigImage back;
    ASSERT_EQ(LoadConfigurationFile(back, file), 1);
    EXPECT_EQ(back.macros.at(0).nameView(), std::u16string(249, u'n'));
    EXPECT_EQ(ValidateProfileFile(file, prompter, language), kProfileValid);
}

} // namespace
} // namespace kw

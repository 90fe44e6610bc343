/*
 * Tests reading the keyboard into the configuration file and the image. Each test edits the
 * simulated keyboard's memory (macro area, key tables or device information) through the fixture's
 * link. It then checks the file size, the image's entries and macros, the modified flag, redraws
 * and the active profile. Each helper copies the whole memory, changes part of it and sets it
 * back, so the rest keeps its contents.
 */
#include "core/config/macro_area.h"
#include "core/sync/keyboard_refresh.h"
#include "core/sync/sync_test_fixture.h"

#include <algorithm>
#include <filesystem>

namespace kw {
namespace {

constexpr KeyCode kEscape = 0x01;

class RefreshTest : public testing::SyncTest {
protected:
    // Puts an area into the keyboard's macro memory (the rest stays as it was).
    void storeMacroArea(const std::vector<std::uint8_t>& area) {
        auto memory = link.keyboard.memory();
        std::copy(area.begin(), area.end(), memory.macroArea.begin());
        link.keyboard.setMemory(memory);
    }

    void storeKeyTableEntry(int profile, std::size_t slot, MatrixEntry entry) {
        auto memory = link.keyboard.memory();
        // Each key table slot takes three bytes, so slot 5 starts at byte 15 of the profile's
        // table.
        std::copy(entry.begin(), entry.end(),
                  memory.keyTables[static_cast<std::size_t>(profile)].begin() + slot * 3);
        link.keyboard.setMemory(memory);
    }

    // Searches the factory matrix for the slot carrying `code`, and gives 0 when no slot matches.
    std::size_t slotOf(KeyCode code) const {
        const KeyMatrix defaults = factoryMatrix();
        for (std::size_t s = 0; s < kMatrixSlots; ++s) {
            if (slotKeyCode(defaults[s]) == code) {
                return s;
            }
        }
        return 0;
    }

    // std::filesystem::file_size throws when the file is missing, so a read that wrote nothing
    // fails the test loudly.
    std::uintmax_t fileSize() const { return std::filesystem::file_size(context.configFile()); }
};

// Two four-action macros fit in 60 bytes, which the assertion pins before the area is built at
// that size. The Escape entry of profile 1 is then stored so that it reads back as macro 2.
TEST_F(RefreshTest, MacrosAndKeyTablesBecomeTheFileAndTheImage) {
    MacroRecord m;
    m.actionCount = 4;
    const std::vector<MacroRecord> two = {m, m};
    ASSERT_EQ(macroAreaSizes(two).minimal, 60u);
    storeMacroArea(buildMacroArea(two, 60, false));
    storeKeyTableEntry(1, slotOf(kEscape), {0x05, 0x01, 0x01});
    // Set first so the test can show that a refresh clears it.
    modified.set();

    bool fromKeyboard = false;
    EXPECT_EQ(RefreshFromKeyboard(context, &fromKeyboard), 1);

    EXPECT_TRUE(fromKeyboard);
    // The file without macros is 32832 bytes, as the no-magic test shows, and each macro adds
    // 16512, so two give 65856.
    EXPECT_EQ(fileSize(), 32832u + 2u * 16512u);
    ASSERT_EQ(config.macros.size(), 2u);
    EXPECT_EQ(config.macros[0].macroId, 1);
    EXPECT_EQ(config.macros[1].macroId, 2);
    // The name is built by decodeMacroArea from the language's MACRO_NEW_PREFIX text, since the
    // area itself stores no name here.
    EXPECT_EQ(config.macros[1].nameView(), u"Macro2");
    const KeyEntry* escape = config.entry(1, KeyIndexOf(kEscape));
    EXPECT_EQ(escape->type, KeyEntryType::KeyMacro);
    EXPECT_EQ(escape->value, 2u);
    // Only profile 1 was changed, so profile 0's Escape keeps the default.
    EXPECT_EQ(config.entry(0, KeyIndexOf(kEscape))->type, KeyEntryType::KeyDefault);
    EXPECT_FALSE(modified.isSet());
    EXPECT_EQ(keyRedraws, 1);
}

// The first two bytes do not match kMacroAreaMagic, so the area counts as empty even though the
// rest of the header is filled. The file therefore has the no-macro size.
TEST_F(RefreshTest, AnAreaWithoutTheMagicHoldsNoMacros) {
    storeMacroArea({0x12, 0x34, 60, 0, 2, 0});
    EXPECT_EQ(ReadConfigurationFromKeyboard(context, context.configFile()), 1);
    EXPECT_EQ(fileSize(), 32832u);
}

// Launch and text assignments exist only in the file and the image. The next refresh rewrites the
// file from the keyboard, so both are gone and no string bytes remain.
TEST_F(RefreshTest, LaunchAndTextAssignmentsGoBackToTheKeyboardsState) {
    RefreshFromKeyboard(context);
    {
        std::lock_guard guard(config.lock);
        config.entry(0, KeyIndexOf(kEscape))->type = KeyEntryType::KeyLaunch;
        config.setString(entryNumber(0, KeyIndexOf(kEscape)), u"/usr/bin/true");
    }
    ASSERT_EQ(SaveConfigurationFile(config, context.configFile(), true), 1);

    RefreshFromKeyboard(context);

    EXPECT_EQ(config.entry(0, KeyIndexOf(kEscape))->type, KeyEntryType::KeyDefault);
    EXPECT_EQ(config.stringBytes, 0u);
}

// Each fault makes the read fail. The image then gets the default block, and the file keeps the
// bytes captured before, because the read returns before writing.
TEST_F(RefreshTest, AnUnreadableKeyboardGivesTheDefaultBlockAndKeepsTheFile) {
    struct Case {
        const char* name;
        std::function<void()> fault;
    } cases[] = {
        {"unplugged", [this] { link.keyboard.unplug(); }},
        {"silent after the profile", [this] { link.keyboard.dropAnswers(1000); }},
        {"refuses a key table", [this] { link.keyboard.answerStatus(4, kStatusRefused); }},
    };
    storeKeyTableEntry(0, slotOf(kEscape), {0, 0, 0});
    RefreshFromKeyboard(context);
    const auto before = readFileBytes(context.configFile());
    ASSERT_TRUE(before);
    for (const auto& c : cases) {
        // The profile is set as known for each case, and a case's fault is injected only after it.
        keyboard.currentProfile = 0;
        c.fault();
        modified.set();

        bool fromKeyboard = true;
        EXPECT_EQ(RefreshFromKeyboard(context, &fromKeyboard), 1);

        EXPECT_FALSE(fromKeyboard) << c.name;
        EXPECT_EQ(config.entry(0, KeyIndexOf(kEscape))->type, KeyEntryType::KeyDefault) << c.name;
        EXPECT_TRUE(config.macros.empty());
        EXPECT_EQ(readFileBytes(context.configFile()), before) << c.name;
        EXPECT_FALSE(modified.isSet());
        // The keyboard is restored and reopened so the next case starts from a working link.
        link.keyboard.plug();
        link.keyboard.dropAnswers(0);
        ASSERT_TRUE(link.openConfiguration());
    }
}

// Back after a removal with Escape of profile 0 edited to disabled and not
// applied: the user keeps the edit (it goes to the keyboard) or drops it.
TEST_F(RefreshTest, EditsWaitingWhenTheKeyboardComesBackAreNeverDroppedSilently) {
    // Each case sets whether an edit is waiting, the user's answer, whether the question must
    // appear and Escape's type afterwards.
    struct Case {
        const char* name;
        bool edited;
        bool answer;
        bool asked;
        KeyEntryType escape; // afterwards, in the image and on the keyboard
    };
    const Case cases[] = {
        {"nothing waiting", false, true, false, KeyEntryType::KeyDefault},
        {"dropped", true, false, true, KeyEntryType::KeyDefault},
        {"written", true, true, true, KeyEntryType::KeyDisabled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Factory memory for each case, so an edit written by an earlier case cannot leak into the
        // next one.
        link.keyboard.setMemory(sim::KeyboardMemory::factory());
        RefreshFromKeyboard(context);
        if (c.edited) {
            config.entry(0, KeyIndexOf(kEscape))->type = KeyEntryType::KeyDisabled;
            modified.set();
        }
        keyboard.currentProfile = kProfileUnknown; // as after any removal
        prompter.questions.clear();
        prompter.answers = {c.answer};

        bool fromKeyboard = false;
        EXPECT_EQ(RefreshAfterReconnect(context, &fromKeyboard), 1);

        EXPECT_EQ(prompter.questions.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            EXPECT_EQ(prompter.questions[0], language.text("KEYBOARD_BACK_PROMPT"));
        }
        // The image stops being the keyboard's as read only when an edit was waiting and the user
        // answered Yes.
        EXPECT_EQ(fromKeyboard, !(c.edited && c.answer));
        EXPECT_EQ(config.entry(0, KeyIndexOf(kEscape))->type, c.escape);
        EXPECT_FALSE(modified.isSet());
        // A second refresh reads the keyboard back, which shows that a kept edit really reached
        // it.
        RefreshFromKeyboard(context);
        EXPECT_EQ(config.entry(0, KeyIndexOf(kEscape))->type, c.escape) << "on the keyboard";
    }
}

// Device information naming profile 2 is read while the profile is unknown, and the read sets the
// keyboard state to 2.
TEST_F(RefreshTest, AnUnknownActiveProfileIsReadFirst) {
    auto memory = link.keyboard.memory();
    memory.info.setActiveProfile(2);
    link.keyboard.setMemory(memory);

    EXPECT_EQ(ReadConfigurationFromKeyboard(context, context.configFile()), 1);
    EXPECT_EQ(keyboard.currentProfile, 2);

    keyboard.currentProfile = kProfileUnknown;
    // With the profile unknown again and the keyboard silent, nothing is read and no file appears.
    link.keyboard.dropAnswers(1000);
    EXPECT_EQ(ReadConfigurationFromKeyboard(context, dataHome / "other"), 0);
    EXPECT_FALSE(std::filesystem::exists(dataHome / "other"));
}

// Profiles run from 0 to 2, so each reported value here makes the read return 0. The state stays
// unknown, and nothing is written.
TEST_F(RefreshTest, AnActiveProfileOutsideTheThreeStaysUnknown) {
    for (const std::uint8_t reported : {3, 7, 255}) {
        auto memory = link.keyboard.memory();
        memory.info.setActiveProfile(reported);
        link.keyboard.setMemory(memory);
        keyboard.currentProfile = kProfileUnknown;

        EXPECT_EQ(ReadConfigurationFromKeyboard(context, dataHome / "other"), 0) << +reported;
        EXPECT_EQ(keyboard.currentProfile, kProfileUnknown) << +reported;
        EXPECT_FALSE(std::filesystem::exists(dataHome / "other")) << +reported;
    }
}

} // namespace
} // namespace kw

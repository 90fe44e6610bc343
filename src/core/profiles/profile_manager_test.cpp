/*
 * Drives ProfileManagerModel over the simulated keyboard of the SyncTest fixture and checks what
 * each action leaves behind: the rows and their text, the active mark, the unapplied flag, the
 * PROFILES section written to the settings file, the prompter's questions and the commands the
 * keyboard received. Each test starts from an image refreshed from the keyboard, so the window's
 * configuration matches the keyboard until a test changes one of them. Tests with case tables
 * reset the keyboard, the mark or the settings file at the start of each pass, because the fixture
 * is shared by all passes.
 */
#include "core/base/ini_file.h"
#include "core/base/utf8_path.h"
#include "core/config/profile_file.h"
#include "core/profiles/profile_manager.h"
#include "core/sync/keyboard_refresh.h"
#include "core/sync/profile_switch.h"
#include "core/sync/sync_test_fixture.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>
#include <map>
#include <string>
#include <vector>

namespace kw {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

// The one key whose entry the tests change and read back.
constexpr KeyCode kEscape = 0x01;

using StoredList = std::map<std::string, std::string>;

class ProfileManagerTest : public testing::SyncTest {
protected:
    // Reading the keyboard once up front gives config the keyboard's image, so escapeType matches
    // the keyboard before any edit.
    ProfileManagerTest() { RefreshFromKeyboard(context); }

    // The profile held in the keyboard's memory, as opposed to keyboard.currentProfile, the cached
    // value; tests compare the two to see that a switch reached the device.
    int keyboardProfile() const { return link.keyboard.memory().info.activeProfile(); }

    KeyEntryType escapeType(int group) const {
        // The entry is read under config.lock, which guards the image.
        std::lock_guard guard(config.lock);
        return config.entry(group, KeyIndexOf(kEscape))->type;
    }

    void editEscape() {
        std::lock_guard guard(config.lock);
        config.entry(0, KeyIndexOf(kEscape))->type = KeyEntryType::KeyDisabled;
        // Setting modified is what makes Apply ask PROFILE_SELECT_PROMPT before it re-reads the
        // keyboard.
        modified.set();
    }

    // Makes Escape of profile 0 disabled in the keyboard's own memory.
    void disableEscapeOnTheKeyboard() {
        const KeyMatrix defaults = factoryMatrix();
        std::size_t slot = 0;
        // Finds Escape's slot in the factory matrix; each slot takes three bytes of a key table,
        // so slot 5 would be bytes 15 to 17 of profile 0's table.
        while (slot < kMatrixSlots && slotKeyCode(defaults[slot]) != kEscape) {
            ++slot;
        }
        auto memory = link.keyboard.memory();
        // Zeroing those bytes changes only the keyboard's memory; the image keeps its entry until
        // a refresh, which then reads Escape as KeyDisabled.
        std::fill_n(memory.keyTables[0].begin() + slot * 3, 3, std::uint8_t{0});
        link.keyboard.setMemory(memory);
    }

    // The "PROFILES" section of the settings store, key by key.
    StoredList storedList() const {
        // Loads the file anew on each call, so the result shows exactly what the model last wrote;
        // a key without a value maps to an empty string.
        const IniDocument doc = IniDocument::load(settings.file());
        StoredList list;
        for (const auto& key : doc.keys(kProfileListSection)) {
            list[key] = doc.value(kProfileListSection, key).value_or("");
        }
        return list;
    }

    std::string configPath() const { return context.configFile().string(); }

    ProfileManagerModel manager{context, settings};
};

TEST_F(ProfileManagerTest, OpenListsTheConfigurationFileForEachProfile) {
    // Each cached currentProfile is paired with the row Open should mark: both unknown and 3 mark
    // none, since only rows 0..2 stand for profiles.
    struct Case {
        int cached;
        int active;
    } cases[] = {{kProfileUnknown, -1}, {0, 0}, {2, 2}, {3, -1}};
    for (const auto& c : cases) {
        keyboard.currentProfile = c.cached;
        link.keyboard.clearLog();
        // Loading a row before Open checks that Open drops earlier rows and starts again from the
        // three configuration rows.
        manager.Load(dataHome / "left over.fwc");

        manager.Open();

        EXPECT_THAT(manager.rows(),
                    ElementsAre(context.configFile(), context.configFile(), context.configFile()));
        EXPECT_EQ(manager.activeRow(), c.active) << c.cached;
        EXPECT_FALSE(manager.unappliedChanges());
        EXPECT_TRUE(sent().empty()) << "the cached profile is shown, not read";
    }
    // Every profile row names the configuration file, so row 0's name and folder are that file's
    // stem and parent path.
    EXPECT_EQ(manager.rowText(0).name, context.configFile().stem().string());
    EXPECT_EQ(manager.rowText(0).folder, context.configFile().parent_path().string());
}

TEST_F(ProfileManagerTest, NewWritesADefaultProfileFile) {
    manager.Open();
    const auto file = dataHome / "new profile.fwc";

    // New appends a fourth row after the three profile rows and flags an unapplied change; the
    // file it writes must pass validation and load with no macros.
    ASSERT_EQ(manager.New(file), 1);

    EXPECT_EQ(std::filesystem::file_size(file), 32832u);
    EXPECT_EQ(ValidateProfileFile(file, prompter, language), kProfileValid);
    ConfigImage image;
    ASSERT_EQ(LoadConfigurationFile(image, file), 1);
    EXPECT_EQ(image.macroCount(), 0);
    EXPECT_EQ(manager.rowCount(), 4);
    EXPECT_EQ(manager.rows().back(), file);
    EXPECT_TRUE(manager.unappliedChanges());
}

TEST_F(ProfileManagerTest, NewIntoAReadOnlyFolderAddsNothing) {
    const auto folder = dataHome / "read-only";
    std::filesystem::create_directories(folder);
    // Owner read and execute only, so creating a file inside should fail.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_read |
                                             std::filesystem::perms::owner_exec);
    // If the probe file can be created anyway, the process ignores folder modes; the modes are
    // restored so the folder can be removed, and the test is skipped.
    if (std::ofstream(folder / "probe")) {
        std::filesystem::remove(folder / "probe");
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        GTEST_SKIP() << "running with rights that ignore folder modes";
    }
    manager.Open();

    EXPECT_EQ(manager.New(folder / "new.fwc"), 0);

    EXPECT_EQ(manager.rowCount(), 3);
    EXPECT_FALSE(manager.unappliedChanges());
    EXPECT_TRUE(std::filesystem::is_empty(folder)); // not even a temporary file
    // Write access is given back so the data folder can be removed afterwards; a failed EXPECT
    // above does not stop this line from running.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
}

TEST_F(ProfileManagerTest, LoadListsAnyFileUnchecked) {
    // A folder named outside ASCII (and outside Windows' ANSI code page).
    const auto folder = dataHome.path() / PathFromUtf8("备份");
    const auto file = folder / "notes 1.fwc";
    std::filesystem::create_directories(folder);
    // The file holds no profile data; Load must list it anyway.
    ASSERT_TRUE(writeFileAtomically(file, std::string_view("not a profile")));
    const auto made = std::filesystem::directory_iterator(dataHome.path());
    // Confirms that the file system stored the folder under the given UTF-8 name before the
    // model's UTF-8 row text is compared with it.
    EXPECT_TRUE(std::any_of(begin(made), end(made), [](const auto& entry) {
        return Utf8OfPath(entry.path().filename()) == "备份";
    })) << "the folder has the name given";
    manager.Open();

    manager.Load(file);

    EXPECT_EQ(manager.rowCount(), 4);
    EXPECT_EQ(manager.rowText(3).name, "notes 1");
    EXPECT_EQ(manager.rowText(3).folder, Utf8OfPath(folder));
    EXPECT_TRUE(manager.rowText(3).folder.ends_with("备份"));
    EXPECT_TRUE(manager.unappliedChanges());
    // Load checks nothing, so no message reaches the prompter.
    EXPECT_TRUE(prompter.messages.empty());
}

// Rows 3 and 4 are a valid profile file that differs from the keyboard and a
// file that is no profile file; unmarked, neither is loaded.
TEST_F(ProfileManagerTest, ApplySwitchesTheKeyboardOnlyToAMarkedProfileRow) {
    // The valid file differs from the keyboard in two ways, Escape disabled and two macros, so
    // loading it by mistake would show in escapeType or macroCount.
    ConfigImage other;
    other.createDefaultBlock();
    other.entry(0, KeyIndexOf(kEscape))->type = KeyEntryType::KeyDisabled;
    other.macros.resize(2);
    const auto valid = dataHome / "other.fwc";
    ASSERT_EQ(WriteProfileFile(other, valid), 1);
    const auto invalid = dataHome / "garbage.fwc";
    ASSERT_TRUE(writeFileAtomically(invalid, std::string_view("garbage")));

    // A marked value of -1 leaves the keyboard on profile 1, which each pass sets first.
    struct Case {
        int marked;
        int profile; // the keyboard's afterwards; it starts at 1
    } cases[] = {{2, 2}, {0, 0}, {-1, 1}};
    for (const auto& c : cases) {
        ASSERT_EQ(SetActiveProfile(link.transport, keyboard, 1), 1);
        manager.Open();
        manager.Load(valid);
        manager.Load(invalid);
        manager.MarkActive(c.marked);
        link.keyboard.clearLog();

        EXPECT_EQ(manager.Apply(), 1) << c.marked;

        EXPECT_EQ(keyboardProfile(), c.profile) << c.marked;
        EXPECT_EQ(keyboard.currentProfile, c.profile) << c.marked;
        if (c.profile == 1) {
            // With no switch to make, Apply sends no device-info write.
            EXPECT_THAT(commands(), Not(Contains(kCmdWriteDeviceInfo))) << c.marked;
        }
        // Neither the switch nor the re-read sends a key matrix write in any case.
        EXPECT_THAT(commands(), Not(Contains(kCmdWriteKeyMatrix))) << c.marked;
        EXPECT_EQ(escapeType(0), KeyEntryType::KeyDefault) << c.marked;
        EXPECT_EQ(config.macroCount(), 0) << c.marked;
        EXPECT_FALSE(manager.unappliedChanges());
    }
    // modified is never set here, so Apply asks nothing.
    EXPECT_TRUE(prompter.questions.empty());
}

// A marked file row means: restore that file to the keyboard, asking first.
TEST_F(ProfileManagerTest, ApplyWithAFileRowMarkedRestoresThatFile) {
    ConfigImage other;
    other.createDefaultBlock();
    other.entry(0, KeyIndexOf(kEscape))->type = KeyEntryType::KeyDisabled;
    const auto valid = dataHome / "other.fwc";
    ASSERT_EQ(WriteProfileFile(other, valid), 1);
    const auto invalid = dataHome / "garbage.fwc";
    ASSERT_TRUE(writeFileAtomically(invalid, std::string_view("garbage")));
    // There are three outcomes: a valid file restored after Yes; the same file refused with No;
    // and a file that is no profile file, rejected before any question is asked.
    struct Case {
        const char* name;
        std::filesystem::path file;
        bool answer;
        std::size_t questions;
        KeyEntryType escape; // afterwards, in the image and on the keyboard
    } cases[] = {
        {"restored", valid, true, 1, KeyEntryType::KeyDisabled},
        {"answered No", valid, false, 1, KeyEntryType::KeyDefault},
        {"no profile file", invalid, true, 0, KeyEntryType::KeyDefault},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each pass restores the factory memory, re-reads it, puts the keyboard on profile 1 and
        // removes the settings file, so one case's restore or stored list cannot carry into the
        // next.
        link.keyboard.setMemory(sim::KeyboardMemory::factory());
        RefreshFromKeyboard(context);
        ASSERT_EQ(SetActiveProfile(link.transport, keyboard, 1), 1);
        std::filesystem::remove(settings.file()); // no files from the case before
        manager.Open();
        manager.Load(c.file);
        manager.MarkActive(3);
        prompter.answers = {c.answer};
        prompter.questions.clear();
        link.keyboard.clearLog();

        // Only the Yes case returns 1; both No and the invalid file return 0.
        EXPECT_EQ(manager.Apply(), c.questions == 1 && c.answer ? 1 : 0);

        EXPECT_EQ(prompter.questions.size(), c.questions);
        EXPECT_EQ(escapeType(0), c.escape);
        // A second refresh shows that the keyboard holds the same Escape entry as the image.
        RefreshFromKeyboard(context);
        EXPECT_EQ(escapeType(0), c.escape) << "on the keyboard";
        EXPECT_EQ(keyboardProfile(), 1) << "the active profile stays";
        EXPECT_EQ(manager.activeRow(), 1) << "the mark returns to it";
        EXPECT_FALSE(manager.unappliedChanges());
        // Row 3 is stored as PROFILE04; the list is written before the restore, so even a refused
        // or rejected restore leaves the entry there.
        EXPECT_EQ(storedList().at("PROFILE04"), c.file.string());
    }
}

// The files the user added are there again the next time the manager opens,
// except those that are gone.
TEST_F(ProfileManagerTest, OpenReadsTheUsersFilesBack) {
    // made comes from New, kept is written directly, and gone is never created, so the next Open
    // must drop it.
    const auto made = dataHome / "made.fwc";
    const auto kept = dataHome / "kept.fwc";
    const auto gone = dataHome / "gone.fwc";
    ASSERT_TRUE(writeFileAtomically(kept, std::string_view("any bytes")));
    manager.Open();
    ASSERT_EQ(manager.New(made), 1);
    manager.Load(gone);
    manager.Load(kept);
    // Apply writes the stored list that the next Open reads back.
    manager.Apply();

    manager.Open();

    const auto cfg = context.configFile();
    EXPECT_THAT(manager.rows(), ElementsAre(cfg, cfg, cfg, made, kept));
    EXPECT_FALSE(manager.unappliedChanges());
    EXPECT_TRUE(prompter.messages.empty());
    // Row 3 exists, but it is a file row; Open marks only rows 0..2, so no row is marked.
    keyboard.currentProfile = 3; // a row number of a file, not a profile
    manager.Open();
    EXPECT_EQ(manager.activeRow(), -1);
}

TEST_F(ProfileManagerTest, ApplyRereadsTheConfigurationFromTheKeyboard) {
    manager.Open();
    manager.MarkActive(1);
    // The keyboard now differs from the image, and only Apply's re-read can bring the disabled
    // Escape into config.
    disableEscapeOnTheKeyboard();
    const int redrawsBefore = keyRedraws;

    EXPECT_EQ(manager.Apply(), 1);

    EXPECT_EQ(escapeType(0), KeyEntryType::KeyDisabled);
    // The refresh redraws the keys, which keyRedraws counts.
    EXPECT_GT(keyRedraws, redrawsBefore);
    EXPECT_FALSE(manager.unappliedChanges());
    EXPECT_FALSE(modified.isSet());
}

TEST_F(ProfileManagerTest, TheStoredListNamesExactlyTheRows) {
    const auto made = dataHome / "made.fwc";
    const auto loaded = dataHome / "loaded.fwc";
    manager.Open();
    ASSERT_EQ(manager.New(made), 1);
    manager.Load(loaded);

    manager.Apply();

    // Entry 00 holds the row count and entries 01 onward hold the paths in row order, so three
    // copies of the configuration file come first.
    EXPECT_EQ(storedList(), (StoredList{{"PROFILE00", "5"},
                                        {"PROFILE01", configPath()},
                                        {"PROFILE02", configPath()},
                                        {"PROFILE03", configPath()},
                                        {"PROFILE04", made.string()},
                                        {"PROFILE05", loaded.string()}}));

    // A shorter list leaves nothing of the longer one behind.
    manager.Delete(3);
    // Deleting row 3 removes made; the rewrite renumbers loaded as PROFILE04 and deletes
    // PROFILE05, which now lies beyond the count of 4.
    manager.Apply();

    EXPECT_EQ(storedList(), (StoredList{{"PROFILE00", "4"},
                                        {"PROFILE01", configPath()},
                                        {"PROFILE02", configPath()},
                                        {"PROFILE03", configPath()},
                                        {"PROFILE04", loaded.string()}}));
}

TEST_F(ProfileManagerTest, AnUnreadableKeyboardStillGetsTheListWritten) {
    manager.Open();
    // With the keyboard unplugged the re-read fails, but the list is written before the re-read
    // happens.
    link.keyboard.unplug();

    EXPECT_EQ(manager.Apply(), 0);

    // PROFILE00 is 3, which covers only the three profile rows.
    EXPECT_EQ(storedList().at("PROFILE00"), "3");
    // Both flags are clear even though Apply returned 0.
    EXPECT_FALSE(manager.unappliedChanges());
    EXPECT_FALSE(modified.isSet());
}

TEST_F(ProfileManagerTest, ApplyAsksAboutTheWindowsUnappliedEdits) {
    // Yes applies the edit, so Escape stays disabled on the keyboard; No discards it, and the
    // re-read brings back KeyDefault.
    struct Case {
        bool yes;
        KeyEntryType escape; // in the image and on the keyboard afterwards
    } cases[] = {{true, KeyEntryType::KeyDisabled}, {false, KeyEntryType::KeyDefault}};
    for (const auto& c : cases) {
        link.keyboard.setMemory(sim::KeyboardMemory::factory());
        manager.Open();
        editEscape();
        prompter.answers = {c.yes};
        prompter.questions.clear();
        link.keyboard.clearLog();

        // Both answers return 1, because the edit is settled first and the keyboard is re-read
        // afterwards.
        EXPECT_EQ(manager.Apply(), 1);

        EXPECT_THAT(prompter.questions, ElementsAre("PROFILE_SELECT_PROMPT")) << c.yes;
        EXPECT_EQ(escapeType(0), c.escape) << c.yes;
        if (!c.yes) {
            // Discarding the edit sends no key matrix write.
            EXPECT_THAT(commands(), Not(Contains(kCmdWriteKeyMatrix)));
        }
        EXPECT_FALSE(modified.isSet());
        EXPECT_FALSE(manager.unappliedChanges());
    }
}

TEST_F(ProfileManagerTest, AFailedApplyOfTheWindowsEditsKeepsEverything) {
    manager.Open();
    manager.MarkActive(2);
    editEscape();
    prompter.answers = {true};
    // Answering Yes with the keyboard unplugged makes ApplyConfiguration fail, so Apply returns
    // before it writes the list or switches the profile.
    link.keyboard.unplug();

    EXPECT_EQ(manager.Apply(), 0);

    // The edit, the modified flag and the unapplied flag all survive, and the PROFILES section
    // holds nothing.
    EXPECT_EQ(escapeType(0), KeyEntryType::KeyDisabled);
    EXPECT_TRUE(modified.isSet());
    EXPECT_TRUE(manager.unappliedChanges());
    EXPECT_TRUE(storedList().empty());
}

TEST_F(ProfileManagerTest, CancelChangesNothing) {
    manager.Open();
    manager.Load(dataHome / "loaded.fwc");
    manager.MarkActive(2);
    link.keyboard.clearLog();

    // Cancel only clears the unapplied flag; neither the loaded row nor the mark on row 2 reaches
    // the settings file or the keyboard.
    manager.Cancel();

    EXPECT_FALSE(manager.unappliedChanges());
    EXPECT_FALSE(std::filesystem::exists(settings.file()));
    EXPECT_TRUE(sent().empty());
    // The keyboard stays on profile 0.
    EXPECT_EQ(keyboardProfile(), 0);
}

// Rows: the configuration file three times, then a.fwc and b.fwc; row 0 is
// marked and nothing is left to apply when the steps start.
TEST_F(ProfileManagerTest, TheActiveMarkFollowsItsRow) {
    // Each case runs its steps against fresh rows, then compares the mark, the marked row's file,
    // the row count and the unapplied flag.
    enum Kind { Mark, Delete, Selected };
    struct Step {
        Kind kind;
        int row;
    };
    const auto a = dataHome / "a.fwc";
    const auto b = dataHome / "b.fwc";
    const auto cfg = context.configFile();
    // For example, marking 4 and then deleting 3 moves the mark to 3, still on b. Marking the
    // marked row or a missing row changes nothing, so the flag stays false. ProfileSelected(2)
    // moves the mark and clears the flag.
    struct Case {
        const char* name;
        std::vector<Step> steps;
        int active;
        std::filesystem::path activeFile; // empty when none is marked
        int rows;
        bool unapplied;
    } cases[] = {
        {"mark a loaded row", {{Mark, 4}}, 4, b, 5, true},
        {"mark none", {{Mark, -1}}, -1, {}, 5, true},
        {"mark the marked row", {{Mark, 0}}, 0, cfg, 5, false},
        {"mark a row that is not there", {{Mark, 5}}, 0, cfg, 5, false},
        {"delete above the mark", {{Mark, 4}, {Delete, 3}}, 3, b, 4, true},
        {"delete below the mark", {{Mark, 3}, {Delete, 4}}, 3, a, 4, true},
        {"delete the marked row", {{Mark, 3}, {Delete, 3}}, -1, {}, 4, true},
        {"delete a row that is not there", {{Delete, 5}, {Delete, -1}}, 0, cfg, 5, false},
        // A file row above the marked profile would have slid into its place.
        {"the keyboard's rows stay",
         {{Mark, 1}, {Delete, 0}, {Delete, 1}, {Delete, 2}},
         1,
         cfg,
         5,
         true},
        {"delete a file row under a marked profile", {{Mark, 2}, {Delete, 3}}, 2, cfg, 4, true},
        {"the keyboard switched", {{Mark, 4}, {Selected, 2}}, 2, cfg, 5, false},
    };
    for (const auto& c : cases) {
        manager.Open();
        manager.Load(a);
        manager.Load(b);
        // Cancel clears the unapplied flag that the two Loads set, so each case starts with
        // nothing to apply.
        manager.Cancel();
        // Only rows 3 and 4, the two loaded files, can be deleted; -1 and 5 are not rows at all.
        EXPECT_EQ(
            (std::vector<bool>{manager.CanDelete(-1), manager.CanDelete(0), manager.CanDelete(2),
                               manager.CanDelete(3), manager.CanDelete(4), manager.CanDelete(5)}),
            (std::vector<bool>{false, false, false, true, true, false}));
        for (const Step& step : c.steps) {
            switch (step.kind) {
            case Mark:
                manager.MarkActive(step.row);
                break;
            case Delete:
                manager.Delete(step.row);
                break;
            case Selected:
                manager.ProfileSelected(step.row);
                break;
            }
        }
        EXPECT_EQ(manager.activeRow(), c.active) << c.name;
        // A case with no mark has no file to compare.
        if (c.active >= 0) {
            EXPECT_EQ(manager.rows().at(static_cast<std::size_t>(c.active)), c.activeFile)
                << c.name;
        }
        EXPECT_EQ(manager.rowCount(), c.rows) << c.name;
        EXPECT_EQ(manager.unappliedChanges(), c.unapplied) << c.name;
    }
}

} // namespace
} // namespace kw

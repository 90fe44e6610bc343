// The key editor's macro tab in the real main window on the simulated
// keyboard: macros added, recorded from key events, edited in place, deleted
// and bound to a key, then applied and read back from the keyboard.

#include "core/keys/key_table.h"
#include "core/sync/keyboard_refresh.h"
#include "gui/keyeditor/composite_editor_test_fixture.h"
#include "gui/keyeditor/macro_tab.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>

namespace kw::gui {
namespace {

using namespace testing;

// The key code the keyboard's macro actions are expected to carry for evdev KEY_A once read back.
constexpr KeyCode kCodeA = 0x01E;
// Five past the first G key's index: the key table entry the tests read for the kG6 button.
constexpr std::uint16_t kIndexG6 = kFirstGKeyIndex + 5;

// Helpers over the composite editor dialog's macro controls, plus a locked copy of the image's
// macros.
class MacroTabTest : public CompositeEditorTest {
protected:
    // The action table: column 0 shows the key, column 1 the direction and column 2 the delay, as
    // the tests read them.
    QTableWidget& actions(Keyweave_DlgComposite& d) {
        return *static_cast<QTableWidget*>(d.Control(kActionList));
    }
    // The macro name box is editable; its line edit is where renaming and new names are typed.
    QComboBox& names(Keyweave_DlgComposite& d) {
        return *static_cast<QComboBox*>(d.Control(kMacroName));
    }
    void typeCycles(Keyweave_DlgComposite& d, const QString& text) {
        auto& cycles = *static_cast<QLineEdit*>(d.Control(kCycles));
        // Selecting first makes the typed text replace the current count instead of being appended
        // to it.
        cycles.selectAll();
        QTest::keyClicks(&cycles, text);
    }
    // Adds a macro and records `keys` (tapped) into it.
    void recordMacro(Keyweave_DlgComposite& d, std::initializer_list<int> keys) {
        click(d.Control(kMacroAdd));
        click(d.Control(kRecord));
        // Recording must both start capture and grab the keyboard for the dialog, so taps reach it
        // rather than other widgets.
        EXPECT_TRUE(d.Capturing());
        EXPECT_EQ(QWidget::keyboardGrabber(), &d);
        // Each tap records two rows, a press followed by a release.
        for (int key : keys) {
            tap(d, key);
        }
        click(d.Control(kRecord));
        EXPECT_FALSE(d.Capturing());
    }
    std::vector<MacroRecord> imageMacros() {
        // Copies under the image's lock, so the returned vector no longer depends on the lock once
        // the guard is released.
        std::lock_guard guard(config.lock);
        return config.macros;
    }
};

TEST_F(MacroTabTest, RecordedMacroBoundToAGKeyReachesTheKeyboard) {
    openEditor(kG6, [&](Keyweave_DlgComposite& d) {
        click(d.Control(kTabMacro));
        recordMacro(d, {evdev::KEY_A, evdev::KEY_B});
        // Two taps give four rows: A down, A up, B down, B up, so row 1 is A's release and row 2
        // is B's press.
        ASSERT_EQ(actions(d).rowCount(), 4);
        EXPECT_EQ(actions(d).item(0, 0)->text(), QStringLiteral("A"));
        EXPECT_EQ(actions(d).item(2, 0)->text(), QStringLiteral("B"));
        EXPECT_EQ(actions(d).item(1, 1)->text(), QStringLiteral("  \u2191"));
        typeCycles(d, QStringLiteral("3"));
        click(d.Control(kOk));
    });
    // After OK the binding exists only in the profile; Apply is what sends it to the keyboard.
    const KeyEntry bound = entry(kIndexG6, profile());
    EXPECT_EQ(bound.type, KeyEntryType::KeyMacro);
    EXPECT_EQ(bound.keyId, 3);
    click(window.Control(kIdApply));
    // A cleared modified flag means the apply's write to the keyboard has finished.
    ASSERT_TRUE(waitFor([&] { return !window.Sync().modified.isSet(); }));

    // What a later connection reads back from the keyboard.
    {
        std::lock_guard guard(config.lock);
        // Emptying the image's macros means anything found after the refresh can only have come
        // from the keyboard.
        config.clearMacros();
    }
    ASSERT_EQ(RefreshFromKeyboard(window.Sync()), 1);
    const std::vector<MacroRecord> macros = imageMacros();
    ASSERT_EQ(macros.size(), 1u);
    EXPECT_EQ(macros[0].repeatCount, 3);
    ASSERT_EQ(macros[0].actionCount, 4);
    const KeyCode codes[] = {kCodeA, kCodeA, kCodeB, kCodeB};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(macros[0].actions[i].keyCode, codes[i]) << i;
        // Releases alternate with presses, so i % 2 gives 0, 1, 0, 1.
        EXPECT_EQ(macros[0].actions[i].isRelease, i % 2) << i;
        // The fixed 50 ms pause between recorded actions, none after the last.
        EXPECT_EQ(macros[0].actions[i].delayMs, i < 3 ? 50u : 0u) << i;
    }
    EXPECT_EQ(entry(kIndexG6, profile()).type, KeyEntryType::KeyMacro);
    // After the refresh the G6 entry still points at the macro read back, by its id.
    EXPECT_EQ(entry(kIndexG6, profile()).value, macros[0].macroId);
}

// Switching tabs, Apply, opening a delay edit and unplugging the keyboard must each stop recording
// and release the grab.
TEST_F(MacroTabTest, EveryStoppingPointEndsTheRecordingAndItsGrab) {
    openEditor(kG6, [&](Keyweave_DlgComposite& d) {
        click(d.Control(kTabMacro));
        click(d.Control(kMacroAdd));
        click(d.Control(kRecord));
        // Help is a key to record, not a request.
        tap(d, evdev::KEY_F1);
        // No help URL was opened, so F1 went to the recording.
        EXPECT_TRUE(shell.urls.empty());
        EXPECT_EQ(actions(d).rowCount(), 2);
        // Adding a macro stays disabled while a recording is in progress.
        EXPECT_FALSE(d.Control(kMacroAdd)->isEnabled());
        // Leaving the macro tab stops the recording and releases the keyboard grab.
        click(d.Control(kTabMedia));
        EXPECT_FALSE(parts->KeyEditor().Model().recording());
        EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);

        click(d.Control(kTabMacro));
        click(d.Control(kRecord));
        click(d.Control(kApply));
        EXPECT_FALSE(parts->KeyEditor().Model().recording());
        EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);

        click(d.Control(kRecord));
        // Opening a cell editor stops recording before the edit begins.
        actions(d).cellDoubleClicked(0, 2); // a delay edit
        EXPECT_FALSE(parts->KeyEditor().Model().recording());

        click(d.Control(kRecord));
        EXPECT_TRUE(d.Capturing());
        simulated.unplug();
        // The dialog closes asynchronously after the unplug, so the test waits for it instead of
        // checking at once.
        EXPECT_TRUE(waitFor([&] { return !d.isVisible(); }));
    });
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
    // Once the dialog has closed no grab is left behind, and the key editor counts as closed.
    EXPECT_FALSE(parts->KeyEditor().keyEditorOpen());
}

TEST_F(MacroTabTest, CancelAfterEditsLeavesTheMacrosAsTheyWere) {
    openEditor(kG6, [&](Keyweave_DlgComposite& d) {
        click(d.Control(kTabMacro));
        // Records one macro and commits it with OK, giving the image state that the cancel must
        // restore.
        recordMacro(d, {evdev::KEY_A});
        click(d.Control(kOk));
    });
    const std::vector<MacroRecord> before = imageMacros();
    ASSERT_EQ(before.size(), 1u);
    openEditor(kG6, [&](Keyweave_DlgComposite& d) {
        // Into the macro G6 plays, which the image already holds.
        click(d.Control(kRecord));
        tap(d, evdev::KEY_C);
        click(d.Control(kRecord));
        // Two rows already held plus the two recorded now.
        EXPECT_EQ(actions(d).rowCount(), 4);
        typeCycles(d, QStringLiteral("9"));
        // The prompter answers No unless its yes flag is set.
        click(d.Control(kActionClear)); // asked, and No keeps the rows
        click(d.Control(kMacroDelete)); // the key is bound: asked, No
        names(d).lineEdit()->setText(QString());
        QTest::keyClicks(names(d).lineEdit(), QStringLiteral("Renamed"));
        click(d.Control(kCancel));
    });
    EXPECT_EQ(imageMacros(), before);
    // Only the clear and the delete ask anything; renaming and the cycle count ask nothing.
    EXPECT_EQ(prompter.questions.size(), 2u);
}

TEST_F(MacroTabTest, DeletingABoundMacroAsksAndResetsItsKeysAtCommit) {
    openEditor(kG6, [&](Keyweave_DlgComposite& d) {
        click(d.Control(kTabMacro));
        recordMacro(d, {evdev::KEY_A});
        click(d.Control(kOk));
    });
    ASSERT_EQ(entry(kIndexG6, profile()).type, KeyEntryType::KeyMacro);
    // The prompter now answers Yes, so the delete is confirmed.
    prompter.yes = true;
    // Opened on a different key, the macro list still shows the macro bound to G6.
    openEditor(kKeyA, [&](Keyweave_DlgComposite& d) {
        click(d.Control(kTabMacro));
        click(d.Control(kMacroDelete));
        EXPECT_EQ(names(d).count(), 0);
        click(d.Control(kOk));
    });
    ASSERT_EQ(prompter.questions.size(), 1u);
    // The question used is the one for a macro that keys are bound to.
    EXPECT_EQ(prompter.questions[0], language.text("MACRO_DELETE_CONFIRM_OF_KEYS"));
    EXPECT_TRUE(imageMacros().empty());
    // The reset of G6 happens at OK, not at the delete.
    EXPECT_EQ(entry(kIndexG6, profile()).type, KeyEntryType::KeyDefault);
    // An empty macro list stores the key's default for the edited key too.
    EXPECT_EQ(entry(kIndexA, profile()).type, KeyEntryType::KeyDefault);
    // G6's tooltip goes back to plain "G6" once no macro is bound.
    EXPECT_EQ(parts->Keys().button(kG6)->TooltipText(), QStringLiteral("G6"));
}

TEST_F(MacroTabTest, DeletingTheLastMacroEmptiesTheNameBox) {
    openEditor(kMacroButton, [&](Keyweave_DlgComposite& d) {
        click(d.Control(kMacroAdd));
        ASSERT_EQ(names(d).count(), 1);
        ASSERT_FALSE(names(d).lineEdit()->text().isEmpty());
        click(d.Control(kMacroDelete)); // new since the editor opened: not asked
        EXPECT_EQ(names(d).count(), 0);
        EXPECT_TRUE(names(d).lineEdit()->text().isEmpty());
        // Typing now names a new macro from scratch.
        QTest::keyClicks(names(d).lineEdit(), QStringLiteral("Fresh"));
        // Typing into the empty box adds one item holding the typed name.
        ASSERT_EQ(names(d).count(), 1);
        EXPECT_EQ(names(d).itemText(0), QStringLiteral("Fresh"));
        EXPECT_EQ(names(d).lineEdit()->text(), QStringLiteral("Fresh"));
    });
    EXPECT_TRUE(prompter.questions.empty());
}

TEST_F(MacroTabTest, DelayCellsTakeDigitsTruncatedAndCapped) {
    openEditor(kG6, [&](Keyweave_DlgComposite& d) {
        click(d.Control(kTabMacro));
        recordMacro(d, {evdev::KEY_A});
        const struct {
            const char* typed;
            const char* shown;
            bool capped;
        } cases[] = {{"1234", "1230", false}, {"45678", "40000", true}, {"", "40000", false}};
        for (const auto& c : cases) {
            actions(d).cellDoubleClicked(0, 2);
            auto* edit = qobject_cast<QLineEdit*>(actions(d).cellWidget(0, 2));
            ASSERT_NE(edit, nullptr) << c.typed;
            edit->clear();
            QTest::keyClicks(edit, QString::fromLatin1(c.typed));
            QTest::keyClicks(edit, QStringLiteral("x-")); // refused by the edit
            // Commits directly; processEvents then lets the cell editor's deferred removal and the
            // table update run.
            d.MacroTab().CommitCellEdit();
            QCoreApplication::processEvents();
            EXPECT_EQ(actions(d).item(0, 2)->text(), QString::fromLatin1(c.shown)) << c.typed;
            // A message appears only when the typed value was capped.
            EXPECT_EQ(!prompter.messages.empty(), c.capped) << c.typed;
            prompter.messages.clear();
        }
        typeCycles(d, QStringLiteral("300"));
        // Cycle counts are held to the range 1 to 255: 300 becomes 255 and 0 becomes 1.
        EXPECT_EQ(static_cast<QLineEdit*>(d.Control(kCycles))->text(), QStringLiteral("255"));
        typeCycles(d, QStringLiteral("0"));
        EXPECT_EQ(static_cast<QLineEdit*>(d.Control(kCycles))->text(), QStringLiteral("1"));
    });
}

TEST_F(MacroTabTest, KeyAndDirectionCellsChooseFromTheirLists) {
    openEditor(kG6, [&](Keyweave_DlgComposite& d) {
        click(d.Control(kTabMacro));
        recordMacro(d, {evdev::KEY_A});
        // Opens the cell's combo box, picks a position and checks that the editor is gone
        // afterwards.
        const auto choose = [&](int column, int position) {
            actions(d).cellDoubleClicked(0, column);
            auto* list = qobject_cast<QComboBox*>(actions(d).cellWidget(0, column));
            ASSERT_NE(list, nullptr) << column;
            list->setCurrentIndex(position);
            // Emitted by hand because setCurrentIndex alone does not emit activated in Qt.
            emit list->activated(position);
            list->hidePopup();
            QCoreApplication::processEvents();
            // Run a second time so that events posted during the first pass are handled before the
            // check.
            QCoreApplication::processEvents();
            EXPECT_EQ(actions(d).cellWidget(0, column), nullptr) << column;
        };
        choose(0, ListPositionOf(kCodeB));
        EXPECT_EQ(actions(d).item(0, 0)->text(), QStringLiteral("B"));
        // Position 1 in the direction list is the release, as the arrow text and the saved
        // isRelease show.
        choose(1, 1);
        EXPECT_EQ(actions(d).item(0, 1)->text(), QStringLiteral("  \u2191"));
        // An edit made through a cell enables Apply, like any other change.
        EXPECT_TRUE(d.Control(kApply)->isEnabled());
        click(d.Control(kOk));
    });
    const std::vector<MacroRecord> macros = imageMacros();
    ASSERT_EQ(macros.size(), 1u);
    EXPECT_EQ(macros[0].actions[0].keyCode, kCodeB);
    EXPECT_EQ(macros[0].actions[0].isRelease, 1);
}

TEST_F(MacroTabTest, RecordDelayChoiceIsKeptUnderItsLanguageName) {
    // The setting's entry name is the language text, not a fixed key.
    const std::string entryName = language.text("MACRO_ACTION_RECORD_DELAY");
    SettingsStore store(SettingsStore::defaultPath());
    store.writeProfileString("PROFILES", entryName, "7");
    openEditor(kG6, [&](Keyweave_DlgComposite& d) {
        auto& box = *static_cast<QCheckBox*>(d.Control(kRecordDelay));
        EXPECT_FALSE(box.isChecked());
        // A stored "7" is read as unchecked and is rewritten as "0" when the editor opens.
        EXPECT_EQ(store.readProfileString("PROFILES", entryName, ""), "0");
        click(&box);
        EXPECT_TRUE(box.isChecked());
    });
    // Clicking the box stored "1", and the next opening shows it checked.
    EXPECT_EQ(store.readProfileString("PROFILES", entryName, ""), "1");
    openEditor(kG6, [&](Keyweave_DlgComposite& d) {
        EXPECT_TRUE(static_cast<QCheckBox*>(d.Control(kRecordDelay))->isChecked());
    });
}

} // namespace
} // namespace kw::gui

// The key function editor inside the real main window on the simulated
// keyboard: opened by a click on a drawn key, driven with key events that
// carry native scan codes, committed and applied to the keyboard.

#include "gui/keyeditor/composite_editor_test_fixture.h"

#include <QComboBox>
#include <QLineEdit>

namespace kw::gui {
namespace {

using namespace testing;
using namespace composite;

// Tests of the key function editor inside the running main window. Each test opens the editor on a
// drawn key with the fixture's openEditor, acts while the dialog is up, then checks what the
// profile and the simulated keyboard hold once it has closed. Key events carry evdev codes, so the
// dialog sees native scan codes as it would from real hardware. The checks cover the keyboard grab
// (held while the single-key tab shows, released on every way out), commits by OK, Apply and
// Space, Cancel and unplug, the media and macro tabs, refusals while the editor is open, a
// language change, and a missing skin picture ending the program.
TEST_F(CompositeEditorTest, TypedKeyGoesThroughOkAndApplyToTheKeyboard) {
    openEditor(kKeyA, [&](Keyweave_DlgComposite& dialog) {
        EXPECT_TRUE(dialog.Capturing());
        EXPECT_EQ(QWidget::keyboardGrabber(), &dialog);
        // Held B: one press, repeats, one release; only the press counts.
        sendKey(dialog, QEvent::KeyPress, evdev::KEY_B);
        // The true flag marks an auto-repeat press: it is not a fresh key, so it must not replace
        // or re-take B.
        sendKey(dialog, QEvent::KeyPress, evdev::KEY_B, true);
        sendKey(dialog, QEvent::KeyRelease, evdev::KEY_B);
        EXPECT_EQ(static_cast<QLineEdit*>(dialog.Control(kKeyInput))->text(), QStringLiteral("B"));
        EXPECT_TRUE(dialog.Control(kApply)->isEnabled());
        click(dialog.Control(kOk));
        // OK commits and closes, so after the callback returns the grab is gone and the entry has
        // been written to the profile.
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
    const KeyEntry written = entry(kIndexA, profile());
    EXPECT_EQ(written.type, KeyEntryType::KeySingle);
    EXPECT_EQ(written.value, kCodeB);
    // The main window's Apply is lit because the commit marked its configuration modified; the
    // keyboard itself is not written until that Apply is clicked.
    EXPECT_TRUE(window.Control(kIdApply)->isEnabled());
    EXPECT_NE(parts->Keys().button(kKeyA)->TooltipText().indexOf(QStringLiteral("B")), -1);

    click(window.Control(kIdApply));
    // The write to the keyboard completes asynchronously, so the test polls until the entry
    // arrives.
    EXPECT_TRUE(waitFor([&] { return keyboardEntry(kIndexA).type == KeyEntryType::KeySingle; }));
    EXPECT_EQ(keyboardEntry(kIndexA).value, kCodeB);
}

TEST_F(CompositeEditorTest, EveryKeyReplacesTheLastAndEnterOrEscapeNeverClose) {
    openEditor(kKeyA, [&](Keyweave_DlgComposite& dialog) {
        // A wrong first key, then the one wanted, then the dialog's own keys:
        // each is taken, and the capture goes on.
        for (int code :
             {evdev::KEY_B, evdev::KEY_C, evdev::KEY_ESC, evdev::KEY_TAB, evdev::KEY_ENTER}) {
            // tap sends a press and a release; in capture, Escape, Tab and Enter are taken as keys
            // instead of cancelling, moving the focus or pressing a button.
            tap(dialog, code);
            EXPECT_TRUE(dialog.isVisible()) << code;
            EXPECT_TRUE(dialog.Capturing()) << code;
        }
        // The last tap wins: Enter replaced C, and the field shows it under its language text.
        EXPECT_EQ(static_cast<QLineEdit*>(dialog.Control(kKeyInput))->text(),
                  QString::fromStdString(language.text("IDS_KEYBOARD_ENTER")));
        click(dialog.Control(kOk));
    });
    // The expected code comes from the same evdev conversion the editor applies, so the test does
    // not hard-code a key code.
    EXPECT_EQ(entry(kIndexA, profile()).value,
              KeyStrokeOfEvdevEvent(evdev::KEY_ENTER, KeyEventKind::Press).code);
}

TEST_F(CompositeEditorTest, CtrlTabLeavesForTheButtonsAndTheKeyFieldCapturesAgain) {
    openEditor(kKeyA, [&](Keyweave_DlgComposite& dialog) {
        tap(dialog, evdev::KEY_B);
        // Ctrl+Tab leaves capture from the keyboard: the grab is dropped and the focus moves to
        // OK.
        ctrlTab(dialog);
        EXPECT_FALSE(dialog.Capturing());
        EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
        EXPECT_EQ(dialog.focusWidget(), dialog.Control(kOk));
        // The Ctrl of the gesture is no capture: B is still the key.
        EXPECT_EQ(static_cast<QLineEdit*>(dialog.Control(kKeyInput))->text(), QStringLiteral("B"));
        // Clicking the field gives it the focus again, which restarts the capture.
        click(dialog.Control(kKeyInput));
        EXPECT_TRUE(dialog.Capturing());
        tap(dialog, evdev::KEY_C);
        ctrlTab(dialog);
        // With capture off, Space presses the focused OK button, committing C.
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Space);
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_EQ(entry(kIndexA, profile()).value,
              KeyStrokeOfEvdevEvent(evdev::KEY_C, KeyEventKind::Press).code);
}

TEST_F(CompositeEditorTest, ReleasesTheGrabWhenAnotherTabShowsAndOnEveryWayOut) {
    openEditor(kKeyA, [&](Keyweave_DlgComposite& dialog) {
        click(dialog.Control(kTabMedia));
        EXPECT_FALSE(dialog.Capturing());
        EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
        EXPECT_TRUE(dialog.Control(kMediaList)->isVisible());
        EXPECT_FALSE(dialog.Control(kKeyInput)->isVisible());
        // Keys on the media tab are no capture.
        tap(dialog, evdev::KEY_B);
        click(dialog.Control(kTabKey));
        EXPECT_EQ(QWidget::keyboardGrabber(), &dialog);
        // The key tab starts empty again: the B tapped on the media tab was never taken.
        EXPECT_TRUE(static_cast<QLineEdit*>(dialog.Control(kKeyInput))->text().isEmpty());
        click(dialog.Control(kCancel));
    });
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
    EXPECT_FALSE(parts->KeyEditor().keyEditorOpen());

    // Closed from outside, as an unplug does, and by the quit sequence (Exit, /Kill).
    openEditor(kKeyA, [&](Keyweave_DlgComposite&) { window.CloseEditors(); });
    // CloseEditors must release the grab and close the editor just as Cancel does.
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
    EXPECT_FALSE(parts->KeyEditor().keyEditorOpen());
    openEditor(kKeyA, [&](Keyweave_DlgComposite& dialog) {
        tap(dialog, evdev::KEY_B);
        // The quit sequence runs while a key has been taken but not committed.
        window.QuitSequence();
    });
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
    EXPECT_FALSE(parts->KeyEditor().keyEditorOpen());
}

TEST_F(CompositeEditorTest, UnplugClosesAsCancelAndKeepsWhatApplyCommitted) {
    const int active = profile();
    openEditor(kKeyA, [&](Keyweave_DlgComposite& dialog) {
        tap(dialog, evdev::KEY_B);
        click(dialog.Control(kApply));
        EXPECT_FALSE(dialog.Control(kApply)->isEnabled());
        // A second change that is never committed.
        click(dialog.Control(kTabFunction));
        // The unplug closes the dialog asynchronously, so the test waits for it to hide.
        simulated.unplug();
        EXPECT_TRUE(waitFor([&] { return !dialog.isVisible(); }));
    });
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
    EXPECT_FALSE(parts->KeyEditor().keyEditorOpen());
    // The entry still holds what Apply committed; the later switch to the function tab was
    // dropped.
    const KeyEntry kept = entry(kIndexA, active);
    EXPECT_EQ(kept.type, KeyEntryType::KeySingle);
    EXPECT_EQ(kept.value, kCodeB);
}

TEST_F(CompositeEditorTest, MediaTabStoresTheChosenFunction) {
    openEditor(kG6, [&](Keyweave_DlgComposite& dialog) {
        click(dialog.Control(kTabMedia));
        auto* media = static_cast<QComboBox*>(dialog.Control(kMediaList));
        // The entry is read at the index five past the first G key index, and its stored value is
        // the chosen list position, 5.
        media->setCurrentIndex(5);
        // setCurrentIndex alone does not emit activated, the user-choice signal the dialog listens
        // to, so the test emits it.
        emit media->activated(5);
        click(dialog.Control(kOk));
    });
    const KeyEntry written = entry(kFirstGKeyIndex + 5, profile());
    EXPECT_EQ(written.type, KeyEntryType::KeyMedia);
    EXPECT_EQ(written.value, 5u);
    EXPECT_EQ(written.keyId, gKeyIdentity(kFirstGKeyIndex + 5));
}

TEST_F(CompositeEditorTest, MacroButtonOpensOnlyTheMacroTabCentred) {
    openEditor(kMacroButton, [&](Keyweave_DlgComposite& dialog) {
        EXPECT_TRUE(dialog.Control(kMacroName)->isVisible());
        // The macro button opens macro-edit mode, in which the other tabs and Clear are disabled.
        for (int id : {kTabKey, kTabMedia, kTabFunction, kClear}) {
            EXPECT_FALSE(dialog.Control(id)->isEnabled()) << id;
        }
        EXPECT_TRUE(dialog.Control(kTabMacro)->isEnabled());
        EXPECT_FALSE(dialog.Capturing());
        const QRect screen = dialog.screen()->availableGeometry();
        // Centred on the available area: for a 1920-wide screen and a 400-wide dialog, x is left +
        // 760.
        EXPECT_EQ(dialog.pos(), QPoint(screen.left() + (screen.width() - dialog.width()) / 2,
                                       screen.top() + (screen.height() - dialog.height()) / 2));
    });
}

TEST_F(CompositeEditorTest, ProfileSwitchIsRefusedWhileTheEditorIsOpen) {
    const int before = profile();
    // A profile switch command issued while the editor is open must leave the profile unchanged
    // and give a prompt.
    openEditor(kKeyA, [&](Keyweave_DlgComposite&) { parts->Commands().Command(kProfile2Button); });
    EXPECT_EQ(profile(), before);
    ASSERT_FALSE(prompter.messages.empty());
    // The key is spelled as the language file has it.
    EXPECT_EQ(prompter.messages.back(), language.text("PROFILE_SEELCT_PROMPT2"));
}

TEST_F(CompositeEditorTest, LanguageChangeRetextsTheOpenEditor) {
    openEditor(kKeyA, [&](Keyweave_DlgComposite& dialog) {
        window.LanguageChanged(1);
        EXPECT_EQ(static_cast<CPngButton*>(dialog.Control(kCancel))->text(),
                  QString::fromStdString(language.LookupText("MACRO_CANCLE", 1)));
        // The two languages' texts differ, so the check above cannot pass by chance.
        EXPECT_NE(QString::fromStdString(language.LookupText("MACRO_CANCLE", 1)),
                  QString::fromStdString(language.LookupText("MACRO_CANCLE", 0)));
    });
}

TEST_F(CompositeEditorTest, UnknownProfileSaysSoInsteadOfOpening) {
    // With an unknown profile the editor must not open; the callback rejects the dialog if it ever
    // does, so the test cannot hang.
    link.keyboard.currentProfile = kProfileUnknown;
    bool opened = false;
    parts->KeyEditor().SetWhileOpen([&](Keyweave_DlgComposite& dialog) {
        opened = true;
        dialog.reject();
    });
    click(parts->Keys().button(kKeyA));
    EXPECT_FALSE(opened);
    ASSERT_FALSE(prompter.messages.empty());
    EXPECT_EQ(prompter.messages.back(), language.text("KEY_EDITOR_NO_PROFILE"));
}

// A broken install: a page picture is missing, so the program ends (exit code 0)
// before the editor shows.
TEST(CompositeEditorSkinTest, MissingPagePictureEndsTheProgramBeforeTheEditorShows) {
    // A standalone test that builds its own program folder, so one skin picture can be removed
    // without touching the real install.
    testing::application();
    kw::testing::TempDir program;
    std::filesystem::copy(kw::testing::programFolder() / "Skins", program / "Skins");
    std::filesystem::copy_file(kw::testing::programFolder() / "Lang0409.ini",
                               program / "Lang0409.ini");
    std::filesystem::remove(program / "Skins" / "media_over.jpg");
    SettingsStore settings{program / "settings.ini"};
    Language language{program.path(), settings, [] { return std::uint16_t{1033}; }};
    ConfigImage config;
    config.createDefaultBlock();
    ScriptedWindowPrompter prompter;
    RecordingShell shell;
    KeyEditorModel model(config, language, prompter);
    // The model must be started before the dialog is initialised.
    ASSERT_TRUE(model.Start({0, kIndexA, kKeyA, 0}, 0));
    int exits = 0;
    // The fatal exit is counted here instead of ending the test process.
    Keyweave_DlgComposite dialog(nullptr, program / "Skins" / "Composite.ini", model,
                                 {language, prompter, shell, settings, program.path(), nullptr},
                                 [&exits] { ++exits; });
    // Initialise reports the failure after calling the fatal exit exactly once, and the dialog
    // never shows.
    EXPECT_FALSE(dialog.Initialise());
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(dialog.isVisible());
}

} // namespace
} // namespace kw::gui

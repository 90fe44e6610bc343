/*
 * Tests CKeyboardView through the main window fixture. It covers which keys open the editor or go
 * to the colour route, the flip between the F-key and D-key rows, the arrow pictures, arrow-key
 * navigation over the drawn skin, and the tooltips and marks read from the configuration. key(id)
 * gives the button for a control id, and the fixture's editor, colouredKeys, settings, config and
 * modified record or hold what the view reads and does.
 */
#include "core/mainwnd/flip_state.h"
#include "gui/mainwnd/main_window_test_fixture.h"

#include <QKeyEvent>
#include <gmock/gmock.h>

namespace kw::gui {
namespace {

using KeyboardViewTest = testing::MainWindowTest;

// These are control ids of single keys used below; a click on kMacroButton edits G9's entry.
constexpr int kKeyA = 1058;
constexpr int kG1 = 1000;
constexpr int kG6 = 1140;
constexpr int kG9 = 1143;
constexpr int kMacroButton = 1007;

// Each case clicks one key and expects exactly one editor call, with a first field of 0, the entry
// index, the control id the editor works on and the macro edit mode. The last case shows that a
// click on the macro button opens G9's entry, 264.
TEST_F(KeyboardViewTest, ClicksOpenTheEditorForTheRightEntry) {
    struct Case {
        int clicked;
        std::uint16_t keyIndex;
        std::uint32_t controlId;
        int macroEditMode;
    };
    const Case cases[] = {
        {kKeyA, 0x1E, kKeyA, 0},
        {kG6, 261, kG6, 0},
        {kG9, 264, kG9, 1},
        {kMacroButton, 264, kG9, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clicked);
        editor.opened.clear();
        ASSERT_TRUE(key(c.clicked).isEnabled());
        key(c.clicked).click();
        ASSERT_EQ(editor.opened.size(), 1u);
        EXPECT_EQ(editor.opened[0], (EditorSelection{0, c.keyIndex, c.controlId, c.macroEditMode}));
    }
}

// With the lighting view off, a G1 click does nothing at all. With it on, G1 and A go to the
// colour route in click order, while G6 still opens its editor at entry 261.
TEST_F(KeyboardViewTest, LightingViewDecidesWhatAClickDoes) {
    key(kG1).click();
    EXPECT_TRUE(editor.opened.empty()) << "G1 does nothing with the view off";
    EXPECT_TRUE(colouredKeys.empty());

    lightingView = true;
    key(kG1).click();
    key(kKeyA).click();
    key(kG6).click();
    EXPECT_THAT(colouredKeys, ::testing::ElementsAre(kG1, kKeyA));
    ASSERT_EQ(editor.opened.size(), 1u);
    EXPECT_EQ(editor.opened[0].keyIndex, 261);
}

// whileOpen runs during the editor call, so it captures the key's face while the editor is open.
// Afterwards the face must equal the one from before the click.
TEST_F(KeyboardViewTest, EditedKeyIsHighlightedOnlyWhileTheEditorIsOpen) {
    const QImage resting = key(kKeyA).grab().toImage();
    QImage whileOpen;
    editor.whileOpen = [&] { whileOpen = key(kKeyA).grab().toImage(); };
    key(kKeyA).click();
    EXPECT_NE(whileOpen, resting);
    EXPECT_EQ(key(kKeyA).grab().toImage(), resting);
}

// shown collects the enabled state of the F row and then the D row. Flip1 switches to the D row,
// Flip2 toggles back to the starting pattern, and a click on Flip0 leaves the pattern unchanged.
TEST_F(KeyboardViewTest, FlipTogglesTheFunctionRowAndBack) {
    const auto shown = [this] {
        std::vector<bool> enabled;
        for (int id : kFKeyButtons) {
            enabled.push_back(key(id).isEnabled());
        }
        for (int id : kDKeyButtons) {
            enabled.push_back(key(id).isEnabled());
        }
        return enabled;
    };
    const auto before = shown();
    EXPECT_TRUE(key(kFKeyButtons[0]).isEnabled());
    EXPECT_FALSE(key(kDKeyButtons[0]).isEnabled());

    key(kFlip1Button).click();
    EXPECT_FALSE(key(kFKeyButtons[0]).isEnabled());
    EXPECT_TRUE(key(kDKeyButtons[5]).isEnabled());
    key(kFlip2Button).click();
    EXPECT_EQ(shown(), before);

    key(kFlip0Button).click();
    EXPECT_EQ(shown(), before) << "Flip0 does nothing";
}

// A stored flip value of 7 is read as state 1 and shows the D-keys; the next toggle writes "0" and
// brings back the F-keys.
TEST_F(KeyboardViewTest, OddStoredFlipShowsTheDKeysAndNextToggleStoresZero) {
    ASSERT_TRUE(settings.writeProfileString("PROFILES", "Flip", "7"));
    keys.ApplyFlipState();
    EXPECT_EQ(keys.FlipState(), 1);
    EXPECT_TRUE(key(kDKeyButtons[0]).isEnabled());
    key(kFlip1Button).click();
    EXPECT_EQ(settings.readProfileString("PROFILES", "Flip", ""), "0");
    EXPECT_TRUE(key(kFKeyButtons[0]).isEnabled());
}

// The window must be shown and its events processed for the after-paint hook to place the arrow;
// the grabbed picture must differ between the two flip states.
TEST_F(KeyboardViewTest, ArrowsFollowTheFlipState) {
    window.show();
    const auto arrow = [this] {
        QApplication::processEvents();
        return key(kLeftArrowPicture).grab().toImage();
    };
    const QImage down = arrow();
    key(kFlip1Button).click();
    const QImage up = arrow();
    EXPECT_TRUE(key(kLeftArrowPicture).isVisible());
    EXPECT_NE(up, down);
    window.hide();
}

// Arrow keys on the drawn keyboard of the shipped skin: to the nearest key
// that way, and the G-keys only from their own column or the keys beside it.
TEST_F(KeyboardViewTest, ArrowsMoveAlongTheRowsOfTheDrawnKeyboard) {
    enum : int {
        G1 = 1000,
        G2 = 1001,
        G3 = 1002,
        G4 = 1003,
        G5 = 1004,
        G9 = 1143,
        Esc = 1022,
        F3 = 1012,
        One = 1030,
        Four = 1033,
        Tab = 1056,
        Q = 1044,
        Enter = 1070,
        Backslash = 1042,
        RightShift = 1081,
        Space = 1090,
        B = 1075,
        Up = 1103,
        Down = 1101,
        End = 1098,
        PadMinus = 1107,
        PadPlus = 1111,
        PadEnter = 1118,
    };
    // Each case is one arrow press on one key and the key that should hold the Tab stop
    // afterwards.
    struct Case {
        int from;
        Qt::Key arrow;
        int to; // `from` again: there is none that way, the focus stays
    };
    const Case cases[] = {
        {F3, Qt::Key_Down, Four},
        {One, Qt::Key_Up, Esc},
        {One, Qt::Key_Down, Q},
        {G3, Qt::Key_Up, G2},
        {G1, Qt::Key_Up, G1},
        {G9, Qt::Key_Down, G9},
        {G2, Qt::Key_Right, Esc},
        {G4, Qt::Key_Right, Tab},
        {Esc, Qt::Key_Left, G1},
        {Tab, Qt::Key_Left, G5},
        {PadPlus, Qt::Key_Up, PadMinus},
        {PadEnter, Qt::Key_Up, PadPlus},
        {Up, Qt::Key_Up, End},
        {Up, Qt::Key_Down, Down},
        {Space, Qt::Key_Up, B},
        {Enter, Qt::Key_Up, Backslash},
        {Enter, Qt::Key_Down, RightShift},
    };
    // Reads the view's Tab stop, giving 0 when there is none.
    const auto focused = [this] {
        return keys.FocusKey() ? keys.FocusKey()->property("controlId").toInt() : 0;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.from << " " << c.arrow);
        const int before = focused();
        // The press goes straight to the key through sendEvent, so the view's filter handles it
        // whichever key held the stop. When no neighbour exists, the stop must stay on whatever
        // held it before the press, which need not be `from`.
        QKeyEvent press(QEvent::KeyPress, c.arrow, Qt::NoModifier);
        QCoreApplication::sendEvent(&key(c.from), &press);
        EXPECT_EQ(focused(), c.to == c.from ? before : c.to);
    }
}

// Entries 0x1F, 0x20 and 0x21 belong to S, D and F (buttons 1059, 1060 and 1061). A single-key
// assignment names its target in the tooltip, a macro that no longer exists leaves the macro name
// empty, and a disabled key shows only the "set" prompt; all three are marked. The profile-1 entry
// must not show in the current profile.
TEST_F(KeyboardViewTest, TooltipsAndMarksShowEachKeysFunction) {
    constexpr int kRightCtrlButton = 1089;
    setEntry(0x1F, {KeyEntryType::KeySingle, 0, 0x11D});    // S -> Right Ctrl
    setEntry(0x20, {KeyEntryType::KeyMacro, 0, 42});        // D -> a macro that is gone
    setEntry(0x21, {KeyEntryType::KeyDisabled, 0, 0});      // F disabled
    setEntry(0x1F, {KeyEntryType::KeySingle, 0, 0x11D}, 1); // other profile only
    keys.RefreshKeyButtons();

    const std::string set = language.text("KEY_PROMPT_SET");
    struct Case {
        int controlId;
        std::string tooltip;
        bool marked;
    };
    const Case cases[] = {
        {kKeyA, "A", false},
        {kRightCtrlButton, "Right Ctrl", false},
        {1059, "S" + set + language.text("KEY_PROMPT_SINGLE") + "Right Ctrl)", true},
        {1060, "D" + set + language.text("KEY_PROMPT_MACRO") + ")", true},
        {1061, "F" + set, true},
        {kG6, "G6", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.controlId);
        EXPECT_EQ(key(c.controlId).TooltipText().toStdString(), c.tooltip);
        EXPECT_EQ(key(c.controlId).IsSelected(), c.marked);
    }
}

// With kProfileUnknown, every key shows unassigned and clearing refuses: it returns 0, leaves the
// stored entry as it was and does not set the modified flag.
TEST_F(KeyboardViewTest, UnknownProfileShowsNoAssignments) {
    setEntry(0x1F, {KeyEntryType::KeyDisabled, 0, 0});
    setEntry(256, {KeyEntryType::KeyMacro, 0x0301, 1});
    keyboard.currentProfile = kProfileUnknown;
    keys.RefreshKeyButtons();
    keys.GKeyRefresh();
    EXPECT_EQ(key(1059).TooltipText(), QStringLiteral("S"));
    EXPECT_FALSE(key(1059).IsSelected());
    EXPECT_FALSE(key(kG1).IsSelected());
    EXPECT_EQ(keys.ClearKeyFunctions(), 0);
    EXPECT_EQ(config.entry(0, 0x1F)->type, KeyEntryType::KeyDisabled);
    EXPECT_FALSE(modified.isSet());
}

// G1's entry is KeyDefault and stays unmarked; G2's entry holds a macro and is marked.
TEST_F(KeyboardViewTest, GKeyRefreshMarksOnlyAssignedGKeys) {
    setEntry(256, {KeyEntryType::KeyDefault, 0x0301, 0});
    setEntry(257, {KeyEntryType::KeyMacro, 0x0302, 1});
    keys.GKeyRefresh();
    EXPECT_FALSE(key(kG1).IsSelected());
    EXPECT_TRUE(key(1001).IsSelected());
}

// After the reset, S and G3 show their bare names and no mark even though their entries are still
// disabled; entry 512 + 0x1E matches no button and must change nothing.
TEST_F(KeyboardViewTest, ResetKeyCaptionShowsTheKeyUnassigned) {
    setEntry(0x1F, {KeyEntryType::KeyDisabled, 0, 0});
    setEntry(258, {KeyEntryType::KeyDisabled, 0x0303, 0});
    keys.RefreshKeyButtons();
    keys.ResetKeyCaption(0x1F);
    keys.ResetKeyCaption(258);
    keys.ResetKeyCaption(512 + 0x1E); // another group's entry reaches no button
    EXPECT_EQ(key(1059).TooltipText(), QStringLiteral("S"));
    EXPECT_FALSE(key(1059).IsSelected());
    EXPECT_EQ(key(1002).TooltipText(), QStringLiteral("G3"));
    EXPECT_FALSE(key(1002).IsSelected());
}

// Marks set by hand on A, Fn and S must all be gone after ResetKeyFaces.
TEST_F(KeyboardViewTest, ResetKeyFacesClearsColourMarksAndSelection) {
    key(kKeyA).SetColourMark(Qt::red, 100, true);
    key(kFnButton).SetColourMark(Qt::red, 100, true);
    key(1059).SetSelected(true, false);
    keys.ResetKeyFaces();
    EXPECT_FALSE(key(kKeyA).HasColourMark());
    EXPECT_FALSE(key(kFnButton).HasColourMark());
    EXPECT_FALSE(key(1059).IsSelected());
}

} // namespace
} // namespace kw::gui

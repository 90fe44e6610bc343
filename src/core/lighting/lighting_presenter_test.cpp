/*
 * Tests LightingPresenter against a simulated keyboard link, real lighting and user-mode models,
 * and a preview engine with a fixed clock and fixed random numbers. Each test builds the fixture,
 * calls connect() so the presenter reads the keyboard, then drives presenter actions. It checks
 * three things: the commands the simulated keyboard logged, the LightingControls the presenter
 * describes, and the calls RecordingView heard. connect() and switchViewOn() clear the log, so
 * sent() shows only the writes caused by the action under test.
 */
#include "core/base/atomic_file.h"
#include "core/base/settings_store.h"
#include "core/config/data_folder.h"
#include "core/lighting/effect_list.h"
#include "core/lighting/lighting_model.h"
#include "core/lighting/lighting_presenter.h"
#include "core/lighting/preview_engine.h"
#include "core/lighting/sent_commands_test_support.h"
#include "core/lighting/user_mode.h"
#include "core/lighting/view_settings.h"
#include "core/skin/language.h"
#include "testsupport/temp_dir.h"

#include <algorithm>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace kw {
namespace {

using sim::KeyboardMemory;
using sim::SimLink;
using testing::begin;
using testing::colours;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using testing::end;
using ::testing::IsEmpty;
using testing::parameters;
using testing::SentCommand;

// Button ids as key clicks deliver them. The user-mode test traces kA's colour index 61 to a
// colours write at offset 61 * 3 = 183, three bytes per key.
constexpr int kA = 1058;        // colour index 61
constexpr int kRightWin = 1087; // no light
// Together with 1141 and 1142, these ids cover the keys without a light that the tests expect to
// take no colour and no mark.
constexpr int kG6 = 1140;       // G6..G9: no light
constexpr int kG9 = 1143;

// Records what the presenter tells the window: it counts control refreshes and face resets, and
// keeps every preview frame. It holds only the latest key marks, so tests can check each of these
// after an action.
class RecordingView final : public LightingView {
public:
    void controlsChanged() override { ++controlsChanges; }
    void keyFacesReset() override { ++faceResets; }
    // assign replaces the earlier marks, so an empty span leaves no key marked.
    void keyMarksChanged(std::span<const KeyMark> m) override { marks.assign(m.begin(), m.end()); }
    void previewFrame(const PreviewFrame& f) override { frames.push_back(f); }

    // Linear search that returns the first mark for the id. nullopt means the key has no mark,
    // which the tests check with EXPECT_FALSE on the optional.
    std::optional<Rgb> markOf(int buttonId) const {
        for (const auto& m : marks) {
            if (m.buttonId == buttonId) {
                return m.colour;
            }
        }
        return std::nullopt;
    }

    int controlsChanges = 0;
    int faceResets = 0;
    std::vector<KeyMark> marks;
    std::vector<PreviewFrame> frames;
};

// Ignores its seed and always answers 0, so preview frames come out the same on every run.
class NoRandom final : public PreviewRandom {
public:
    void seed(std::uint32_t) override {}
    std::uint32_t next() override { return 0; }
};

// The keyboard lists its effects with gaps, and one code the table does not know.
KeyboardMemory keyboardWithGaps(bool offerUserMode = true) {
    // Starts from the factory memory and zeroes every effect slot, then fills seven of them. The
    // zero slots are the gaps the selector must skip, so slots 0, 3, 4, 9, 10, 12 and 20 become
    // rows 0 to 6.
    auto memory = KeyboardMemory::factory();
    auto slots = memory.info.effectSlots();
    std::fill(slots.begin(), slots.end(), 0);
    slots[0] = 1;
    slots[3] = 12;
    slots[4] = 5;
    slots[9] = 17;
    slots[10] = 19;
    slots[12] = 18;
    // Slot 20 holds code 20 only when the user mode is offered; otherwise the list has six rows.
    slots[20] = offerUserMode ? 20 : 0;
    return memory;
}

// Rows of keyboardWithGaps().
constexpr int kRowWave = 1;
// Row 3 is slot 9, code 17; row 4 is slot 10, code 19; row 5 is slot 12, code 18; row 6 is slot
// 20, code 20. Row 1 is slot 3, code 12.
constexpr int kRowSwatches = 3;
constexpr int kRowUnknown = 4;
constexpr int kRowRings = 5;
constexpr int kRowUserMode = 6;

// Members are built in declaration order: the temp folders come first, then settings, language,
// link, the models and the preview engine. The presenter comes last because it holds references to
// all of them. The profile step counts its calls and returns profileAnswer, so a test refuses a
// view switch by setting that to 0.
struct LightingPresenterTest : ::testing::Test {
    LightingPresenterTest() {
        // The data folder under home must exist before connect() makes the presenter read and
        // write the files there.
        EXPECT_TRUE(ensureDataFolder(home.path(), kw::testing::programFolder()));
        presenter.setView(&view);
    }

    // Replaces the simulated keyboard's memory, expects the lighting read to succeed with 0, then
    // clears the log so the reads and writes done while connecting stay out of sent().
    void connect(KeyboardMemory memory = keyboardWithGaps()) {
        link.keyboard.setMemory(std::move(memory));
        ASSERT_EQ(presenter.KeyboardFound(), 0);
        link.keyboard.clearLog();
    }
    // Relies on profileAnswer still being 1; a refusing test must not call this.
    void switchViewOn() {
        ASSERT_EQ(presenter.ToggleLightingView(), 1);
        ASSERT_TRUE(presenter.controls().lightingView);
        link.keyboard.clearLog();
    }
    std::vector<SentCommand> sent() const { return testing::sentCommands(link); }
    const LightingControls& controls() const { return presenter.controls(); }

    kw::testing::TempDir home;
    kw::testing::TempDir config;
    SettingsStore settings{config / "settings.ini"};
    // The callback fixes the system language number, so the selector's names do not depend on the
    // machine. EffectNamesFollowTheLanguage later overrides it through the settings store.
    Language language{kw::testing::programFolder(), settings, [] { return std::uint16_t{1033}; }};
    SimLink link{keyboardWithGaps(), testing::quickTimings()};
    LightingModel lighting{link.transport, ViewSettingsFilePath(home.path())};
    UserModeModel userModes{link.transport, home.path()};
    // The clock always returns 0 and NoRandom always returns 0, which keeps every preview frame
    // the same from run to run.
    PreviewEngine preview{[] { return std::int64_t{0}; }, std::make_unique<NoRandom>()};
    int profileSteps = 0;
    int profileAnswer = 1;
    RecordingView view;
    LightingPresenter presenter{lighting,
                                userModes,
                                preview,
                                language,
                                [this] {
                                    ++profileSteps;
                                    return profileAnswer;
                                },
                                defaultUserLightingFile(kw::testing::programFolder())};
};

// Seven non-zero slots give seven names in slot order. Row 1 sends effect 12 as parameter 0
// between begin and end, and the direction pictures move for that effect.
TEST_F(LightingPresenterTest, SelectorListsTheOfferedEffectsWithoutGaps) {
    connect();
    EXPECT_THAT(controls().selectorTexts,
                ElementsAre("Wave", "Vertical Wave", "Breathing", "Preset Color", "Extra Effect",
                            "Color Rings", "Per-Key Colors"));
    EXPECT_EQ(controls().selectorRow, 0) << "the factory record plays effect 1";

    switchViewOn();
    ASSERT_EQ(presenter.SelectEffectRow(kRowWave), 1);
    EXPECT_THAT(sent(), ElementsAre(begin(), parameters(0, {12}), end()));
    EXPECT_EQ(controls().selectorRow, kRowWave);
    EXPECT_EQ(controls().effect, 12);
    EXPECT_EQ(controls().directionPlacement.first, "CONTROL_BLFXLStaPic3");

    link.keyboard.clearLog();
    // The rows are 0 to 6, so 7 is one past the end: the call returns 0, sends nothing and keeps
    // effect 12.
    EXPECT_EQ(presenter.SelectEffectRow(7), 0) << "a row past the list";
    EXPECT_THAT(sent(), IsEmpty());
    EXPECT_EQ(controls().effect, 12);
}

// Each case changes one control from the factory record of profile 0 and checks three things: the
// parameter writes between begin and end, the values the controls then show, and whether the view
// was told. Speed positions run opposite to the values, value = 5 - position. Position 0 writes 5,
// position 5 writes 0, and position 3 equals the factory speed 2, so nothing is sent. Brightness
// positions equal the values, so position 4 writes nothing. An unchanged value sends nothing but
// still refreshes the controls.
TEST_F(LightingPresenterTest, ControlsWriteTheirFieldsAndShowTheNewValues) {
    struct Case {
        const char* name;
        std::function<int(LightingPresenter&)> act;
        std::vector<SentCommand> writes; // between begin and end; empty: nothing sent
        std::function<void(const LightingControls&)> check;
        // Defaults to true. Only the case with a non-slider id expects the view to hear nothing.
        bool controlsChange = true; // the view hears of it
    };
    // The factory record of profile 0: effect 1, brightness 4, speed 2,
    // direction 0 (second), many colours, white.
    const Case cases[] = {
        {"brightness",
         [](auto& p) { return p.SliderMoved(kBrightnessSlider, 1); },
         {parameters(1, {1})},
         [](const auto& c) {
             EXPECT_EQ(c.brightnessPosition, 1);
             EXPECT_EQ(c.brightnessFace, "1.bmp");
         }},
        {"brightness unchanged",
         [](auto& p) { return p.SliderMoved(kBrightnessSlider, 4); },
         {},
         [](const auto& c) { EXPECT_EQ(c.brightnessFace, "4.bmp"); }},
        {"speed slider left end",
         [](auto& p) { return p.SliderMoved(kSpeedSlider, 0); },
         {parameters(2, {5})},
         [](const auto& c) { EXPECT_EQ(c.speedFace, "6.bmp"); }},
        {"speed slider right end",
         [](auto& p) { return p.SliderMoved(kSpeedSlider, 5); },
         {parameters(2, {0})},
         [](const auto& c) { EXPECT_EQ(c.speedFace, "11.bmp"); }},
        {"speed unchanged",
         [](auto& p) { return p.SliderMoved(kSpeedSlider, 3); },
         {},
         [](const auto& c) { EXPECT_EQ(c.speedFace, "9.bmp"); }},
        {"another slider id",
         [](auto& p) { return p.SliderMoved(kEffectSelector, 2); },
         {},
         [](const auto& c) { EXPECT_EQ(c.brightnessPosition, 4); },
         false},
        {"direction already selected",
         [](auto& p) { return p.DirectionClicked(kSecondDirectionPicture); },
         {parameters(3, {0x00})},
         [](const auto& c) {
             EXPECT_EQ(c.firstDirectionPicture, "leftup.bmp");
             EXPECT_EQ(c.secondDirectionPicture, "rightdown.bmp");
         }},
        {"first direction",
         [](auto& p) { return p.DirectionClicked(kFirstDirectionPicture); },
         {parameters(3, {0xFF})},
         [](const auto& c) {
             EXPECT_EQ(c.firstDirectionPicture, "leftdown.bmp");
             EXPECT_EQ(c.secondDirectionPicture, "rightup.bmp");
         }},
        {"colour",
         [](auto& p) { return p.ColourChosen(0x123456); },
         {parameters(4, {0}), parameters(5, {0x56, 0x34, 0x12})},
         [](const auto& c) {
             EXPECT_EQ(c.colour, 0x123456u);
             EXPECT_EQ(c.multicolourPicture, "sjsup.bmp");
         }},
        {"multicolour off",
         [](auto& p) { return p.MulticolourClicked(); },
         {parameters(4, {0})},
         [](const auto& c) { EXPECT_EQ(c.multicolourPicture, "sjsup.bmp"); }},
        {"swatch",
         [](auto& p) { return p.SwatchClicked(kGreenSwatch); },
         {parameters(17, {2})},
         [](const auto& c) {
             EXPECT_THAT(c.swatchPictures,
                         ElementsAre("hong.bmp", "huang.bmp", "lvok.bmp", "lan.bmp"));
         }},
        {"report rate",
         [](auto& p) { return p.ReportRateClicked(2); },
         {parameters(15, {2})},
         [](const auto& c) { EXPECT_EQ(c.reportRate, 2); }},
        {"effect with the multicolour flag",
         [](auto& p) { return p.SelectEffectRow(2); },
         {parameters(0, {5}), parameters(4, {1})},
         [](const auto& c) {
             EXPECT_TRUE(c.shown(kGeneralColourButton));
             EXPECT_FALSE(c.shown(kFirstDirectionPicture));
         }},
        {"spread and gather",
         [](auto& p) { return p.SelectEffectRow(kRowRings); },
         {parameters(0, {18})},
         [](const auto& c) {
             EXPECT_EQ(c.firstDirectionPicture, "kuosan.bmp");
             EXPECT_EQ(c.secondDirectionPicture, "julongdown.bmp");
             EXPECT_EQ(c.directionPlacement.caption, "CONTROL_BLFXStatic");
             EXPECT_FALSE(c.shown(kSpeedSlider));
         }},
        {"a code the table does not know",
         [](auto& p) { return p.SelectEffectRow(kRowUnknown); },
         {},
         [](const auto& c) {
             EXPECT_EQ(c.selectorRow, kRowUnknown);
             EXPECT_TRUE(c.shown(kEffectSelector));
             EXPECT_TRUE(c.shown(kBrightnessSlider));
             EXPECT_FALSE(c.shown(kSpeedSlider));
             EXPECT_FALSE(c.shown(kGeneralColourButton));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh simulated keyboard without the user mode, a fresh folder and fresh models per
        // case, so no case sees another's writes or stored view setting.
        SimLink fresh(keyboardWithGaps(false), testing::quickTimings());
        kw::testing::TempDir dir;
        LightingModel model(fresh.transport, ViewSettingsFilePath(dir.path()));
        UserModeModel modes(fresh.transport, dir.path());
        PreviewEngine engine;
        RecordingView watcher;
        // The profile step always accepts. The default user lighting path is empty because no case
        // restores defaults.
        LightingPresenter p(model, modes, engine, language, [] { return 1; }, {});
        p.setView(&watcher);
        ASSERT_EQ(p.KeyboardFound(), 0);
        ASSERT_EQ(p.ToggleLightingView(), 1);
        fresh.keyboard.clearLog();
        // Taken after connecting and switching the view on, so only the refreshes caused by the
        // action count.
        const int changesBefore = watcher.controlsChanges;

        const int result = c.act(p);
        // The result is checked only when a write is expected; with nothing sent, the returned
        // value is not fixed by these cases.
        if (!c.writes.empty()) {
            EXPECT_EQ(result, 1);
        }
        std::vector<SentCommand> expected;
        if (!c.writes.empty()) {
            expected.push_back(begin());
            expected.insert(expected.end(), c.writes.begin(), c.writes.end());
            expected.push_back(end());
        }
        EXPECT_THAT(testing::sentCommands(fresh), ElementsAreArray(expected));
        c.check(p.controls());
        // Compares whether the view heard at least once, not how many times.
        EXPECT_EQ(watcher.controlsChanges > changesBefore, c.controlsChange);
    }
}

TEST_F(LightingPresenterTest, ValueEditClampsTheTextAndSendsNothing) {
    connect();
    // Text above 255 must be replaced by "255". Text in range gives nullopt, meaning the edit
    // keeps what was typed.
    EXPECT_EQ(presenter.ValueEdited("300"), std::optional<std::string>("255"));
    EXPECT_EQ(presenter.ValueEdited("128"), std::nullopt);
    EXPECT_THAT(sent(), IsEmpty());
}

// The swatch case writes parameter 17, so lighting[17] is profile 0's swatch. With the value 9,
// which is past the four swatches, the state keeps 0 and the first swatch's picture takes the
// selected face.
TEST_F(LightingPresenterTest, AnOddSwatchByteShowsRedAndKeepsZero) {
    auto memory = keyboardWithGaps();
    memory.lighting[17] = 9;
    connect(memory);
    EXPECT_EQ(lighting.state().swatch, 0);
    EXPECT_THAT(controls().swatchPictures,
                ElementsAre("hongok.bmp", "huang.bmp", "lv.bmp", "lan.bmp"));
}

// A refused switch returns 0, calls the step once, writes no view setting and resets no faces.
// Accepting stores true and resets faces once. Switching off does not call the step again, so the
// count stays 2. It stores false, hides the selector and slider but keeps the toggle, and no step
// sends anything to the keyboard.
TEST_F(LightingPresenterTest, SwitchingTheViewAsksForTheProfileFirst) {
    connect();
    const auto viewFile = ViewSettingsFilePath(home.path());

    profileAnswer = 0;
    EXPECT_EQ(presenter.ToggleLightingView(), 0);
    EXPECT_EQ(profileSteps, 1);
    EXPECT_FALSE(controls().lightingView);
    EXPECT_FALSE(std::filesystem::exists(viewFile)) << "a refused switch stores nothing";
    EXPECT_EQ(view.faceResets, 0);

    profileAnswer = 1;
    EXPECT_EQ(presenter.ToggleLightingView(), 1);
    EXPECT_TRUE(controls().lightingView);
    EXPECT_TRUE(ReadLightingViewSetting(viewFile));
    EXPECT_EQ(controls().viewPicture, "dengdown.bmp");
    EXPECT_TRUE(controls().shown(kSpeedSlider));
    EXPECT_EQ(view.faceResets, 1);

    EXPECT_EQ(presenter.ToggleLightingView(), 1);
    EXPECT_EQ(profileSteps, 2) << "switching off asks nothing";
    EXPECT_FALSE(ReadLightingViewSetting(viewFile));
    EXPECT_EQ(controls().viewPicture, "dengup.bmp");
    EXPECT_FALSE(controls().shown(kEffectSelector));
    EXPECT_FALSE(controls().shown(kBrightnessSlider));
    EXPECT_TRUE(controls().shown(kLightingViewToggle));
    EXPECT_EQ(view.faceResets, 2);
    EXPECT_THAT(sent(), IsEmpty()) << "the view is the window's own matter";
}

// A tick with the view off makes no frame. With the view on, effect 1 marks the first key. For
// code 19 a frame still comes but no key in it is marked.
TEST_F(LightingPresenterTest, PreviewRunsOnlyWhileTheViewIsOn) {
    connect();
    presenter.PreviewTick();
    EXPECT_THAT(view.frames, IsEmpty());

    switchViewOn();
    presenter.PreviewTick();
    ASSERT_EQ(view.frames.size(), 1u);
    EXPECT_TRUE(view.frames[0][0].marked) << "effect 1 colours the keys";

    presenter.SelectEffectRow(kRowUnknown);
    presenter.PreviewTick();
    ASSERT_EQ(view.frames.size(), 2u);
    for (const auto& face : view.frames[1]) {
        EXPECT_FALSE(face.marked) << "no rule: the keys keep their normal faces";
    }
}

// With the view off, the click goes to the key editor. With effect 1 the click is taken but sends
// nothing. After the user mode is selected, the marks show its colours. A click with green paint
// writes three bytes at 61 * 3 and updates kA's mark.
TEST_F(LightingPresenterTest, KeyClicksPaintOnlyWithTheViewOnAndTheUserMode) {
    connect();
    EXPECT_FALSE(presenter.KeyClicked(kA)) << "view off: the key editor opens";
    EXPECT_THAT(sent(), IsEmpty());

    switchViewOn();
    EXPECT_TRUE(presenter.KeyClicked(kA)) << "effect 1: taken, but nothing changes";
    EXPECT_THAT(sent(), IsEmpty());

    ASSERT_EQ(presenter.SelectEffectRow(kRowUserMode), 1);
    EXPECT_TRUE(controls().shown(kUserModeSelector));
    EXPECT_TRUE(controls().shown(kColourToolPicture));
    EXPECT_EQ(view.markOf(kA), (Rgb{255, 0, 0})) << "the user mode's colours are shown";
    ASSERT_TRUE(presenter.PaintColourChosen(0x00FF00));
    // Drops whatever choosing the paint colour sent, so only the click's write is checked.
    link.keyboard.clearLog();

    EXPECT_TRUE(presenter.KeyClicked(kA));
    EXPECT_THAT(sent(), ElementsAre(begin(), colours(61 * 3, {0, 255, 0}), end()));
    EXPECT_EQ(view.markOf(kA), (Rgb{0, 255, 0}));
    presenter.PreviewTick();
    // No tick has run before this one, so an empty list shows the tick itself made no frame while
    // the user mode is shown.
    EXPECT_THAT(view.frames, IsEmpty()) << "the preview leaves the user mode's colours alone";
}

// With either tool, unlit keys take the click but send nothing. Even after a new base colour those
// keys stay unmarked.
TEST_F(LightingPresenterTest, KeysWithoutALightNeverTakeAColour) {
    connect();
    switchViewOn();
    ASSERT_EQ(presenter.SelectEffectRow(kRowUserMode), 1);
    for (int tool : {kColourToolPicture, kBaseColourToolPicture}) {
        ASSERT_TRUE(presenter.ToolClicked(tool));
        link.keyboard.clearLog();
        for (int id : {kRightWin, kG6, 1141, 1142, kG9}) {
            EXPECT_TRUE(presenter.KeyClicked(id));
        }
        EXPECT_THAT(sent(), IsEmpty());
    }
    ASSERT_EQ(presenter.BaseColourChosen(0x0000FF), 1);
    for (int id : {kRightWin, kG6, kG9}) {
        EXPECT_FALSE(view.markOf(id)) << id;
    }
}

// Selection moves the user-mode row, and renaming accepts an empty text. A tool click flips the
// two tool pictures, and a key id is not a tool. Choosing the base colour the mode already has
// still returns 1 but sends nothing.
TEST_F(LightingPresenterTest, UserModeControlsFollowSelectionRenameAndTool) {
    connect();
    switchViewOn();
    ASSERT_EQ(presenter.SelectEffectRow(kRowUserMode), 1);
    EXPECT_EQ(controls().userModeRow, 0);

    EXPECT_EQ(presenter.UserModeSelected(3), 1);
    EXPECT_EQ(controls().userModeRow, 3);
    EXPECT_TRUE(presenter.UserModeRenamed("Night"));
    EXPECT_EQ(controls().userModeNames[3], "Night");
    EXPECT_TRUE(presenter.UserModeRenamed(""));
    EXPECT_EQ(controls().userModeNames[3], "") << "an empty name is a name";

    ASSERT_TRUE(presenter.ToolClicked(kBaseColourToolPicture));
    EXPECT_EQ(controls().colourToolPicture, "user1up.bmp");
    EXPECT_EQ(controls().baseColourToolPicture, "user2down.bmp");
    EXPECT_FALSE(presenter.ToolClicked(kA));

    ASSERT_EQ(presenter.BaseColourChosen(0x00FFFF), 1);
    EXPECT_EQ(controls().baseColour, 0x00FFFFu);
    link.keyboard.clearLog();
    EXPECT_EQ(presenter.BaseColourChosen(0x00FFFF), 1);
    EXPECT_THAT(sent(), IsEmpty()) << "the base colour it already has";
}

// Effect 20 is stored but slot 20 is 0, so the controls follow effect 0. The user-mode selector
// stays hidden, and a key click is taken without a write or a mark.
TEST_F(LightingPresenterTest, WithoutTheUserModeOfferedItsControlsNeverShow) {
    auto memory = keyboardWithGaps(false);
    memory.lighting[0] = 20; // the keyboard plays it all the same
    connect(memory);
    switchViewOn();
    EXPECT_FALSE(controls().shown(kUserModeSelector));
    EXPECT_TRUE(controls().shown(kEffectSelector));
    EXPECT_TRUE(presenter.KeyClicked(kA));
    EXPECT_THAT(sent(), IsEmpty());
    EXPECT_THAT(view.marks, IsEmpty());
}

TEST_F(LightingPresenterTest, RestoringDefaultsNeedsTheView) {
    auto memory = keyboardWithGaps();
    // The first 42 bytes are profile 0's parameter block; profile 1's starts at 42. Filling them
    // with 3 makes every value differ from the factory record.
    std::fill(memory.lighting.begin(), memory.lighting.begin() + 42, 0x03);
    connect(memory);
    const auto before = link.keyboard.memory().lighting;

    // With the view off, RestoreDefaults returns 0 and the keyboard memory and the brightness face
    // keep the value 3.
    EXPECT_EQ(presenter.RestoreDefaults(), 0);
    EXPECT_THAT(sent(), IsEmpty());
    EXPECT_EQ(link.keyboard.memory().lighting, before);
    EXPECT_EQ(controls().brightnessFace, "3.bmp");

    switchViewOn();
    EXPECT_EQ(presenter.RestoreDefaults(), 1);
    // Parameters 0 to 7: effect 1, brightness 4, speed 2, direction 0, the multicolour flag 0xFF,
    // then white. The rest of the first 35 bytes are zero. Speed 2 shows as slider position 5 - 2
    // = 3.
    std::vector<std::uint8_t> block{0x01, 0x04, 0x02, 0x00, 0xFF, 0xFF, 0xFF, 0xFF};
    block.resize(35, 0);
    EXPECT_TRUE(std::equal(block.begin(), block.end(), link.keyboard.memory().lighting.begin()));
    const auto& c = controls();
    EXPECT_EQ(c.selectorRow, 0);
    EXPECT_EQ(c.brightnessPosition, 4);
    EXPECT_EQ(c.brightnessFace, "4.bmp");
    EXPECT_EQ(c.speedPosition, 3);
    EXPECT_EQ(c.speedFace, "9.bmp");
    EXPECT_EQ(c.firstDirectionPicture, "leftup.bmp");
    EXPECT_EQ(c.secondDirectionPicture, "rightdown.bmp");
    EXPECT_EQ(c.colour, 0xFFFFFFu);
    EXPECT_EQ(c.multicolourPicture, "sjsdown.bmp");
    EXPECT_EQ(c.reportRate, 0);
    EXPECT_EQ(c.directionPlacement.first, "CONTROL_BLFXLStaPic2");
}

// The failed read returns -1 and empties the selector with no row. Values already shown, such as
// brightness 2, stay, and the controls stay shown.
TEST_F(LightingPresenterTest, AnUnreadableKeyboardEmptiesTheSelectorButKeepsTheValues) {
    connect();
    switchViewOn();
    presenter.SliderMoved(kBrightnessSlider, 2);
    link.keyboard.unplug();
    EXPECT_EQ(presenter.KeyboardChangedLighting(), -1);
    EXPECT_THAT(controls().selectorTexts, IsEmpty());
    EXPECT_EQ(controls().selectorRow, -1);
    EXPECT_EQ(controls().brightnessFace, "2.bmp");
    EXPECT_TRUE(controls().shown(kEffectSelector));
    EXPECT_TRUE(controls().shown(kBrightnessSlider));
}

// lighting[42] is profile 1's effect, 17. lighting[42 + 17] is its swatch, 2. The user lighting
// file for profile 1 names mode 2 "Two" and marks it as the current mode.
TEST_F(LightingPresenterTest, ProfileSwitchLeavesTheViewAndShowsThatProfilesLighting) {
    auto memory = keyboardWithGaps();
    memory.lighting[42] = 17;
    memory.lighting[42 + 17] = 2;
    connect(memory);
    switchViewOn();
    ASSERT_TRUE(
        writeFileAtomically(userLightingFilePath(home.path(), 1),
                            std::string_view("[PRESENTMODE]\nmode=2\n[MODENAME]\n2=Two\n")));

    // Returns the read result. The switch leaves the view, stores false and resets the faces a
    // second time.
    ASSERT_EQ(presenter.ProfileSwitched(1), 0);
    EXPECT_FALSE(controls().lightingView);
    EXPECT_FALSE(ReadLightingViewSetting(ViewSettingsFilePath(home.path())));
    EXPECT_EQ(view.faceResets, 2) << "on, then off: the keys show their faces again";
    EXPECT_EQ(controls().effect, 17);
    EXPECT_EQ(controls().userModeRow, 2);

    // Back in the view, the lighting shown and edited is profile 1's.
    ASSERT_EQ(presenter.ToggleLightingView(), 1);
    EXPECT_TRUE(controls().shown(kRedSwatch));
    EXPECT_THAT(controls().swatchPictures,
                ElementsAre("hong.bmp", "huang.bmp", "lvok.bmp", "lan.bmp"));
    EXPECT_EQ(controls().userModeRow, 2);
    EXPECT_EQ(controls().userModeNames[2], "Two");
    // At least one command with code 0x11 must fall in offsets 512 to 1023 while the view comes
    // back on.
    const auto commands = sent();
    EXPECT_TRUE(std::any_of(commands.begin(), commands.end(), [](const SentCommand& c) {
        return c.command == 0x11 && c.offset >= 512 && c.offset < 1024;
    })) << "the user mode's colours go to profile 1's page";

    link.keyboard.clearLog();
    ASSERT_EQ(presenter.SliderMoved(kBrightnessSlider, 0), 1);
    // Profile 1's block starts at 42, so brightness, parameter 1, goes to offset 43.
    EXPECT_THAT(sent(), ElementsAre(begin(), parameters(43, {0}), end()));
}

// A stored true view setting turns the view on at connection without calling the profile step.
// Effect 20 is offered here, so the user-mode row and its key marks appear at once.
TEST_F(LightingPresenterTest, StoredViewAndUserModeShowTheKeyColoursAtConnection) {
    ASSERT_TRUE(WriteLightingViewSetting(ViewSettingsFilePath(home.path()), true));
    auto memory = keyboardWithGaps();
    memory.lighting[0] = 20;
    connect(memory);
    EXPECT_EQ(profileSteps, 0);
    EXPECT_TRUE(controls().lightingView);
    EXPECT_TRUE(controls().shown(kUserModeSelector));
    EXPECT_FALSE(controls().shown(kSpeedSlider));
    EXPECT_EQ(controls().selectorRow, kRowUserMode);
    EXPECT_EQ(view.markOf(kA), (Rgb{255, 0, 0}));
    EXPECT_FALSE(view.markOf(kRightWin));
}

// Restoring defaults reloads the user modes from the default file. Row 0 is selected again, and
// the name typed for row 4 gives way to "5". Effect 1 then hides the user-mode selector again.
TEST_F(LightingPresenterTest, RestoringDefaultsReloadsTheUserModes) {
    connect();
    switchViewOn();
    ASSERT_EQ(presenter.SelectEffectRow(kRowUserMode), 1);
    ASSERT_EQ(presenter.UserModeSelected(4), 1);
    ASSERT_TRUE(presenter.UserModeRenamed("mine"));

    EXPECT_EQ(presenter.RestoreDefaults(), 1);
    EXPECT_EQ(controls().userModeRow, 0);
    EXPECT_EQ(controls().userModeNames[4], "5") << "the default file's name";
    EXPECT_FALSE(controls().shown(kUserModeSelector)) << "effect 1 again";
}

// Changing the language setting alone does nothing; LanguageChanged rebuilds the selector's names,
// so the first one changes.
TEST_F(LightingPresenterTest, EffectNamesFollowTheLanguage) {
    connect();
    ASSERT_TRUE(settings.writeDword("LANGUAGE", 1046));
    presenter.LanguageChanged();
    ASSERT_FALSE(controls().selectorTexts.empty());
    EXPECT_EQ(controls().selectorTexts.front(), "Onda");
}

} // namespace
} // namespace kw

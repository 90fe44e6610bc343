/*
 * Drives a MacroRecorder against a working set whose macro "m" is current, with a clock the test
 * sets, and checks the rows it inserts. Each inserted row's pause is written onto the row before
 * it, and the new row takes over that row's old pause. So a macro that starts empty ends with 0,
 * and one that starts with press(kB, 77) ends with 77. Cases cover fixed and measured pauses,
 * clock wrap and the 40000 ms cap, which events are swallowed, made-up presses, Windows key
 * repeats, insertion after the selection, a full macro, and stopping and restarting.
 */
#include "core/macros/macro_recorder.h"
#include "core/macros/macro_test_fixture.h"
#include "core/macros/macro_working_set.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <tuple>

namespace kw {
namespace {

using testing::StoredMacro;

using testing::MacroTest;

constexpr KeyCode kA = 0x01E;
constexpr KeyCode kB = 0x030;
constexpr KeyCode kPrintScreen = 0x137;
constexpr KeyCode kVolumeDown = 0x12E;

// Rows in the field order of MacroAction: pause, key code, then 1 for a release and 0 for a press.
constexpr MacroAction press(KeyCode code, std::uint32_t delay) {
    return {delay, code, 0};
}
constexpr MacroAction release(KeyCode code, std::uint32_t delay) {
    return {delay, code, 1};
}

// Strokes of the three kinds KeyEvent tells apart.
constexpr KeyStroke down(KeyCode code) {
    return {code, KeyEventKind::Press};
}
constexpr KeyStroke up(KeyCode code) {
    return {code, KeyEventKind::Release};
}
constexpr KeyStroke repeat(KeyCode code) {
    return {code, KeyEventKind::AutoRepeat};
}

// A recorder on a clock the test sets, with macro "m" current.
class MacroRecorderTest : public MacroTest {
protected:
    // The macro starts with these rows; the last row's pause is what a new row
    // after it inherits.
    void useMacro(std::vector<MacroAction> actions) {
        // Replaces the image's macros with one stored macro of id 1 and reloads the working set so
        // it holds these rows; selecting macro 0 makes it the macro that record() inserts into.
        config.macros = {StoredMacro(u"m", 1, std::move(actions))};
        set.LoadMacroList();
        set.SelectMacro(0);
    }

    // Every test starts from an empty macro; a test that calls useMacro again reloads over it.
    MacroRecorderTest() { useMacro({}); }

    // The event at tick `at`; true when it was swallowed.
    bool at(std::uint32_t tick, KeyStroke stroke) {
        // The recorder's clock returns `now`, so setting it first makes this tick the event's
        // time.
        now = tick;
        return recorder.KeyEvent(stroke);
    }

    // Start reads this 1000 as its base unless a test sets another tick; the recorder's lambda
    // reads `now` afresh on each call.
    std::uint32_t now = 1000;
    MacroRecorder recorder{set, [this] { return now; }};
};

// The repeats between 1600 and 1999 are swallowed but add no row. The press gets the fixed 50 when
// the release is inserted after it, and the release keeps the empty macro's 0.
TEST_F(MacroRecorderTest, HoldingAKeyRecordsOnePressAndOneRelease) {
    recorder.Start();
    EXPECT_TRUE(at(1100, down(kA)));
    for (std::uint32_t t = 1600; t < 2000; t += 33) {
        EXPECT_TRUE(at(t, repeat(kA)));
    }
    EXPECT_TRUE(at(2000, up(kA)));
    EXPECT_EQ(set.rows(), (std::vector<MacroAction>{press(kA, 50), release(kA, 0)}));
    EXPECT_TRUE(set.unappliedChanges());
}

// The real gaps of 3, 497, 7500 and 1 ms count for nothing while measured pauses are off.
TEST_F(MacroRecorderTest, WithoutMeasuredPausesEveryPauseIs50) {
    recorder.Start();
    at(1003, down(kA));
    at(1500, up(kA));
    at(9000, down(kB));
    at(9001, up(kB));
    // Each pause goes to the row before; the last row keeps the new macro's 0.
    EXPECT_EQ(set.rows(), (std::vector<MacroAction>{press(kA, 50), release(kA, 50), press(kB, 50),
                                                    release(kB, 0)}));
}

// One press and one release of A after a Start at `start`; pressGap lands on the existing row B
// and releaseGap on the press of A.
struct GapCase {
    const char* name;
    std::uint32_t start;
    std::uint32_t pressAt;
    std::uint32_t releaseAt;
    std::uint32_t pressGap; // from the start
    std::uint32_t releaseGap;
    friend void PrintTo(const GapCase& c, std::ostream* os) { *os << c.name; }
};

class MacroRecorderGapTest : public MacroRecorderTest,
                             public ::testing::WithParamInterface<GapCase> {};

// The release inherits B's 77 by way of the press: each insert hands the selected row's old pause
// on to the new row.
TEST_P(MacroRecorderGapTest, MeasuredPausesAreTheTimeToTheNextEvent) {
    const GapCase& c = GetParam();
    useMacro({press(kB, 77)});
    recorder.setRecordDelay(true);
    now = c.start;
    recorder.Start();
    at(c.pressAt, down(kA));
    at(c.releaseAt, up(kA));
    EXPECT_EQ(set.rows(), (std::vector<MacroAction>{press(kB, c.pressGap), press(kA, c.releaseGap),
                                                    release(kA, 77)}));
}

// Gaps are unsigned 32-bit differences. In wrap_before_the_press, 0x5 − 0xFFFFFFF0 is 21 modulo
// 2^32 and 0x10 − 0x5 is 11. In the_longest_pause a gap of 40000 passes untouched and 40001 is cut
// to 40000.
INSTANTIATE_TEST_SUITE_P(
    Clock, MacroRecorderGapTest,
    ::testing::Values(
        GapCase{"plain", 1000, 1250, 1900, 250, 650}, GapCase{"same_tick", 1000, 1000, 1000, 0, 0},
        GapCase{"wrap_before_the_press", 0xFFFFFFF0u, 0x00000005u, 0x00000010u, 21, 11},
        GapCase{"wrap_before_the_release", 0xFFFFFF00u, 0xFFFFFFFAu, 0x00000014u, 250, 26},
        // What the keyboard holds, and what it plays.
        GapCase{"the_longest_pause", 1000, 41000, 81001, 40000, 40000},
        GapCase{"minutes_away", 1000, 61000, 3601000, 40000, 40000}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// What one event does on its own: swallowed or passed on, and how many rows it adds.
struct EventCase {
    const char* name;
    KeyStroke stroke;
    bool swallowed;
    std::size_t rowsAdded;
    friend void PrintTo(const EventCase& c, std::ostream* os) { *os << c.name; }
};

class MacroRecorderEventTest : public MacroRecorderTest,
                               public ::testing::WithParamInterface<EventCase> {};

// Each event arrives alone right after Start on an empty macro, so rowsAdded is the whole row
// count.
TEST_P(MacroRecorderEventTest, SwallowsAndRecordsByKind) {
    const EventCase& c = GetParam();
    recorder.Start();
    EXPECT_EQ(at(1010, c.stroke), c.swallowed);
    EXPECT_EQ(set.rows().size(), c.rowsAdded);
}

// A Windows key repeat is swallowed unrecorded although no press was seen. A Print Screen repeat
// gets no made-up press because repeats return before the release-only handling.
INSTANTIATE_TEST_SUITE_P(
    Events, MacroRecorderEventTest,
    ::testing::Values(EventCase{"no_code_press", down(kNoKey), false, 0},
                      EventCase{"no_code_release", up(kNoKey), false, 0},
                      EventCase{"media_press", down(kVolumeDown), false, 0},
                      EventCase{"media_release", up(kVolumeDown), false, 0},
                      EventCase{"media_repeat", repeat(0x16D), false, 0},
                      EventCase{"key_press", down(kA), true, 1},
                      EventCase{"key_release", up(kA), true, 1},
                      EventCase{"key_repeat", repeat(kA), true, 0},
                      EventCase{"windows_key_press", down(kLeftWindowsKey), true, 1},
                      EventCase{"windows_key_repeat", repeat(kRightWindowsKey), true, 0},
                      EventCase{"print_screen_press", down(kPrintScreen), true, 1},
                      EventCase{"print_screen_repeat", repeat(kPrintScreen), true, 0}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

// Sys Req, KL, KR and Print Screen: their press arrives here like any other,
// so a tap is one press and one release; only a release whose press was never
// seen gets a press of its own before it.
class MacroRecorderReleaseOnlyKeyTest
    : public MacroRecorderTest,
      public ::testing::WithParamInterface<std::tuple<KeyCode, bool>> {};

// The press at 1300 marks the key as down, its repeat is dropped, and the release at 1420 finds
// the mark. So no press is made up, and with measured pauses row B gets 300 and the press 120.
TEST_P(MacroRecorderReleaseOnlyKeyTest, ATapIsOnePressAndOneRelease) {
    const auto [code, measured] = GetParam();
    useMacro({press(kB, 77)});
    recorder.setRecordDelay(measured);
    recorder.Start();
    at(1300, down(code));
    at(1300, repeat(code));
    at(1420, up(code));
    EXPECT_EQ(set.rows(),
              (std::vector<MacroAction>{press(kB, measured ? 300 : 50),
                                        press(code, measured ? 120 : 50), release(code, 77)}));
}

// With no press seen, a press is recorded first with the offered gap of 2, which lands on row B.
// The release then writes the full 300 ms since Start onto that made-up press.
TEST_P(MacroRecorderReleaseOnlyKeyTest, AReleaseAloneGetsAPressWithAPauseOf2BeforeIt) {
    const auto [code, measured] = GetParam();
    useMacro({press(kB, 77)});
    recorder.setRecordDelay(measured);
    recorder.Start();
    at(1300, up(code));
    EXPECT_EQ(set.rows(),
              (std::vector<MacroAction>{press(kB, measured ? 2 : 50),
                                        press(code, measured ? 300 : 50), release(code, 77)}));
    // The selection follows the last inserted row.
    EXPECT_EQ(set.selectedRow(), 2);
    // After that release the key counts as up: its next tap is plain again.
    at(1400, down(code));
    at(1500, up(code));
    // The three rows plus one plain press and one release: the earlier release cleared the key's
    // mark.
    EXPECT_EQ(set.rows().size(), 5u);
}

// Names each case after the code in at least three hex digits and the pause mode, as
// key_137_fixed.
std::string releaseOnlyKeyCaseName(
    const ::testing::TestParamInfo<MacroRecorderReleaseOnlyKeyTest::ParamType>& info) {
    const auto [code, measured] = info.param;
    char name[40];
    std::snprintf(name, sizeof name, "key_%03X_%s", static_cast<unsigned>(code),
                  measured ? "measured" : "fixed");
    return name;
}

INSTANTIATE_TEST_SUITE_P(FourKeys, MacroRecorderReleaseOnlyKeyTest,
                         ::testing::Combine(::testing::Values(KeyCode{0x054}, KeyCode{0x071},
                                                              KeyCode{0x072}, kPrintScreen),
                                            ::testing::Bool()),
                         releaseOnlyKeyCaseName);

// 0x037 is not one of the four release-only codes, so its lone release is recorded as it is, with
// the empty macro's 0.
TEST_F(MacroRecorderTest, KeypadStarSharingPrintScreensKeyGetsNoMadeUpPress) {
    recorder.Start();
    at(1010, up(0x037));
    EXPECT_EQ(set.rows(), std::vector<MacroAction>{release(0x037, 0)});
}

TEST_F(MacroRecorderTest, AHeldWindowsKeyIsRecordedOnceUntilAnyRelease) {
    // Repeats of a Windows key may come as plain presses.
    recorder.Start();
    // The clock stays at 1000, so every pause is the fixed 50. Recorded are the first left press,
    // its release, the next left press, the first right press (not the key held), the release of A
    // and the right press after that release. The second left press, the repeat and the second
    // right press are dropped.
    const KeyStroke events[] = {
        down(kLeftWindowsKey),   down(kLeftWindowsKey),
        repeat(kLeftWindowsKey), up(kLeftWindowsKey),
        down(kLeftWindowsKey),   down(kRightWindowsKey),
        down(kRightWindowsKey),  up(kA),
        down(kRightWindowsKey),
    };
    for (const KeyStroke& e : events) {
        EXPECT_TRUE(recorder.KeyEvent(e));
    }
    EXPECT_EQ(set.rows(),
              (std::vector<MacroAction>{press(kLeftWindowsKey, 50), release(kLeftWindowsKey, 50),
                                        press(kLeftWindowsKey, 50), press(kRightWindowsKey, 50),
                                        release(kA, 50), press(kRightWindowsKey, 0)}));
}

// Ten rows with pauses 100 to 109; recording starts after row 3.
TEST_F(MacroRecorderTest, RecordsAfterTheSelectedRowInOrderAndTheSelectionFollows) {
    std::vector<MacroAction> ten;
    for (std::uint32_t i = 0; i < 10; ++i) {
        ten.push_back(press(static_cast<KeyCode>(0x10 + i), 100 + i));
    }
    useMacro(ten);
    set.SelectRow(3);
    recorder.Start();
    at(1010, down(kA));
    EXPECT_EQ(set.selectedRow(), 4);
    at(1020, up(kA));
    EXPECT_EQ(set.selectedRow(), 5);

    std::vector<MacroAction> expected = ten;
    // Row 3's old 103 moves on to the release, the last new row, while row 3 and the new press
    // each get the fixed 50.
    expected[3].delayMs = 50;
    expected.insert(expected.begin() + 4, {press(kA, 50), release(kA, 103)});
    EXPECT_EQ(set.rows(), expected);
}

// At 2000 rows the insert adds nothing, yet the events are still swallowed.
TEST_F(MacroRecorderTest, AFullMacroTakesNothingMoreButRecordingGoesOn) {
    useMacro(std::vector<MacroAction>(kMacroActionsMax, press(kB, 10)));
    recorder.Start();
    EXPECT_TRUE(at(1010, down(kA)));
    EXPECT_TRUE(at(1020, up(kA)));
    EXPECT_EQ(set.rows(), std::vector<MacroAction>(kMacroActionsMax, press(kB, 10)));
    EXPECT_TRUE(recorder.recording());

    set.SelectRow(0);
    set.DeleteAction(); // room for one more
    at(1030, down(kA));
    ASSERT_EQ(set.rows().size(), kMacroActionsMax);
    // After one row is freed, the added press is expected last, inheriting the 10 of the row
    // before it.
    EXPECT_EQ(set.rows().back(), press(kA, 10));
}

TEST_F(MacroRecorderTest, WithoutACurrentMacroKeysAreStillSwallowed) {
    // -1 leaves no macro current.
    set.SelectMacro(-1);
    recorder.Start();
    EXPECT_TRUE(at(1010, down(kA)));
    EXPECT_TRUE(set.rows().empty());
}

TEST_F(MacroRecorderTest, OnlyARunningRecordingTakesKeys) {
    EXPECT_FALSE(recorder.recording());
    // Before Start even a lone release of a release-only key is passed on and adds no press.
    EXPECT_FALSE(at(1010, down(kA)));
    EXPECT_FALSE(at(1020, up(kPrintScreen)));

    recorder.Toggle();
    EXPECT_TRUE(recorder.recording());
    EXPECT_TRUE(at(1030, down(kA)));
    recorder.Toggle();
    EXPECT_FALSE(recorder.recording());
    EXPECT_FALSE(at(1040, up(kA)));
    // Only the press made while recording remains; the release came after the second Toggle.
    EXPECT_EQ(set.rows(), std::vector<MacroAction>{press(kA, 0)});
}

TEST_F(MacroRecorderTest, EachStartMeasuresFromItselfAndForgetsTheHeldWindowsKey) {
    useMacro({press(kB, 0)});
    recorder.setRecordDelay(true);
    now = 100;
    recorder.Start();
    at(400, down(kLeftWindowsKey));
    recorder.Stop();
    now = 5000;
    recorder.Start();
    // Start at 5000 resets both the base tick and the held key, so the press at 5010 records a gap
    // of 10 and is not taken as a repeat of the press at 400.
    EXPECT_TRUE(at(5010, down(kLeftWindowsKey))); // held over the restart, counts as new
    EXPECT_EQ(set.rows(), (std::vector<MacroAction>{press(kB, 300), press(kLeftWindowsKey, 10),
                                                    press(kLeftWindowsKey, 0)}));
}

} // namespace
} // namespace kw

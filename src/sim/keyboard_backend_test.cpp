// A simulated keyboard kept in a state file is one keyboard for every program
// that names the file: the window takes another program's writes when it
// takes the keyboard lock, and leaves its own in the file when it gives the
// lock up.

#include "sim/keyboard_backend.h"
#include "testsupport/temp_dir.h"

#include <fstream>
#include <gtest/gtest.h>

namespace kw::sim {
namespace {

TEST(SharedStateFile, TheWindowAndACommandLineSeeEachOthersChanges) {
    kw::testing::TempDir dir;
    const KeyboardBackendChoice choice{true, dir / "kb.state", std::nullopt};
    ASSERT_TRUE(saveMemory(*choice.simulateState, KeyboardMemory::factory()));
    KeyboardBackend window = chooseKeyboardBackend(choice);
    KeyboardLock lock;
    attachKeyboardLock(
        lock, choice, [] { return std::string(); }, window.keyboard.get());
    const auto profileIn = [](const KeyboardMemory& memory) { return memory.info.activeProfile(); };

    // The window switches the keyboard: the file has it once the lock is given up.
    ASSERT_TRUE(lock.lock());
    KeyboardMemory changed = window.keyboard->memory();
    changed.info.setActiveProfile(2);
    window.keyboard->setMemory(changed);
    EXPECT_EQ(profileIn(*loadMemory(*choice.simulateState)), 0);
    lock.unlock();
    EXPECT_EQ(profileIn(*loadMemory(*choice.simulateState)), 2);

    // A command line writes the file: the window has it when it next takes the lock.
    KeyboardMemory written = *loadMemory(*choice.simulateState);
    written.info.setActiveProfile(1);
    written.lighting[0] = 0x5A;
    ASSERT_TRUE(saveMemory(*choice.simulateState, written));
    EXPECT_EQ(profileIn(window.keyboard->memory()), 2);
    ASSERT_TRUE(lock.lock());
    EXPECT_EQ(window.keyboard->memory(), written);
    lock.unlock();

    // A file that is no state file any more is left alone, and so is the keyboard.
    ASSERT_TRUE(std::filesystem::remove(*choice.simulateState));
    {
        std::ofstream broken(*choice.simulateState);
        broken << "not a keyboard";
    }
    ASSERT_TRUE(lock.lock());
    EXPECT_EQ(window.keyboard->memory(), written);
    lock.unlock();
}

} // namespace
} // namespace kw::sim

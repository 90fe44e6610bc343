#include "sim/keyboard_backend.h"

#include "core/base/utf8_path.h"
#include "platform/keyboard_lock_file.h"
#ifdef _WIN32
#include "platform/windows_hid_backend.h"
#else
#include "platform/linux_hidraw_backend.h"
#endif
#include "sim/keyboard_memory.h"
#include "sim/simulated_hid_backend.h"

namespace kw::sim {

namespace {

// A state file written longer ago than this has the time stamp of its last write.
constexpr std::chrono::seconds kSettled{2};

// The state file's size and time of the last write, to tell another program's write.
struct FileStamp {
    std::uintmax_t size = 0;
    std::filesystem::file_time_type written{};
    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

std::optional<FileStamp> stampOf(const std::filesystem::path& file) {
    std::error_code ec;
    FileStamp stamp{std::filesystem::file_size(file, ec), {}};
    if (ec) {
        return std::nullopt;
    }
    stamp.written = std::filesystem::last_write_time(file, ec);
    return ec ? std::nullopt : std::optional<FileStamp>(stamp);
}

class SharedStateLockFile : public KeyboardLockFile {
public:
    SharedStateLockFile(std::unique_ptr<KeyboardLockFile> inner, SimulatedKeyboard& keyboard,
                        std::filesystem::path state)
        : inner_(std::move(inner)), keyboard_(keyboard), state_(std::move(state)),
          stamp_(stampOf(state_)), memory_(keyboard.memory()) {}

    bool tryLock(const std::string& name, std::string& holder) override {
        if (!inner_->tryLock(name, holder)) {
            return false;
        }
        // Two writes within one tick of the file system's clock leave the same
        // stamp: a file written a moment ago is read and compared.
        const auto stamp = stampOf(state_);
        const bool recent =
            stamp && stamp->written > std::filesystem::file_time_type::clock::now() - kSettled;
        if (stamp && (stamp != stamp_ || recent)) {
            // A file that is not a state file (any more) is left alone, as at start.
            if (auto loaded = loadMemory(state_); loaded && *loaded != memory_) {
                keyboard_.setMemory(*loaded);
                memory_ = std::move(*loaded);
            }
            stamp_ = stamp;
        }
        return true;
    }

    void unlock() override {
        if (KeyboardMemory now = keyboard_.memory(); now != memory_) {
            if (saveMemory(state_, now)) {
                memory_ = std::move(now);
                stamp_ = stampOf(state_);
            }
        }
        inner_->unlock();
    }

    std::filesystem::path changeRecord(const std::string& name) const override {
        return inner_->changeRecord(name);
    }

private:
    std::unique_ptr<KeyboardLockFile> inner_;
    SimulatedKeyboard& keyboard_;
    std::filesystem::path state_;
    std::optional<FileStamp> stamp_;
    KeyboardMemory memory_;
};

} // namespace

KeyboardBackend chooseKeyboardBackend(const KeyboardBackendChoice& choice) {
    KeyboardBackend result;
    if (!choice.simulate) {
#ifdef _WIN32
        // The setup services list the interfaces; there is no tree to look elsewhere.
        result.backend = std::make_unique<WindowsHidBackend>();
#else
        result.backend = std::make_unique<LinuxHidrawBackend>(choice.hidRoot.value_or("/"));
#endif
        return result;
    }
    KeyboardMemory memory = KeyboardMemory::factory();
    if (choice.simulateState && std::filesystem::exists(*choice.simulateState)) {
        if (auto loaded = loadMemory(*choice.simulateState)) {
            memory = std::move(*loaded);
        } else {
            result.stateLoadFailed = true;
        }
    }
    result.keyboard = std::make_unique<SimulatedKeyboard>(std::move(memory));
    // As if an update program flashed it: the keyboard is back a moment later.
    result.keyboard->setBootModeReturn(kSimulatedUpdateTime);
    result.backend = std::make_unique<SimulatedHidBackend>(*result.keyboard);
    return result;
}

void attachKeyboardLock(KeyboardLock& lock, const KeyboardBackendChoice& choice,
                        std::function<std::string()> interfacePath, SimulatedKeyboard* shared) {
    std::function<std::string()> name;
    if (!choice.simulate) {
        // Relative roots name the same keyboard as absolute ones.
        name = [path = std::move(interfacePath)] {
            const std::string p = path();
            std::error_code ec;
            const auto whole =
                p.empty() ? std::filesystem::path() : std::filesystem::absolute(p, ec);
            return ec ? p : whole.string();
        };
    } else if (choice.simulateState) {
        std::error_code ec;
        auto state = std::filesystem::absolute(*choice.simulateState, ec);
        name = [state = "simulated " + Utf8OfPath(ec ? *choice.simulateState : state)] {
            return state;
        };
    }
    // A simulated keyboard without a state file is this process's own: its
    // lock stays inside the process (an empty name).
    std::unique_ptr<KeyboardLockFile> file = std::make_unique<PlatformKeyboardLockFile>();
    if (shared && choice.simulate && choice.simulateState) {
        file =
            std::make_unique<SharedStateLockFile>(std::move(file), *shared, *choice.simulateState);
    }
    lock.setFile(std::move(file), std::move(name));
}

bool saveKeyboardState(const KeyboardBackend& backend, const KeyboardBackendChoice& choice) {
    if (!backend.keyboard || !choice.simulateState || backend.stateLoadFailed) {
        return true;
    }
    return saveMemory(*choice.simulateState, backend.keyboard->memory());
}

} // namespace kw::sim

#pragma once
// The firmware update hand-off: the program does not flash firmware itself.
// It backs up the configuration, switches the keyboard into its boot mode and
// starts the update program supplied with the firmware.

#include "core/base/prompter.h"
#include "core/config/config_image.h"
#include "core/device/transport.h"
#include "core/skin/language.h"

#include <filesystem>

namespace kw {

// Whether a chosen update program can be started at all.
enum class ProgramCheck {
    Startable,      // executable by this user, or opened by a program the desktop names
    NotExecutable,  // neither: it lacks the execute permission for this user
    ForeignProgram, // a program for another system, and nothing here runs it
};

// Starts programs; the desktop implements it, tests record the calls.
class ProgramLauncher {
public:
    virtual ~ProgramLauncher() = default;
    // Asked before the keyboard is sent anywhere.
    virtual ProgramCheck check(const std::filesystem::path& program) = 0;
    // True when the program was started.
    virtual bool launch(const std::filesystem::path& program) = 0;
};

// The update dialog's messages are its own fixed texts; the user's language
// file says the same below each, where it has the text.
std::string UpdateMessage(std::string_view fixedText, std::string_view languageKey,
                          const Language& language);

// Writes the image to `file` as a profile file and tells the user whether it worked. 1 when
// written.
int BackupConfiguration(ConfigImage& image, const std::filesystem::path& file, Prompter& prompter,
                        const Language& language);

enum class UpdateOutcome {
    NoProgram,      // the chosen path is not an existing file; nothing sent
    CannotStart,    // the file cannot be started; nothing sent, the choice kept
    Declined,       // the user answered No to "UPDATE_CONFIRM"; nothing sent
    BootModeFailed, // the boot-mode command could not be written; nothing started
    LaunchFailed,   // the keyboard went to boot mode, the program did not start
    Launched,       // the update program runs; the dialog closes
};

// The update button: checks that `chosenProgram` can be started, then asks
// "UPDATE_CONFIRM" (naming the program and suggesting a backup first), then
// sends the keyboard to boot mode and starts it. A keyboard in boot mode works
// only for the update program, so nothing is sent for a file that could not
// run or that the user did not confirm. Every failure is told to the user; a
// launch attempt empties the choice.
UpdateOutcome StartFirmwareUpdate(Transport& transport, std::filesystem::path& chosenProgram,
                                  ProgramLauncher& launcher, Prompter& prompter,
                                  const Language& language);

} // namespace kw

/*
 * Builds the update dialog's messages and drives the backup and update buttons. UpdateMessage
 * pairs a fixed dialog text with the language file's wording for a key, and both other functions
 * report through it. StartFirmwareUpdate runs a strict order: it checks the path, asks the
 * launcher whether the file can start, asks the user, sends the boot-mode command, and only then
 * launches. Every early return shows a message before anything reaches the keyboard, except a
 * failed launch, which happens after boot mode.
 */
#include "core/sync/firmware_handoff.h"

#include "core/config/profile_file.h"
#include "core/device/commands.h"
#include "core/skin/text_keys.h"

#include <system_error>

namespace kw {

namespace {

// The update dialog's own texts, not language-file keys.
constexpr const char* kBackupDone = "备份成功!";
constexpr const char* kBackupFailed = "备份失败,请重新备份!";
constexpr const char* kChooseProgram = "请选择正确的更新文件! ";
constexpr const char* kNoBootMode = "无法进入Boot模式! ";
constexpr const char* kCannotLaunch = "无法执行更新文件! ";

} // namespace

// A language text that is empty or equals "#Error" counts as missing, and the fixed text stands
// alone. Otherwise the wording goes on a second line: fixed "X" with text "No boot mode." gives
// "X\nNo boot mode.".
std::string UpdateMessage(std::string_view fixedText, std::string_view languageKey,
                          const Language& language) {
    const std::string said = language.text(languageKey);
    if (said.empty() || said == "#Error") {
        return std::string(fixedText);
    }
    return std::string(fixedText) + "\n" + said;
}

int BackupConfiguration(ConfigImage& image, const std::filesystem::path& file, Prompter& prompter,
                        const Language& language) {
    namespace tk = text_keys;
    // Only a return of exactly 1 counts as written. Any other value shows the failure text, and
    // the function's result is folded to 0.
    const int written = WriteProfileFile(image, file);
    prompter.showMessage(written == 1
                             ? UpdateMessage(kBackupDone, tk::UPDATE_BACKUP_OK, language)
                             : UpdateMessage(kBackupFailed, tk::UPDATE_BACKUP_FAILED, language));
    return written == 1 ? 1 : 0;
}

UpdateOutcome StartFirmwareUpdate(Transport& transport, std::filesystem::path& chosenProgram,
                                  ProgramLauncher& launcher, Prompter& prompter,
                                  const Language& language) {
    namespace tk = text_keys;
    std::error_code ec;
    // The error_code overload turns a missing or unreadable path into false instead of an
    // exception. A directory is rejected too, so every such case ends as NoProgram.
    if (chosenProgram.empty() || !std::filesystem::is_regular_file(chosenProgram, ec)) {
        prompter.showMessage(UpdateMessage(kChooseProgram, tk::UPDATE_ERR_FILE, language));
        return UpdateOutcome::NoProgram;
    }
    // The launcher is asked before any report is sent. ForeignProgram gets its own language key,
    // and every other non-startable result uses the not-executable key.
    if (const ProgramCheck check = launcher.check(chosenProgram);
        check != ProgramCheck::Startable) {
        prompter.showMessage(UpdateMessage(kCannotLaunch,
                                           check == ProgramCheck::ForeignProgram
                                               ? tk::UPDATE_ERR_FOREIGN_PROGRAM
                                               : tk::UPDATE_ERR_NOT_EXECUTABLE,
                                           language));
        return UpdateOutcome::CannotStart;
    }
    // In boot mode the keyboard stops typing until the update program is
    // done with it: the user decides, with the backup in mind.
    const std::u8string name = chosenProgram.filename().u8string();
    // The file name's UTF-8 bytes are copied unchanged into a std::string for formatWithText. For
    // example, "update.bin" is what the confirm question names.
    if (!prompter.askYesNo(Language::formatWithText(language.text(tk::UPDATE_CONFIRM),
                                                    std::string(name.begin(), name.end())))) {
        return UpdateOutcome::Declined;
    }
    if (EnterBootMode(transport) != kCommandOk) {
        prompter.showMessage(UpdateMessage(kNoBootMode, tk::UPDATE_ERR_BOOT, language));
        return UpdateOutcome::BootModeFailed;
    }
    // The path is copied before it is cleared because the caller's path is emptied before the
    // launch. As a result, both LaunchFailed and Launched leave the choice empty.
    const std::filesystem::path program = chosenProgram;
    chosenProgram.clear();
    if (!launcher.launch(program)) {
        // The keyboard is gone into boot mode by now; the message says how it comes back.
        prompter.showMessage(UpdateMessage(kCannotLaunch, tk::UPDATE_ERR_RUN, language));
        return UpdateOutcome::LaunchFailed;
    }
    return UpdateOutcome::Launched;
}

} // namespace kw

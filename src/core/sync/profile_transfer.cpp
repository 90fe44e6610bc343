#include "core/sync/profile_transfer.h"

#include "core/config/config_file.h"
#include "core/config/profile_file.h"
#include "core/skin/text_keys.h"
#include "core/sync/apply_pipeline.h"

#include <mutex>

namespace kw {

int ExportProfileFile(ConfigImage& image, const std::filesystem::path& file) {
    return WriteProfileFile(image, file);
}

namespace {

bool isValid(SyncContext& context, const std::filesystem::path& file) {
    if (ValidateProfileFile(file, context.prompter, context.language) != kProfileValid) {
        context.showText("MAIN_PROMPT_INPORT");
        return false;
    }
    return true;
}

// Loads a validated file and writes it to the keyboard.
int importValidFile(SyncContext& context, const std::filesystem::path& file) {
    KeyboardLockGuard held(context.transport.sequenceLock());
    if (!held.held()) {
        context.showKeyboardBusy(held.holder());
        return 0;
    }
    int written = 0;
    {
        std::lock_guard guard(context.config.lock);
        // The load replaces the image only when the whole file could be read.
        if (LoadConfigurationFile(context.config, file) != 1) {
            context.showText("MAIN_PROMPT_INPORT");
            return 0;
        }
        // The file is a whole configuration: writing it overwrites nothing
        // unread, and what another program wrote is replaced on purpose.
        context.keyboard.imageUnread = false;
        context.keyboard.knownChanges = -1;
        SaveConfigurationFile(context.config, context.configFile(), false);
        written = BuildDeviceImage(context, true);
        context.redrawKeys();
    }
    // A keyboard that did not take the file keeps the configuration marked
    // unapplied, for all three profiles: each key table names macros by their
    // place in the file's macro area, not in the one the keyboard holds.
    if (written == 1) {
        context.modified.clear();
    } else {
        context.modified.setAllProfiles();
    }
    // Undo never goes back across a loaded file.
    context.forgetEdits();
    return written;
}

} // namespace

int ImportProfileFile(SyncContext& context, const std::filesystem::path& file) {
    return isValid(context, file) ? importValidFile(context, file) : 0;
}

int RestoreProfileFile(SyncContext& context, const std::filesystem::path& file) {
    if (!isValid(context, file)) {
        return 0;
    }
    const std::u8string name = file.filename().u8string();
    std::string question =
        Language::formatWithText(context.language.text(text_keys::PROFILE_RESTORE_PROMPT),
                                 std::string(name.begin(), name.end()));
    if (context.modified.isSet()) {
        question += "\n\n" + context.language.text(text_keys::PENDING_EDITS_LOST);
    }
    if (!context.prompter.askYesNo(question)) {
        return 0;
    }
    return importValidFile(context, file);
}

} // namespace kw

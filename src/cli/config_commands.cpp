// validate, new and dump: profile and configuration files from the command line.

#include "cli/command_functions.h"
#include "cli/config_json.h"
#include "core/base/atomic_file.h"
#include "core/base/prompter.h"
#include "core/base/settings_store.h"
#include "core/base/utf8_path.h"
#include "core/config/config_file.h"
#include "core/config/profile_file.h"
#include "core/skin/language.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <system_error>

namespace kw::cli {

namespace {

// Messages of the core go to stderr; questions are answered No.
class StderrPrompter : public Prompter {
public:
    // The stream is held by reference, so it must outlive the prompter; each run function builds
    // one on context.err for its own duration.
    explicit StderrPrompter(std::ostream& err) : err_(err) {}
    // The question still reaches stderr so the user sees what was declined, and the caller always
    // takes its No branch.
    bool askYesNo(const std::string& text) override {
        err_ << text << '\n';
        return false;
    }
    void showMessage(const std::string& text) override { err_ << text << '\n'; }

private:
    std::ostream& err_;
};

// Only a regular file counts: a folder, a missing path or any filesystem error (reported through
// ec, not thrown) gives false.
bool fileExists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

} // namespace

// Expects exactly one argument; only kProfileValid prints "valid" and returns kExitOk, unopenable
// is a usage error, and every other result prints "invalid" and returns kExitNegative.
int runValidate(Context& context, std::span<const std::string> args) {
    if (args.size() != 1) {
        return fail(context, kExitUsage, "validate: one profile file is needed");
    }
    const std::filesystem::path file = PathFromUtf8(args[0]);
    if (!fileExists(file)) {
        return fail(context, kExitUsage, "validate: cannot open " + args[0]);
    }
    // The language comes from the program folder and the stored settings and is handed to the
    // validation along with the prompter.
    SettingsStore settings(SettingsStore::defaultPath());
    const Language language(context.programFolder, settings);
    StderrPrompter prompter(context.err);
    switch (ValidateProfileFile(file, prompter, language)) {
    case kProfileValid:
        context.out << "valid\n";
        return kExitOk;
    case kProfileUnopenable:
        return fail(context, kExitUsage,
                    "validate: cannot open " + args[0] + " for reading and writing");
    // Out of memory is reported as "too large", then breaks to the common invalid path with
    // kExitNegative.
    case kProfileOutOfMemory:
        context.err << "keyweave-cli: validate: " << args[0] << " is too large\n";
        break;
    // Any other result, including values not listed here, counts as invalid.
    default:
        break;
    }
    context.out << "invalid\n";
    return kExitNegative;
}

// The first argument not starting with "--" is the file; "--force" may come anywhere and more than
// once; a second file name or any other "--" option is rejected.
int runNew(Context& context, std::span<const std::string> args) {
    bool force = false;
    std::optional<std::filesystem::path> file;
    for (const auto& a : args) {
        if (a == "--force") {
            force = true;
        } else if (!file && a.rfind("--", 0) != 0) {
            // Only the "--" prefix is checked, so "-" or "-x" is taken as a file name.
            file = a;
        } else {
            return fail(context, kExitUsage, "new: unexpected argument " + a);
        }
    }
    if (!file) {
        return fail(context, kExitUsage, "new: a file name is needed");
    }
    // An error while checking existence leaves exists false, so without --force such a path is
    // treated as free and the write decides.
    std::error_code ec;
    if (!force && std::filesystem::exists(*file, ec)) {
        return fail(context, kExitUsage,
                    "new: " + file->string() + " exists (--force replaces it)");
    }
    // Only a return of 1 counts as written.
    if (WriteNewProfileFile(*file) != 1) {
        return fail(context, kExitUsage, "new: cannot write " + file->string());
    }
    return kExitOk;
}

// With no arguments the keyboard itself is dumped; with exactly one, a configuration or profile
// file.
int runDump(Context& context, std::span<const std::string> args) {
    if (args.empty()) {
        return runDumpKeyboard(context);
    }
    if (args.size() != 1) {
        return fail(context, kExitUsage, "dump: one configuration or profile file is needed");
    }
    const std::filesystem::path file = PathFromUtf8(args[0]);
    // Reading is skipped unless a regular file is present, and the read is bounded by
    // kConfigurationFileMax; either failure yields nullopt and one usage error.
    const auto bytes = fileExists(file) ? readFileBytes(file, kConfigurationFileMax) : std::nullopt;
    if (!bytes) {
        return fail(context, kExitUsage, "dump: cannot read " + args[0]);
    }
    auto image = std::make_unique<ConfigImage>();
    // A load failure is about the content, not the call, so it exits with kExitNegative rather
    // than the usage code.
    if (!loadConfigurationBytes(*image, *bytes)) {
        return fail(context, kExitNegative,
                    "dump: " + args[0] + " does not hold what its header declares");
    }
    SettingsStore settings(SettingsStore::defaultPath());
    const Language language(context.programFolder, settings);
    // The JSON is pretty-printed with an indent of two spaces.
    context.out << configurationJson(*image, language).dump(2) << '\n';
    return kExitOk;
}

} // namespace kw::cli

/*
 * Finds the folder that holds the program's data files, recognized by the English language file,
 * and keeps the list of folders it looked in for an error message.
 */
#include "core/base/program_files.h"

#include "core/base/utf8_path.h"

#include <system_error>

namespace kw {

namespace {

// Every build and every installation ships the English language file.
constexpr const char* kMarkerFile = "Lang0409.ini";

bool holdsProgramFiles(const std::filesystem::path& folder) {
    std::error_code ec;
    return std::filesystem::is_regular_file(folder / kMarkerFile, ec);
}

} // namespace

ProgramFilesSearch findProgramFiles(const std::filesystem::path& executableFolder) {
    ProgramFilesSearch search;
    // Beside the executable first, then the share folder one level up: /usr/bin gives
    // /usr/share/keyweave.
    const std::filesystem::path candidates[] = {
        executableFolder,
        (executableFolder / ".." / "share" / "keyweave").lexically_normal(),
    };
    for (const auto& candidate : candidates) {
        search.searched.push_back(candidate);
        if (holdsProgramFiles(candidate)) {
            search.folder = candidate;
            // The search stops at the first match, so `searched` ends with the folder that was
            // found.
            break;
        }
    }
    return search;
}

std::string searchedFoldersText(const ProgramFilesSearch& search) {
    std::string text;
    for (const auto& folder : search.searched) {
        if (!text.empty()) {
            text += " or ";
        }
        text += Utf8OfPath(folder);
    }
    return text;
}

} // namespace kw

#pragma once
// Which application the desktop opens a type of file with, and the command
// that opens a file with it, by the freedesktop.org rules: the "Default
// Applications" of the mimeapps.list files, then their "Added Associations",
// then the mimeinfo.cache of the application folders; the application's
// desktop entry gives the command, its Exec line with the file filled in.
// Desktop entries are key files of their own kind (names compare with case,
// '#' starts a comment, values keep their quotes and their whole length), so
// they are not read as the program's INI files.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kw {

struct XdgFolders {
    std::filesystem::path configHome;
    std::vector<std::filesystem::path> configDirs;
    std::filesystem::path dataHome;
    std::vector<std::filesystem::path> dataDirs;
    // Lower-case names from $XDG_CURRENT_DESKTOP: their own lists come first.
    std::vector<std::string> desktops;

    // From the XDG variables and $HOME, with the defaults the rules give.
    static XdgFolders fromEnvironment();
};

// The desktop entry of the application that opens files of `mimeType`;
// nullopt when no list names one that is installed and not hidden.
std::optional<std::filesystem::path> DefaultApplicationEntry(std::string_view mimeType,
                                                             const XdgFolders& folders);

// The command that opens `file` with the application of `entry`: its Exec
// line split into arguments (quotes and escapes resolved), %f and %F as the
// file's path, %u and %U as its file: URL, %c the name, %k the entry, %% a
// percent sign. nullopt when the entry has no Exec line, the line is
// malformed, or it takes no file: such an application would not open it.
std::optional<std::vector<std::string>> OpenFileCommand(const std::filesystem::path& entry,
                                                        const std::filesystem::path& file);

} // namespace kw

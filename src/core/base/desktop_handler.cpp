/*
 * Finds the desktop entry that opens a MIME type and builds the command that opens a file with it,
 * following the XDG base-directory, MIME-applications and desktop-entry rules. fromEnvironment
 * collects the config and data folders and the desktop names. DefaultApplicationEntry reads the
 * mimeapps.list files in order, then each mimeinfo.cache, and resolves each listed id to an
 * installed entry that is not hidden. OpenFileCommand loads that entry's Exec line, unescapes and
 * splits it, and fills in its field codes with the file's path or URL. Every file goes through one
 * small key-file reader.
 */
#include "core/base/desktop_handler.h"

#include "core/base/atomic_file.h"
#include "core/base/environment.h"
#include "core/base/text.h"
#include "core/base/utf8_path.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <system_error>

namespace kw {

namespace {

// Key files larger than this are not desktop entries or MIME lists.
constexpr std::size_t kKeyFileMaxBytes = 1u << 20;

using KeyFile = std::map<std::string, std::map<std::string, std::string>, std::less<>>;

// Groups and keys as written; later duplicates do not replace the first.
KeyFile loadKeyFile(const std::filesystem::path& file) {
    // When readFileBytes gives no bytes, the empty map lets callers treat the file as one with no
    // groups.
    KeyFile groups;
    const auto bytes = readFileBytes(file, kKeyFileMaxBytes);
    if (!bytes) {
        return groups;
    }
    const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    // Starts empty, so keys before the first header go under the empty group name, which no lookup
    // here asks for.
    std::string group;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = trimBlanks(text.substr(at, end - at));
        // Advancing before any continue keeps skipped lines moving. After the last line `at`
        // passes the end and the loop stops.
        at = end + 1;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (line.front() == '[' && line.back() == ']') {
            group = std::string(line.substr(1, line.size() - 2));
            continue;
        }
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) {
            continue;
        }
        // emplace leaves an existing key alone, which is how the first of two duplicates wins.
        groups[group].emplace(std::string(trimBlanks(line.substr(0, equals))),
                              std::string(trimBlanks(line.substr(equals + 1))));
    }
    return groups;
}

std::optional<std::string> valueOf(const KeyFile& file, std::string_view group,
                                   std::string_view key) {
    const auto g = file.find(group);
    if (g == file.end()) {
        return std::nullopt;
    }
    // The inner map uses the default comparator, so the key is copied into a string for find.
    const auto k = g->second.find(std::string(key));
    if (k == g->second.end()) {
        return std::nullopt;
    }
    return k->second;
}

// The escapes of a key file's string values (\s, \n, \t, \r, \\).
std::string unescapeValue(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // A backslash at the very end is kept as itself. Any other escaped character stands for
        // itself, so "\\" gives one backslash and "\x" gives "x".
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        const char next = value[++i];
        switch (next) {
        case 's':
            out += ' ';
            break;
        case 'n':
            out += '\n';
            break;
        case 't':
            out += '\t';
            break;
        case 'r':
            out += '\r';
            break;
        default:
            out += next;
            break;
        }
    }
    return out;
}

std::vector<std::string> splitList(std::string_view value) {
    std::vector<std::string> items;
    std::size_t at = 0;
    // Runs while at <= size, so "a;b;" yields a and b; blank items are dropped.
    while (at <= value.size()) {
        std::size_t end = value.find(';', at);
        if (end == std::string_view::npos) {
            end = value.size();
        }
        const std::string_view item = trimBlanks(value.substr(at, end - at));
        if (!item.empty()) {
            items.emplace_back(item);
        }
        at = end + 1;
    }
    return items;
}

std::vector<std::filesystem::path> pathList(const char* name,
                                            std::vector<std::filesystem::path> fallback) {
    // An unset or empty variable, or one with no absolute entries, gives the fallback.
    const char* value = std::getenv(name);
    if (!value || !*value) {
        return fallback;
    }
    std::vector<std::filesystem::path> paths;
    const std::string_view text(value);
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find(':', at);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::filesystem::path folder = PathFromUtf8(text.substr(at, end - at));
        // The rules ignore relative entries.
        if (folder.is_absolute()) {
            paths.push_back(folder);
        }
        at = end + 1;
    }
    return paths.empty() ? fallback : paths;
}

std::filesystem::path homeFolder(const char* name, const char* underHome) {
    // A relative value, or none from environmentFolder, falls back to the folder under HOME. If
    // HOME gives nothing too, the result is relative, e.g. ".config".
    if (auto folder = environmentFolder(name); folder && folder->is_absolute()) {
        return *folder;
    }
    return environmentFolder("HOME").value_or(std::filesystem::path()) / underHome;
}

// Where application entries live, most important first.
std::vector<std::filesystem::path> applicationFolders(const XdgFolders& folders) {
    std::vector<std::filesystem::path> out{folders.dataHome / "applications"};
    for (const auto& dir : folders.dataDirs) {
        out.push_back(dir / "applications");
    }
    return out;
}

// The desktop entry with id `id`, installed and not hidden; an id whose
// dashes stand for subfolders ("vendor-app.desktop") is found there too.
std::optional<std::filesystem::path> installedEntry(std::string_view id,
                                                    const XdgFolders& folders) {
    // An id with '/' is refused, since ids name files; subfolders are reached only through the
    // dash rule below.
    if (id.empty() || id.find('/') != std::string_view::npos) {
        return std::nullopt;
    }
    for (const auto& applications : applicationFolders(folders)) {
        std::string relative(id);
        // Each pass tries the current name, then turns the next dash into '/': "a-b-c.desktop" is
        // tried as a-b-c.desktop, a/b-c.desktop, then a/b/c.desktop.
        for (std::size_t dash = 0;; ++dash) {
            const std::filesystem::path candidate = applications / relative;
            std::error_code ec;
            if (std::filesystem::is_regular_file(candidate, ec)) {
                const KeyFile entry = loadKeyFile(candidate);
                // The first regular file found decides even when hidden: a hidden entry returns
                // nothing without looking at later folders.
                const bool hidden = valueOf(entry, "Desktop Entry", "Hidden") == "true";
                return hidden ? std::nullopt : std::optional(candidate);
            }
            dash = relative.find('-', dash);
            if (dash == std::string::npos) {
                break;
            }
            relative[dash] = '/';
        }
    }
    return std::nullopt;
}

// The mimeapps.list files in the order the rules read them.
std::vector<std::filesystem::path> mimeAppsLists(const XdgFolders& folders) {
    std::vector<std::filesystem::path> lists;
    // In each folder the desktop-specific lists come before the plain one, in desktop order. With
    // desktops "a:b" the order is a-mimeapps.list, b-mimeapps.list, mimeapps.list.
    const auto add = [&](const std::filesystem::path& dir) {
        for (const std::string& desktop : folders.desktops) {
            lists.push_back(dir / (desktop + "-mimeapps.list"));
        }
        lists.push_back(dir / "mimeapps.list");
    };
    add(folders.configHome);
    for (const auto& dir : folders.configDirs) {
        add(dir);
    }
    for (const auto& dir : applicationFolders(folders)) {
        add(dir);
    }
    return lists;
}

std::string fileUrl(const std::filesystem::path& file) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    // absolute() completes a relative path first, and the generic form uses '/' separators.
    const std::u8string path = std::filesystem::absolute(file).generic_u8string();
    // A path that starts with a drive ("C:/...") is rooted one level down.
    std::string url = path.empty() || path.front() == u8'/' ? "file://" : "file:///";
    for (const char8_t c8 : path) {
        const auto c = static_cast<unsigned char>(c8);
        // Unreserved characters plus '/' and ':' stay. Every other byte, each byte of a multi-byte
        // character included, becomes %XX; a space gives %20.
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '/' || c == '-' || c == '_' || c == '.' ||
                           c == '~' || c == ':';
        if (plain) {
            url += static_cast<char>(c);
        } else {
            url += '%';
            url += kHex[c >> 4];
            url += kHex[c & 0xF];
        }
    }
    return url;
}

struct ExecArgument {
    std::string text;
    bool quoted = false;
};

// An Exec line's arguments: blanks separate them, double quotes group them,
// and inside quotes a backslash keeps '"', '`', '$' and '\' literal.
std::optional<std::vector<ExecArgument>> splitExec(std::string_view line) {
    std::vector<ExecArgument> args;
    // Stays empty between arguments, so runs of blanks make no empty arguments, while "" still
    // makes an empty quoted one.
    std::optional<ExecArgument> current;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == ' ' || c == '\t') {
            if (current) {
                args.push_back(std::move(*current));
                current.reset();
            }
            continue;
        }
        if (!current) {
            current = ExecArgument{};
        }
        if (c != '"') {
            current->text += c;
            continue;
        }
        current->quoted = true;
        // A quote may sit inside an argument: a"b c"d gives the one argument "ab cd", marked
        // quoted.
        for (++i;; ++i) {
            if (i >= line.size()) {
                return std::nullopt; // unterminated quote
            }
            if (line[i] == '"') {
                break;
            }
            // The character after a backslash is copied as is, so \" does not end the quote.
            if (line[i] == '\\' && i + 1 < line.size()) {
                ++i;
            }
            current->text += line[i];
        }
    }
    if (current) {
        args.push_back(std::move(*current));
    }
    return args;
}

} // namespace

XdgFolders XdgFolders::fromEnvironment() {
    XdgFolders folders;
    folders.configHome = homeFolder("XDG_CONFIG_HOME", ".config");
    folders.configDirs = pathList("XDG_CONFIG_DIRS", {"/etc/xdg"});
    folders.dataHome = homeFolder("XDG_DATA_HOME", ".local/share");
    folders.dataDirs = pathList("XDG_DATA_DIRS", {"/usr/local/share", "/usr/share"});
    // Names are lowered here, so mimeAppsLists builds lowercase file names. Empty names, as from
    // "::", are skipped.
    if (const char* desktops = std::getenv("XDG_CURRENT_DESKTOP")) {
        std::string_view text(desktops);
        while (!text.empty()) {
            const std::size_t colon = text.find(':');
            const std::string name = asciiLower(text.substr(0, colon));
            if (!name.empty()) {
                folders.desktops.push_back(name);
            }
            text = colon == std::string_view::npos ? std::string_view() : text.substr(colon + 1);
        }
    }
    return folders;
}

std::optional<std::filesystem::path> DefaultApplicationEntry(std::string_view mimeType,
                                                             const XdgFolders& folders) {
    if (mimeType.empty()) {
        return std::nullopt;
    }
    const std::vector<std::filesystem::path> lists = mimeAppsLists(folders);
    // Each list is loaded once up front, since both passes below read them.
    std::vector<KeyFile> files;
    for (const auto& list : lists) {
        files.push_back(loadKeyFile(list));
    }
    // First pass: a Default Applications value in any list wins over all associations, even those
    // of an earlier list. An id that is not installed falls through to the next.
    for (const KeyFile& file : files) {
        if (const auto ids = valueOf(file, "Default Applications", mimeType)) {
            for (const std::string& id : splitList(*ids)) {
                if (auto entry = installedEntry(id, folders)) {
                    return entry;
                }
            }
        }
    }
    // Associations a list removes stay removed for the lists after it.
    std::vector<std::string> removed;
    const auto isRemoved = [&](const std::string& id) {
        return std::find(removed.begin(), removed.end(), id) != removed.end();
    };
    // Second pass: Added Associations in list order. A list's own Removed Associations are
    // recorded only after its additions are tried, so they apply to later lists.
    for (const KeyFile& file : files) {
        if (const auto ids = valueOf(file, "Added Associations", mimeType)) {
            for (const std::string& id : splitList(*ids)) {
                if (!isRemoved(id)) {
                    if (auto entry = installedEntry(id, folders)) {
                        return entry;
                    }
                }
            }
        }
        if (const auto ids = valueOf(file, "Removed Associations", mimeType)) {
            for (std::string& id : splitList(*ids)) {
                removed.push_back(std::move(id));
            }
        }
    }
    // Last come the mimeinfo.cache files of the application folders, still skipping ids any list
    // removed.
    for (const auto& applications : applicationFolders(folders)) {
        const KeyFile cache = loadKeyFile(applications / "mimeinfo.cache");
        if (const auto ids = valueOf(cache, "MIME Cache", mimeType)) {
            for (const std::string& id : splitList(*ids)) {
                if (!isRemoved(id)) {
                    if (auto entry = installedEntry(id, folders)) {
                        return entry;
                    }
                }
            }
        }
    }
    return std::nullopt;
}

std::optional<std::vector<std::string>> OpenFileCommand(const std::filesystem::path& entry,
                                                        const std::filesystem::path& file) {
    const KeyFile desktop = loadKeyFile(entry);
    const auto exec = valueOf(desktop, "Desktop Entry", "Exec");
    if (!exec) {
        return std::nullopt;
    }
    // Unescaping comes before splitting, so \s in the value becomes a blank that separates
    // arguments.
    const auto args = splitExec(unescapeValue(*exec));
    if (!args || args->empty()) {
        return std::nullopt;
    }
    const std::string path = Utf8OfPath(file);
    std::vector<std::string> command;
    bool takesFile = false;
    for (const ExecArgument& arg : *args) {
        if (arg.quoted) {
            // Field codes have no place inside quotes: the text is literal.
            command.push_back(arg.text);
            continue;
        }
        // %i must stand alone. It becomes two arguments, or none when the entry has no Icon.
        if (arg.text == "%i") {
            if (const auto icon = valueOf(desktop, "Desktop Entry", "Icon")) {
                command.push_back("--icon");
                command.push_back(*icon);
            }
            continue;
        }
        std::string expanded;
        // A lone field code that expands to nothing, such as %c with no Name or a dropped %d, is
        // left out instead of passed as an empty argument. "%%" stays as "%".
        bool fieldOnly = arg.text.size() == 2 && arg.text[0] == '%';
        for (std::size_t i = 0; i < arg.text.size(); ++i) {
            // A '%' at the end of the argument is kept as a literal.
            if (arg.text[i] != '%' || i + 1 == arg.text.size()) {
                expanded += arg.text[i];
                continue;
            }
            switch (arg.text[++i]) {
            case 'f':
            case 'F':
                // %F and %U receive the one file, just as %f and %u do.
                expanded += path;
                takesFile = true;
                break;
            case 'u':
            case 'U':
                expanded += fileUrl(file);
                takesFile = true;
                break;
            case 'c':
                expanded += valueOf(desktop, "Desktop Entry", "Name").value_or("");
                break;
            case 'k':
                expanded += Utf8OfPath(entry);
                break;
            case '%':
                expanded += '%';
                fieldOnly = false;
                break;
            default:
                break; // deprecated codes (%d, %n, %m, ...) are dropped
            }
        }
        if (!(fieldOnly && expanded.empty())) {
            command.push_back(std::move(expanded));
        }
    }
    // Without %f, %F, %u or %U outside quotes the command could not receive the file, so none is
    // given.
    if (!takesFile || command.empty()) {
        return std::nullopt;
    }
    return command;
}

} // namespace kw

/*
 * Checks DefaultApplicationEntry and OpenFileCommand against a desktop built under a temporary
 * folder. The fixture points every XDG folder into that folder. write creates the parent folders
 * before each file, and install drops an application entry into the system data folder. The lookup
 * tests write mimeapps.list and mimeinfo.cache files and compare the entry chosen for one MIME
 * type. The command test rewrites one entry for each Exec line and compares the arguments it
 * yields.
 */
#include "core/base/atomic_file.h"
#include "core/base/desktop_handler.h"
#include "core/base/utf8_path.h"
#include "testsupport/temp_dir.h"

#include <gtest/gtest.h>

namespace kw {
namespace {

constexpr std::string_view kExe = "application/x-ms-dos-executable";

// A desktop of folders under one temporary folder.
class DesktopHandlerTest : public ::testing::Test {
protected:
    // Config and data each get a home and one system folder, so a test can tell a user list from a
    // system one; desktops stays empty unless a test sets it.
    DesktopHandlerTest() {
        folders.configHome = root / "config";
        folders.configDirs = {root / "etc"};
        folders.dataHome = root / "data";
        folders.dataDirs = {root / "usr"};
    }

    void write(const std::filesystem::path& file, std::string_view text) {
        std::filesystem::create_directories(file.parent_path());
        ASSERT_TRUE(writeFileAtomically(file, text));
    }
    // An application entry in the system's applications folder.
    std::filesystem::path install(const std::string& id, std::string_view extra = {}) {
        // Each installed entry has Exec=run %f, so it takes a file and counts as a handler;
        // `extra` adds lines after it, such as Hidden=true.
        const auto file = root / "usr" / "applications" / id;
        write(file, "[Desktop Entry]\nType=Application\nName=" + id + "\nExec=run %f\n" +
                        std::string(extra));
        return file;
    }
    std::optional<std::filesystem::path> handler() {
        return DefaultApplicationEntry(kExe, folders);
    }

    testing::TempDir root;
    XdgFolders folders;
};

// gone.desktop is not installed, so the user's list falls through to b.desktop, and the system
// list naming c.desktop is never reached.
TEST_F(DesktopHandlerTest, TheFirstInstalledDefaultWins) {
    const auto b = install("b.desktop");
    install("c.desktop");
    write(root / "config" / "mimeapps.list",
          "[Default Applications]\napplication/x-ms-dos-executable=gone.desktop;b.desktop;\n");
    write(root / "usr" / "applications" / "mimeapps.list",
          "[Default Applications]\napplication/x-ms-dos-executable=c.desktop\n");
    EXPECT_EQ(handler(), b);
}

TEST_F(DesktopHandlerTest, TheDesktopsOwnListComesFirst) {
    install("b.desktop");
    const auto c = install("c.desktop");
    write(root / "config" / "mimeapps.list",
          "[Default Applications]\napplication/x-ms-dos-executable=b.desktop\n");
    write(root / "config" / "xfce-mimeapps.list",
          "[Default Applications]\napplication/x-ms-dos-executable=c.desktop\n");
    folders.desktops = {"xfce"};
    EXPECT_EQ(handler(), c);
}

// The cache lists removed.desktop first, but the Removed Associations in the system config list
// drop it, so cached.desktop wins; then an Added Associations entry in the user's list, after a
// '#' comment line, outranks the cache.
TEST_F(DesktopHandlerTest, AddedAssociationsThenTheCacheWithoutRemovedOnes) {
    const auto added = install("added.desktop");
    const auto cached = install("cached.desktop");
    install("removed.desktop");
    write(root / "usr" / "applications" / "mimeinfo.cache",
          "[MIME Cache]\napplication/x-ms-dos-executable=removed.desktop;cached.desktop;\n");
    write(root / "etc" / "mimeapps.list",
          "[Removed Associations]\napplication/x-ms-dos-executable=removed.desktop\n");
    EXPECT_EQ(handler(), cached);

    write(
        root / "config" / "mimeapps.list",
        "# chosen by hand\n[Added Associations]\napplication/x-ms-dos-executable=added.desktop;\n");
    EXPECT_EQ(handler(), added);
}

// Nothing is found with no files at all, nor for an entry marked Hidden, an entry not installed,
// an id that climbs out of the folder with .., an entry listed only for text/plain, or an empty
// MIME type.
TEST_F(DesktopHandlerTest, HiddenMissingAndForeignEntriesNameNoHandler) {
    EXPECT_EQ(handler(), std::nullopt);
    install("hidden.desktop", "Hidden=true\n");
    write(root / "usr" / "applications" / "mimeinfo.cache",
          "[MIME Cache]\napplication/x-ms-dos-executable=hidden.desktop;absent.desktop;"
          "../escape.desktop\ntext/plain=other.desktop\n");
    install("other.desktop");
    EXPECT_EQ(handler(), std::nullopt);
    EXPECT_EQ(DefaultApplicationEntry("", folders), std::nullopt);
}

TEST_F(DesktopHandlerTest, ADashedIdIsFoundInItsSubfolder) {
    // The id vendor-tool.desktop resolves to vendor/tool.desktop under the data home's
    // applications folder, and the entry needs neither Type nor Name.
    const auto file = root / "data" / "applications" / "vendor" / "tool.desktop";
    write(file, "[Desktop Entry]\nExec=tool %f\n");
    write(root / "data" / "applications" / "mimeinfo.cache",
          "[MIME Cache]\napplication/x-ms-dos-executable=vendor-tool.desktop\n");
    EXPECT_EQ(handler(), file);
}

TEST_F(DesktopHandlerTest, OpenFileCommandFillsTheExecLine) {
    // The space and percent sign in this path test both argument splitting and URL escaping: the
    // file: URL carries them as %20 and %25.
    const std::filesystem::path file = "/home/me/up date/flash 1%.exe";
#ifdef _WIN32
    // There a rooted path lies on the current drive.
    const std::string drive = "/" + Utf8OfPath(std::filesystem::absolute("/")).substr(0, 2);
#else
    const std::string drive;
#endif
    // %i yields two arguments, --icon and the Icon value, %d yields none, and \s becomes a space
    // that splits arguments; a field code inside quotes is refused.
    struct Case {
        const char* exec;
        std::optional<std::vector<std::string>> command;
    } cases[] = {
        {"wine start /unix %f", {{"wine", "start", "/unix", "/home/me/up date/flash 1%.exe"}}},
        {"\"/opt/my tools/run\" --open %U",
         {{"/opt/my tools/run", "--open",
           "file://" + drive + "/home/me/up%20date/flash%201%25.exe"}}},
        {"sh -c \"exec run \\\\\"$0\\\\\"\" %F",
         {{"sh", "-c", "exec run \"$0\"", "/home/me/up date/flash 1%.exe"}}},
        {"run --title=%c %k %i 100%% %d %f",
         {{"run", "--title=Flasher", "/apps/flasher.desktop", "--icon", "chip", "100%",
           "/home/me/up date/flash 1%.exe"}}},
        {"run\\sfast %f", {{"run", "fast", "/home/me/up date/flash 1%.exe"}}},
        // An application that takes no file would not open it.
        {"run --new-window", std::nullopt},
        {"run \"%f\"", std::nullopt},
        {"run \"unterminated %f", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exec);
        const auto entry = root / "apps" / "flasher.desktop";
        write(entry,
              std::string("[Desktop Entry]\nName=Flasher\nIcon=chip\nExec=") + c.exec + "\n");
        auto command = OpenFileCommand(entry, file);
        // %k yields the entry's real temporary path, so it is mapped back to the name the expected
        // commands use; this runs only when a command is expected.
        if (command && !command->empty() && c.command) {
            // %k names the entry where the test put it.
            for (std::string& arg : *command) {
                if (arg == entry.string()) {
                    arg = "/apps/flasher.desktop";
                }
            }
        }
        EXPECT_EQ(command, c.command);
    }
    EXPECT_EQ(OpenFileCommand(root / "absent.desktop", file), std::nullopt);
}

} // namespace
} // namespace kw

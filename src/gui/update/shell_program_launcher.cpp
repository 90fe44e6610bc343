#include "gui/update/shell_program_launcher.h"

#include "core/base/desktop_handler.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QStandardPaths>

namespace kw::gui {
namespace {

// Programs for Windows, under their current and their older type names.
constexpr const char* kWindowsProgramTypes[] = {
    "application/x-ms-dos-executable", "application/x-msdownload",
    "application/vnd.microsoft.portable-executable", "application/x-ms-ne-executable",
    "application/x-msi"};

bool isWindowsProgram(const QMimeType& type) {
    for (const char* name : kWindowsProgramTypes) {
        if (type.inherits(QString::fromLatin1(name))) {
            return true;
        }
    }
    return false;
}

std::string utf8(const QString& text) {
    return text.toStdString();
}

} // namespace

ShellProgramLauncher::Plan ShellProgramLauncher::plan(const std::filesystem::path& program) {
    const QFileInfo file(app::qtPath(program));
    if (!file.isFile()) {
        return {};
    }
    const QMimeType type = QMimeDatabase().mimeTypeForFile(file);
    // Started as it is, a Windows program would fail only once the keyboard
    // waits in boot mode; only the application its type opens with runs it.
    if (!isWindowsProgram(type)) {
        if (file.isExecutable()) {
            return {ProgramCheck::Startable, {utf8(file.absoluteFilePath())}};
        }
        return {};
    }
    // An editor for scripts, say, would open the file but never run it: only
    // program types are handed to the desktop's application.
    const XdgFolders folders = XdgFolders::fromEnvironment();
    QStringList names{type.name()};
    names += type.aliases();
    for (const QString& name : names) {
        const auto entry = DefaultApplicationEntry(utf8(name), folders);
        if (!entry) {
            continue;
        }
        auto command = OpenFileCommand(*entry, program);
        if (command &&
            !QStandardPaths::findExecutable(QString::fromStdString(command->front())).isEmpty()) {
            return {ProgramCheck::Startable, std::move(*command)};
        }
    }
    return {ProgramCheck::ForeignProgram, {}};
}

ProgramCheck ShellProgramLauncher::check(const std::filesystem::path& program) {
    return plan(program).check;
}

bool ShellProgramLauncher::launch(const std::filesystem::path& program) {
    const Plan p = plan(program);
    if (p.check != ProgramCheck::Startable) {
        return false;
    }
    QStringList arguments;
    for (std::size_t i = 1; i < p.command.size(); ++i) {
        arguments << QString::fromStdString(p.command[i]);
    }
    return shell_.startDetached(QString::fromStdString(p.command.front()), arguments, QString());
}

} // namespace kw::gui

/*
 * Provides the default desktop actions that tests override, plus helpers that build a help page
 * URL or a daemon path and hand it to them.
 */
#include "gui/app/shell_actions.h"

#include "core/skin/text_keys.h"

#include <QDesktopServices>
#include <QProcess>

namespace kw::app {

bool ShellActions::openUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

bool ShellActions::startDetached(const QString& program, const QStringList& arguments,
                                 const QString& workingFolder) {
    return QProcess::startDetached(program, arguments, workingFolder);
}

QString qtPath(const std::filesystem::path& path) {
    // The path's UTF-8 form is converted directly, so non-ASCII file names do not depend on the
    // local 8-bit encoding.
    const std::u8string text = path.u8string();
    return QString::fromUtf8(reinterpret_cast<const char*>(text.data()),
                             static_cast<qsizetype>(text.size()));
}

void OpenHelp(ShellActions& shell, const std::filesystem::path& helpFolder, Prompter& prompter,
              const Language& language) {
    const std::filesystem::path page = helpFolder / "index.html";
    if (!shell.openUrl(QUrl::fromLocalFile(qtPath(page)))) {
        // The fallback message puts the page's path on its own line below the translated text.
        prompter.showMessage(language.text(text_keys::HELP_NO_BROWSER) + "\n" + page.string());
    }
}

void StartKeyDaemon(ShellActions& shell, const std::filesystem::path& daemonPath) {
    shell.startDetached(qtPath(daemonPath), {}, {});
}

} // namespace kw::app

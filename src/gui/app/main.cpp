// keyweave: the keyboard's configuration window behind its tray icon.

#include "gui/app/command_line.h"
#include "gui/app/keyweave_app.h"
#include "gui/app/startup_trace.h"
#include "gui/skin/skin_style.h"

#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    kw::app::StartupMark("main");
    // Answered before Qt starts: they need no display, and print what they say.
    const kw::app::CommandLine early =
        kw::app::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (early.help || early.version) {
        std::fputs((early.help ? kw::app::CommandLineHelp() : kw::app::VersionText()).c_str(),
                   stdout);
        return 0;
    }
    QApplication application(argc, argv);
    kw::app::StartupMark("application");
    QApplication::setApplicationName(QStringLiteral("keyweave"));
    // Plain Qt widgets (selectors, edits, tooltips, menus, message boxes) take the skin's dark
    // look.
    kw::gui::ApplySkinTheme(application);
    // What Qt left of argv: its own options are gone, ours remain.
    return kw::app::CKeyweaveApp(application, std::vector<std::string>(argv + 1, argv + argc))
        .InitInstance();
}

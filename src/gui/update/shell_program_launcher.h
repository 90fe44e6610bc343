#pragma once
// Starts the chosen update program through the desktop, detached: a program
// this user may run is started itself; a program for another system (a
// Windows program) through the application the desktop opens its type with.

#include "core/sync/firmware_handoff.h"
#include "gui/app/shell_actions.h"

#include <string>
#include <vector>

namespace kw::gui {

class ShellProgramLauncher : public ProgramLauncher {
public:
    explicit ShellProgramLauncher(app::ShellActions& shell) : shell_(shell) {}

    ProgramCheck check(const std::filesystem::path& program) override;
    // False for a program that cannot be started, or that did not start.
    bool launch(const std::filesystem::path& program) override;

private:
    struct Plan {
        ProgramCheck check = ProgramCheck::NotExecutable;
        std::vector<std::string> command; // the program and its arguments
    };
    // How `program` would be started; the desktop's lists are read each time,
    // so a handler installed meanwhile counts.
    static Plan plan(const std::filesystem::path& program);

    app::ShellActions& shell_;
};

} // namespace kw::gui

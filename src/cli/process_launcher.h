#pragma once
// Starts a program on its own, without waiting for it (the update program
// that takes over the keyboard in its boot mode).

#include "core/sync/firmware_handoff.h"

namespace kw::cli {

class ProcessLauncher : public ProgramLauncher {
public:
    // What this launcher can start itself: a program file this user may run
    // (on Windows, an .exe, .com, .bat or .cmd). A Windows program elsewhere
    // needs the desktop's help, which the command line does not ask for.
    ProgramCheck check(const std::filesystem::path& program) override;
    bool launch(const std::filesystem::path& program) override;
};

} // namespace kw::cli

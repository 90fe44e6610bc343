#pragma once
// The command line of keyweave: the keyboard options shared with
// keyweave-cli, --screenshot, --help, --version, and the instance switches
// "/Start" and "/Kill", which are compared whole and without regard to case
// and kept in the order given. An option (a word beginning with '-') that is
// none of these is an error; other words are ignored, as a desktop may pass
// its own.

#include "sim/keyboard_backend.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kw::app {

enum class InstanceSwitch { Start, Kill };

struct CommandLine {
    sim::KeyboardBackendChoice keyboard;
    std::optional<std::filesystem::path> screenshot;
    // Prints the window's button count and the resident memory once it is
    // ready, then quits (for the start-up benchmark).
    bool measureStartup = false;
    std::vector<InstanceSwitch> switches;
    // --help (-h) and --version: answered, and nothing else is done.
    bool help = false;
    bool version = false;
    // Set when an option is unknown or malformed (--hid-root without a folder).
    std::string error;
};

// `args` are the arguments after the program name.
CommandLine parseCommandLine(const std::vector<std::string>& args);

// What --help and --version print.
std::string CommandLineHelp();
std::string VersionText();

} // namespace kw::app

/*
 * Turns the argument words after the program name into a CommandLine in one pass, in the order
 * given. Each word is matched against the known options and switches. "--hid-root" and
 * "--screenshot" may take the next word as their value through valueOf, which moves the shared
 * index past it. The help and version texts are also built here, and main prints them before Qt
 * starts.
 */
#include "gui/app/command_line.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace kw::app {

namespace {

// Lengths are compared first so std::equal never reads past the end of b. Each char goes through
// unsigned char because std::tolower on a negative char value is undefined.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// "--name=VALUE" or "--name VALUE"; advances `i` past a separate value.
std::optional<std::string> valueOf(const std::vector<std::string>& args, std::size_t& i,
                                   std::string_view name) {
    // Example: with name "--hid-root", the arg "--hid-root=/srv/tree" gives "/srv/tree", while
    // "--hid-root=" gives an empty string, which the caller treats as missing.
    const std::string& arg = args[i];
    if (arg.size() > name.size() && arg.compare(0, name.size(), name) == 0 &&
        arg[name.size()] == '=') {
        return arg.substr(name.size() + 1);
    }
    // For args {"--hid-root", "/srv/tree"} and i at 0, this returns "/srv/tree" and leaves i at 1,
    // so the caller's ++i skips the value. As the last word, the name yields nullopt.
    if (arg == name && i + 1 < args.size()) {
        return args[++i];
    }
    return std::nullopt;
}

} // namespace

CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (equalsIgnoringCase(arg, "/Kill")) {
            line.switches.push_back(InstanceSwitch::Kill);
        } else if (equalsIgnoringCase(arg, "/Start")) {
            line.switches.push_back(InstanceSwitch::Start);
        } else if (arg == "--simulate") {
            line.keyboard.simulate = true;
        } else if (arg.rfind("--simulate=", 0) == 0) {
            line.keyboard.simulate = true;
            line.keyboard.simulateState = arg.substr(std::string_view("--simulate=").size());
        } else if (arg == "--measure-startup") {
            line.measureStartup = true;
        } else if (arg.rfind("--hid-root", 0) == 0) {
            if (auto value = valueOf(args, i, "--hid-root"); value && !value->empty()) {
                line.keyboard.hidRoot = *value;
            } else {
                line.error = "--hid-root needs a folder";
            }
        } else if (arg.rfind("--screenshot", 0) == 0) {
            if (auto value = valueOf(args, i, "--screenshot"); value && !value->empty()) {
                line.screenshot = *value;
            } else {
                line.error = "--screenshot needs a file name";
            }
        } else if (arg == "--help" || arg == "-h") {
            line.help = true;
        } else if (arg == "--version") {
            line.version = true;
        } else if (!arg.empty() && arg[0] == '-' && line.error.empty()) {
            line.error = "unknown option " + arg;
        }
    }
    return line;
}

std::string CommandLineHelp() {
    return "Usage: keyweave [--simulate[=STATEFILE] | --hid-root DIR] [--screenshot FILE] "
           "[/Start] [/Kill]\n\n"
           "Configures the keyboard: key functions, macros, profiles and lighting. Keyweave\n"
           "waits in the notification area and opens its window when the keyboard is found;\n"
           "one instance runs per user, and starting it again shows the running window.\n\n"
           "Options:\n"
           "  --simulate[=STATEFILE]  use the simulated keyboard (its memory kept in STATEFILE)\n"
           "  --hid-root DIR          look for hidraw devices under DIR instead of /\n"
           "  --screenshot FILE       write the connected window as a PNG file and end\n"
           "  --measure-startup       print the start-up figures and end\n"
           "  /Start                  stay in the notification area when the keyboard is found\n"
           "  /Kill                   end the running instance\n"
           "  -h, --help              show this help\n"
           "  --version               show the version\n\n"
           "Qt's own options (-platform, -display, ...) are taken as well. keyweave-cli\n"
           "configures the keyboard from the command line.\n";
}

std::string VersionText() {
    return std::string("keyweave ") + KEYWEAVE_VERSION + "\n";
}

} // namespace kw::app

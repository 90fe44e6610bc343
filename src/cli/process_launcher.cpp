/*
 * Decides whether a program file can be started here and starts it detached, with only its own
 * path as argument and without waiting. On Windows a regular file with an executable extension
 * passes and is started through CreateProcessW. Elsewhere a regular file beginning with the
 * Windows "MZ" mark is refused, any other must pass access with X_OK, and the start goes through
 * posix_spawn with the current environment.
 */
#include "cli/process_launcher.h"

#include "core/base/text.h"
#include "core/base/utf8_path.h"

#include <array>
#include <fstream>
#include <system_error>

#ifdef _WIN32
#include <string>
#include <windows.h>
#else
#include <spawn.h>
#include <string>
#include <sys/types.h>
#include <unistd.h>

// The process environment, passed unchanged to the child.
extern char** environ;
#endif

namespace kw::cli {

#ifdef _WIN32
ProgramCheck ProcessLauncher::check(const std::filesystem::path& program) {
    std::error_code ec;
    // The extension is lowercased, so ".EXE" matches as well as ".exe".
    const std::string extension = asciiLower(Utf8OfPath(program.extension()));
    if (std::filesystem::is_regular_file(program, ec) &&
        (extension == ".exe" || extension == ".com" || extension == ".bat" ||
         extension == ".cmd")) {
        return ProgramCheck::Startable;
    }
    return ProgramCheck::NotExecutable;
}

bool ProcessLauncher::launch(const std::filesystem::path& program) {
    // The program's own path, quoted, is the whole command line (its argument 0).
    std::wstring commandLine = L"\"" + program.wstring() + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process)) {
        return false;
    }
    // Both handles are closed at once; the child keeps running and is not waited for.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}
#else
namespace {

// A Windows program starts with "MZ".
bool isWindowsProgram(const std::filesystem::path& program) {
    std::array<char, 2> head{};
    std::ifstream file(program, std::ios::binary);
    // A file shorter than two bytes fails the read and is not taken as a Windows program.
    return file.read(head.data(), head.size()) && head[0] == 'M' && head[1] == 'Z';
}

} // namespace

ProgramCheck ProcessLauncher::check(const std::filesystem::path& program) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(program, ec)) {
        return ProgramCheck::NotExecutable;
    }
    // Even when it may be run, the system here would refuse it once the keyboard is gone.
    if (isWindowsProgram(program)) {
        return ProgramCheck::ForeignProgram;
    }
    return ::access(program.c_str(), X_OK) == 0 ? ProgramCheck::Startable
                                                : ProgramCheck::NotExecutable;
}

bool ProcessLauncher::launch(const std::filesystem::path& program) {
    std::string path = program.string();
    // argv[0] is the path itself, and the array ends in nullptr as posix_spawn needs.
    char* argv[] = {path.data(), nullptr};
    pid_t pid = 0;
    return ::posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ) == 0;
}
#endif

} // namespace kw::cli

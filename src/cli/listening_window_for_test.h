#pragma once
// A stand-in for the running window on its local socket, for the tests of
// commands that tell it something or ask it.

#include <filesystem>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace kw::cli::testing {

// Takes the requests that arrive while a command runs, each answered "OK"
// (or with the answer given).
class ListeningWindow {
public:
    explicit ListeningWindow(const std::filesystem::path& folder, std::string answer = "OK\n")
        : answer_(std::move(answer)) {
        std::filesystem::create_directories(folder);
        fd_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        (folder / "keyweave.socket").string().copy(address.sun_path, sizeof address.sun_path - 1);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
        ::listen(fd_, 4);
    }
    ~ListeningWindow() { ::close(fd_); }

    // What arrived within `waitMs` ("" when nothing).
    std::string take(int waitMs) {
        pollfd p{fd_, POLLIN, 0};
        if (::poll(&p, 1, waitMs) <= 0) {
            return {};
        }
        const int client = ::accept(fd_, nullptr, nullptr);
        char buffer[64] = {};
        const ssize_t n = ::read(client, buffer, sizeof buffer - 1);
        // The command may have stopped waiting for the answer by now.
        [[maybe_unused]] const ssize_t w =
            ::send(client, answer_.data(), answer_.size(), MSG_NOSIGNAL);
        ::close(client);
        return std::string(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
    }

private:
    std::string answer_;
    int fd_ = -1;
};

} // namespace kw::cli::testing

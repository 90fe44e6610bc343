/*
 * Connects to the running window's local stream socket, writes the request as one newline-ended
 * line and reads one line back, all under a single deadline taken from timeoutMs. The socket is
 * non-blocking and every wait goes through waitFor(), so no step blocks past that deadline; Socket
 * closes the descriptor on each early return.
 */
#include "platform/linux_instance_notice.h"

#include "platform/linux_keyboard_lock.h"

#include <array>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace kw {

namespace {

// The window's socket file, beside its single-instance lock.
constexpr char kSocketName[] = "keyweave.socket";
// An answer with data is one line of JSON; a longer one is not the window's.
constexpr std::size_t kAnswerLimit = 16384;

class Socket {
public:
    // Non-blocking so the deadline, not the kernel, decides how long each step waits; a failed
    // socket() leaves fd_ at -1.
    Socket() : fd_(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0)) {}
    ~Socket() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// The time left is recomputed after each interrupted poll, so EINTR never stretches the wait;
// under one millisecond left counts as none.
bool waitFor(int fd, short events, std::chrono::steady_clock::time_point deadline) {
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0) {
            return false;
        }
        pollfd p{fd, events, 0};
        const int n = ::poll(&p, 1, static_cast<int>(left));
        if (n > 0) {
            return (p.revents & events) != 0;
        }
        if (n < 0 && errno != EINTR) {
            return false;
        }
    }
}

} // namespace

bool notifyRunningWindow(std::string_view request, int timeoutMs, std::filesystem::path folder) {
    return askRunningWindow(request, timeoutMs, std::move(folder)).has_value();
}

std::optional<std::string> askRunningWindow(std::string_view request, int timeoutMs,
                                            std::filesystem::path folder) {
    const std::string path =
        ((folder.empty() ? keyboardLockFolder() : std::move(folder)) / kSocketName).string();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path must also hold the NUL copied below, so a path of exactly its size is refused.
    if (path.size() >= sizeof address.sun_path) {
        return std::nullopt;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);

    Socket socket;
    if (socket.fd() < 0) {
        return std::nullopt;
    }
    // A non-blocking connect may report EINPROGRESS, or EAGAIN when the listener's queue is full;
    // both wait for writability.
    if (::connect(socket.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if ((errno != EINPROGRESS && errno != EAGAIN) || !waitFor(socket.fd(), POLLOUT, deadline)) {
            return std::nullopt;
        }
    }
    const std::string line = std::string(request) + "\n";
    std::size_t sent = 0;
    while (sent < line.size()) {
        // With MSG_NOSIGNAL a peer that already closed gives EPIPE here, not SIGPIPE.
        const ssize_t n = ::send(socket.fd(), line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += static_cast<std::size_t>(n);
        } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            if (!waitFor(socket.fd(), POLLOUT, deadline)) {
                return std::nullopt;
            }
        } else {
            return std::nullopt;
        }
    }
    // The answer is one line: "OK", or "OK " and the data.
    std::string answer;
    std::array<char, 4096> buffer{};
    // Stops at a newline, at end of stream, or once kAnswerLimit bytes are held. A timeout of zero
    // or less fails at the first wait here.
    while (answer.find('\n') == std::string::npos && answer.size() < kAnswerLimit) {
        if (!waitFor(socket.fd(), POLLIN, deadline)) {
            return std::nullopt;
        }
        const ssize_t n = ::recv(socket.fd(), buffer.data(), buffer.size(), 0);
        if (n == 0) {
            break;
        }
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        answer.append(buffer.data(), static_cast<std::size_t>(n));
    }
    answer = answer.substr(0, answer.find('\n'));
    if (answer.rfind("OK", 0) != 0) {
        return std::nullopt;
    }
    // "OK 42" gives "42"; "OK", "OK " and "OKAY" (third character not a space) all give "".
    return answer.size() > 3 && answer[2] == ' ' ? answer.substr(3) : std::string();
}

} // namespace kw

#pragma once
// The window in front on X11: the window manager keeps _NET_ACTIVE_WINDOW on
// the root window; its changes arrive as property events, and the window's
// class (WM_CLASS) and name (_NET_WM_NAME, else WM_NAME) are read then. The
// active window's own property events tell a new title. Without a window
// manager that keeps it, nothing is ever in front.

#include "platform/focus_reader.h"

#include <cstdint>
#include <memory>

namespace kw {

class X11FocusReader : public FocusReader {
public:
    // `display` as DISPLAY names it; empty: the DISPLAY variable.
    explicit X11FocusReader(std::string display = {});
    ~X11FocusReader() override;

    bool connect() override;
    void close() override { disconnect({}); }
    int fd() const override;
    bool dispatch() override;
    std::optional<FocusedWindow> current() const override { return current_; }
    std::string problem() const override { return problem_; }

private:
    struct Connection;
    void readActiveWindow();
    void readWindowProperties();
    void disconnect(std::string why);

    std::string display_;
    std::unique_ptr<Connection> connection_;
    std::uint32_t active_ = 0;
    std::optional<FocusedWindow> current_;
    std::string problem_;
};

} // namespace kw

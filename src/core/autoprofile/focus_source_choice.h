#pragma once
// Which desktop interface tells the program the window in front, chosen once
// at start from the session it runs in, not from the platform its windows are
// drawn on: under XWayland the X server sees only X clients, so a Wayland
// session takes its Wayland source even when the window itself uses X11.

#include <string>
#include <string_view>

namespace kw {

enum class FocusSourceKind {
    None,       // no graphical session the program can follow
    X11,        // _NET_ACTIVE_WINDOW on the root window
    Wlroots,    // zwlr_foreign_toplevel_manager_v1
    KWin,       // a KWin script that calls the program on each activation
    GnomeShell, // the GNOME Shell extension that does the same
};

struct SessionEnvironment {
    std::string sessionType;    // XDG_SESSION_TYPE
    std::string currentDesktop; // XDG_CURRENT_DESKTOP, a ':'-separated list
    std::string waylandDisplay; // WAYLAND_DISPLAY
    std::string display;        // DISPLAY
};

FocusSourceKind chooseFocusSource(const SessionEnvironment& session);

// "x11", "wlroots", "kwin", "gnome-shell", "none": what the command line and
// the bus interface call each.
std::string_view focusSourceName(FocusSourceKind kind);

} // namespace kw

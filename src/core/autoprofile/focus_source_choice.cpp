#include "core/autoprofile/focus_source_choice.h"

#include "core/base/text.h"

namespace kw {

namespace {

bool desktopIs(std::string_view list, std::string_view name) {
    while (!list.empty()) {
        const auto colon = list.find(':');
        if (equalsIgnoreCase(list.substr(0, colon), name)) {
            return true;
        }
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
    }
    return false;
}

} // namespace

FocusSourceKind chooseFocusSource(const SessionEnvironment& session) {
    const std::string type = asciiLower(session.sessionType);
    // Without a session type (started by hand, a bare compositor), the
    // displays that are set tell; Wayland first, since its X server is XWayland.
    const bool wayland = type == "wayland" || (type.empty() && !session.waylandDisplay.empty());
    const bool x11 = type == "x11" || (type.empty() && !session.display.empty());
    if (wayland) {
        if (desktopIs(session.currentDesktop, "KDE")) {
            return FocusSourceKind::KWin;
        }
        if (desktopIs(session.currentDesktop, "GNOME")) {
            return FocusSourceKind::GnomeShell;
        }
        // sway and the other wlroots compositors: their protocol, when offered.
        return FocusSourceKind::Wlroots;
    }
    if (x11 && !session.display.empty()) {
        return FocusSourceKind::X11;
    }
    return FocusSourceKind::None;
}

std::string_view focusSourceName(FocusSourceKind kind) {
    switch (kind) {
    case FocusSourceKind::X11:
        return "x11";
    case FocusSourceKind::Wlroots:
        return "wlroots";
    case FocusSourceKind::KWin:
        return "kwin";
    case FocusSourceKind::GnomeShell:
        return "gnome-shell";
    case FocusSourceKind::None:
        break;
    }
    return "none";
}

} // namespace kw

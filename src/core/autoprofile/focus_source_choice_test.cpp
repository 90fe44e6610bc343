/*
 * Checks chooseFocusSource against a table of sessions, each given in field order as session type,
 * desktop list, WAYLAND_DISPLAY and DISPLAY. It also checks the name each FocusSourceKind shows.
 */
#include "core/autoprofile/focus_source_choice.h"

#include <gtest/gtest.h>

namespace kw {
namespace {

TEST(FocusSourceChoice, TheSessionDecidesNotTheDisplaysAlone) {
    struct Case {
        SessionEnvironment session;
        FocusSourceKind kind;
    };
    // The "WAYLAND" / "kde" case shows that type and desktop compare without case. The last case
    // shows that an x11 session type with DISPLAY empty gives None.
    const Case cases[] = {
        {{"x11", "XFCE", "", ":0"}, FocusSourceKind::X11},
        {{"x11", "KDE", "", ":0"}, FocusSourceKind::X11},
        {{"x11", "ubuntu:GNOME", "", ":0"}, FocusSourceKind::X11},
        // XWayland sets DISPLAY too; the Wayland source sees every window.
        {{"wayland", "sway", "wayland-1", ":0"}, FocusSourceKind::Wlroots},
        {{"wayland", "KDE", "wayland-0", ":1"}, FocusSourceKind::KWin},
        {{"wayland", "ubuntu:GNOME", "wayland-0", ":0"}, FocusSourceKind::GnomeShell},
        {{"wayland", "GNOME-Classic:GNOME", "wayland-0", ""}, FocusSourceKind::GnomeShell},
        {{"WAYLAND", "kde", "wayland-0", ""}, FocusSourceKind::KWin},
        {{"wayland", "somewm", "wayland-1", ""}, FocusSourceKind::Wlroots},
        // No session type: the displays that are set tell.
        {{"", "", "wayland-1", ""}, FocusSourceKind::Wlroots},
        {{"", "", "", ":99"}, FocusSourceKind::X11},
        {{"", "", "", ""}, FocusSourceKind::None},
        {{"tty", "", "", ""}, FocusSourceKind::None},
        {{"x11", "", "", ""}, FocusSourceKind::None},
    };
    for (const Case& c : cases) {
        // The streamed fields identify the failing case, since the table carries no names.
        EXPECT_EQ(chooseFocusSource(c.session), c.kind)
            << c.session.sessionType << " / " << c.session.currentDesktop << " / "
            << c.session.waylandDisplay << " / " << c.session.display;
    }
}

TEST(FocusSourceChoice, EachKindHasTheNameTheCommandLineShows) {
    EXPECT_EQ(focusSourceName(FocusSourceKind::X11), "x11");
    EXPECT_EQ(focusSourceName(FocusSourceKind::Wlroots), "wlroots");
    EXPECT_EQ(focusSourceName(FocusSourceKind::KWin), "kwin");
    EXPECT_EQ(focusSourceName(FocusSourceKind::GnomeShell), "gnome-shell");
    EXPECT_EQ(focusSourceName(FocusSourceKind::None), "none");
}

} // namespace
} // namespace kw

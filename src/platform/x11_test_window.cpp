// keyweave-x11-test-window CLASS TITLE: a plain X11 window with the given
// class and title that stays until it is killed, for the tests that move the
// focus between applications.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <xcb/xcb.h>

// Exits 2 on wrong arguments and 1 without an X server; otherwise runs until killed or until the X
// connection ends.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: keyweave-x11-test-window CLASS TITLE\n");
        return 2;
    }
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "keyweave-x11-test-window: no X server\n");
        return 1;
    }
    // The first screen the server lists is used, whatever screen DISPLAY names.
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    const std::uint32_t values[] = {screen->white_pixel};
    // 320 by 200 at the origin, no border, white background from values.
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 320, 200, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL,
                      values);
    // WM_CLASS is "instance\0class\0".
    const std::string wmClass = std::string(argv[1]) + '\0' + argv[1] + '\0';
    // CLASS serves as both instance and class, so a reader taking either gets the same appId; the
    // format is 8-bit, so the length counts bytes.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS,
                        XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(wmClass.size()),
                        wmClass.data());
    // WM_NAME is written too, for readers that fall back to it when _NET_WM_NAME is missing.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME,
                        XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(std::strlen(argv[2])),
                        argv[2]);
    // Titles beyond Latin-1 as applications give them: UTF-8 in _NET_WM_NAME.
    const auto atom = [connection](const char* name) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t value = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return value;
    };
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_NAME"),
                        atom("UTF8_STRING"), 8, static_cast<std::uint32_t>(std::strlen(argv[2])),
                        argv[2]);
    // Mapping makes the window visible for the window manager to manage and focus; the flush sends
    // every request queued so far.
    xcb_map_window(connection, window);
    xcb_flush(connection);
    // xcb_wait_for_event returns null only once the connection fails, so this loop is what keeps
    // the window alive.
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        std::free(event);
    }
    xcb_disconnect(connection);
    return 0;
}

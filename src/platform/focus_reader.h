#pragma once
// The window in front as one desktop interface tells it, read from that
// interface's own connection: the program waits on fd() with whatever event
// loop it has and calls dispatch() when it is readable, so nothing polls.
// Without Qt, so the command line can ask the desktop directly too.

#include "core/autoprofile/focus_rule.h"

#include <optional>
#include <string>

namespace kw {

class FocusReader {
public:
    virtual ~FocusReader() = default;

    // Connects and learns the window in front; false (see problem()) when the
    // interface is not there.
    virtual bool connect() = 0;
    // Ends the connection (nothing more arrives until connect()).
    virtual void close() = 0;
    // The connection's file descriptor, -1 while not connected.
    virtual int fd() const = 0;
    // Takes every event that has arrived. False when the connection is lost
    // (the compositor or the X server went away); connect() may be tried
    // again later.
    virtual bool dispatch() = 0;
    // The window in front as last told; nullopt before connect() succeeded.
    // A desktop with nothing in front gives an empty window.
    virtual std::optional<FocusedWindow> current() const = 0;
    // Why connect() failed or the connection was lost, in English.
    virtual std::string problem() const = 0;
};

} // namespace kw

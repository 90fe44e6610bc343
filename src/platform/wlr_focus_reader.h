#pragma once
// The window in front on wlroots compositors (sway and the others built on
// wlroots): the foreign-toplevel manager lists every toplevel with its app id,
// title and state; the one whose state holds "activated" is in front. A
// toplevel's changes count once its "done" arrives.

#include "platform/focus_reader.h"

#include <memory>

namespace kw {

class WlrFocusReader : public FocusReader {
public:
    // `display` as WAYLAND_DISPLAY names it (a name in XDG_RUNTIME_DIR or a
    // path); empty: the WAYLAND_DISPLAY variable.
    explicit WlrFocusReader(std::string display = {});
    ~WlrFocusReader() override;

    bool connect() override;
    void close() override { disconnect({}); }
    int fd() const override;
    bool dispatch() override;
    std::optional<FocusedWindow> current() const override;
    std::string problem() const override { return problem_; }

    struct Connection; // the protocol's listeners reach it

private:
    void disconnect(std::string why);

    std::string display_;
    std::unique_ptr<Connection> connection_;
    std::string problem_;
};

} // namespace kw

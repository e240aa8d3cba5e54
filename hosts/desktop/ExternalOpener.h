// Opening a web page or a picture with the system's own handler (xdg-open) without holding up the
// frame: the handler is started as a child process with an argument vector (never through a
// shell, so nothing in the target is ever read as a command) and reaped once it has finished.
// With opening switched off (tests, --no-open) the target is only named on the standard error
// stream, so a run under a virtual display never starts a browser or a viewer.
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace zorblent {

class ExternalOpener {
public:
    explicit ExternalOpener(bool enabled) : m_enabled(enabled) {}
    ~ExternalOpener();
    // False (with the reason) when no handler could be started.
    bool Open(std::string_view target, std::string* error);
    // Reaps handlers that have finished; called once a frame.
    void Reap();
    // Whether the system has a handler at all (xdg-open on the search path).
    static bool HandlerAvailable();

private:
    bool m_enabled;
    std::vector<pid_t> m_children;
};

}  // namespace zorblent

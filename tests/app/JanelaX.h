#pragma once

// A display of the X Window System of the test's own (Xvfb, 480 x 800), and the window manager's close of a
// window on it, for the tests that run the built program in a real window.
#include <sys/types.h>

#include <string>

namespace testsupport {

class TelaX {
public:
    // Starts Xvfb on a free display when it is installed and the test was built with X11; otherwise
    // nothing runs and disponivel() is false.
    TelaX();
    ~TelaX();
    TelaX(const TelaX&) = delete;
    TelaX& operator=(const TelaX&) = delete;

    bool disponivel() const { return !display_.empty(); }
    // ":N", for DISPLAY.
    const std::string& display() const { return display_; }
    // Why it is not available.
    const std::string& motivo() const { return motivo_; }

    // Asks the window to close as a window manager's close button does (a WM_DELETE_WINDOW message of
    // the WM_PROTOCOLS); false when the message could not be sent.
    bool fechaJanela(unsigned long janela) const;

private:
    pid_t pid_ = -1;
    std::string display_;
    std::string motivo_;
};

}  // namespace testsupport

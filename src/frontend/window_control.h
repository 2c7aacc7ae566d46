// What the game asks of its window (fullscreen, a size), applied through a
// seam: the desktop window fills it with SDL, a test with a fake.
#pragma once

#include "engine/runner.h"

namespace frontend {

class WindowControl {
public:
    virtual ~WindowControl() = default;
    virtual void set_fullscreen(bool full) = 0;
    virtual void set_size(int w, int h) = 0;
};

// Carries the game's window requests over to the window, each once.
class WindowRequests {
public:
    explicit WindowRequests(bool fullscreen_shown) : fullscreen_shown_(fullscreen_shown) {}
    // True when the window was changed, so its size should be read again.
    bool apply(eng::Runner& r, WindowControl& w);

private:
    bool fullscreen_shown_;
};

}  // namespace frontend

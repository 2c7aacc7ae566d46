/*
 * Polls the runner for a changed fullscreen flag or a pending size and passes either on to the
 * window control.
 */
#include "frontend/window_control.h"

namespace frontend {

bool WindowRequests::apply(eng::Runner& r, WindowControl& w) {
    bool changed = false;
    if (r.fullscreen != fullscreen_shown_) {
        fullscreen_shown_ = r.fullscreen;
        w.set_fullscreen(fullscreen_shown_);
        changed = true;
    }
    if (r.window_size_request.w > 0 && r.window_size_request.h > 0) {
        w.set_size(r.window_size_request.w, r.window_size_request.h);
        // Cleared, or each later call would set the size again.
        r.window_size_request = {};
        changed = true;
    }
    return changed;
}

}  // namespace frontend

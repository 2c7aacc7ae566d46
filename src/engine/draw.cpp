#include "engine/runner.h"

namespace eng {

// Placeholder until the drawing module lands: nothing is drawn.
void draw_frame_begin(Runner&) {}
void draw_gui_begin(Runner&) {}
void draw_frame_end(Runner&) {}
void draw_self_of(Instance&) {}

double mouse_room_x(const Runner& r) { return r.input.room_pinned ? r.input.room_x : r.input.window_x; }
double mouse_room_y(const Runner& r) { return r.input.room_pinned ? r.input.room_y : r.input.window_y; }

}  // namespace eng

namespace eng {
struct DrawState {};
struct AudioState {};
void PartDeleter::operator()(DrawState* p) const { delete p; }
void PartDeleter::operator()(AudioState* p) const { delete p; }
}  // namespace eng

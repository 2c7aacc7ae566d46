// Event identities. Most events are "fixed" (one per type); keyboard and
// collision events carry a key code or an object index.
#pragma once

namespace eng {

// Gives an event a small value identity, a kind plus a number, that can be built at compile time
// and compared. The kind decides how the number reads: an index from the fixed list, an object
// index or a key code. The ev_ constants and functions below pair the two, so callers need not
// match a number to its kind by hand.
enum class EventKind { Fixed, Collision, KeyHeld, KeyPress, KeyRelease };

// A default-constructed Event equals ev_create, since Fixed is the default kind and Create is 0;
// it does not mean "no event".
struct Event {
    EventKind kind = EventKind::Fixed;
    int num = 0;
    // The kind must match as well as the number: ev_alarm(3), ev_collision(5) and ev_keyboard(5)
    // all hold 5, yet are three different events.
    friend bool operator==(Event a, Event b) { return a.kind == b.kind && a.num == b.num; }
};

namespace fixed {
// Unscoped, so the values convert to int without a cast, as Event::num needs; the namespace keeps
// short names such as Step and Draw out of eng.
enum : int {
    Create, Destroy,
    // Naming only the ends reserves the whole run: Alarm0 is 2 and Alarm11 is 13, so BeginStep
    // follows at 14.
    Alarm0, Alarm11 = Alarm0 + 11,
    BeginStep, Step, EndStep,
    DrawBegin, Draw, DrawEnd, DrawGUI,
    RoomStart, RoomEnd, GameStart, GameEnd, AnimationEnd,
    OutsideRoom, IntersectBoundary, OutsideView0,
    User0, User15 = User0 + 15,
    // Per-instance mouse events: over the instance's mask.
    MouseLeftPressed, MouseRightPressed, MouseLeftHeld, MouseEnter, MouseLeave, MouseLeftReleased,
    // Global mouse events.
    GlobalLeftPressed, GlobalLeftHeld, GlobalLeftReleased,
    GlobalRightPressed, GlobalRightHeld, GlobalRightReleased,
    GlobalMiddlePressed, GlobalMiddleHeld, GlobalMiddleReleased,
    WheelUp, WheelDown,
    // Must stay last: it is one past the highest index, 62 here, and grows by itself when an event
    // is added above.
    Count
};
}  // namespace fixed

constexpr Event ev_create{EventKind::Fixed, fixed::Create};
constexpr Event ev_destroy{EventKind::Fixed, fixed::Destroy};
constexpr Event ev_begin_step{EventKind::Fixed, fixed::BeginStep};
constexpr Event ev_step{EventKind::Fixed, fixed::Step};
constexpr Event ev_end_step{EventKind::Fixed, fixed::EndStep};
constexpr Event ev_draw_begin{EventKind::Fixed, fixed::DrawBegin};
constexpr Event ev_draw{EventKind::Fixed, fixed::Draw};
constexpr Event ev_draw_end{EventKind::Fixed, fixed::DrawEnd};
constexpr Event ev_draw_gui{EventKind::Fixed, fixed::DrawGUI};
constexpr Event ev_room_start{EventKind::Fixed, fixed::RoomStart};
constexpr Event ev_room_end{EventKind::Fixed, fixed::RoomEnd};
constexpr Event ev_game_start{EventKind::Fixed, fixed::GameStart};
constexpr Event ev_animation_end{EventKind::Fixed, fixed::AnimationEnd};
constexpr Event ev_outside_room{EventKind::Fixed, fixed::OutsideRoom};
constexpr Event ev_boundary{EventKind::Fixed, fixed::IntersectBoundary};
constexpr Event ev_outside_view0{EventKind::Fixed, fixed::OutsideView0};
constexpr Event ev_mouse_left_pressed{EventKind::Fixed, fixed::MouseLeftPressed};
constexpr Event ev_mouse_right_pressed{EventKind::Fixed, fixed::MouseRightPressed};
constexpr Event ev_mouse_left_held{EventKind::Fixed, fixed::MouseLeftHeld};
constexpr Event ev_mouse_enter{EventKind::Fixed, fixed::MouseEnter};
constexpr Event ev_mouse_leave{EventKind::Fixed, fixed::MouseLeave};
constexpr Event ev_mouse_left_released{EventKind::Fixed, fixed::MouseLeftReleased};
constexpr Event ev_global_left_pressed{EventKind::Fixed, fixed::GlobalLeftPressed};
constexpr Event ev_global_left_held{EventKind::Fixed, fixed::GlobalLeftHeld};
constexpr Event ev_global_left_released{EventKind::Fixed, fixed::GlobalLeftReleased};
constexpr Event ev_global_right_pressed{EventKind::Fixed, fixed::GlobalRightPressed};
constexpr Event ev_global_right_held{EventKind::Fixed, fixed::GlobalRightHeld};
constexpr Event ev_global_right_released{EventKind::Fixed, fixed::GlobalRightReleased};
constexpr Event ev_wheel_up{EventKind::Fixed, fixed::WheelUp};
constexpr Event ev_wheel_down{EventKind::Fixed, fixed::WheelDown};

// n must be 0 to 11 and is not checked: ev_alarm(12) would give 14, which is BeginStep.
constexpr Event ev_alarm(int n) { return {EventKind::Fixed, fixed::Alarm0 + n}; }
// n runs from 0 to 15; 16 would land on MouseLeftPressed.
constexpr Event ev_user(int n) { return {EventKind::Fixed, fixed::User0 + n}; }
constexpr Event ev_collision(int object) { return {EventKind::Collision, object}; }
constexpr Event ev_keyboard(int key) { return {EventKind::KeyHeld, key}; }
constexpr Event ev_key_press(int key) { return {EventKind::KeyPress, key}; }
constexpr Event ev_key_release(int key) { return {EventKind::KeyRelease, key}; }

const char* event_name(Event e);  // for error messages and traces

}  // namespace eng

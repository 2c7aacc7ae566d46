// The functions the game's handlers call, acting on the current runner and
// the running instance, with the names the game uses for them.
#pragma once

#include <initializer_list>
#include <span>
#include <string>

#include "engine/audio.h"
#include "engine/collision.h"
#include "engine/draw.h"
#include "engine/ini.h"
#include "engine/links.h"
#include "engine/maths.h"
#include "engine/motion.h"
#include "engine/mp_grid.h"
#include "engine/path.h"
#include "engine/runner.h"

namespace eng {

inline Runner& R() { return Runner::current(); }
// The running instance, and the other one (the partner in a Collision, the outer instance in a `with`).
inline Instance& self() {
    Instance* s = R().self();
    if (!s) throw RuntimeError("no instance is running");
    return *s;
}
inline Instance* other_instance() { return R().other(); }
inline Instance& other() {
    Instance* o = R().other();
    if (!o) throw RuntimeError("no other instance");
    return *o;
}

// --- Instances ---------------------------------------------------------------
inline Instance& instance_create(double x, double y, int object) { return R().create(x, y, object); }
inline void instance_destroy() { R().destroy(self()); }
inline void instance_destroy(Instance& inst) { R().destroy(inst); }
inline bool instance_exists(double ref) { return R().count(ref) > 0; }
inline double instance_number(double ref) { return R().count(ref); }
inline double instance_nearest(double x, double y, double ref) {
    Instance* i = R().nearest(x, y, ref);
    return i ? i->id : noone;
}
double instance_find(double ref, int n);
inline void instance_change(int object, bool perf) { R().change(self(), object, perf); }
void instance_deactivate_object(double ref);
void instance_activate_object(double ref);
void instance_activate_all();
void instance_deactivate_all(bool notme);
void instance_activate_region(double left, double top, double width, double height, bool inside);
void instance_deactivate_region(double left, double top, double width, double height, bool inside, bool notme);
// A type (and its descendants) switched on or off, as instance_activate_object
// or instance_deactivate_object would; a region as instance_activate_region takes it.
struct TypeSwitch {
    double type;
    bool active;
};
struct Region {
    double left, top, width, height;
};
// The switches in their order, then instance_activate_region(..., true) over
// each region, with nothing run between: the same outcome, but what a region
// would wake again at once is left on instead of switched off and on.
void instance_switch_then_wake(std::span<const TypeSwitch> switches, std::span<const Region> regions);
inline void event_inherited() { R().perform_inherited(); }
inline void event_user(int n) {
    if (Instance* s = R().self()) R().perform(*s, ev_user(n), R().other());
}
inline void with(double ref, const std::function<void(Instance&)>& fn) { R().with(ref, fn); }
// The instance a reference stands for (self, other, an id, or an object's first), or null.
inline Instance* find(double ref) { return R().resolve_ref(ref); }
inline Instance* find(const Value& ref) { return ref.is_real() ? R().resolve_ref(ref.r()) : nullptr; }
// obj.var: the first instance's value, or the preset when there is none.
inline Value get(double ref, Var v, const Value& preset = 0.0) { return R().get(ref, v, preset); }
inline Value get(const Value& ref, Var v, const Value& preset = 0.0) {
    return ref.is_real() ? R().get(ref.r(), v, preset) : preset;
}
// obj.var = value: every instance the reference stands for.
inline void set(double ref, Var v, const Value& value) { R().set(ref, v, value); }
inline void set(const Value& ref, Var v, const Value& value) { R().set(ref.real("="), v, value); }
std::string object_get_name(int object);
inline bool object_is_ancestor(int object, int ancestor) { return object != ancestor && R().is_ancestor(ancestor, object); }

// --- Rooms ---------------------------------------------------------------------
inline void room_goto(int room) { R().room_goto(room); }
inline void room_goto_next() { R().room_goto(R().room() + 1); }
inline void room_goto_previous() { R().room_goto(R().room() - 1); }
inline void room_restart() { R().room_restart(); }
inline void game_end() { R().game_end(); }
inline int room() { return R().room(); }
inline double& room_speed() { return R().room_speed; }
inline double room_width() { return R().room_width; }
inline double room_height() { return R().room_height; }
inline void room_persistent(bool p) { R().set_room_persistent(p); }

// --- Globals and money ---------------------------------------------------------
inline Value& global(Var v) { return R().global(v); }
inline double& score() { return R().score; }

// --- Random ------------------------------------------------------------------
inline double random(double n) { return R().random(n); }
inline double irandom(double n) { return R().irandom(n); }
inline double random_range(double a, double b) { return a + R().random(b - a); }
inline double irandom_range(double a, double b) { return a + R().irandom(b - a); }
void randomize();
Value choose(std::initializer_list<Value> options);
inline double choose(std::initializer_list<double> options) {
    auto i = static_cast<std::size_t>(R().irandom(double(options.size() - 1)));
    return options.begin()[i];
}

// --- Time ----------------------------------------------------------------------
inline double current_time() { return R().current_time(); }

// --- Lists (freed with the instance that made them, or by ds_list_destroy) -----
double ds_list_create();
void ds_list_add(double list, const Value& v);
Value ds_list_find_value(double list, double pos);
double ds_list_find_index(double list, const Value& v);
double ds_list_size(double list);
void ds_list_delete(double list, double pos);
void ds_list_clear(double list);
void ds_list_replace(double list, double pos, const Value& v);
void ds_list_insert(double list, double pos, const Value& v);
void ds_list_destroy(double list);

// --- Strings (UTF-8; lengths and positions count characters) -------------------
double string_length(const std::string& s);
std::string string_copy(const std::string& s, double index, double count);
std::string string_char_at(const std::string& s, double index);
double real(const Value& v);

// --- Input -----------------------------------------------------------------------
bool keyboard_check(int key);
bool keyboard_check_pressed(int key);
bool keyboard_check_released(int key);
bool mouse_check_button(int button);
bool mouse_check_button_pressed(int button);
bool mouse_check_button_released(int button);
inline int ord(char c) { return static_cast<unsigned char>(c); }

// --- Maths the game uses beyond maths.h -------------------------------------------
inline double round(double v) { return round_even(v); }
inline double floor(double v) { return std::floor(v); }
inline double ceil(double v) { return std::ceil(v); }
inline double abs(double v) { return std::fabs(v); }
inline double sqrt(double v) { return std::sqrt(v); }
inline double sqr(double v) { return v * v; }
inline double min(double a, double b) { return a < b ? a : b; }
inline double max(double a, double b) { return a > b ? a : b; }
inline double clamp(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline double sin(double rad) { return std::sin(rad); }
inline double cos(double rad) { return std::cos(rad); }
inline double power(double a, double b) { return std::pow(a, b); }

}  // namespace eng

#include "engine/api.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/collision_world.h"
#include "engine/geometry.h"

namespace eng {

namespace {

std::vector<Value>* list_at(double list) {
    auto& lists = R().lists;
    if (!(list >= 0 && list < static_cast<double>(lists.size()))) return nullptr;
    auto& slot = lists[static_cast<std::size_t>(list)];
    return slot.exists ? &slot.items : nullptr;
}

// Byte offset of the n-th UTF-8 character (0-based), or s.size() past the end.
std::size_t utf8_offset(const std::string& s, std::size_t n) {
    std::size_t i = 0;
    while (i < s.size() && n > 0) {
        ++i;
        while (i < s.size() && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) ++i;
        --n;
    }
    return i;
}

void set_active_where(double ref, bool active) {
    // Switched in place: switching runs no handler and leaves the room's lists
    // as they are. The order they switch in is never seen: the grid answers
    // every query by age.
    Runner& r = R();
    if (ref == all) {
        for (Instance* i : r.instances())
            if (!i->destroyed) r.set_active(*i, active);
    } else if (ref >= 0 && ref < r.type_count()) {
        // Only the type's own lists: scenery already off costs a look at one flag.
        for (int t : r.type(static_cast<int>(ref)).descendants) {
            const std::vector<Instance*>& list = r.of_type(t);
            // Counted instances are on and not destroyed, by the list's own count
            // (its children's lists are passed in their turn).
            int on = r.count_own(t);
            if (active) {
                if (on == static_cast<int>(list.size())) continue;  // every one on already (walls)
                for (Instance* i : list)
                    if (!i->destroyed) r.set_active(*i, active);
                continue;
            }
            // Switched off from the newest, where the stains in sight lie, and
            // no farther than the last one on: the older ones are off already.
            for (auto it = list.rbegin(); it != list.rend() && on > 0; ++it) {
                Instance* i = *it;
                if (i->destroyed || !i->active) continue;
                r.set_active(*i, false);
                --on;
            }
        }
    } else {
        for (Instance* i : r.instances())
            if (!i->destroyed && (i->id == ref || (ref == self_ref && i == r.self()))) r.set_active(*i, active);
    }
}

// A region whose waking looks only at the sleepers under it.
bool fits_sleepers(double left, double top, double width, double height) {
    return width >= 0 && height >= 0 && std::isfinite(left + width) && std::isfinite(top + height);
}

// Overlap of an instance's box with a region; one without a mask counts by its position.
bool in_region(const Catalogue& cat, const Instance& i, double l, double t, double w, double h) {
    const SpriteInfo* s = mask_sprite(cat, i);
    const double xs = i.image_xscale, ys = i.image_yscale;
    if (!s || xs == 0 || ys == 0) return i.x >= l && i.x <= l + w && i.y >= t && i.y <= t + h;
    // Every corner of the mask lies within `reach` of the origin, however it is
    // turned: far instances are answered without turning their masks.
    const int right = s->mask_right > s->mask_left ? s->mask_right : s->width;
    const int bottom = s->mask_bottom > s->mask_top ? s->mask_bottom : s->height;
    const double ax = std::max(std::fabs(s->mask_left - s->xorigin), std::fabs(right - s->xorigin)) * std::fabs(xs);
    const double ay = std::max(std::fabs(s->mask_top - s->yorigin), std::fabs(bottom - s->yorigin)) * std::fabs(ys);
    const double x = i.x, y = i.y;
    // A margin far above the rounding of the corners' sums.
    const double reach = std::sqrt(ax * ax + ay * ay) * (1 + 1e-9) + 1e-9 * (std::fabs(x) + std::fabs(y)) + 1e-6;
    if (x + reach < l || x - reach > l + w || y + reach < t || y - reach > t + h) return false;
    Mask m = mask_of(cat, i);
    return m.bbox.right >= l && m.bbox.left <= l + w && m.bbox.bottom >= t && m.bbox.top <= t + h;
}

}  // namespace

double instance_find(double ref, int n) {
    std::vector<Instance*> list;
    R().collect(ref, list);
    return n >= 0 && n < static_cast<int>(list.size()) ? list[n]->id : noone;
}

void instance_deactivate_object(double ref) { set_active_where(ref, false); }
void instance_activate_object(double ref) { set_active_where(ref, true); }
void instance_activate_all() { set_active_where(all, true); }

void instance_deactivate_all(bool notme) {
    Instance* me = R().self();
    for (Instance* i : R().instances())
        if (!i->destroyed && !(notme && i == me)) R().set_active(*i, false);
}

void instance_activate_region(double left, double top, double width, double height, bool inside) {
    Runner& r = R();
    if (inside && fits_sleepers(left, top, width, height)) {
        // Only the sleepers under the region are looked at: scenery far away costs
        // nothing. As for switching by type, the order they wake in is never seen.
        std::vector<Instance*>& woken = world(r).woken;
        world(r).sleepers_in(left, top, width, height, woken);
        for (Instance* i : woken) r.set_active(*i, true);
        return;
    }
    const Catalogue& cat = r.catalogue();
    for (Instance* i : r.instances())
        if (!i->active && !i->destroyed && in_region(cat, *i, left, top, width, height) == inside) r.set_active(*i, true);
}

void instance_deactivate_region(double left, double top, double width, double height, bool inside, bool notme) {
    Runner& r = R();
    const Catalogue& cat = r.catalogue();
    Instance* me = r.self();
    for (Instance* i : r.instances())
        if (i->active && !i->destroyed && !(notme && i == me) && in_region(cat, *i, left, top, width, height) == inside)
            r.set_active(*i, false);
}

void instance_switch_then_wake(std::span<const TypeSwitch> switches, std::span<const Region> regions) {
    Runner& r = R();
    CollisionWorld& w = world(r);
    // The regions instance_activate_region answers from the sleepers alone,
    // by their sides; the others it answers by a pass, in their turn below.
    std::vector<Box>& near = w.near_regions;
    near.clear();
    for (const Region& g : regions)
        if (fits_sleepers(g.left, g.top, g.width, g.height))
            near.push_back({g.left, g.top, g.left + g.width, g.top + g.height});
    bool plain = w.stale_size();  // the wake lays the grid out again first: done step by step
    for (const TypeSwitch& sw : switches) plain |= !(sw.type >= 0 && sw.type < r.type_count());
    bool woke = false;  // the wake below is done already
    if (plain) {
        w.watching = false;
        for (const TypeSwitch& sw : switches) set_active_where(sw.type, sw.active);
    } else {
        // Each switch sets its types whatever they were: the last one naming a
        // type decides it. A step asks for the same switches every time.
        std::vector<signed char>& last = w.switched;
        std::vector<int>& named = w.switched_types;
        auto& seen = w.switches_seen;
        const auto same = [&](const TypeSwitch& a, const std::pair<double, bool>& b) {
            return a.type == b.first && a.active == b.second;
        };
        if (last.size() != std::size_t(r.type_count()) ||
            !std::equal(switches.begin(), switches.end(), seen.begin(), seen.end(), same)) {
            w.watching = false;
            seen.clear();
            for (const TypeSwitch& sw : switches) seen.emplace_back(sw.type, sw.active);
            last.assign(static_cast<std::size_t>(r.type_count()), -1);
            named.clear();
            for (const TypeSwitch& sw : switches)
                for (int t : r.type(static_cast<int>(sw.type)).descendants) {
                    if (last[t] < 0) named.push_back(t);
                    last[t] = sw.active;
                }
            w.switched_on.clear();
            for (int t : named)
                if (last[t]) w.switched_on.push_back(t);
        }
        for (int t : w.switched_on) {
            const std::vector<Instance*>& list = r.of_type(t);
            if (r.count_own(t) == static_cast<int>(list.size())) continue;
            for (Instance* i : list)
                if (!i->destroyed) r.set_active(*i, true);
        }
        // A step asks for nearly the same regions each time: most instances
        // stay on their side of the edges, and only the others are looked at.
        woke = w.pass_holds(near.size());
        if (woke) {
            w.pass_again(near);
        } else {
            for (int t : named) {
                // Switched off from the newest, no farther than the last one on,
                // as by type. One left on was on already and is in the kept draw
                // order, or waits to join it: switching it on again would add nothing there.
                if (!last[t]) w.switch_off_unless_woken(r.of_type(t), r.count_own(t), near);
            }
        }
    }
    // Woken in any order, which is never seen (as for one region).
    if (!woke && !near.empty()) {
        std::vector<Instance*>& woken = w.woken;
        w.sleepers_in(near, woken);
        for (Instance* i : woken) r.set_active(*i, true);
    }
    if (!plain && !woke) w.pass_done(w.switched, w.switched_types, near);
    for (const Region& g : regions)
        if (!fits_sleepers(g.left, g.top, g.width, g.height))
            instance_activate_region(g.left, g.top, g.width, g.height, true);
}

std::string object_get_name(int object) {
    if (object < 0 || object >= R().type_count()) return "<undefined>";
    return R().type(object).info.name;
}

void randomize() {
    // Reseeds from the clock only in a real game; a seeded run stays reproducible.
    if (R().clock) R().seed(static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
}

Value choose(std::initializer_list<Value> options) {
    auto i = static_cast<std::size_t>(R().irandom(double(options.size() - 1)));
    return options.begin()[i];
}

double ds_list_create() {
    auto& lists = R().lists;
    std::size_t i = 0;
    while (i < lists.size() && lists[i].exists) ++i;
    if (i == lists.size()) lists.emplace_back();
    lists[i].exists = true;
    lists[i].owner = R().take_owner();
    return static_cast<double>(i);
}

void ds_list_add(double list, const Value& v) {
    if (auto* l = list_at(list)) l->push_back(v);
}

Value ds_list_find_value(double list, double pos) {
    auto* l = list_at(list);
    if (!l || !(pos >= 0 && pos < static_cast<double>(l->size()))) return Value::undefined();
    return (*l)[static_cast<std::size_t>(pos)];
}

double ds_list_find_index(double list, const Value& v) {
    auto* l = list_at(list);
    if (!l) return -1;
    for (std::size_t i = 0; i < l->size(); ++i)
        if ((*l)[i] == v) return static_cast<double>(i);
    return -1;
}

double ds_list_size(double list) {
    auto* l = list_at(list);
    return l ? static_cast<double>(l->size()) : 0;
}

void ds_list_delete(double list, double pos) {
    auto* l = list_at(list);
    if (l && pos >= 0 && pos < static_cast<double>(l->size())) l->erase(l->begin() + static_cast<long>(pos));
}

void ds_list_clear(double list) {
    if (auto* l = list_at(list)) l->clear();
}

void ds_list_replace(double list, double pos, const Value& v) {
    auto* l = list_at(list);
    if (l && pos >= 0 && pos < static_cast<double>(l->size())) (*l)[static_cast<std::size_t>(pos)] = v;
}

void ds_list_insert(double list, double pos, const Value& v) {
    auto* l = list_at(list);
    if (l && pos >= 0 && pos <= static_cast<double>(l->size())) l->insert(l->begin() + static_cast<long>(pos), v);
}

void ds_list_destroy(double list) {
    if (list_at(list)) R().lists[static_cast<std::size_t>(list)] = {};
}

double string_length(const std::string& s) {
    double n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

std::string string_copy(const std::string& s, double index, double count) {
    // Positions start at 1; the engine treats a start before 1 as 1.
    long start = static_cast<long>(round_even(index)) - 1;
    long n = static_cast<long>(round_even(count));
    if (start < 0) start = 0;
    if (n <= 0) return {};
    std::size_t a = utf8_offset(s, static_cast<std::size_t>(start));
    std::size_t b = utf8_offset(s, static_cast<std::size_t>(start + n));
    return s.substr(a, b - a);
}

std::string string_char_at(const std::string& s, double index) { return string_copy(s, index, 1); }

double real(const Value& v) {
    if (v.is_real()) return v.r();
    try {
        return std::stod(v.str());
    } catch (...) {
        return 0;
    }
}

bool keyboard_check(int key) { return key >= 0 && key < 256 && R().input.held[key]; }
bool keyboard_check_pressed(int key) { return key >= 0 && key < 256 && R().input.pressed[key]; }
bool keyboard_check_released(int key) { return key >= 0 && key < 256 && R().input.released[key]; }
bool mouse_check_button(int b) { return b >= 1 && b <= 3 && R().input.mheld[b]; }
bool mouse_check_button_pressed(int b) { return b >= 1 && b <= 3 && R().input.mpressed[b]; }
bool mouse_check_button_released(int b) { return b >= 1 && b <= 3 && R().input.mreleased[b]; }

}  // namespace eng

#include "engine/collision.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <span>

#include "engine/api.h"
#include "engine/collision_world.h"
#include "engine/maths.h"

namespace eng {

namespace {

// One registered instance. The table is shared by every runner's world so
// that Instance::on_geometry_change, a single hook, finds the right world
// from the instance's slot alone.
struct alignas(64) Entry {
    // What a walk over the grid reads of every slot it passes, on one cache
    // line: a candidate whose box misses is passed over without a look at
    // its instance or its mask.
    std::uint32_t stamp = 0;
    int type = -1;          // the type counted in the world's population
    std::uint64_t gen = 0;  // collision stage that listed this instance
    int pos = 0;            // its place in that stage's order
    // The cached mask's validity and box, copied here: switching and the
    // boundary stage need no more of it.
    bool valid = false;
    Box box;
    std::uint64_t serial = 0;  // the instance's, copied when it is placed
    Instance* inst = nullptr;
    CollisionWorld* world = nullptr;
    const std::uint8_t* want = nullptr;  // its row of what it walks for, in the stage that listed it
    std::uint8_t layer = 0;  // the grid layer it was placed in
    bool in_cells = false;
    // What the cached mask was made from: it is made again only when one of
    // these changed, not each time the instance is switched off and on; and it
    // is turned again only when its angle, scale or sprite changed.
    bool cached = false, framed = false;
    bool remade = true;  // the mask was made again since the grid last placed the entry
    // The cached mask's corners are placed where the box is: a moving drop's
    // are placed only when a test needs its shape, not every step it moves.
    bool placed = false;
    // An inactive instance sleeps in a grid of its own, so that waking a region
    // looks only at the sleepers there.
    bool asleep = false;
    int c0 = 0, r0 = 0, c1 = -1, r1 = -1;
    int s_c0 = 0, s_r0 = 0, s_c1 = -1, s_r1 = -1;
};
static_assert(offsetof(Entry, serial) + sizeof(std::uint64_t) <= 64, "the walk's fields share one cache line");
static_assert(sizeof(Entry) == 128, "an entry is two cache lines");

// An entry's mask and what it was made from, kept beside the entries so that
// a walk over many of them (switching, the grid's upkeep) stays on few cache lines.
struct Shape {
    double kx = 0, ky = 0, kxs = 0, kys = 0, ksprite = 0, kmask = 0;
    float kangle = 0;
    int waits_at = -1;    // its place on its world's waiting list, on the line the flush asks for
    bool turned = false;  // kc and ks are the cosine and sine of kangle
    double kc = 1, ks = 0;
    MaskEdges edges;     // of the sprite ksprite and kmask give, while edged
    bool edged = false;
    Mask mask;  // cached at the last flush, once placed
    MaskFrame frame;
    // A seeker whose finds never seek it back: the slots it met at its last
    // look (oldest first), counted on the world's `changes` when it looked.
    std::vector<int> met;
    std::uint64_t met_at = 0;
    std::uint64_t remade_at = 0;  // on the same count: when the mask was last made
};

std::vector<Entry> g_entries;
std::vector<Shape> g_shapes;  // one per entry, at the same slot
std::vector<int> g_free;
// Whose each slot is, kept apart from the entries as well: an instance's first
// change since the grid last looked finds its world here, four slots a cache
// line, rather than on its entry's second line.
struct Owner {
    Instance* inst = nullptr;
    CollisionWorld* world = nullptr;
};
std::vector<Owner> g_owners;
// Per slot: the serial of the instance whose seeker rests there
// (CollisionWorld::resting), 0 for none, with its place on its world's list;
// a dense table the stage's listing reads instead of the seeker's entry and
// shape. A slot freed lets its rest go, and a serial is never given twice,
// so no later instance in the slot is taken for a resting one.
struct Rest {
    std::uint64_t serial = 0;
    int at = -1;
};
std::vector<Rest> g_rest;

bool rests(const Instance& i) {
    const int s = i.grid_slot;
    return s >= 0 && static_cast<std::size_t>(s) < g_rest.size() && g_rest[s].serial == i.serial && i.serial;
}

void wake_slot(CollisionWorld& w, std::size_t s) {
    if (g_rest[s].serial) w.wake(static_cast<int>(s));
}

Shape& shape(const Entry& e) { return g_shapes[static_cast<std::size_t>(&e - g_entries.data())]; }

// A freed slot's shape made ready for its next instance. A fresh entry makes
// its mask and keys before it reads them (it is neither framed, cached nor
// placed), so only what is read first is reset: a whole blank Shape, built on
// the stack and copied in, stalled on its own stores.
void reuse(Shape& k) {
    k.turned = false;
    k.waits_at = -1;
    k.met.clear();
    k.met_at = 0;
    k.remade_at = 0;
}

void geometry_changed(Instance& inst) {
    int s = inst.grid_slot;
    if (s < 0 || static_cast<std::size_t>(s) >= g_owners.size()) return;
    const Owner& o = g_owners[s];
    if (o.inst == &inst && o.world) {
        o.world->note_moved(s, inst.object_index);
        o.world->runner.note_bounds(inst);
        if (!inst.active) o.world->note_sleepy(s);
    }
}

bool alive(const Instance* i) { return i && i->active && !i->destroyed; }

Entry* entry_of(const CollisionWorld* w, const Instance& inst) {
    int s = inst.grid_slot;
    if (s < 0 || static_cast<std::size_t>(s) >= g_entries.size()) return nullptr;
    Entry& e = g_entries[s];
    return e.inst == &inst && e.world == w ? &e : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// The world

CollisionWorld::CollisionWorld(Runner& r) : runner(r) {
    Instance::on_geometry_change = &geometry_changed;
    ntypes = r.type_count();
    population.assign(ntypes, 0);
    below.assign(std::size_t(ntypes) * ntypes, 0);
    ancestors.assign(ntypes, {});
    moved_under.assign(ntypes, 0);
    waiting_under.assign(ntypes, 0);
    for (int a = 0; a < ntypes; ++a)
        for (int d : r.type(a).descendants) {
            below[std::size_t(a) * ntypes + d] = 1;
            ancestors[d].push_back(a);
        }
    const Catalogue& cat = r.catalogue();
    paths.resize(cat.paths.size());
    for (std::size_t i = 0; i < cat.paths.size(); ++i) {
        if (cat.paths[i].index < 0) continue;
        paths[i].exists = true;
        paths[i].info = cat.paths[i];
    }
    prev_add_ = r.on_add;
    prev_remove_ = r.on_remove;
    r.on_add = [this](Instance& i) {
        add(i);
        if (prev_add_) prev_add_(i);
    };
    r.on_remove = [this](Instance& i) {
        remove(i);
        if (prev_remove_) prev_remove_(i);
    };
    for (Instance* i : r.instances()) add(*i);
}

CollisionWorld::~CollisionWorld() {
    // The runner's instances are gone by now: free the slots without touching them.
    for (std::size_t s = 0; s < g_entries.size(); ++s) {
        if (g_entries[s].world != this) continue;
        g_entries[s] = Entry{};
        g_shapes[s] = Shape{};
        g_owners[s] = Owner{};
        g_rest[s] = Rest{};
        g_free.push_back(static_cast<int>(s));
    }
}

CollisionWorld& world(Runner& r) {
    if (!r.collision) r.collision.reset(new CollisionWorld(r));
    return *r.collision;
}

void CollisionWorld::add(Instance& inst) {
    if (entry_of(this, inst)) {  // a persistent traveller joining a kept room again
        inst.geometry_dirty = true;
        note_moved(inst.grid_slot, inst.object_index);
        if (!inst.active) note_sleepy(inst.grid_slot);
        return;
    }
    int s;
    if (!g_free.empty()) {
        s = g_free.back();
        g_free.pop_back();
    } else {
        s = static_cast<int>(g_entries.size());
        g_entries.emplace_back();
        g_shapes.emplace_back();
        g_owners.emplace_back();
        g_rest.emplace_back();
    }
    g_entries[s] = Entry{};
    reuse(g_shapes[s]);
    g_entries[s].inst = &inst;
    g_entries[s].world = this;
    g_owners[s] = {&inst, this};
    inst.grid_slot = s;
    inst.geometry_dirty = true;
    note_moved(s, inst.object_index);
    if (!inst.active) note_sleepy(s);
}

void CollisionWorld::remove(Instance& inst) {
    Entry* e = entry_of(this, inst);
    if (!e) return;
    int s = inst.grid_slot;
    wake_slot(*this, s);
    if (g_shapes[s].waits_at >= 0) unwait(s);
    if (e->in_cells) erase(s);
    if (e->asleep) unsleep(s);
    g_entries[s] = Entry{};  // its shape is made ready when the slot is given again
    g_owners[s] = Owner{};
    g_free.push_back(s);
    inst.grid_slot = -1;
    inst.geometry_dirty = false;
}

// Every instance is leaving the room: the cells they lie in are emptied at
// once, where taking each one out would search every cell it lies in. The
// instances are then removed as ever, their slots freed in the same order.
void CollisionWorld::clear_cells() {
    wake_all();
    const std::uint64_t now = ++changes;
    for (Entry& e : g_entries) {
        if (e.world != this) continue;
        if (e.in_cells) {
            for (int r = e.r0; r <= e.r1; ++r)
                for (int c = e.c0; c <= e.c1; ++c) {
                    cell_at(e.layer, c, r).clear();
                    const std::uint8_t g = watch_group(e.type);
                    if (g != kUnwatched) changed_at[(std::size_t(g) * rows + r) * cols + c] = group_at[g] = now;
                }
            e.in_cells = false;
        }
        if (e.asleep) {
            for (int r = e.s_r0; r <= e.s_r1; ++r)
                for (int c = e.s_c0; c <= e.s_c1; ++c) sleepers[std::size_t(r) * cols + c].clear();
            e.asleep = false;
        }
    }
    std::fill(population.begin(), population.end(), 0);
    in_grid = 0;
    watching = false;
}

void clear_grid(Runner& r) {
    if (r.collision) r.collision->clear_cells();
}

void CollisionWorld::rebuild() {
    room_w = runner.room_width, room_h = runner.room_height;
    double span = std::max({room_w, room_h, 1.0});
    cell = std::max(64.0, std::ceil(span / 1024));  // at most 1024 cells a side
    cols = std::max(1, static_cast<int>(std::ceil(std::max(room_w, 1.0) / cell)));
    rows = std::max(1, static_cast<int>(std::ceil(std::max(room_h, 1.0) / cell)));
    cells.assign(kLayers * std::size_t(cols) * rows, {});
    changed_at.assign(std::size_t(watch_groups) * cols * rows, 0);
    rebuilt_at = ++changes;
    wake_all();
    watching = false;
    sleepers.assign(std::size_t(cols) * rows, {});
    population.assign(ntypes, 0);
    in_grid = 0;
    // Every instance is noted as moved below: the waiting wait again, listed anew.
    for (const Waiting& w : waiting) g_shapes[w.slot].waits_at = -1;
    waiting.clear();
    unmeasured.clear();
    std::fill(waiting_under.begin(), waiting_under.end(), 0);
    bucket_cols = (cols + kBucketCells - 1) / kBucketCells, bucket_rows = (rows + kBucketCells - 1) / kBucketCells;
    waiting_cells.assign(std::size_t(bucket_cols) * bucket_rows, {});
    reach_w = reach_h = 0;
    for (std::size_t s = 0; s < g_entries.size(); ++s) {
        Entry& e = g_entries[s];
        if (e.world != this) continue;
        e.in_cells = false;
        e.asleep = false;
        note_moved(static_cast<int>(s), e.inst->object_index);
        if (!e.inst->active) sleepy.push_back(static_cast<int>(s));
    }
}

namespace {

// Cells beyond the room's edge fold into the edge cells.
// The quotient is compared before it is rounded down: it lies at or above 0
// (or a whole count) exactly when its floor does, and truncating it then is
// its floor, without floor's own sequence.
int clamp_cell(double v, double size, int count) {
    const double q = v / size;
    if (!(q >= 0)) return 0;
    if (q >= count) return count - 1;
    return static_cast<int>(q);
}

}  // namespace

namespace {

// The first place s lies at (it lies at one at most), found four slots at a
// time: a cell under a cloud of drops holds dozens of them.
void take_out(std::vector<int>& v, int s) {
    int* const p = v.data();
    const std::size_t n = v.size();
    const __m128i key = _mm_set1_epi32(s);
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        if (const int hit = _mm_movemask_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(four, key)))) {
            i += static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(hit)));
            break;
        }
    }
    for (; i < n && p[i] != s; ++i) {
    }
    if (i < n) {
        p[i] = p[n - 1];
        v.pop_back();
    }
}

}  // namespace

void CollisionWorld::stamp_changed(std::uint8_t g, int c0, int r0, int c1, int r1) {
    const std::uint64_t now = ++changes;
    group_at[g] = now;
    std::uint64_t* at = &changed_at[std::size_t(g) * rows * cols];
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) at[std::size_t(r) * cols + c] = now;
}

void CollisionWorld::insert(int s) {
    Entry& e = g_entries[s];
    e.type = e.inst->object_index;
    e.serial = e.inst->serial;
    e.layer = e.type >= 0 && e.type < ntypes ? layer_of[e.type] : kSought;
    mark_changed(e.type, e.c0, e.r0, e.c1, e.r1);
    shape(e).met_at = 0;  // placed anew, perhaps as another type: it looks again
    for (int r = e.r0; r <= e.r1; ++r)
        for (int c = e.c0; c <= e.c1; ++c) cell_at(e.layer, c, r).push_back(s);
    e.in_cells = true;
    if (e.type >= 0 && e.type < ntypes) ++population[e.type];
    ++in_grid;
}

void CollisionWorld::erase(int s) {
    wake_slot(*this, s);  // a resting seeker lies in its cells: here it leaves them
    Entry& e = g_entries[s];
    mark_changed(e.type, e.c0, e.r0, e.c1, e.r1);
    for (int r = e.r0; r <= e.r1; ++r)
        for (int c = e.c0; c <= e.c1; ++c) take_out(cell_at(e.layer, c, r), s);
    e.in_cells = false;
    if (e.type >= 0 && e.type < ntypes) --population[e.type];
    --in_grid;
}

// A placed entry moved to other cells of its layer: only the cells it left
// and the cells it reached change.
void CollisionWorld::shift(int s, int c0, int r0, int c1, int r1) {
    Entry& e = g_entries[s];
    mark_changed(e.type, e.c0, e.r0, e.c1, e.r1);
    mark_changed(e.type, c0, r0, c1, r1);
    for (int r = e.r0; r <= e.r1; ++r)
        for (int c = e.c0; c <= e.c1; ++c)
            if (c < c0 || c > c1 || r < r0 || r > r1) take_out(cell_at(e.layer, c, r), s);
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            if (c < e.c0 || c > e.c1 || r < e.r0 || r > e.r1) cell_at(e.layer, c, r).push_back(s);
    e.c0 = c0, e.c1 = c1, e.r0 = r0, e.r1 = r1;
}

void CollisionWorld::unsleep(int s) {
    Entry& e = g_entries[s];
    for (int r = e.s_r0; r <= e.s_r1; ++r)
        for (int c = e.s_c0; c <= e.s_c1; ++c) take_out(sleepers[std::size_t(r) * cols + c], s);
    e.asleep = false;
}

// A sleeper lies under its mask's box, or its position when it has no mask.
// Positions beyond the room fold into the edge cells, which keeps even
// boxes that are not finite where a region that reaches them looks.
void CollisionWorld::sleep(int s) {
    Entry& e = g_entries[s];
    const Instance& i = *e.inst;
    Box b = e.valid ? e.box : Box{i.x, i.y, i.x, i.y};
    int c0 = clamp_cell(b.left, cell, cols), c1 = clamp_cell(b.right, cell, cols);
    int r0 = clamp_cell(b.top, cell, rows), r1 = clamp_cell(b.bottom, cell, rows);
    if (c1 < c0) std::swap(c0, c1);  // a box with a NaN side
    if (r1 < r0) std::swap(r0, r1);
    if (e.asleep && c0 == e.s_c0 && c1 == e.s_c1 && r0 == e.s_r0 && r1 == e.s_r1) return;
    if (e.asleep) unsleep(s);
    e.s_c0 = c0, e.s_c1 = c1, e.s_r0 = r0, e.s_r1 = r1;
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) sleepers[std::size_t(r) * cols + c].push_back(s);
    e.asleep = true;
}

namespace {

// The entry's mask as cached, its corners placed now if they were not yet.
const Mask& placed_mask(Entry& e) {
    Shape& k = shape(e);
    if (!e.placed) {
        place_mask(k.frame, k.kx, k.ky, k.mask);
        e.placed = true;
    }
    return k.mask;
}

// Brings the entry's cached box up to date, made again only when what the
// mask is made from has changed; its corners wait for placed_mask.
void refresh(Entry& e) {
    Instance& i = *e.inst;
    if (!i.geometry_moved && e.cached) return;
    Shape& k = shape(e);
    const double x = i.x, y = i.y, xs = i.image_xscale, ys = i.image_yscale;
    const double sprite = i.sprite_index, mask = i.mask_index;
    const float angle = i.image_angle;
    if (!e.framed || xs != k.kxs || ys != k.kys || sprite != k.ksprite || mask != k.kmask || angle != k.kangle) {
        // Drops and shells shrink and grow on one heading: the angle's sine is kept.
        if (!k.turned || angle != k.kangle) {
            const double a = degtorad(double(angle));
            k.kc = std::cos(a), k.ks = std::sin(a);
            k.turned = true;
        }
        // A drop framed again as it grows keeps its sprite, whose edges are kept.
        if (!(e.framed && k.edged && sprite == k.ksprite && mask == k.kmask)) {
            const SpriteInfo* s = mask_sprite(e.world->runner.catalogue(), i);
            k.edged = s != nullptr;
            if (s) k.edges = mask_edges(*s);
        }
        if (k.edged) mask_frame(k.edges, xs, ys, k.kc, k.ks, k.frame);
        else k.frame = MaskFrame{};
        e.framed = true;
        e.cached = false;
        k.kxs = xs, k.kys = ys, k.ksprite = sprite, k.kmask = mask, k.kangle = angle;
    }
    if (!e.cached || x != k.kx || y != k.ky) {
        e.valid = k.frame.valid;
        place_box(k.frame, x, y, e.box);
        e.placed = false;
        e.cached = true;
        e.remade = true;
        k.remade_at = ++e.world->changes;
        wake_slot(*e.world, static_cast<std::size_t>(&e - g_entries.data()));  // its look was of the old mask
        k.kx = x, k.ky = y;
    }
    // The box is the instance's own until it moves again: a waiting puff asked
    // for its box again and again (its boundary events, the camera's switching)
    // is not looked at anew each time.
    i.geometry_moved = false;
}

// The entry's mask, made again only when what it is made from has changed.
const Mask& current_mask(Entry& e) {
    refresh(e);
    return placed_mask(e);
}

// The entry's box as current_mask would give it, null when the mask is not valid.
const Box* current_box(Entry& e) {
    refresh(e);
    return e.valid ? &e.box : nullptr;
}

}  // namespace

void CollisionWorld::update(int s) {
    Entry& e = g_entries[s];
    if (!e.inst || e.world != this) return;
    if (shape(e).waits_at >= 0) unwait(s);
    Instance& i = *e.inst;
    i.geometry_dirty = false;
    if (i.destroyed) {
        if (e.in_cells) erase(s);
        if (e.asleep) unsleep(s);
        return;
    }
    // Switched off and on again since the last flush, and otherwise untouched:
    // it lies in the grid just as it did.
    if (i.active && e.in_cells && !e.remade && e.type == i.object_index && !i.geometry_moved) return;
    const Shape& k = shape(e);
    if (i.active && e.in_cells && !e.remade && e.type == i.object_index && double(i.x) == k.kx &&
        double(i.y) == k.ky && double(i.image_xscale) == k.kxs && double(i.image_yscale) == k.kys &&
        double(i.sprite_index) == k.ksprite && double(i.mask_index) == k.kmask && float(i.image_angle) == k.kangle) {
        i.geometry_moved = false;
        return;
    }
    refresh(e);  // the mask made from what it is now
    const bool remade = e.remade;
    e.remade = false;  // placed below, after the mask as it now is
    if (!i.active) {
        if (e.in_cells) erase(s);
        sleep(s);
        return;
    }
    if (e.asleep) unsleep(s);
    const Box& b = e.box;
    bool want = e.valid && std::isfinite(b.left) && std::isfinite(b.right) && std::isfinite(b.top) &&
                std::isfinite(b.bottom);
    if (!want) {
        if (e.in_cells) erase(s);
        return;
    }
    int c0 = clamp_cell(b.left, cell, cols), c1 = clamp_cell(b.right, cell, cols);
    int r0 = clamp_cell(b.top, cell, rows), r1 = clamp_cell(b.bottom, cell, rows);
    if (e.in_cells && e.type == i.object_index) {
        if (c0 != e.c0 || c1 != e.c1 || r0 != e.r0 || r1 != e.r1) shift(s, c0, r0, c1, r1);
        else if (remade) mark_changed(e.type, c0, r0, c1, r1);  // a new mask in the same cells
        return;
    }
    if (e.in_cells) erase(s);
    e.c0 = c0, e.c1 = c1, e.r0 = r0, e.r1 = r1;
    insert(s);
}

namespace {

// The mask's farthest edges from the origin along each axis, unscaled: the
// sprite's alone, so a waiting instance keeps them while its mask's sprite stays.
bool reach_extent(const Catalogue& cat, double source, int& ex, int& ey) {
    const SpriteInfo* s = cat.sprite(source);
    if (!s) return false;
    const int right = s->mask_right > s->mask_left ? s->mask_right : s->width;
    const int bottom = s->mask_bottom > s->mask_top ? s->mask_bottom : s->height;
    ex = std::max(std::abs(s->mask_left - s->xorigin), std::abs(right - s->xorigin));
    ey = std::max(std::abs(s->mask_top - s->yorigin), std::abs(bottom - s->yorigin));
    return true;
}

// A box that holds the instance's mask however it is turned, with room to
// spare for the rounding of its corners: each corner lies within the mask's
// farthest edges from the origin, scaled, along both axes at once.
bool reach_of(const Instance& i, int ex, int ey, Box& b) {
    const double xs = i.image_xscale, ys = i.image_yscale;
    if (xs == 0 || ys == 0) return false;
    const double x = i.x, y = i.y;
    const double r = double(ex) * std::fabs(xs) + double(ey) * std::fabs(ys);
    const double d = r + (std::fabs(x) + std::fabs(y) + r) * 1e-9 + 1e-9;
    b = Box{x - d, y - d, x + d, y + d};
    return std::isfinite(b.left) && std::isfinite(b.right) && std::isfinite(b.top) && std::isfinite(b.bottom);
}

}  // namespace

bool CollisionWorld::wait(int s, int type) {
    if (type < 0 || type >= ntypes || !may_wait[type]) return false;
    Entry& e = g_entries[s];
    if (!e.inst || e.world != this) return false;
    Instance& i = *e.inst;
    if (i.destroyed || !i.active || i.object_index != type || e.asleep || (e.in_cells && e.type != type)) return false;
    Shape& k = shape(e);
    if (k.waits_at >= 0) {
        Waiting& w = waiting[k.waits_at];
        if (w.type != type) return false;
        if (w.bucket >= 0) {  // its reach is of where it was: out of its bucket until measured again
            take_from_bucket(w);
            w.bucket = -1;
            list_unmeasured(s);
        }
    } else {
        k.waits_at = static_cast<int>(waiting.size());
        // No index is equal to a NaN: its sprite's extents are read when it is measured.
        waiting.push_back({Box{}, std::numeric_limits<double>::quiet_NaN(), 0, 0, s, type, -1, -1});
        list_unmeasured(s);
        for (int a : ancestors[type]) ++waiting_under[a];
    }
    // Unless the camera's pass switches its kind (which looks again at each one
    // still noted), it stays noted until a query measures it: its moves till
    // then call nothing.
    if (std::size_t(type) < watch_off.size() && watch_off[type]) i.geometry_dirty = false;
    return true;
}

void CollisionWorld::note_if_held(int s) {
    if (s < 0 || static_cast<std::size_t>(s) >= g_shapes.size() || g_entries[s].world != this) return;
    if (!dirty.empty() && dirty.back().slot == s) return;  // noted just now
    const int at = g_shapes[s].waits_at;
    if (at >= 0 && waiting[at].bucket < 0) note_moved(s, g_entries[s].inst->object_index);
}

void CollisionWorld::list_unmeasured(int s) {
    // Those placed or measured since stay listed until a query measures the
    // rest: a room no query ever settles in thins the list now and then.
    if (unmeasured.size() >= 2 * waiting.size() + 64) {
        std::size_t kept = 0;
        for (int u : unmeasured)
            if (g_entries[u].world == this && g_shapes[u].waits_at >= 0 && waiting[g_shapes[u].waits_at].bucket < 0)
                unmeasured[kept++] = u;
        unmeasured.resize(kept);
    }
    unmeasured.push_back(s);
}

bool CollisionWorld::measure(int s) {
    Entry& e = g_entries[s];
    const Instance& i = *e.inst;
    Waiting& w = waiting[shape(e).waits_at];
    // The same index as mask_sprite reads: a waiting one moves on with its sprite's extents kept.
    const double source = i.mask_index >= 0 ? double(i.mask_index) : double(i.sprite_index);
    int ex, ey;
    if (w.source == source) {
        ex = w.ex, ey = w.ey;
    } else if (!reach_extent(runner.catalogue(), source, ex, ey)) {
        return false;
    }
    Box b;
    if (!reach_of(i, ex, ey, b)) return false;
    if (e.in_cells) {
        // Where a walk finds it, it is tested by this box until it is placed again.
        const Box& o = e.box;
        if (!(std::isfinite(o.left) && std::isfinite(o.right) && std::isfinite(o.top) && std::isfinite(o.bottom)))
            return false;
        b = Box{std::min(b.left, o.left), std::min(b.top, o.top), std::max(b.right, o.right), std::max(b.bottom, o.bottom)};
    }
    const double bucket_size = cell * kBucketCells;
    const int bucket = clamp_cell(b.top, bucket_size, bucket_rows) * bucket_cols + clamp_cell(b.left, bucket_size, bucket_cols);
    w.reach = b;
    w.source = source, w.ex = ex, w.ey = ey;
    w.bucket = bucket;
    w.in_bucket = static_cast<int>(waiting_cells[bucket].size());
    waiting_cells[bucket].push_back(shape(e).waits_at);
    reach_w = std::max(reach_w, b.right - b.left);
    reach_h = std::max(reach_h, b.bottom - b.top);
    e.inst->geometry_dirty = false;  // its next move takes it out of its bucket
    return true;
}

// In the order they were listed. One whose reach cannot be measured (a mask
// of no finite size) is placed instead, as every query would place it.
void CollisionWorld::measure_unmeasured(const std::uint8_t* row) {
    std::size_t kept = 0;
    for (std::size_t n = 0; n < unmeasured.size(); ++n) {
        const int s = unmeasured[n];
        if (g_entries[s].world != this) continue;  // freed since
        const int at = g_shapes[s].waits_at;
        if (at < 0 || waiting[at].bucket >= 0) continue;  // placed or measured since
        if (row && !row[waiting[at].type]) {
            unmeasured[kept++] = s;
            continue;
        }
        if (!measure(s)) update(s);
    }
    unmeasured.resize(kept);
}

void CollisionWorld::take_from_bucket(const Waiting& w) {
    if (w.bucket < 0) return;  // not measured since it last moved
    std::vector<int>& in = waiting_cells[w.bucket];
    const std::size_t at = static_cast<std::size_t>(w.in_bucket);
    if (at + 1 != in.size()) {
        in[at] = in.back();
        waiting[in[at]].in_bucket = static_cast<int>(at);
    }
    in.pop_back();
}

void CollisionWorld::unwait(int s) {
    Shape& k = g_shapes[s];
    const std::size_t at = static_cast<std::size_t>(k.waits_at);
    for (int a : ancestors[waiting[at].type]) --waiting_under[a];
    take_from_bucket(waiting[at]);
    if (at + 1 != waiting.size()) {
        waiting[at] = waiting.back();
        g_shapes[waiting[at].slot].waits_at = static_cast<int>(at);
        if (waiting[at].bucket >= 0) waiting_cells[waiting[at].bucket][waiting[at].in_bucket] = static_cast<int>(at);
    }
    waiting.pop_back();
    k.waits_at = -1;
    if (waiting.empty()) reach_w = reach_h = 0;
}

// From the end of the list: placing one moves the last into its place, which
// has been looked at already.
void CollisionWorld::settle(const Box* reach, const std::uint8_t* row, bool solid_only) {
    if (waiting.empty()) return;
    measure_unmeasured(row);
    if (waiting.empty()) return;
    auto consider = [&](int k) {
        const Waiting& w = waiting[k];
        if (row && !row[w.type]) return;
        if (reach && !boxes_touch(w.reach, *reach)) return;
        const int s = w.slot;
        // A query after solid ones passes over the others whatever their box.
        if (solid_only && !g_entries[s].inst->solid) return;
        update(s);
    };
    auto every = [&] {
        for (std::size_t k = waiting.size(); k-- > 0;) consider(static_cast<int>(k));
    };
    if (!reach) return every();
    // A reach that meets the probe has its corner no farther up or left of
    // it than the widest and tallest reach listed.
    const double bucket_size = cell * kBucketCells;
    const int c0 = clamp_cell(reach->left - reach_w, bucket_size, bucket_cols);
    const int c1 = clamp_cell(reach->right, bucket_size, bucket_cols);
    const int r0 = clamp_cell(reach->top - reach_h, bucket_size, bucket_rows);
    const int r1 = clamp_cell(reach->bottom, bucket_size, bucket_rows);
    // A long look (a bullet's whole flight) spans more buckets than there are waiting.
    if (std::size_t(c1 - c0 + 1) * std::size_t(r1 - r0 + 1) > waiting.size()) return every();
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            const std::vector<int>& in = waiting_cells[std::size_t(r) * bucket_cols + c];
            for (std::size_t p = in.size(); p-- > 0;) consider(in[p]);
        }
}

void CollisionWorld::ready(int s) {
    if (s >= 0 && static_cast<std::size_t>(s) < g_shapes.size() && g_entries[s].world == this &&
        g_shapes[s].waits_at >= 0)
        update(s);
}

void CollisionWorld::flush_one(Instance& inst) {
    build_layers();
    // A grid laid out again places what moved, but what may wait still waits:
    // the one asked for is brought up to date either way.
    if (stale_size()) place_moved();
    if (Entry* e = entry_of(this, inst); e && (inst.geometry_dirty || shape(*e).waits_at >= 0)) update(inst.grid_slot);
}

std::uint32_t CollisionWorld::next_stamp() {
    if (++stamp == 0) {  // the marks wrapped round: clear them
        for (Entry& e : g_entries) e.stamp = 0;
        stamp = 1;
    }
    return stamp;
}

namespace {

// A moved slot's entry, instance and shape lie far apart and far from the
// last one's: they are asked for a few slots ahead, as updating them waits on
// little else. The instance is found from the slot's owner, which the note of
// its change has just read, rather than from the entry still on its way.
void prefetch_slot(int s, bool may_wait) {
    const char* e = reinterpret_cast<const char*>(&g_entries[s]);
    __builtin_prefetch(e);
    __builtin_prefetch(e + 64);  // its instance and world
    if (may_wait) {
        // Waiting again reads the instance's flags and type and the shape's place on the list, no more.
        if (const Instance* i = g_owners[s].inst) __builtin_prefetch(i);
        __builtin_prefetch(&g_shapes[s].waits_at);
        return;
    }
    if (const Instance* i = g_owners[s].inst) {
        // From its flags to the last field its mask is made from.
        const char* end = reinterpret_cast<const char*>(&i->mask_index + 1);
        for (const char* p = reinterpret_cast<const char*>(i); p < end; p += 64) __builtin_prefetch(p);
        __builtin_prefetch(end - 1);
    }
    const char* q = reinterpret_cast<const char*>(&g_shapes[s]);
    for (std::size_t o = 0; o < offsetof(Shape, mask); o += 64) __builtin_prefetch(q + o);
    for (std::size_t o = offsetof(Shape, frame); o < offsetof(Shape, met); o += 64) __builtin_prefetch(q + o);
}

constexpr std::size_t kAhead = 4;

}  // namespace

void CollisionWorld::flush() {
    place_moved();
    settle(nullptr, nullptr);
}

void CollisionWorld::place_moved() {
    build_layers();
    if (runner.room_width != room_w || runner.room_height != room_h) rebuild();
    // A waiting one whose type changed since told nothing of it: it is placed as its new type.
    if (runner.type_changes != type_changes_seen)
        for (std::size_t k = waiting.size(); k-- > 0;) {
            const Waiting& w = waiting[k];
            const Instance& i = *g_entries[w.slot].inst;
            if (w.bucket < 0 && i.object_index != w.type) note_moved(w.slot, i.object_index);
        }
    // Updating never moves an instance, so no slot joins the list meanwhile.
    const std::size_t n = dirty.size();
    auto ahead = [&](const Moved& m) {
        prefetch_slot(m.slot, m.type >= 0 && m.type < ntypes && may_wait[m.type]);
    };
    for (std::size_t k = 0; k < std::min(n, kAhead); ++k) ahead(dirty[k]);
    for (std::size_t k = 0; k < n; ++k) {
        if (k + kAhead < n) ahead(dirty[k + kAhead]);
        const Moved m = dirty[k];
        const bool waits = m.type >= 0 && m.type < ntypes && may_wait[m.type] && wait(m.slot, m.type);
        if (!waits) update(m.slot);
    }
    dirty.clear();
    sleepy.clear();
    std::fill(moved_under.begin(), moved_under.end(), 0);
    type_changes_seen = runner.type_changes;
}

// A query after one type walks past the others' entries by the type the grid
// placed them as and reads nothing else of them (nor counts them), so theirs
// can wait: the drops and the smoke that the hero's looks for boxes flushed
// mid-step were placed twice a frame. Waiting changes only the order slots
// join their cells in, which no answer depends on (every query answers by age,
// the collision stage sorts what it finds). A type changed since the list was
// last flushed whole may sit under its old type: then all are brought up to date.
void CollisionWorld::flush(double target, const Box* reach) {
    build_layers();
    if (!(target >= 0 && target < ntypes)) {
        place_moved();
        settle(reach, nullptr);
        return;
    }
    const int t = static_cast<int>(target);
    const std::uint8_t* row = &below[std::size_t(t) * ntypes];
    if (runner.type_changes != type_changes_seen || stale_size()) {
        place_moved();
    } else if (moved_under[t] > 0) {  // else none of its kind moved since: nothing to look for
        std::size_t kept = 0;
        for (std::size_t k = 0; k < dirty.size(); ++k) {
            const Moved m = dirty[k];
            if (m.type >= 0 && m.type < ntypes && row[m.type]) {
                update(m.slot);
                for (int a : ancestors[m.type]) --moved_under[a];
            } else {
                dirty[kept++] = m;
            }
        }
        dirty.resize(kept);
    }
    if (waiting_under[t] > 0) settle(reach, row);
}

namespace {

// Whether a sleeper's box (its position, without a mask) meets one of the
// closed regions, each given by its sides (the right one its left plus its width).
[[gnu::always_inline]] inline bool wakes_in(Entry& e, std::span<const Box> regions) {
    const Instance& i = *e.inst;
    // Most are still since the grid last placed them: their box is as kept.
    const Box* b = !i.geometry_moved && e.cached ? (e.valid ? &e.box : nullptr) : current_box(e);
    for (const Box& g : regions)
        if (b ? b->right >= g.left && b->left <= g.right && b->bottom >= g.top && b->top <= g.bottom
              : i.x >= g.left && i.x <= g.right && i.y >= g.top && i.y <= g.bottom)
            return true;
    return false;
}

// The sleeper at slot s, when it meets one of the regions and was not looked
// at yet under this mark; marked now. The moved ones are mostly on: they are
// passed over by their owner and their flags alone, without their entries.
[[gnu::always_inline]] inline Instance* waking(const CollisionWorld* w, int s, std::uint32_t mark,
                                                std::span<const Box> regions) {
    const Owner& o = g_owners[s];
    if (!o.inst || o.world != w) return nullptr;
    Instance& i = *o.inst;
    if (i.destroyed || i.active) return nullptr;
    Entry& e = g_entries[s];
    if (e.stamp == mark) return nullptr;
    e.stamp = mark;
    return wakes_in(e, regions) ? &i : nullptr;
}

}  // namespace

void CollisionWorld::switch_off_unless_woken(const std::vector<Instance*>& list, int on, std::span<const Box> regions) {
    for (auto it = list.rbegin(); it != list.rend() && on > 0; ++it) {
        Instance& i = **it;
        if (i.destroyed || !i.active) continue;
        --on;
        // One the grid does not hold is never woken by a region.
        Entry* e = entry_of(this, i);
        if (!e || !wakes_in(*e, regions)) runner.set_active(i, false);
    }
}

void CollisionWorld::sleepers_in(double l, double t, double w, double h, std::vector<Instance*>& out) {
    const Box g{l, t, l + w, t + h};
    sleepers_in(std::span<const Box>(&g, 1), out);
}

// Answers without bringing the grid up to date first: scenery switched off
// a moment ago and woken again now is never moved out of the grid and back.
// Sleepers that changed since the last flush are answered from the dirty list.
void CollisionWorld::sleepers_in(std::span<const Box> regions, std::vector<Instance*>& out) {
    if (runner.room_width != room_w || runner.room_height != room_h) flush();
    out.clear();
    std::uint32_t mark = next_stamp();
    auto consider = [&](int s) {
        if (Instance* i = waking(this, s, mark, regions)) out.push_back(i);
    };
    if (sleepy.size() < dirty.size())
        for (int s : sleepy) consider(s);
    else
        for (const Moved& m : dirty) consider(m.slot);
    for (std::size_t n = 0; n < regions.size(); ++n) {
        const Box& g = regions[n];
        int c0 = clamp_cell(g.left, cell, cols), c1 = clamp_cell(g.right, cell, cols);
        int r0 = clamp_cell(g.top, cell, rows), r1 = clamp_cell(g.bottom, cell, rows);
        for (int r = r0; r <= r1; ++r)
            for (int c = c0; c <= c1; ++c) {
                // A cell an earlier region walked is stamped already.
                bool walked = false;
                for (std::size_t m = 0; m < n && !walked; ++m) {
                    const Box& h = regions[m];
                    walked = c >= clamp_cell(h.left, cell, cols) && c <= clamp_cell(h.right, cell, cols) &&
                             r >= clamp_cell(h.top, cell, rows) && r <= clamp_cell(h.bottom, cell, rows);
                }
                if (walked) continue;
                for (int s : sleepers[std::size_t(r) * cols + c]) consider(s);  // the dirty ones are stamped already
            }
    }
}

namespace {

// The box wakes_in judged an entry by: its mask's, or its position as a point.
Box judged_box(const Entry& e) {
    const Instance& i = *e.inst;
    return e.valid ? e.box : Box{double(i.x), double(i.y), double(i.x), double(i.y)};
}

// wakes_in for a box kept from an earlier look, by the same comparisons.
bool box_wakes_in(const Box& b, std::span<const Box> regions) {
    for (const Box& g : regions)
        if (b.right >= g.left && b.left <= g.right && b.bottom >= g.top && b.top <= g.bottom) return true;
    return false;
}

}  // namespace

// Along one axis, the cells c where every point that clamp_cell places in c
// (a side divided by the cell's size, as it divides them) and that lies
// within [gl, gr] lies within [hl, hr] too. Edge cells also hold what lies
// beyond the room: they count only where [hl, hr] reaches past [gl, gr].
CollisionWorld::Span CollisionWorld::covered(double gl, double gr, double hl, double hr, int count) const {
    if (!(std::isfinite(hl) && std::isfinite(hr) && std::isfinite(gl) && std::isfinite(gr))) return {1, 0};
    const double a = hl <= gl ? 0 : std::max(1.0, std::floor(hl / cell) + 1);
    const double b = hr >= gr ? count - 1 : std::min(double(count - 2), std::floor(hr / cell) - 1);
    if (!(a <= b) || a > count - 1 || b < 0) return {1, 0};
    return {static_cast<int>(a), static_cast<int>(b)};
}

bool CollisionWorld::pass_holds(std::size_t regions) const {
    return watching && rebuilt_at == watched_rebuilt && runner.type_changes == watched_type_changes &&
           regions == last_near.size() && !stale_size();
}

void CollisionWorld::drop_from(std::vector<Kept>& list, std::size_t at) {
    const int slot = list[at].slot;
    if (kept_at[slot] == mark_of(list, at)) kept_at[slot] = 0;
    if (at + 1 != list.size()) {
        list[at] = list.back();
        int& moved = kept_at[list[at].slot];
        if (moved == mark_of(list, list.size() - 1)) moved = mark_of(list, at);
    }
    list.pop_back();
}

void CollisionWorld::move_to(std::vector<Kept>& from, std::size_t at, std::vector<Kept>& to) {
    const Kept rec = from[at];
    const bool owns = kept_at[rec.slot] == mark_of(from, at);  // else a record of before, whose slot has another
    drop_from(from, at);
    to.push_back(rec);
    if (owns) kept_at[rec.slot] = mark_of(to, to.size() - 1);
}

void CollisionWorld::forget_kept(int slot) {
    if (kept_at[slot] > 0) drop_from(kept, std::size_t(kept_at[slot] - 1));
    else if (kept_at[slot] < 0) drop_from(deep, std::size_t(-kept_at[slot] - 1));
}

namespace {

bool meets_box(const Box& b, const Box& g) {
    return b.right >= g.left && b.left <= g.right && b.bottom >= g.top && b.top <= g.bottom;
}

// Whether every box meeting `inner` meets g: g's sides lie outside inner's.
bool holds_box(const Box& g, const Box& inner) {
    return g.left <= inner.left && g.right >= inner.right && g.top <= inner.top && g.bottom >= inner.bottom;
}

// How far inside the first region a box must reach to be left alone: the
// region moves by whole steps of the view, a few px each; a wider margin
// keeps fewer boxes out of the scan, a narrower one is taken again less often.
constexpr double kDeepMargin = 64;

}  // namespace

void CollisionWorld::keep(const Kept& k) {
    if (inner_holds && meets_box(k.box, inner)) {
        deep.push_back(k);
        kept_at[k.slot] = -static_cast<int>(deep.size());
    } else {
        kept.push_back(k);
        kept_at[k.slot] = static_cast<int>(kept.size());
    }
}

void CollisionWorld::pass_done(const std::vector<signed char>& switched, const std::vector<int>& named,
                               std::span<const Box> regions) {
    watching = false;
    since.clear();
    for (const Kept& k : kept) kept_at[k.slot] = 0;
    for (const Kept& k : deep) kept_at[k.slot] = 0;
    kept.clear();
    deep.clear();
    inner_holds = false;
    if (kept_at.size() < g_entries.size()) kept_at.resize(g_entries.size(), 0);
    watch_off.assign(std::size_t(ntypes), 0);
    for (int t : named) {
        if (switched[t]) continue;
        watch_off[t] = 1;
        for (Instance* i : runner.of_type(t)) {
            if (i->destroyed || !i->active) continue;
            Entry* e = entry_of(this, *i);
            if (!e) return;  // one the grid does not hold is never noted: every pass looks at all
            kept.push_back({judged_box(*e), i->serial, i->grid_slot});
            kept_at[i->grid_slot] = static_cast<int>(kept.size());
        }
    }
    // What waits for an update may change again without a note.
    carry.clear();
    for (const Moved& m : dirty) carry.push_back(m.slot);
    for (const Waiting& w : waiting)
        if (w.bucket < 0 && watch_off[w.type]) carry.push_back(w.slot);
    last_near.assign(regions.begin(), regions.end());
    watched_rebuilt = rebuilt_at;
    watched_type_changes = runner.type_changes;
    watching = true;
}

// What it ends in is what the pass over every instance gives: each instance
// that can have changed its side of the regions' edges since the last pass
// is judged again as that pass judges it; the rest stay as that pass left
// them, which this one would leave again. The order instances switch in is
// never seen, as for the whole pass.
void CollisionWorld::pass_again(std::span<const Box> regions) {
    if (kept_at.size() < g_entries.size()) kept_at.resize(g_entries.size(), 0);
    looked.clear();
    looked.insert(looked.end(), carry.begin(), carry.end());
    looked.insert(looked.end(), since.begin(), since.end());
    carry.clear();
    dozing.clear();
    // What lies deep within the first region is left alone while that region
    // still holds `inner`; else it is looked at again, about the new region.
    if (regions.empty() || !inner_holds || !holds_box(regions[0], inner)) {
        inner_holds = false;
        if (!regions.empty()) {
            const Box& g = regions[0];
            inner = {g.left + kDeepMargin, g.top + kDeepMargin, g.right - kDeepMargin, g.bottom - kDeepMargin};
            inner_holds = holds_box(g, inner);
        }
        // Those that no longer meet it go back to the scan; the last record comes
        // into the place of one that goes, and is looked at next.
        for (std::size_t j = 0; j < deep.size();) {
            if (inner_holds && meets_box(deep[j].box, inner)) {
                ++j;
                continue;
            }
            move_to(deep, j, kept);
        }
    }
    // Those noted since, or still waiting for an update: judged again, whatever
    // their records say. One left on that still waits is judged again next
    // time too, rather than kept: it may move again unnoted.
    const std::uint32_t mark = next_stamp();
    for (int s : looked) {
        const Owner& o = g_owners[s];
        if (!o.inst || o.world != this) continue;
        Entry& e = g_entries[s];
        if (e.stamp == mark) continue;
        e.stamp = mark;
        Instance& i = *o.inst;
        forget_kept(s);  // its record, if it has one, is of before
        if (i.destroyed) continue;
        if (!i.active) {
            dozing.push_back(s);
            continue;
        }
        const int t = i.object_index;
        if (t < 0 || t >= ntypes || !watch_off[t]) continue;  // on, and not switched off: it needs no look
        if (wakes_in(e, regions)) {
            if (i.geometry_dirty) {
                carry.push_back(s);
            } else {
                keep({judged_box(e), i.serial, s});
            }
        } else {
            runner.set_active(i, false);
            carry.push_back(s);
        }
    }
    // The rest left on: those whose kept box still meets a region stay on.
    const Box& first = regions.empty() ? Box{} : regions[0];
    for (std::size_t k = 0; k < kept.size();) {
        const Box& b = kept[k].box;
        if (!regions.empty() && b.right >= first.left && b.left <= first.right && b.bottom >= first.top &&
            b.top <= first.bottom) {
            if (inner_holds && meets_box(b, inner)) {
                // Moved out of the scan: the last record comes into its place, and is looked at next.
                move_to(kept, k, deep);
                continue;
            }
            ++k;
            continue;
        }
        if (box_wakes_in(b, regions.subspan(regions.empty() ? 0 : 1))) {
            ++k;
            continue;
        }
        const Kept rec = kept[k];
        const Owner& o = g_owners[rec.slot];
        Entry& e = g_entries[rec.slot];
        Instance* i = o.inst;
        if (i && o.world == this && i->serial == rec.serial && e.stamp != mark) {
            e.stamp = mark;
            if (!i->destroyed && i->active) {
                if (wakes_in(e, regions)) {
                    kept[k++].box = judged_box(e);
                    continue;
                }
                runner.set_active(*i, false);
                carry.push_back(rec.slot);
            }
        }
        drop_from(kept, k);  // the last record moves into its place, and is looked at next
    }
    // The sleepers that meet a region: those noted since, and the rest under
    // the cells of a region but for those whose part within it lies wholly
    // within one of the last pass's regions (what lay there asleep was woken
    // then, or met none of them). Those switched off above meet none.
    std::vector<Instance*>& out = woken;
    out.clear();
    const std::uint32_t wake_mark = next_stamp();
    auto consider = [&](int s) {
        if (Instance* i = waking(this, s, wake_mark, regions)) out.push_back(i);
    };
    for (int s : dozing) consider(s);
    constexpr std::size_t kSkips = 8;  // more of the last regions are walked, not skipped
    Span cols_of[kSkips], rows_of[kSkips], skip[kSkips];
    const std::size_t olds = std::min(last_near.size(), kSkips);
    for (std::size_t m = 0; m < regions.size(); ++m) {
        const Box& g = regions[m];
        int c0 = clamp_cell(g.left, cell, cols), c1 = clamp_cell(g.right, cell, cols);
        int r0 = clamp_cell(g.top, cell, rows), r1 = clamp_cell(g.bottom, cell, rows);
        for (std::size_t h = 0; h < olds; ++h) {
            const Box& o = last_near[h];
            cols_of[h] = covered(g.left, g.right, o.left, o.right, cols);
            rows_of[h] = covered(g.top, g.bottom, o.top, o.bottom, rows);
        }
        // The rows fall in bands over which the same of the last regions cover
        // cells: each band's columns to walk are found once, and walked row by
        // row, left to right, as cell by cell.
        int cuts[2 * kSkips + 1];
        std::size_t ncuts = 0;
        cuts[ncuts++] = r0;
        for (std::size_t h = 0; h < olds; ++h) {
            if (cols_of[h].a > cols_of[h].b || rows_of[h].a > rows_of[h].b) continue;
            if (rows_of[h].a > r0 && rows_of[h].a <= r1) cuts[ncuts++] = rows_of[h].a;
            if (rows_of[h].b >= r0 && rows_of[h].b < r1) cuts[ncuts++] = rows_of[h].b + 1;
        }
        for (std::size_t k = 1; k < ncuts; ++k)
            for (std::size_t j = k; j > 0 && cuts[j] < cuts[j - 1]; --j) std::swap(cuts[j], cuts[j - 1]);
        for (std::size_t q = 0; q < ncuts; ++q) {
            const int ra = cuts[q], rb = q + 1 < ncuts ? cuts[q + 1] - 1 : r1;
            if (ra > rb) continue;
            std::size_t n = 0;
            for (std::size_t h = 0; h < olds; ++h)
                if (ra >= rows_of[h].a && ra <= rows_of[h].b && cols_of[h].a <= cols_of[h].b) skip[n++] = cols_of[h];
            for (std::size_t k = 1; k < n; ++k)  // a few at most: by their first cells
                for (std::size_t j = k; j > 0 && skip[j].a < skip[j - 1].a; --j) std::swap(skip[j], skip[j - 1]);
            Span walk[kSkips + 1];
            std::size_t nw = 0;
            int c = c0;
            for (std::size_t k = 0; k < n; ++k) {
                if (skip[k].a > c) walk[nw++] = {c, std::min(skip[k].a - 1, c1)};
                c = std::max(c, skip[k].b + 1);
            }
            if (c <= c1) walk[nw++] = {c, c1};
            for (int r = ra; r <= rb; ++r) {
                const std::vector<int>* row = &sleepers[std::size_t(r) * cols];
                for (std::size_t k = 0; k < nw; ++k)
                    for (int x = walk[k].a; x <= walk[k].b; ++x)
                        for (int sl : row[x]) consider(sl);
            }
        }
    }
    for (Instance* i : out) runner.set_active(*i, true);
    // What still waits for an update may change again without a note: of
    // those on, only the kinds switched off can leave the regions unseen (one
    // going to sleep is noted whatever it waits for).
    for (Instance* i : out) {
        const int t = i->object_index;
        if (t >= 0 && t < ntypes && watch_off[t]) carry.push_back(i->grid_slot);
    }
    for (int s : dozing) {
        const Instance* i = g_owners[s].inst;
        if (!i->active && i->geometry_dirty) carry.push_back(s);
    }
    since.clear();
    last_near.assign(regions.begin(), regions.end());
}

void CollisionWorld::build_handles() {
    const auto& types = runner.collision_types();
    if (!handles.empty() && handles_for == types.size()) return;
    wake_all();  // what they rest on is judged by the tables made here
    const std::size_t n = ntypes;
    handles.assign(n * n, 0);
    std::vector<std::uint8_t> acts(n * n, 0);  // a's handler for b does something
    std::vector<signed char> bit(n * n, -1);   // the bit of the guard a's handler for b answers to
    seeking.assign(n, {});
    for (int t : types) {
        Seeking& sk = seeking[t];
        for (int u = 0; u < ntypes; ++u) {
            Resolved h = runner.resolve_collision(t, u);
            handles[t * n + u] = h.fn != nullptr;
            acts[t * n + u] = h.fn && !h.does_nothing;
            if (!acts[t * n + u] || !h.guard) continue;
            auto g = std::find(sk.guards.begin(), sk.guards.end(), h.guard);
            if (g == sk.guards.end() && sk.guards.size() < kGuards) g = sk.guards.insert(g, h.guard);
            if (g != sk.guards.end()) bit[t * n + u] = static_cast<signed char>(g - sk.guards.begin());
        }
    }
    seeks.assign(n * n, 0);
    for (std::size_t a = 0; a < n; ++a)
        for (std::size_t b = 0; b < n; ++b) seeks[a * n + b] = handles[a * n + b] && (acts[a * n + b] || acts[b * n + a]);
    finds.assign(n * n, 0);
    one_sided.assign(n, 1);
    restful.assign(n, 0);
    for (std::size_t a = 0; a < n; ++a) {
        for (std::size_t b = 0; b < n; ++b) {
            bool f = seeks[a * n + b] && !(b < a && seeks[b * n + a]);
            finds[a * n + b] = f;
            // Its own kind seeks it back, but which of two finds their contact
            // is settled by age alone, which does not change.
            if (f && seeks[b * n + a] && b != a) one_sided[a] = 0;
        }
    }
    // What an instance walks for, by which of its guards hold. The finder of a
    // contact leaves it out only when its own side is held off and the other
    // side's handler has a guard too; that side then walks for it while its
    // guard holds. A contact both sides hold off is never sought.
    finds_list.assign(n, {});
    guarded.assign(n, 0);
    for (std::size_t a = 0; a < n; ++a) {
        Seeking& sk = seeking[a];
        if (!sk.guards.empty()) one_sided[a] = 0;  // what it meets hangs on its guards too
        const std::size_t combos = std::size_t(1) << sk.guards.size();
        sk.rows.assign(combos * (n + 1), 0);
        for (std::size_t c = 0; c < combos; ++c) {
            std::uint8_t* row = &sk.rows[c * (n + 1)];
            for (std::size_t b = 0; b < n; ++b) {
                const signed char mine = bit[a * n + b], theirs = bit[b * n + a];
                const bool live = acts[a * n + b] && (mine < 0 || (c >> mine & 1));
                if (finds[a * n + b]) row[b] = live || (acts[b * n + a] && theirs < 0);
                else if (seeks[a * n + b]) row[b] = live && mine >= 0;
            }
        }
        // Its rows are `finds` only when it has no guards and no partner's guard
        // takes a contact off it.
        guarded[a] = !sk.guards.empty() || !std::equal(sk.rows.begin(), sk.rows.begin() + n, &finds[a * n]);
        // Listed while any type it finds is in the room, though its guards may
        // keep it from walking: a partner that takes a contact from it needs
        // its place in the order.
        for (std::size_t b = 0; b < n; ++b) {
            bool any = finds[a * n + b];
            for (std::size_t c = 0; c < combos && !any; ++c) any = sk.rows[c * (n + 1) + b];
            if (any) finds_list[a].push_back(static_cast<int>(b));
        }
    }
    // Its own kind seeking it back reads its place only on meeting it, and
    // one that meets it came, moved or changed in a cell under it since its
    // look found nothing: the change wakes it before the next listing.
    for (std::size_t a = 0; a < n; ++a) restful[a] = one_sided[a];
    handles_for = types.size();
    layer_of.clear();  // the layers follow the tables
}

void CollisionWorld::build_layers() {
    build_handles();
    if (layer_of.size() == std::size_t(ntypes)) return;
    wake_all();  // they watch the groups made here
    const std::size_t n = ntypes;
    // Sought whatever the guards say: a row with none of them holding wants it.
    // Sought by its own kind alone (footprints), a layer of its own: the
    // drops, people and cases walking over them pass none of them.
    layer_of.assign(n, kQuiet);
    std::vector<std::uint8_t> by_others(n, 0);
    for (std::size_t a = 0; a < n; ++a) {
        const Seeking& sk = seeking[a];
        for (std::size_t c = 0; c < sk.rows.size() / (n + 1); ++c)
            for (std::size_t b = 0; b < n; ++b)
                if (sk.rows[c * (n + 1) + b]) {
                    layer_of[b] = c == 0 ? kSought : std::min<std::uint8_t>(layer_of[b], kGuarded);
                    if (b != a) by_others[b] = 1;
                }
    }
    for (std::size_t b = 0; b < n; ++b)
        if (layer_of[b] == kSought && !by_others[b]) layer_of[b] = kOwn;
    for (Seeking& sk : seeking)
        for (std::size_t c = 0; c < sk.rows.size() / (n + 1); ++c) {
            std::uint8_t* row = &sk.rows[c * (n + 1)];
            row[n] = 0;
            for (std::size_t b = 0; b < n; ++b)
                if (row[b]) row[n] |= std::uint8_t(1u << layer_of[b]);
        }
    // The watch groups: types found by the same keeping seekers share one.
    watch_of.assign(n, kUnwatched);
    watches.assign(n, 0);
    std::vector<std::vector<int>> signatures;
    for (std::size_t b = 0; b < n; ++b) {
        std::vector<int> sig;
        for (std::size_t a = 0; a < n; ++a)
            if (one_sided[a] && seeking[a].rows.size() > b && seeking[a].rows[b]) sig.push_back(static_cast<int>(a));
        if (sig.empty()) continue;
        std::size_t g = std::find(signatures.begin(), signatures.end(), sig) - signatures.begin();
        if (g == signatures.size()) signatures.push_back(sig);
        g = std::min<std::size_t>(g, kWatches - 1);
        watch_of[b] = static_cast<std::uint8_t>(g);
        for (int a : sig) watches[a] |= std::uint8_t(1u << g);
    }
    watch_groups = static_cast<int>(std::min<std::size_t>(signatures.size(), kWatches));
    // The stage neither walks the quiet layer nor lists a type that finds nothing.
    may_wait.assign(n, 0);
    for (std::size_t b = 0; b < n; ++b) may_wait[b] = layer_of[b] == kQuiet && finds_list[b].empty();
    layers_below.assign(n, 0);
    for (int a = 0; a < ntypes; ++a)
        for (int d : runner.type(a).descendants) layers_below[a] |= std::uint8_t(1u << layer_of[d]);
    room_w = room_h = -1;  // what lies in the grid is placed again, each in its layer
}

namespace {

// The row of a seeker of a guarded type: its guards asked once. Inlined in
// the stage, which asks it for every such seeker every frame.
[[gnu::always_inline]] inline const std::uint8_t* guarded_row(const CollisionWorld::Seeking& sk, std::size_t stride,
                                                             const Instance& i) {
    std::size_t c = 0;
    for (std::size_t g = 0; g < sk.guards.size(); ++g) {
        bool holds = true;
        try {
            holds = sk.guards[g](i);
        } catch (const RuntimeError&) {
            // A guard that cannot be read (strict mode) leaves the handler to
            // meet the same error in its own turn.
        }
        if (holds) c |= std::size_t(1) << g;
    }
    return &sk.rows[c * stride];
}

}  // namespace

// ---------------------------------------------------------------------------
// Queries

namespace {

// Calls fn(slot) for the slots in every cell the probe may reach, each slot once.
// `layers` holds a bit for each layer to walk.
template <class Fn>
void visit(CollisionWorld& w, const Probe& p, unsigned layers, Fn&& fn) {
    std::uint32_t stamp = w.next_stamp();
    auto cell_slots = [&](int c, int r) {
        for (int l = 0; l < CollisionWorld::kLayers; ++l) {
            if (!(layers >> l & 1)) continue;
            for (int s : w.cell_at(l, c, r)) {
                Entry& e = g_entries[s];
                if (e.stamp == stamp) continue;
                e.stamp = stamp;
                if (fn(s)) return true;
            }
        }
        return false;
    };
    if (p.kind == ProbeKind::Segment && p.x1 != p.x2) {
        // Column by column, only the rows the line crosses there.
        double x1 = p.x1, y1 = p.y1, x2 = p.x2, y2 = p.y2;
        if (x1 > x2) std::swap(x1, x2), std::swap(y1, y2);
        int ca = clamp_cell(x1, w.cell, w.cols), cb = clamp_cell(x2, w.cell, w.cols);
        double slope = (y2 - y1) / (x2 - x1);
        for (int c = ca; c <= cb; ++c) {
            double xa = c == ca ? x1 : c * w.cell, xb = c == cb ? x2 : (c + 1) * w.cell;
            double ya = y1 + (xa - x1) * slope, yb = y1 + (xb - x1) * slope;
            int ra = clamp_cell(std::min(ya, yb), w.cell, w.rows), rb = clamp_cell(std::max(ya, yb), w.cell, w.rows);
            for (int r = ra; r <= rb; ++r)
                if (cell_slots(c, r)) return;
        }
        return;
    }
    int c0 = clamp_cell(p.bounds.left, w.cell, w.cols), c1 = clamp_cell(p.bounds.right, w.cell, w.cols);
    int r0 = clamp_cell(p.bounds.top, w.cell, w.rows), r1 = clamp_cell(p.bounds.bottom, w.cell, w.rows);
    if (c0 == c1 && r0 == r1) {
        // One cell holds each slot once (an entry lies in one layer): no stamps
        // to read or write, and the entries passed stay clean.
        for (int l = 0; l < CollisionWorld::kLayers; ++l) {
            if (!(layers >> l & 1)) continue;
            for (int s : w.cell_at(l, c0, r0))
                if (fn(s)) return;
        }
        return;
    }
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
            if (cell_slots(c, r)) return;
}

}  // namespace

namespace {

// The oldest instance the probe meets; with `any`, whichever it meets first,
// for the tests that only ask whether there is one.
Instance* meeting(Runner& r, const Probe& p, double target, bool prec, const Instance* exclude, bool solid_only,
                  bool any) {
    // With nothing ever made solid, a look for solids meets nothing: the grid
    // need not be brought up to date for it.
    if (solid_only && !SolidFlag::ever()) return nullptr;
    CollisionWorld& w = world(r);
    int type = -1;
    if (target == self_ref || target == other_ref || target >= kFirstId) {
        Instance* i = r.resolve_ref(target);
        if (!alive(i) || i == exclude || (solid_only && !i->solid)) return nullptr;
        w.flush_one(*i);  // the rest of the grid can wait
        Entry* e = entry_of(&w, *i);
        return e && e->in_cells && probe_meets(p, placed_mask(*e), prec) ? i : nullptr;
    }
    if (target != all) {
        w.flush(target, &p.bounds);
        if (!(target >= 0 && target < w.ntypes)) return nullptr;
        type = static_cast<int>(target);
    } else {
        // What waits out of this probe's reach is left waiting: the walk
        // passes over it by the box it lies in the grid with.
        w.place_moved();
        w.settle(&p.bounds, nullptr, solid_only);
    }
    // A large probe after a rare type (the hero, seen along a long look) is
    // cheaper tested against that type's few instances than cell by cell.
    double span_c = (p.bounds.right - p.bounds.left) / w.cell + 1, span_r = (p.bounds.bottom - p.bounds.top) / w.cell + 1;
    double reach = p.kind == ProbeKind::Segment ? span_c + span_r : span_c * span_r;
    // Fewer than eight, or than the cells it would walk; counted only as far as that decides.
    const double few = std::max(8.0, reach);
    int people = 0;
    if (type < 0) people = w.in_grid;
    else for (int d : r.type(type).descendants) if ((people += w.population[d]) >= few) break;
    if (people == 0) return nullptr;
    if (people < few) {
        r.collect(type < 0 ? all : double(type), w.scratch);
        for (Instance* i : w.scratch) {  // oldest first
            if (i == exclude || (solid_only && !i->solid)) continue;
            Entry* e = entry_of(&w, *i);
            if (e && e->in_cells && probe_meets(p, placed_mask(*e), prec)) return i;
        }
        return nullptr;
    }
    Instance* best = nullptr;
    const std::uint8_t* row = type >= 0 ? &w.below[std::size_t(type) * w.ntypes] : nullptr;
    const unsigned layers = type >= 0 ? w.layers_below[type] : CollisionWorld::kAllLayers;
    visit(w, p, layers, [&](int s) {
        Entry& e = g_entries[s];
        if (row && !row[e.type]) return false;  // the grid is flushed: its type is the instance's
        if (!boxes_touch(p.bounds, e.box)) return false;  // probe_meets starts with it
        if (best && e.serial > best->serial) return false;
        Instance* i = e.inst;
        if (i == exclude || i->destroyed || (solid_only && !i->solid)) return false;
        if (probe_meets(p, placed_mask(e), prec)) best = i;
        return any && best;
    });
    return best;
}

}  // namespace

Instance* find_meeting(Runner& r, const Probe& p, double target, bool prec, const Instance* exclude, bool solid_only) {
    return meeting(r, p, target, prec, exclude, solid_only, false);
}

bool meets_any(Runner& r, const Probe& p, double target, bool prec, const Instance* exclude, bool solid_only) {
    return meeting(r, p, target, prec, exclude, solid_only, true) != nullptr;
}

Nearby::Nearby(Runner& r, const Box& area, double type) : runner_(r), area_(area), type_(type) {
    CollisionWorld& w = world(r);
    if (!(type >= 0 && type < w.ntypes)) return;  // every probe is asked in full
    w.flush(type, &area);
    gathered_ = true;
    const int t = static_cast<int>(type);
    int people = 0;
    for (int d : r.type(t).descendants) people += w.population[d];
    if (people == 0) return;
    Probe around;
    around.kind = ProbeKind::Rect;
    around.bounds = area;
    const std::uint8_t* row = &w.below[std::size_t(t) * w.ntypes];
    // Everything a test inside the area could meet lies in the cells under it.
    visit(w, around, w.layers_below[t], [&](int s) {
        const Entry& e = g_entries[s];
        if (row[e.type] && boxes_touch(area, e.box) && !e.inst->destroyed) slots_.push_back(s);
        return false;
    });
}

bool Nearby::meets(const Probe& p, bool prec) const {
    const Box& b = p.bounds;
    const bool inside = b.left >= area_.left && b.right <= area_.right && b.top >= area_.top && b.bottom <= area_.bottom;
    if (!gathered_ || !inside) return meets_any(runner_, p, type_, prec, nullptr);
    // A slanting line walks only the cells it crosses, rounded as it steps:
    // once it may meet something, that walk gives the answer.
    const bool slanting = p.kind == ProbeKind::Segment && p.x1 != p.x2 && p.y1 != p.y2;
    for (int s : slots_) {
        Entry& e = g_entries[s];
        if (!boxes_touch(b, e.box)) continue;
        if (slanting) return meets_any(runner_, p, type_, prec, nullptr);
        if (probe_meets(p, placed_mask(e), prec)) return true;
    }
    return false;
}


namespace {

// Per mover's slot, the slot its last push met last: an enemy pushed out of
// another meets him again at most places of the next push, which the slot
// tells without a walk of the cells around.
std::vector<int> g_push_met;

// Whether a push's mask at a place meets the entry, exactly: a person's round
// mask against a stain's or a floor's box is settled by distance first.
bool push_meets(const Probe& p, Entry& e) {
    if (!boxes_touch(p.bounds, e.box)) return false;
    const Mask& m = placed_mask(e);
    if (int settled = disc_and_box_by_distance(p.mask, m)) return settled > 0;
    return probe_meets(p, m, true);
}

// Whether slot s holds an instance the push may meet that does meet the mask
// at p: what a walk of the cells under p would find it by.
bool slot_meets(const CollisionWorld& w, int s, const Probe& p, const Instance* exclude) {
    if (s < 0 || static_cast<std::size_t>(s) >= g_entries.size()) return false;
    Entry& e = g_entries[s];
    if (e.world != &w || !e.in_cells || !e.inst || e.inst == exclude || e.inst->destroyed) return false;
    return push_meets(p, e);
}

// Whether slot s holds an instance the push may meet whose box the mask at p
// lies inside by more than rounding: settled by distance alone, no exact test.
bool slot_holds(const CollisionWorld& w, int s, const Probe& p, const Instance* exclude) {
    if (s < 0 || static_cast<std::size_t>(s) >= g_entries.size()) return false;
    Entry& e = g_entries[s];
    if (e.world != &w || !e.in_cells || !e.inst || e.inst == exclude || e.inst->destroyed) return false;
    return boxes_touch(p.bounds, e.box) && disc_and_box_by_distance(p.mask, placed_mask(e)) > 0;
}

}  // namespace

int steps_until_clear(Runner& r, const MaskFrame& f, double x, double y, double dx, double dy, int count,
                      const Instance* exclude) {
    CollisionWorld& w = world(r);
    w.place_moved();
    if (!f.valid) return 0;
    if (w.in_grid == 0) w.settle(nullptr, nullptr);  // none placed: perhaps some waiting
    if (w.in_grid == 0) return 0;
    auto met_at = [&](double px, double py) {
        return meets_any(r, probe_mask(place_mask(f, px, py)), all, true, exclude);
    };
    // The places the slot met last time still meets need no walk: the same
    // answer, place by place, as the walk's. The rest go on from the first it misses.
    const Entry* mover = exclude ? entry_of(&w, *exclude) : nullptr;
    int* last_met = nullptr;
    if (mover) {
        const std::size_t ms = static_cast<std::size_t>(mover - g_entries.data());
        if (g_push_met.size() <= ms) g_push_met.resize(g_entries.size(), -1);
        last_met = &g_push_met[ms];
        w.ready(*last_met);  // tried by its box and mask below: placed where it is
    }
    // Each place's probe is placed where it lies, not built and copied out.
    Probe placed;
    placed.kind = ProbeKind::Mask;
    auto probe_at = [&](double px, double py) -> const Probe& {
        place_mask(f, px, py, placed.mask);
        placed.bounds = placed.mask.bbox;
        return placed;
    };
    int start = 0;
    if (last_met && *last_met >= 0) {
        // A disc and a box that both ends of the push meet by distance meet
        // all along it: the distance between two convex shapes, one moved
        // along a line, grows no larger between the ends than at them (and
        // the margin lies far above the places' rounding), and each side of
        // a box placed by additions moves one way only, so boxes that touch
        // at both ends touch between.
        if (count > 1) {
            double lx = x, ly = y;
            for (int j = 1; j < count; ++j) lx += dx, ly += dy;
            if (slot_holds(w, *last_met, probe_at(lx, ly), exclude) && slot_holds(w, *last_met, probe_at(x, y), exclude))
                return count;
        }
        while (start < count && slot_meets(w, *last_met, probe_at(x, y), exclude)) {
            ++start;
            x += dx, y += dy;
        }
        if (start == count) return count;
    }
    // A box moved along a line spans, on each side, from where it starts to
    // where it ends: a stretch of places is one walk of the cells under both.
    constexpr int kStretch = 32;
    std::vector<int>& near = w.swept;
    for (int k = start; k < count;) {
        const int m = std::min(kStretch, count - k);
        double lx = x, ly = y;
        for (int j = 1; j < m; ++j) lx += dx, ly += dy;
        Box a, b;
        place_box(f, x, y, a);
        place_box(f, lx, ly, b);
        const Box u{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
        if (!(std::isfinite(u.left) && std::isfinite(u.top) && std::isfinite(u.right) && std::isfinite(u.bottom))) {
            for (int j = 0; j < m; ++j, x += dx, y += dy)  // no stretch to speak of: place by place
                if (!met_at(x, y)) return k + j;
            k += m;
            continue;
        }
        Probe stretch;
        stretch.kind = ProbeKind::Rect;
        stretch.bounds = u;
        w.settle(&u, nullptr);
        near.clear();
        visit(w, stretch, CollisionWorld::kAllLayers, [&](int s) {
            const Entry& e = g_entries[s];
            if (boxes_touch(u, e.box) && e.inst != exclude && !e.inst->destroyed) near.push_back(s);
            return false;
        });
        for (int j = 0; j < m; ++j, x += dx, y += dy) {
            const Probe& p = probe_at(x, y);
            bool met = false;
            for (std::size_t n = 0; n < near.size() && !met; ++n) {
                Entry& e = g_entries[near[n]];
                met = push_meets(p, e);
                // What is met at one place is likely met at the next: it is tried first there.
                if (met) std::swap(near[0], near[n]);
            }
            if (!met) return k + j;
            if (last_met) *last_met = near[0];
        }
        k += m;
    }
    return count;
}

MaskFrame frame_of(Runner& r, const Instance& inst) {
    const Entry* e = entry_of(&world(r), inst);
    if (e && e->framed && !inst.destroyed) {
        const Shape& k = shape(*e);
        if (double(inst.image_xscale) == k.kxs && double(inst.image_yscale) == k.kys &&
            double(inst.sprite_index) == k.ksprite && double(inst.mask_index) == k.kmask &&
            float(inst.image_angle) == k.kangle)
            return k.frame;
    }
    return mask_frame(r.catalogue(), inst);
}

Mask current_mask_of(Runner& r, Instance& inst) {
    CollisionWorld& w = world(r);
    Entry* e = entry_of(&w, inst);
    if (!e || inst.destroyed) return mask_of(r.catalogue(), inst);
    return current_mask(*e);
}

Box current_box_of(Runner& r, Instance& inst) {
    CollisionWorld& w = world(r);
    Entry* e = entry_of(&w, inst);
    if (!e || inst.destroyed) {
        Mask m = mask_of(r.catalogue(), inst);
        return m.valid ? m.bbox : Box{inst.x, inst.y, inst.x, inst.y};
    }
    // Kept and not moved since: the box as it stands, without the refresh's call
    // (the stains on view ask for theirs every step).
    const Box* b = !inst.geometry_moved && e->cached ? (e->valid ? &e->box : nullptr) : current_box(*e);
    return b ? *b : Box{inst.x, inst.y, inst.x, inst.y};
}

bool instance_under_point(const Instance& inst, double x, double y) {
    return mask_contains(mask_of(Runner::current().catalogue(), inst), x, y, true);
}

namespace {

Instance* self_or_null() { return Runner::has_current() ? Runner::current().self() : nullptr; }

double id_of(const Instance* i) { return i ? i->id : noone; }

Instance* place_find(double x, double y, double obj, bool solid_only, bool any) {
    Runner& r = R();
    Instance* me = self_or_null();
    if (!me) return nullptr;
    Mask m = mask_at(r.catalogue(), *me, x, y);
    if (!m.valid) return nullptr;
    return meeting(r, probe_mask(m), obj, true, me, solid_only, any);
}

double test(const Probe& p, double obj, bool prec, bool notme) {
    return id_of(find_meeting(R(), p, obj, prec, notme ? self_or_null() : nullptr));
}

}  // namespace

bool place_meeting(double x, double y, double obj) { return place_find(x, y, obj, false, true) != nullptr; }
double instance_place(double x, double y, double obj) { return id_of(place_find(x, y, obj, false, false)); }
bool place_free(double x, double y) { return place_find(x, y, all, true, true) == nullptr; }
bool position_meeting(double x, double y, double obj) { return meets_any(R(), probe_point(x, y), obj, true, nullptr); }

double collision_point(double x, double y, double obj, bool prec, bool notme) {
    return test(probe_point(x, y), obj, prec, notme);
}
double collision_line(double x1, double y1, double x2, double y2, double obj, bool prec, bool notme) {
    return test(probe_segment(x1, y1, x2, y2), obj, prec, notme);
}
double collision_circle(double xc, double yc, double radius, double obj, bool prec, bool notme) {
    return test(probe_circle(xc, yc, radius), obj, prec, notme);
}
double collision_ellipse(double x1, double y1, double x2, double y2, double obj, bool prec, bool notme) {
    return test(probe_ellipse(x1, y1, x2, y2), obj, prec, notme);
}
double collision_rectangle(double x1, double y1, double x2, double y2, double obj, bool prec, bool notme) {
    return test(probe_rect(x1, y1, x2, y2), obj, prec, notme);
}

namespace {
bool on_segment(double px, double py, double x1, double y1, double x2, double y2) {
    if ((x2 - x1) * (py - y1) - (y2 - y1) * (px - x1) != 0) return false;
    return px >= std::min(x1, x2) && px <= std::max(x1, x2) && py >= std::min(y1, y2) && py <= std::max(y1, y2);
}
}  // namespace

bool point_in_triangle(double px, double py, double x1, double y1, double x2, double y2, double x3, double y3) {
    // A flat triangle (a line, or a point) holds only the points on it; the
    // sign test alone would take in every point of its line.
    if ((x2 - x1) * (y3 - y1) - (y2 - y1) * (x3 - x1) == 0)
        return on_segment(px, py, x1, y1, x2, y2) || on_segment(px, py, x2, y2, x3, y3) ||
               on_segment(px, py, x3, y3, x1, y1);
    double a = (x2 - x1) * (py - y1) - (y2 - y1) * (px - x1);
    double b = (x3 - x2) * (py - y2) - (y3 - y2) * (px - x2);
    double c = (x1 - x3) * (py - y3) - (y1 - y3) * (px - x3);
    return (a >= 0 && b >= 0 && c >= 0) || (a <= 0 && b <= 0 && c <= 0);
}

// ---------------------------------------------------------------------------
// The collision stage

void CollisionWorld::rest(int slot, const Instance& inst, std::uint64_t met_at, unsigned watch, int c0, int r0, int c1,
                          int r1) {
    wake_slot(*this, static_cast<std::size_t>(slot));  // one record a slot, whatever rested there before
    g_rest[slot] = {inst.serial, static_cast<int>(resting.size())};
    resting.push_back({met_at, slot, c0, r0, c1, r1, watch});
}

void CollisionWorld::wake(int slot) {
    const std::size_t at = static_cast<std::size_t>(g_rest[slot].at);
    g_rest[slot] = Rest{};
    resting[at] = resting.back();
    resting.pop_back();
    if (at < resting.size()) g_rest[resting[at].slot].at = static_cast<int>(at);
}

void CollisionWorld::wake_all() {
    for (const Resting& q : resting) g_rest[q.slot] = Rest{};
    resting.clear();
}

// Wakes the resting whose look a change of a group they watch, in a cell
// under them, has made stale. A group unchanged since the last sweep changed
// nowhere since then, and that sweep (or the seeker's own check as it came
// to rest, made later) found its cells unchanged since the look.
void CollisionWorld::wake_changed() {
    unsigned fresh = 0;
    for (int g = 0; g < watch_groups; ++g)
        if (group_at[g] > rest_swept) fresh |= 1u << g;
    rest_swept = changes;
    if (!fresh) return;
    for (std::size_t k = resting.size(); k-- > 0;) {
        const Resting& q = resting[k];
        const unsigned g = q.watches & fresh;
        if (g && !unchanged_since(q.met_at, g, q.c0, q.r0, q.c1, q.r1)) wake(q.slot);
    }
}

namespace {

// The stage passes over its seekers' instances, entries and kept finds, which
// lie far apart: each is asked for a few seekers ahead.
constexpr std::size_t kLookAhead = 8;
// At most this many instances of the types a seeker finds, and they are
// looked at one by one instead of the cells under it.
constexpr std::size_t kFew = 8;

void prefetch_entry(int s, bool with_finds) {
    if (s < 0 || static_cast<std::size_t>(s) >= g_entries.size()) return;
    const char* e = reinterpret_cast<const char*>(&g_entries[s]);
    __builtin_prefetch(e);
    __builtin_prefetch(e + 64);
    if (with_finds) __builtin_prefetch(&g_shapes[s].met_at);
}

}  // namespace

void run_collisions(Runner& r) {
    const auto& types = r.collision_types();
    if (types.empty()) return;
    CollisionWorld& w = world(r);
    w.place_moved();
    w.build_handles();
    w.wake_changed();
    const int n = w.ntypes;
    std::uint64_t gen = ++w.stage_gen;

    // The instances that look for contacts: types in index order, each type's
    // oldest first. A contact that runs only `nothing` on both sides, or whose
    // handlers are held off by their guards, is never sought; one is looked
    // for from the side that comes up first, unless that side is held off, so
    // a prop that only sits there stays out of the list altogether.
    w.order.clear();
    w.order_slots.clear();
    for (int t = 0; t < n; ++t) {
        // No seekers of a type not in the room; nothing to find while none
        // of the types it finds is in it (most types are absent: asked first).
        if (r.of_type(t).empty()) continue;
        bool any = false;
        for (int u : w.finds_list[t])
            if (w.population[u] > 0) {
                any = true;
                break;
            }
        if (!any) continue;
        const bool guarded = w.guarded[t];
        const bool restful = w.restful[t] && !w.resting.empty();
        const CollisionWorld::Seeking& sk = w.seeking[t];
        const std::uint8_t* plain = &sk.rows[0];
        const std::vector<Instance*>& list = r.of_type(t);
        const std::size_t m = list.size();
        for (std::size_t j = 0; j < m; ++j) {
            if (j + 2 * kLookAhead < m) __builtin_prefetch(list[j + 2 * kLookAhead]);
            if (j + kLookAhead < m && !(restful && rests(*list[j + kLookAhead])))
                prefetch_entry(list[j + kLookAhead]->grid_slot, false);
            Instance* i = list[j];
            if (!alive(i)) continue;
            // A resting seeker would find nothing: nothing to list.
            if (restful && rests(*i)) continue;
            Entry* e = entry_of(&w, *i);
            if (!e || !e->in_cells) continue;
            e->gen = gen;
            e->pos = static_cast<int>(w.order.size());
            e->want = guarded ? guarded_row(sk, std::size_t(n) + 1, *i) : plain;
            w.order.push_back(i);
            w.order_slots.push_back(i->grid_slot);
        }
    }

    // Every overlapping pair once, taken when its first side comes up.
    w.pairs.clear();
    w.late.clear();
    std::vector<Instance*>& partners = w.scratch;
    Probe p;  // the walk needs only the seeker's box: its mask is not copied in
    p.kind = ProbeKind::Mask;
    const std::size_t seekers = w.order.size();
    int few_for = -1;
    bool few_only = false;
    for (std::size_t k = 0; k < seekers; ++k) {
        if (k + kLookAhead < seekers) prefetch_entry(w.order_slots[k + kLookAhead], true);
        Instance* a = w.order[k];
        Entry& ea = g_entries[w.order_slots[k]];
        const int ta = ea.type;  // the grid is flushed: the instance's
        const std::uint8_t* mine = ea.want;
        const unsigned layers = mine[n];
        if (!layers) continue;  // held off from everything it finds
        const std::uint8_t* finder = &w.finds[std::size_t(ta) * n];
        Shape& ka = shape(ea);
        const Box& pa = ea.box;
        const Mask* ma = nullptr;  // placed when a candidate's box meets it
        const int slot_a = w.order_slots[k];
        p.bounds = pa;
        partners.clear();
        // A seeker none of whose finds seeks it back (but its own kind) meets
        // what it met at its last look while neither it nor anything it finds
        // under it has changed since (shells at rest by a wall, footprints):
        // nothing there to look at again.
        const bool one_sided = w.one_sided[ta];
        if (one_sided && ka.met_at > w.rebuilt_at && ka.remade_at < ka.met_at &&
            w.unchanged_since(ka.met_at, w.watches[ta], ea.c0, ea.r0, ea.c1, ea.r1)) {
            if (ka.met.empty()) {
                // Still since its last look: it rests (one that moves every
                // step would only be woken again).
                if (w.restful[ta]) w.rest(slot_a, *a, ka.met_at, w.watches[ta], ea.c0, ea.r0, ea.c1, ea.r1);
                continue;
            }
            for (int s : ka.met)
                if (!g_entries[s].inst->destroyed) partners.push_back(g_entries[s].inst);
            for (Instance* b : partners) w.pairs.push_back({a, b, ta, b->object_index});
            continue;
        }
        auto consider = [&](int s) __attribute__((always_inline)) {
            Entry& eb = g_entries[s];
            if (!mine[eb.type] || s == slot_a) return false;  // the grid is flushed: its type is the instance's
            // The pair is the finder's: the side whose type finds the other's,
            // the earlier of two that both find. When that is the partner, it
            // took the pair in its own turn unless its guard held it off.
            const bool fa = finder[eb.type];
            const bool theirs = eb.gen == gen && w.finds[std::size_t(eb.type) * n + ta] && (!fa || eb.pos < static_cast<int>(k));
            if (theirs ? !w.guarded[eb.type] || eb.want[ta] : !fa) return false;
            const Box& q = eb.box;  // masks_meet starts with it
            if (!(pa.left < q.right && q.left < pa.right && pa.top < q.bottom && q.top < pa.bottom)) return false;
            Instance* b = eb.inst;
            if (b->destroyed) return false;
            // Test in a fixed order so both sides would see the same answer.
            if (!ma) ma = &placed_mask(ea);
            const Mask& mb = placed_mask(eb);
            bool meet = ea.serial < eb.serial ? masks_meet(*ma, mb, true) : masks_meet(mb, *ma, true);
            if (!meet) return false;
            if (theirs) w.late.push_back({eb.pos, a->serial, {b, a, eb.type, ta}});
            else partners.push_back(b);
            return false;
        };
        // What it finds may be only a few instances in all (walls that find
        // bullets): those are looked at themselves rather than every cell
        // under it. Each one whose box meets it lies in a cell it walks, and
        // what is found is put in order below, so the finds are the walk's.
        if (ta != few_for) {  // seekers come type by type: counted once a type
            few_for = ta;
            std::size_t few = 0;
            const std::uint8_t* row = &w.seeking[ta].rows[0];
            for (int u : w.finds_list[ta])
                if (row[u] && (few += r.of_type(u).size()) > kFew) break;
            few_only = few <= kFew && !w.guarded[ta];  // a guarded seeker's row is its own
        }
        if (!few_only) {
            visit(w, p, layers, consider);
        } else {
            for (int u : w.finds_list[ta]) {
                if (!mine[u]) continue;
                for (Instance* i : r.of_type(u))
                    if (const Entry* e = entry_of(&w, *i); e && e->in_cells) consider(i->grid_slot);
            }
        }
        std::sort(partners.begin(), partners.end(), [](const Instance* x, const Instance* y) { return x->serial < y->serial; });
        if (one_sided) {
            ka.met.clear();
            for (Instance* b : partners) ka.met.push_back(b->grid_slot);
            ka.met_at = ++w.changes;
        }
        for (Instance* b : partners) w.pairs.push_back({a, b, ta, b->object_index});
    }
    if (!w.late.empty()) {
        // The pairs are in their finders' order, each finder's by serial: the
        // late ones go in among them by the same key.
        std::sort(w.late.begin(), w.late.end(), [](const CollisionWorld::Late& x, const CollisionWorld::Late& y) {
            return x.pos != y.pos ? x.pos < y.pos : x.serial < y.serial;
        });
        w.merged.clear();
        std::size_t j = 0;
        for (const CollisionWorld::Contact& c : w.pairs) {
            const int pos = entry_of(&w, *c.a)->pos;
            while (j < w.late.size() &&
                   (w.late[j].pos < pos || (w.late[j].pos == pos && w.late[j].serial < c.b->serial)))
                w.merged.push_back(w.late[j++].c);
            w.merged.push_back(c);
        }
        for (; j < w.late.size(); ++j) w.merged.push_back(w.late[j].c);
        w.pairs.swap(w.merged);
    }

    // Then the handlers: both sides of each pair, unless one is gone meanwhile.
    // The second side answers to the contact as it was found: a pane that the
    // first handler has turned into a broken frame still meets the bullet as a pane.
    for (std::size_t k = 0; k < w.pairs.size(); ++k) {
        const CollisionWorld::Contact c = w.pairs[k];
        r.collide(*c.a, *c.b, c.type_b);
        r.collide(*c.b, *c.a, c.type_a);
    }
}

void PartDeleter::operator()(CollisionWorld* p) const { delete p; }

}  // namespace eng

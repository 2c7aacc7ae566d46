// The collision part's state for one runner: the uniform grid of instance
// masks kept up to date as instances move, the runner's paths and its
// pathfinding grids. Internal to the engine.
#pragma once

#include <bit>
#include <cstdint>
#include <functional>
#include <span>
#include <utility>
#include <vector>

#include "engine/geometry.h"
#include "engine/runner.h"

namespace eng {

// A path's points and what it is drawn as, with the polyline walked along it.
struct PathData {
    bool exists = false;
    std::uint64_t owner = 0;  // the serial of the instance it is freed with, 0 for none
    PathInfo info;
    bool dirty = true;
    // Since `line` was last made (straight and open), only the first and last
    // points were written: a chaser's route given again, its cells in place.
    bool ends_moved = false;
    std::uint64_t route = 0;  // the kept route whose cells its points hold between the ends, 0 for none
    std::vector<PathPoint> line;  // the walked polyline (the curve, for smooth paths)
    std::vector<double> along;    // distance from the start to each point of `line`
    std::vector<double> seg;      // the length of each piece of `line`, from the point before
    double length = 0;
};

// One word a cell, (hc + 2) x (vc + 2) with a blocked border around the cells.
// A blocked cell holds kWall; a free one the stamp of the last search that
// reached it, `base` plus its distance from that search's start, so a search
// never has to clear what the one before it left.
struct MpGrid {
    static constexpr std::uint32_t kWall = 0xffffffffu;
    bool exists = true;
    std::uint64_t owner = 0;  // the serial of the instance it is freed with, 0 for none
    double left = 0, top = 0, cellw = 1, cellh = 1;
    int hc = 0, vc = 0;
    std::vector<std::uint32_t> cells;
    std::uint32_t base = 1;  // stamps below it are from earlier searches
    // Floods from the goals of the searches, each grown only as far as the
    // searches for it have needed, kept while the cells stay as they are, for
    // the many chasers that hunt the same point (some of them an older point:
    // several are kept, the one used longest ago given up for a new one). A
    // goal flooded once before is likely to come back again (a hero walking to
    // and fro brings the chase back to the cells it hunted), so its flood is
    // kept apart, among as many as a bounded room holds; the rest share a few
    // that stay warm in the cache.
    // Every cell a flood has taken out of `queue` holds in `to_goal` its
    // `base` plus its steps to the goal and, in `toward`, one bit per step (in
    // the search's order) that leads one nearer; a blocked cell holds kWall,
    // and words below `base` are left from earlier floods, so a new flood
    // clears nothing.
    std::uint64_t version = 0;  // counts changes to the blocked cells
    struct GoalKey {
        int goal = -1;
        bool diag = false;
        std::uint64_t version = 0;
        bool operator==(const GoalKey&) const = default;
    };
    struct GoalFlood {
        GoalKey key;
        std::uint64_t used = 0;  // when a search last took it
        std::uint32_t base = 1;
        std::uint64_t walls = 0;  // the `version` whose blocked cells `to_goal` holds
        std::vector<std::uint32_t> to_goal;
        std::vector<std::uint8_t> toward;  // only while keeps_toward; else found from to_goal when needed
        bool keeps_toward = true;
        std::vector<int> queue;
        std::size_t head = 0, tail = 0;
        bool lasting = false;  // one of those kept apart for goals that come back
    };
    static constexpr int kFloods = 4;  // searches with no kept flood after which goals are searched for from the start
    std::vector<GoalFlood> floods;
    std::vector<int> flood_at;  // per goal cell, the flood last begun from it, -1 for none
    std::vector<std::uint8_t> flooded;  // per goal cell, whether a flood has been begun from it
    std::uint64_t searches = 0;
    std::uint64_t last_kept = 0;  // the last search that found its goal's flood kept
    GoalKey asked;                // the last goal searched for without a flood
    // The routes last found (or not) from a start cell to a goal cell over
    // these very cells: a route is the same for the same two cells, so an
    // enemy who asks again before he leaves his cell, or before the hunted
    // point leaves its own, is given the one found before; and a chase that
    // comes back over the cells of an earlier one (the hunted point walking
    // to and fro) is given those found then.
    struct KeptRoute {
        int start = -1;
        GoalKey goal;
        bool found = false;
        std::vector<int> cells;  // the cells between the start's and the goal's
        std::uint64_t serial = 0;  // new each time its cells are written, never 0 once they are
    };
    static constexpr int kRoutes = 4096;
    // A grid whose chasers have asked for as many new routes as it keeps
    // (a hero walking to and fro, lap after lap) keeps this many instead.
    static constexpr int kMostRoutes = 16384;
    std::vector<KeptRoute> routes;  // kRoutes, made at the first search, or kMostRoutes
    std::size_t routes_written = 0;  // new routes kept since `routes` was made
    // Per path: the slot of the route last written into it. A chaser who has
    // walked on along his route to the same goal asks from one of its cells.
    std::vector<int> walked;
    // Until which search a route from a flood is left to the search over its
    // routes' cells: a look back from the goal that gave up (walls winding
    // between the two ends) will likely give up again on the same level.
    std::uint64_t looks_resume = 0;
    // Per column and per row of the padded cells, the room point a route
    // passes at a cell's centre (whole px), worked out once.
    std::vector<double> centre_x, centre_y;
    int at(int h, int v) const { return (v + 1) * (hc + 2) + (h + 1); }
    bool blocked(int i) const { return cells[i] == kWall; }
    void set_blocked(int i, bool b) {
        cells[i] = b ? kWall : 0;
        ++version;
    }
};

struct CollisionWorld {
    explicit CollisionWorld(Runner& r);
    ~CollisionWorld();
    CollisionWorld(const CollisionWorld&) = delete;
    CollisionWorld& operator=(const CollisionWorld&) = delete;

    Runner& runner;

    // --- The instance grid --------------------------------------------------
    double cell = 64;  // px
    int cols = 1, rows = 1;
    double room_w = -1, room_h = -1;
    // Slots of the masks each cell overlaps, in four layers of cols x rows:
    // the types some collision handler seeks whatever its guards say; those
    // sought only while a guard holds (flying drops, which only a drop grown
    // to fuse looks for), walked by few; the quiet ones (stains, shells at
    // rest ...) that only a query naming them or `all` needs to walk past;
    // then those sought by their own kind alone (footprints), which only
    // their own kind walks.
    std::vector<std::vector<int>> cells;
    static constexpr int kSought = 0, kGuarded = 1, kQuiet = 2, kOwn = 3, kLayers = 4;
    static constexpr unsigned kAllLayers = (1u << kLayers) - 1;  // a walk of every layer
    std::vector<std::uint8_t> layer_of;      // per exact type: its layer
    std::vector<std::uint8_t> layers_below;  // per type: bit l set when a type below it lies in layer l
    std::vector<int>& cell_at(int layer, int c, int r) {
        return cells[(std::size_t(layer) * rows + r) * cols + c];
    }
    // Slots whose instance moved since the grid last placed it, each with its
    // type when it first moved: a query after one type brings only that type's up to date.
    struct Moved {
        int slot, type;
    };
    std::vector<Moved> dirty;
    // Per type: the moved entries of it and its descendants on the list, so
    // that a query after a type none of whose instances moved looks at none.
    std::vector<int> moved_under;
    std::vector<std::vector<int>> ancestors;  // per exact type: itself and every type above it
    void note_moved(int slot, int type) {
        dirty.push_back({slot, type});
        if (type >= 0 && type < ntypes) {
            for (int a : ancestors[type]) ++moved_under[a];
            if (watching && watch_off[type]) note_since(slot);
        }
    }
    // Moved instances of the quiet types that seek nothing (smoke growing and
    // turning every step, the bodies under people): the collision stage never
    // reads them, so they are placed only when a query could find them. Each
    // keeps a box holding both the box the grid's walk would test it by and
    // wherever its mask now lies; it holds until the instance moves again,
    // which notes it as moved once more. Few queries settle the waiting (in
    // some rooms a few hundred over thousands of puffs' steps), so that box
    // is measured only when one does: until then the entry lies in no bucket
    // and is listed as unmeasured.
    struct Waiting {
        Box reach;
        double source;  // the index its mask's sprite was read by
        int ex, ey;     // and that sprite's extents, in whole pixels as it gives them
        int slot, type;
        int bucket, in_bucket;  // where it is listed in `waiting_cells`; bucket -1 while unmeasured
    };
    std::vector<Waiting> waiting;
    // The slots whose waiting entries await their measure, in the order they
    // were listed; some may have been placed or measured since.
    std::vector<int> unmeasured;
    // The waiting listed by the bucket of cells their reach's top left corner
    // lies in, so that a query looks only at those near its probe: the
    // bullets' looks come a dozen a frame, a hundred puffs waiting.
    static constexpr int kBucketCells = 2;
    std::vector<std::vector<int>> waiting_cells;
    int bucket_cols = 1, bucket_rows = 1;
    double reach_w = 0, reach_h = 0;  // the widest and tallest reach listed since the list was last empty
    std::vector<int> waiting_under;      // per type: the waiting of it and its descendants
    std::vector<std::uint8_t> may_wait;  // per exact type
    // Places the waiting of the types `row` marks (every type when null) whose
    // reach meets `reach` (every one when null); those not solid stay when
    // only solid ones are sought.
    void settle(const Box* reach, const std::uint8_t* row, bool solid_only = false);
    // Brings one instance's entry up to date for a query on it alone.
    void flush_one(Instance& inst);
    // Brings up to date a slot that may be waiting.
    void ready(int slot);
    // The slots among those on the list that may hold an instance switched off
    // (switched off, or moved or added while off) since the list was last
    // emptied: the wake looks for moved sleepers there, not over every moved one.
    std::vector<int> sleepy;
    void note_sleepy(int slot) {
        sleepy.push_back(slot);
        if (watching) note_since(slot);
        note_if_held(slot);
    }
    // A waiting entry not measured since it moved stays noted as moved, and
    // its further moves tell nothing (its reach is measured from where it is
    // when a query wants it). Going to sleep must still reach the moved list.
    void note_if_held(int slot);
    std::uint64_t type_changes_seen = 0;  // the runner's count when the list was last flushed whole
    std::vector<int> population;          // per exact type: instances in the grid
    int in_grid = 0;
    std::uint32_t stamp = 0;              // visit marks, so a query sees each slot once
    int ntypes = 0;
    std::vector<std::uint8_t> below;      // below[a * ntypes + b]: b is a or one of its descendants
    std::vector<std::uint8_t> handles;    // handles[a * ntypes + b]: a has a handler for contacts with b
    // seeks[a * ntypes + b]: a has a handler for b, and a contact between them
    // runs something on one side or the other (not only `nothing`).
    std::vector<std::uint8_t> seeks;
    // finds[a * ntypes + b]: a seeks b, and b's instances do not come up before
    // a's to find the contact themselves (types come up in index order).
    std::vector<std::uint8_t> finds;
    std::vector<std::vector<int>> finds_list;  // per type: the types b it finds or may walk for
    std::vector<std::uint8_t> one_sided;       // per type: none of the types it finds seeks it, but its own
    // Per type: one_sided, and its own kind does not seek it either, so no
    // other seeker's walk reads its place in the stage's order.
    std::vector<std::uint8_t> restful;
    // Per type: the distinct guards of its collision handlers (kGuards at most:
    // any more are taken as always holding), and for each combination of them
    // (bit g set while guards[g] holds) a row of ntypes + 1 bytes: the types an
    // instance walks for, then the layers they lie in. With no guards a row is
    // `finds`; held off, a finder leaves out what only its guard would answer,
    // and a side that is not the finder walks for the contacts its partner left.
    static constexpr int kGuards = 4;
    struct Seeking {
        std::vector<Guard> guards;
        std::vector<std::uint8_t> rows;
    };
    std::vector<Seeking> seeking;
    std::vector<std::uint8_t> guarded;  // per type: its rows are not all `finds` (guards on its side or its partners')
    // What a seeker that keeps its last finds (one none of whose finds seeks
    // it back) must watch: the types it finds, in groups of those found by the
    // same seekers, so a shell by a wall is not sent to look again each time
    // an enemy walks over it. Per cell and group: when something of the group
    // last came, went, moved or changed its mask there, counted on `changes`,
    // which only grows. Types no such seeker finds are not watched.
    static constexpr int kWatches = 8;  // groups; further ones share the last
    static constexpr std::uint8_t kUnwatched = 0xff;
    std::vector<std::uint8_t> watch_of;  // per exact type: its group, or kUnwatched
    std::vector<std::uint8_t> watches;   // per type: bit g set when it finds a type of group g
    int watch_groups = 0;
    std::uint8_t watch_group(int type) const {
        if (type < 0 || std::size_t(type) >= watch_of.size() || watch_of[type] >= watch_groups) return kUnwatched;
        return watch_of[type];
    }
    std::vector<std::uint64_t> changed_at;  // watch_groups x rows x cols
    // Each group's latest change anywhere: the walls a resting case finds seldom
    // change at all, so its cells need no look.
    std::uint64_t group_at[kWatches] = {};
    std::uint64_t changes = 0, rebuilt_at = 0;
    bool unchanged_since(std::uint64_t t, unsigned groups, int c0, int r0, int c1, int r1) const {
        for (; groups; groups &= groups - 1) {
            const int g = std::countr_zero(groups);
            if (group_at[g] < t) continue;
            const std::uint64_t* at = &changed_at[std::size_t(g) * rows * cols];
            for (int r = r0; r <= r1; ++r)
                for (int c = c0; c <= c1; ++c)
                    if (at[std::size_t(r) * cols + c] >= t) return false;
        }
        return true;
    }
    // Seekers of a restful type whose last look found nothing and that have
    // kept it since, while nothing it depends on changes: another look would
    // find nothing again and touch nothing, so the stage leaves them out of
    // its order. A change to the seeker's mask or cells wakes it at once; a
    // change of a watched group in its cells wakes it when the next stage
    // looks (`rest_swept`).
    struct Resting {
        std::uint64_t met_at;
        int slot;
        int c0, r0, c1, r1;
        unsigned watches;
    };
    std::vector<Resting> resting;
    std::uint64_t rest_swept = 0;  // `changes` when the stage last woke those whose cells changed
    void rest(int slot, const Instance& inst, std::uint64_t met_at, unsigned watches, int c0, int r0, int c1, int r1);
    void wake(int slot);
    void wake_all();
    void wake_changed();
    std::size_t handles_for = 0;          // collision types the table was built for
    std::uint64_t stage_gen = 0;
    std::vector<Instance*> scratch, order, woken;
    std::vector<int> order_slots;  // the collision stage's seekers' slots, beside `order`
    std::vector<int> swept;  // the slots a sweep may meet
    struct Contact {
        Instance *a, *b;
        int type_a, type_b;  // as they were when the contact was found
    };
    std::vector<Contact> pairs;
    // Contacts found from their later side, the earlier one held off by its
    // guard: each goes back into its place, by its earlier side's place in the
    // order and then the later side's serial.
    struct Late {
        int pos;
        std::uint64_t serial;
        Contact c;
    };
    std::vector<Late> late;
    std::vector<Contact> merged;

    std::vector<std::vector<int>> sleepers;  // per cell: slots of inactive instances there

    void add(Instance& inst);
    void remove(Instance& inst);
    // Empties every cell, before each of the world's instances is removed.
    void clear_cells();
    void flush();  // brings the whole grid up to date, the waiting too
    // Brings the grid up to date but for the waiting: every query starts with
    // it, and a query that may find the waiting settles them first.
    void place_moved();
    // Brings up to date what a query after `target` (a type, or `all`) reads
    // within `reach` (everywhere when null): the instances of that type and
    // its descendants, or every one.
    void flush(double target, const Box* reach = nullptr);
    std::uint32_t next_stamp();
    // The inactive instances whose mask's box (or position, without a mask)
    // meets the closed region, in no particular order. w and h must not be negative.
    void sleepers_in(double l, double t, double w, double h, std::vector<Instance*>& out);
    // The same over several regions at once, each given by its sides (the right
    // one its left plus its width, the bottom its top plus its height): those
    // that meet any of them, each once.
    void sleepers_in(std::span<const Box> regions, std::vector<Instance*>& out);
    // Switches off, from the newest, the `on` instances of the list that are
    // on, but for those sleepers_in over the regions would wake again at once.
    void switch_off_unless_woken(const std::vector<Instance*>& list, int on, std::span<const Box> regions);
    // The room changed size since the grid was laid out: the next query lays it out again.
    bool stale_size() const { return runner.room_width != room_w || runner.room_height != room_h; }
    // For instance_switch_then_wake: the switches last asked for, and what
    // they come to per exact type (-1 untouched, or on or off), with the types they name.
    std::vector<std::pair<double, bool>> switches_seen;
    std::vector<signed char> switched;
    std::vector<int> switched_types;
    std::vector<int> switched_on;  // those of switched_types the switches leave on, in the same order
    std::vector<Box> near_regions;
    // What the last pass left, so that the next looks only at what may have
    // changed its side of the regions' edges: the instances of the types it
    // switches off that it left on, each with the box it was judged by; the
    // slots noted since (an instance of those types that moved, was made or
    // switched on, or any instance that went to sleep or moved asleep); and
    // those whose grid entry was still waiting for an update, which may move
    // again without a note.
    struct Kept {
        Box box;
        std::uint64_t serial;
        int slot;
    };
    std::vector<Kept> kept;  // in no order
    // Those whose box meets `inner`, which lies within the first region as long
    // as that region holds it: they meet it too, so the pass need not look at
    // them until the first region no longer holds `inner`. The view drifts a
    // few px a step; most of what it shows lies well inside it.
    std::vector<Kept> deep;
    Box inner{};
    bool inner_holds = false;
    // per slot: its record's place in `kept` plus one, minus its place in `deep`
    // plus one, 0 for none
    std::vector<int> kept_at;
    void forget_kept(int slot);
    // A record's mark in kept_at: its place plus one, negative in `deep`.
    int mark_of(const std::vector<Kept>& list, std::size_t at) const {
        const int m = static_cast<int>(at + 1);
        return &list == &deep ? -m : m;
    }
    // The last record of the list comes into the place of the one that goes.
    void drop_from(std::vector<Kept>& list, std::size_t at);
    void move_to(std::vector<Kept>& from, std::size_t at, std::vector<Kept>& to);
    void keep(const Kept& k);  // in `deep` when its box meets `inner`
    std::vector<int> since, carry, looked, dozing;
    std::vector<std::uint8_t> watch_off;  // per exact type: the pass switches it off
    std::vector<Box> last_near;
    bool watching = false;  // the pass's memory holds; the notes are kept
    std::uint64_t watched_rebuilt = 0, watched_type_changes = 0;
    void note_since(int slot) {
        // A room the pass no longer runs in stops keeping notes: its next pass looks at everything.
        if (since.size() >= kSinceCap) {
            watching = false;
            since.clear();
            return;
        }
        since.push_back(slot);
    }
    static constexpr std::size_t kSinceCap = std::size_t(1) << 16;
    // Whether the next pass over `regions` may start from what the last one left.
    bool pass_holds(std::size_t regions) const;
    // After a pass over every instance: remembers what it left. `switched`
    // per exact type as the pass took it (0 off), `named` the types it set.
    void pass_done(const std::vector<signed char>& switched, const std::vector<int>& named, std::span<const Box> regions);
    // The pass again from what the last one left (pass_holds), the types it
    // switches on already switched: switches off those of the types it
    // switches off that left the regions, and wakes every sleeper that meets them.
    void pass_again(std::span<const Box> regions);
    struct Span {
        int a, b;  // the cells a to b, none when a > b
    };
    // Along one axis, the cells whose every point within [gl, gr] lies within [hl, hr].
    Span covered(double gl, double gr, double hl, double hr, int count) const;
    void build_handles();
    void build_layers();  // after build_handles: which layer each type lies in

    // --- Paths and pathfinding grids -----------------------------------------
    std::vector<PathData> paths;  // the catalogue's first, then those made at run time
    std::vector<MpGrid> grids;    // a freed slot is given to the next grid
    std::vector<int> bfs_queue;

private:
    void update(int slot);
    bool wait(int slot, int type);  // whether the moved slot waits rather than being placed now
    void list_unmeasured(int slot);
    // Finds a waiting slot's reach and lists it in its bucket; false when it has none.
    bool measure(int slot);
    // Measures the unmeasured of the types `row` marks (every type when null).
    void measure_unmeasured(const std::uint8_t* row);
    void unwait(int slot);
    void take_from_bucket(const Waiting& w);
    void sleep(int slot);
    void unsleep(int slot);
    void insert(int slot);
    void erase(int slot);
    void shift(int slot, int c0, int r0, int c1, int r1);
    // Only what a keeping seeker finds is remembered as met: the rest (drops,
    // bullets, people) pass this at once, without a call.
    void mark_changed(int type, int c0, int r0, int c1, int r1) {
        const std::uint8_t g = watch_group(type);
        if (g != kUnwatched) stamp_changed(g, c0, r0, c1, r1);
    }
    void stamp_changed(std::uint8_t group, int c0, int r0, int c1, int r1);
    void rebuild();
    std::function<void(Instance&)> prev_add_, prev_remove_;
};

// The runner's collision part, made on first use.
CollisionWorld& world(Runner& r);
PathData* path_data(Runner& r, double index);  // null when no such path
const PathData& path_ready(PathData& p);       // its polyline, computed when stale

}  // namespace eng

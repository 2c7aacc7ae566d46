// The runner: object types and their handlers, the room's instances, the
// frame in its fixed order, rooms, and the services handlers call.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/catalogue.h"
#include "engine/events.h"
#include "engine/input.h"
#include "engine/instance.h"

namespace eng {

using Handler = std::function<void(Instance& self)>;

// A handler that does nothing on purpose. Registered as one, it still stands in
// front of a parent's handler for the same event, as any handler does; and the
// collision stage knows that a contact answered only by it on both sides needs
// no test at all.
void nothing(Instance& self);

// What must hold for a handler to do anything beyond the default: a collision
// or step handler does nothing while it is false, a Draw handler only draws the
// instance itself. Registered beside the handler, it lets a stage leave the call
// out (the collision stage, a contact whose handlers on both sides are held
// off). The game promises it reads the instance only and does not change while
// the stage runs.
using Guard = bool (*)(const Instance& self);

// What a guard reads. `watched`: only the motion (speed, direction, their parts,
// gravity, the path) and the tracked fields (position, sprite, scales, angle,
// mask), whose writes tell the instance. Then a step guard found false stays
// false until one of them is written, and the stage leaves the instance out
// of its list until then instead of asking again each step.
enum class GuardReads { anything, watched };

constexpr double noone = -4;
constexpr double self_ref = -1;
constexpr double other_ref = -2;
constexpr double all = -3;

struct CollisionWorld;  // collision.cpp
struct Mask;            // geometry.h
struct Box;             // geometry.h
struct DrawState;       // draw.cpp
struct AudioState;      // audio.cpp
// Each part frees its own state, so the runner needs none of their definitions.
struct PartDeleter {
    void operator()(CollisionWorld* p) const;
    void operator()(DrawState* p) const;
    void operator()(AudioState* p) const;
};

// Something the headless runner writes to --events: room changes, sounds,
// texts drawn, runtime errors.
struct LoggedEvent {
    std::int64_t step = 0;
    std::string type;
    std::string text;
    double x = 0, y = 0;
    bool has_pos = false;
};

struct ObjectType {
    ObjectInfo info;
    std::vector<int> children;     // direct children
    std::vector<int> descendants;  // itself and every type below it
    std::unordered_map<std::uint64_t, Handler> own;  // handlers written for this type
    std::unordered_map<std::uint64_t, bool> own_nothing;  // which of them are `nothing`
    std::unordered_map<std::uint64_t, Guard> own_guard;   // handlers' guards
    std::unordered_map<std::uint64_t, bool> own_watched;  // guards that read watched fields only
};

// A handler found for a type, possibly inherited from an ancestor.
struct Resolved {
    const Handler* fn = nullptr;
    int defined_in = -1;
    bool does_nothing = false;  // the handler found is `nothing`
    Guard guard = nullptr;      // while false, the handler found does nothing beyond the default (see Guard)
    void (*plain)(Instance&) = nullptr;  // the same handler when it is a plain function: called directly
    bool watched = false;  // the guard reads watched fields only (GuardReads::watched)
};

class Runner {
public:
    explicit Runner(Catalogue catalogue);
    ~Runner();
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    // The runner that free functions (instance_create, random, ...) act on.
    // Inline: every drawing and game call asks for it first, and a call would
    // make its caller keep its values on the stack across it.
    static Runner& current() {
        if (!current_) no_current();
        return *current_;
    }
    static bool has_current() { return current_ != nullptr; }
    void make_current() { current_ = this; }

    const Catalogue& catalogue() const { return cat_; }

    // --- Types and handlers -------------------------------------------------
    // A second handler for the same object and event is an error (RuntimeError).
    void on(int object, Event e, Handler h);
    // A collision, Draw, begin, step or end step handler with its guard (see
    // Guard): while the guard is false its stage leaves the call out.
    void on(int object, Event e, Handler h, Guard guard, GuardReads reads = GuardReads::anything);
    // Resolves inheritance and per-stage type lists; called once all handlers are in.
    void finalise();
    const ObjectType& type(int object) const { return types_.at(object); }
    int type_count() const { return static_cast<int>(types_.size()); }
    bool is_ancestor(int ancestor, int object) const;  // true for the object itself
    Resolved resolve(int object, Event e) const;
    // For a contact: the handler of `object` for the nearest type on `target`'s chain.
    Resolved resolve_collision(int object, int target) const;
    // Types that handle (or inherit) at least one collision, and their targets.
    const std::vector<int>& collision_types() const { return collision_types_; }
    const std::vector<int>& collision_targets(int object) const { return collision_targets_[object]; }
    // Runs a's handler for its contact with b (b as other); false when it has none.
    // `as_type`, when given, is the type b had when the contact was found: a
    // handler that changed b meanwhile does not change which handler a runs.
    bool collide(Instance& a, Instance& b, int as_type = -1);

    // --- Instances ----------------------------------------------------------
    Instance& create(double x, double y, int object);  // runs Create inside the call
    void destroy(Instance& inst, bool run_destroy = true);
    void change(Instance& inst, int object, bool perf);
    void set_active(Instance& inst, bool active);
    Instance* find_id(double id) const;
    // Whether an entry of a thread-wide list (Instance::moving) is this room's own.
    bool holds(const Instance* i) const { return ours(i); }
    // First active instance of an object (and its descendants), or the instance itself.
    Instance* first(double ref) const;
    // Every active instance a reference stands for, oldest first.
    void collect(double ref, std::vector<Instance*>& out) const;
    // All instances of the room, oldest first, active or not (destroyed ones skipped by callers).
    const std::vector<Instance*>& instances() const { return order_; }
    // The instances of one exact type (not its descendants), oldest first, active or not.
    const std::vector<Instance*>& of_type(int object) const { return by_type_[object]; }
    int count(double ref) const;
    // Of the type's own list alone (not its children's): how many are on and not destroyed.
    int count_own(int type) const { return live_[type]; }
    Instance* nearest(double x, double y, double ref) const;

    // --- The running handler's context --------------------------------------
    Instance* self() const { return ctx_.self; }
    Instance* other() const { return ctx_.other; }
    Event running_event() const { return ctx_.event; }
    // Runs one event of one instance (nothing when its type has no handler).
    bool perform(Instance& inst, Event e, Instance* other = nullptr);
    void perform_inherited();
    void with(double ref, const std::function<void(Instance&)>& fn);
    Instance* resolve_ref(double ref) const;  // self, other, an id or an object's first

    // Reads and writes through a reference, as the engine does them.
    Value get(double ref, Var v, const Value& preset = 0.0) const;
    void set(double ref, Var v, const Value& value);

    // --- Rooms and the frame ------------------------------------------------
    void start(int room);  // enters the first room; Game Start and Room Start run
    // One frame. Returns false once the game has ended or stopped on an error.
    bool frame();
    // The draw stage alone, again, for the room as it stands: no step is taken.
    // For pictures of a room; false once the game has stopped.
    bool redraw();
    void room_goto(int room);
    void room_restart() { room_goto(room_); }
    void game_end() { end_requested_ = true; }
    int room() const { return room_; }
    const RoomInfo& room_info() const { return room_def_; }
    bool room_change_pending() const { return pending_room_ >= 0; }
    void set_room_persistent(bool p);
    bool room_persistent() const;
    // Drops what a persistent room kept when it was left, so that its next
    // entry builds it afresh from its placements, and gives it back the
    // persistence its definition stores. The room being played is left alone.
    void forget_room(int room);
    // Replaces a room's definition (a room read from its own file).
    void set_room(int index, RoomInfo info);
    // Routines named by rooms and placed instances; each name once.
    void add_routine(const std::string& name, std::function<void(Instance&)> fn);
    void add_room_routine(const std::string& name, std::function<void()> fn);
    bool has_routine(const std::string& name) const { return routines_.count(name) != 0; }
    bool has_room_routine(const std::string& name) const { return room_routines_.count(name) != 0; }

    double room_speed = 30;
    double room_width = 0, room_height = 0;
    std::int64_t steps() const { return steps_; }
    bool running() const { return !stopped_; }
    bool ended() const { return ended_; }
    const std::string& error() const { return error_; }
    // Stops the game with the engine's error message, naming the running object and event.
    [[noreturn]] void fail(const std::string& message) const;

    // --- Services -------------------------------------------------------------
    Value& global(Var v) {
        const std::uint32_t id = v.id();
        if (id < global_at_.size() && global_at_[id]) return globals_[global_at_[id] - 1].second;
        return add_global(id);
    }
    const std::vector<std::pair<std::uint32_t, Value>>& globals() const { return globals_; }
    double score = 0;

    std::mt19937_64& rng() { return rng_; }
    void seed(std::uint64_t s) { rng_.seed(s); }
    double random(double n);
    double irandom(double n);

    // Milliseconds since the game started: advances with the steps unless a clock is given.
    double current_time() const;
    std::function<double()> clock;

    // ds_list storage. A list, like a grid or a path, made while an instance's
    // event runs belongs to that instance and is freed when it is gone for
    // good (destroyed, or its room left without being kept); one made outside
    // any event lives until destroyed. A freed slot is given to the next list.
    struct ListSlot {
        std::vector<Value> items;
        bool exists = false;
        std::uint64_t owner = 0;  // the owning instance's serial, 0 for none
    };
    std::vector<ListSlot> lists;
    // The owner of what the running event makes now: its instance's serial, or 0.
    std::uint64_t take_owner() const;

    Input input;
    std::vector<ViewInfo> views;  // the current room's views, view 0 first
    bool views_enabled = false;
    int window_width = 1920, window_height = 1080;
    bool fullscreen = false;
    // A window size asked for and not yet applied by the front end; 0 x 0 for none.
    struct WindowSize {
        int w = 0, h = 0;
    } window_size_request;

    std::vector<LoggedEvent> event_log;
    bool log_events = false;
    void log(const std::string& type, const std::string& text);
    void log_at(const std::string& type, const std::string& text, double x, double y);

    // Told when an instance leaves the room's lists (destroyed, or its room left).
    std::function<void(Instance&)> on_remove;
    // Told when an instance joins the room's lists.
    std::function<void(Instance&)> on_add;
    // Counts instance_change calls: the collision grid's list of moved
    // instances is kept by type, and a change of type can leave one under its
    // old; the later draw passes run only the instances picked for them while none did.
    std::uint64_t type_changes = 0;

    // The grid tells of an instance whose box may have changed since it last
    // placed it (the first tracked write after a placing): the view's boundary
    // stage looks at it again.
    void note_bounds(const Instance& inst) {
        const auto t = static_cast<std::size_t>(inst.object_index);  // none (-1) lies past the table
        if (t >= bounds_rank_.size() || bounds_rank_[t] < 0 || bounds_fresh_) return;
        bounds_hot_.push_back(inst.id);
        if (inst.serial < bounds_limit_) bounds_disturbed_ = true;  // one the running stage may still come to
    }

    // Extensions owned by the runner's other parts.
    std::unique_ptr<CollisionWorld, PartDeleter> collision;
    std::unique_ptr<DrawState, PartDeleter> draw;
    std::unique_ptr<AudioState, PartDeleter> audio;

private:
    inline static Runner* current_ = nullptr;
    [[noreturn]] static void no_current();
    struct Context {
        Instance* self = nullptr;
        Instance* other = nullptr;
        Event event{};
        int defined_in = -1;
    };
    // Saved and put back field by field: copied whole, the context is read back
    // in wider loads than it was written with, which stalls every handler call.
    Context context_now() const {
        Context c;
        c.self = ctx_.self;
        c.other = ctx_.other;
        c.event.kind = ctx_.event.kind;
        c.event.num = ctx_.event.num;
        c.defined_in = ctx_.defined_in;
        return c;
    }
    void put_back(const Context& c) {
        ctx_.self = c.self;
        ctx_.other = c.other;
        ctx_.event.kind = c.event.kind;
        ctx_.event.num = c.event.num;
        ctx_.defined_in = c.defined_in;
    }
    struct RoomState {  // a persistent room as it was left
        bool kept = false;
        std::vector<std::unique_ptr<Instance>> instances;
        double speed = 0;
        std::vector<ViewInfo> views;  // as the room's handlers left them
    };

    static std::uint64_t key(Event e) { return (std::uint64_t(e.kind) << 32) | std::uint32_t(e.num); }
    void run(Instance& inst, const Resolved& r, Event e, Instance* other);
    // The handler itself, a failure named after it; the context is the caller's to set.
    void call(Instance& inst, const Resolved& r, Event e);
    void stage(Event e);
    // One type's turn in a begin, step or end step stage (s 0, 1, 2), from its list.
    void stage_turn(int t, int s, const Resolved& found, Event e, std::uint64_t limit, Instance* outer_self);
    void stage_alarms();
    void stage_keyboard();
    void stage_mouse();
    void stage_motion();
    void stage_boundary();
    void stage_view_bounds();
    bool bounds_visit(Instance& inst, std::uint64_t limit);  // false when the stage must look at every one after it
    void stage_collision();
    void stage_draw();
    // The frame's first pass for one instance: its previous position, its
    // animation advanced. Whether the frame wrapped round, and whether the
    // pass changed anything (else the next would change nothing either).
    // Listed: it is on the pass's list already, which its writes would join.
    struct Advanced {
        bool wrapped = false;
        bool changed = false;
    };
    template <bool Listed>
    Advanced advance(Instance& i) const;
    bool after_stage();  // applies a room change or an end; true when the frame must stop
    void switch_room();
    void enter_room(int room);
    void leave_room();
    void compact();
    void insert_ordered(Instance* inst);
    void remove_from_type(Instance* inst);
    Instance& make(double x, double y, int object);
    void log_error(const std::string& message);

    Catalogue cat_;
    std::vector<ObjectType> types_;
    bool finalised_ = false;
    std::vector<std::array<Resolved, fixed::Count>> fixed_;
    std::vector<std::unordered_map<std::uint64_t, Resolved>> keyed_;  // keyboard events
    std::vector<std::vector<int>> stage_types_;                      // per fixed event
    std::vector<int> keyboard_types_;
    std::vector<int> mouse_types_;  // the types with any event of the mouse over an instance, rising
    std::vector<int> keys_handled_[3];  // per keyboard kind (held, pressed, released): the keys some type handles, rising
    std::vector<int> collision_types_;
    std::vector<std::unordered_map<int, Resolved>> coll_;  // per type: target -> handler
    // What a contact runs, found once: per type with collision handlers, for
    // every other type, the handler its nearest ancestor-or-self target has.
    struct Answer {
        Resolved r;
        int target = -1;  // none
    };
    std::vector<std::vector<Answer>> answers_;
    std::vector<int> alarm_types_;
    // Per type, for the begin, step and end step stages: its instances the
    // stage may call, oldest first, so that those switched off or left out by
    // a watched guard are not walked each step. Built from the type's list at
    // its first turn; then an instance is in it exactly while its bit in
    // `unlisted` is clear (it may be switched off or destroyed since: the turn
    // drops the first, the tidy the second).
    struct StageList {
        std::vector<Instance*> list;
        bool built = false;
    };
    std::vector<std::array<StageList, 3>> listed_;
    void build_list(int t, int s);
    void join_lists(Instance& inst);   // switched on or woken: back in its type's lists
    void leave_lists(Instance& inst);  // its type is changing
    void drain_woken();
    void forget_lists();
    // The turn running, if any: a join to its list, or a change of type in or
    // out of it, sends the rest of the turn through the type's list as it began.
    int turn_type_ = -1, turn_stage_ = -1;
    bool turn_disturbed_ = false;
    std::vector<Instance*>* turn_start_ = nullptr;  // the type's list as the turn began, once copied
    bool turn_copied_ = false;
    std::size_t woken_seen_ = 0;  // woken()'s length when last drained
    // The view's boundary stage (Outside View 0) looks only at what may have
    // left the view since it last looked: the instances whose box changed
    // (the grid tells, note_bounds), came or woke, or fired; and those whose
    // box, unchanged, lay close enough to the view's sides then that the
    // view's travel since (the sum of its sides' moves) may have left them out.
    // A look that finds an instance unchanged and well inside keeps it in
    // `bounds_due_` by the travel at which it must be looked at again.
    struct BoundsDue {
        double due;
        double id;
        std::uint32_t ticket;  // its instance's ticket then: a later look makes this one stale
    };
    std::vector<int> bounds_rank_;  // per type: its place among the stage's types, -1 for none
    // Whether a thread-wide list's entry is this room's own, not another
    // runner's or a room's kept while the game is elsewhere.
    // Its home is set and cleared with its place in by_id_, so that this asks
    // no table.
    bool ours(const Instance* i) const { return i->home == home_; }
    // Every runner's own, never 0.
    static inline std::atomic<std::uint32_t> homes_{0};
    const std::uint32_t home_ = ++homes_;
    std::vector<double> bounds_hot_;  // ids to look at next time
    std::vector<BoundsDue> bounds_due_;  // a min-heap on `due`
    std::vector<std::uint32_t> bounds_ticket_;  // per id slot
    struct BoundsChange {
        Instance* inst;
        int from, to;
    };
    std::vector<BoundsChange> bounds_changed_;  // changes of type while the stage runs
    std::vector<std::pair<std::uint64_t, Instance*>> bounds_seen_;  // scratch: this stage's to look at, by type and age
    double bounds_travel_ = 0;
    double bounds_view_[4] = {};
    bool bounds_fresh_ = true;  // the next stage looks at every instance
    std::uint64_t bounds_types_seen_ = 0;  // type_changes then
    std::uint64_t bounds_limit_ = 0;  // while the stage runs: instances it may still come to are older
    bool bounds_disturbed_ = false;
    std::vector<bool> room_persistent_;
    std::vector<std::vector<int>> collision_targets_;
    std::unordered_map<std::string, std::function<void(Instance&)>> routines_;
    std::unordered_map<std::string, std::function<void()>> room_routines_;

    // This room's instances and persistent travellers, oldest first; it owns
    // them (a plain list closes up faster than one of owning pointers).
    std::vector<Instance*> order_;
    struct Owns {
        std::vector<Instance*>& list;
        ~Owns() {
            for (Instance* i : list) delete i;
        }
    } owns_{order_};
    std::vector<std::vector<Instance*>> by_type_;   // per exact type, oldest first
    // Per exact type: its active instances not destroyed, kept as they change,
    // so that counting a type is a sum over its descendants and never a pass.
    // Last frame's drawn instances in drawing order, kept so that a frame only
    // moves what changed depth and places what came into sight.
    // Every instance alive holds a place in it, shown or not, so that only
    // those that came or woke since need looking for: `draw_join_`, or, after
    // a room change, every instance of the room.
    std::vector<Instance*> draw_list_;
    std::vector<Instance*> draw_join_;
    bool draw_rescan_ = true;
    // Per type, which of the draw stage's passes other than Draw it has a
    // handler for (1 Draw End, 2 Draw GUI, 4 Draw Begin).
    std::vector<std::uint8_t> draw_late_;
    std::vector<Instance*> wrapped_;  // this frame's instances whose animation wrapped round
    std::vector<int> live_;
    int live_total_ = 0;
    void recount();
    void count_live(const Instance& inst, int delta);
    std::vector<Instance*> by_id_;                  // id - kFirstId -> instance
    // Per exact type: the most variables one of its instances held when it
    // went, so that the next one made has room for them from the start.
    std::vector<std::size_t> vars_seen_;
    void note_vars(const Instance& inst);
    std::vector<std::unique_ptr<Instance>> graveyard_;  // destroyed, freed when the frame ends
    // Per exact type: instances gone for good, made over as new ones and kept
    // for the next of that type made (drops and puffs come and go by the
    // thousand). Kept only where no sanitizer watches the heap.
    struct Spares {
        std::vector<std::vector<Instance*>> of;
        ~Spares() {
            for (auto& list : of)
                for (Instance* i : list) delete i;
        }
    } spares_;
    void free_instance(std::unique_ptr<Instance> inst);
    bool dirty_ = false;
    std::vector<Instance*> destroyed_;     // since the last compact
    std::vector<Instance*> gone_of_type_;  // compact's scratch: the destroyed by type
    std::vector<std::size_t> places_;      // compact's scratch: their places in a list
    std::uint64_t next_serial_ = 1;
    double next_id_ = kFirstId;
    std::deque<std::vector<Instance*>> snapshots_;  // per nesting level; a deque, so a deeper loop's buffer never moves an outer one
    int snapshot_depth_ = 0;

    Context ctx_;
    int room_ = -1;
    RoomInfo room_def_;
    std::vector<RoomState> room_states_;
    int pending_room_ = -1;
    bool end_requested_ = false;
    bool game_started_ = false;
    bool ended_ = false;
    bool stopped_ = false;
    mutable std::string error_;
    std::int64_t steps_ = 0;
    double time_ms_ = 0;
    std::uint64_t stage_serial_ = 0;

    Value& add_global(std::uint32_t id);  // a global first written
    std::vector<std::pair<std::uint32_t, Value>> globals_;  // in the order first written
    std::vector<std::uint32_t> global_at_;  // name id -> its place in globals_ + 1, 0 for none yet
    std::mt19937_64 rng_{0};

    friend struct CollisionWorld;
    friend struct RunnerAccess;
};

// Collision-stage and motion-stage work done by the collision and motion parts.
// `listed` is the thread's Instance::moving(), tidied: what is not this room's,
// on, and alive is passed over.
void run_motion(Runner& r, const std::vector<Instance*>& listed);
void run_collisions(Runner& r);
// Every instance of the room is about to leave it: the collision grid empties at once.
void clear_grid(Runner& r);
bool instance_under_point(const Instance& inst, double x, double y);
// The instance's own mask, from the collision grid's cache when it has one.
Mask current_mask_of(Runner& r, Instance& inst);
// Its mask's box, or its position as a box when it has no mask.
Box current_box_of(Runner& r, Instance& inst);
// Draw stage hooks of the drawing part.
void draw_frame_begin(Runner& r);
void draw_gui_begin(Runner& r);
void draw_frame_end(Runner& r);
void draw_self_of(Instance& inst);
// Each drawn by itself, in turn, as draw_self_of would draw them.
void draw_selves(const std::vector<Instance*>& who);
// Frees the lists, grids and paths an instance owned, once it is gone for good.
void release_owned(Runner& r, const Instance& inst);

}  // namespace eng

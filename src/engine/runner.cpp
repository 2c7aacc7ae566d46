#include "engine/runner.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <emmintrin.h>
#include <type_traits>

#include "engine/collision_world.h"
#include "engine/geometry.h"

namespace eng {

namespace {

// A snapshot buffer taken from the runner's pool for the length of one loop,
// so nested loops (a `with` inside a stage) each get their own.
class Snapshot {
public:
    Snapshot(std::deque<std::vector<Instance*>>& pool, int& depth) : pool_(pool), depth_(depth) {
        if (static_cast<int>(pool_.size()) <= depth_) pool_.emplace_back();
        buf_ = &pool_[depth_++];
        buf_->clear();
    }
    ~Snapshot() { --depth_; }
    std::vector<Instance*>& operator*() { return *buf_; }
    std::vector<Instance*>* operator->() { return buf_; }

private:
    std::deque<std::vector<Instance*>>& pool_;
    int& depth_;
    std::vector<Instance*>* buf_;
};

bool alive(const Instance* i) { return i && i->active && !i->destroyed; }

// A bit for each of the instance's alarms that is set (0 and up): the sign
// bits of its twelve counts, four at a time.
unsigned set_alarms(const Instance& i) {
    static_assert(kAlarms == 12, "three loads of four");
    const auto signs = [&i](int k) {
        return static_cast<unsigned>(_mm_movemask_ps(_mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(i.alarm + k)))));
    };
    return ~(signs(0) | signs(4) << 4 | signs(8) << 8) & 0xfffu;
}

}  // namespace

Value derived_builtin(const Instance& inst, Builtin b) {
    if (!Runner::has_current()) return 0.0;
    const Catalogue& cat = Runner::current().catalogue();
    const SpriteInfo* s = cat.sprite(inst.sprite_index);
    switch (b) {
        case b_image_number: return s ? s->frames : 0;
        case b_sprite_width: return s ? s->width * double(inst.image_xscale) : 0.0;
        case b_sprite_height: return s ? s->height * double(inst.image_yscale) : 0.0;
        default: break;
    }
    Mask m = mask_of(cat, inst);
    if (!m.valid) return inst.get(Var(b == b_bbox_left || b == b_bbox_right ? b_x : b_y));
    switch (b) {
        case b_bbox_left: return m.bbox.left;
        case b_bbox_right: return m.bbox.right;
        case b_bbox_top: return m.bbox.top;
        case b_bbox_bottom: return m.bbox.bottom;
        default: return 0.0;
    }
}

const char* event_name(Event e) {
    static thread_local char buf[48];
    switch (e.kind) {
        case EventKind::Collision: std::snprintf(buf, sizeof buf, "Collision %d", e.num); return buf;
        case EventKind::KeyHeld: std::snprintf(buf, sizeof buf, "Keyboard %d", e.num); return buf;
        case EventKind::KeyPress: std::snprintf(buf, sizeof buf, "Key Press %d", e.num); return buf;
        case EventKind::KeyRelease: std::snprintf(buf, sizeof buf, "Key Release %d", e.num); return buf;
        case EventKind::Fixed: break;
    }
    int n = e.num;
    if (n >= fixed::Alarm0 && n <= fixed::Alarm11) {
        std::snprintf(buf, sizeof buf, "Alarm %d", n - fixed::Alarm0);
        return buf;
    }
    if (n >= fixed::User0 && n <= fixed::User15) {
        std::snprintf(buf, sizeof buf, "User Event %d", n - fixed::User0);
        return buf;
    }
    switch (n) {
        case fixed::Create: return "Create";
        case fixed::Destroy: return "Destroy";
        case fixed::BeginStep: return "Begin Step";
        case fixed::Step: return "Step";
        case fixed::EndStep: return "End Step";
        case fixed::DrawBegin: return "Draw Begin";
        case fixed::Draw: return "Draw";
        case fixed::DrawEnd: return "Draw End";
        case fixed::DrawGUI: return "Draw GUI";
        case fixed::RoomStart: return "Room Start";
        case fixed::RoomEnd: return "Room End";
        case fixed::GameStart: return "Game Start";
        case fixed::GameEnd: return "Game End";
        case fixed::AnimationEnd: return "Animation End";
        case fixed::OutsideRoom: return "Outside Room";
        case fixed::IntersectBoundary: return "Intersect Boundary";
        case fixed::OutsideView0: return "Outside View 0";
        default: return "Mouse";
    }
}

// ---------------------------------------------------------------------------
// Set-up

Runner::Runner(Catalogue catalogue) : cat_(std::move(catalogue)) {
    int n = 0;
    for (const ObjectInfo& o : cat_.objects) n = std::max(n, o.index + 1);
    types_.resize(n);
    for (int i = 0; i < n; ++i) types_[i].info.index = i;
    for (const ObjectInfo& o : cat_.objects)
        if (o.index >= 0) types_[o.index].info = o;
    for (int i = 0; i < n; ++i) {
        int p = types_[i].info.parent;
        if (p >= 0 && p < n) types_[p].children.push_back(i);
    }
    for (int i = 0; i < n; ++i) {
        std::vector<int> stack{i};
        while (!stack.empty()) {
            int t = stack.back();
            stack.pop_back();
            types_[i].descendants.push_back(t);
            for (int c : types_[t].children) stack.push_back(c);
        }
        std::sort(types_[i].descendants.begin(), types_[i].descendants.end());
    }
    by_type_.resize(n);
    vars_seen_.assign(n, 0);
    spares_.of.resize(n);
    live_.assign(n, 0);
    room_states_.resize(cat_.rooms.size());
    for (const RoomInfo& r : cat_.rooms) room_persistent_.push_back(r.persistent);
    make_current();
}

Runner::~Runner() {
    if (current_ == this) current_ = nullptr;
}

void Runner::no_current() { throw RuntimeError("no runner is current"); }

void nothing(Instance&) {}

void Runner::on(int object, Event e, Handler h) {
    if (object < 0 || object >= type_count()) throw RuntimeError("handler for unknown object " + std::to_string(object));
    // A second handler would silently replace the first, and which one wins would hang on link order.
    if (types_[object].own.count(key(e)))
        throw RuntimeError(types_[object].info.name + ": " + event_name(e) + " handler registered twice");
    auto* plain = h.target<void (*)(Instance&)>();
    types_[object].own_nothing[key(e)] = plain && *plain == &nothing;
    types_[object].own[key(e)] = std::move(h);
    finalised_ = false;
}

void Runner::on(int object, Event e, Handler h, Guard guard, GuardReads reads) {
    const bool fixed_guarded = e.kind == EventKind::Fixed && (e.num == fixed::Draw || e.num == fixed::BeginStep ||
                                                              e.num == fixed::Step || e.num == fixed::EndStep);
    if ((e.kind != EventKind::Collision && !fixed_guarded) || !guard)
        throw RuntimeError("only a collision, Draw or step handler takes a guard, and it must be given");
    on(object, e, std::move(h));
    types_[object].own_guard[key(e)] = guard;
    types_[object].own_watched[key(e)] = reads == GuardReads::watched;
}

bool Runner::is_ancestor(int ancestor, int object) const {
    for (int t = object; t >= 0 && t < type_count(); t = types_[t].info.parent)
        if (t == ancestor) return true;
    return false;
}

void Runner::finalise() {
    int n = type_count();
    fixed_.assign(n, {});
    keyed_.assign(n, {});
    coll_.assign(n, {});
    // Parents before children: walk each chain from the root down.
    for (int t = 0; t < n; ++t) {
        std::vector<int> chain;
        for (int c = t; c >= 0 && c < n && chain.size() <= static_cast<std::size_t>(n); c = types_[c].info.parent)
            chain.push_back(c);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            for (const auto& [k, h] : types_[*it].own) {
                auto kind = static_cast<EventKind>(k >> 32);
                int num = static_cast<int>(static_cast<std::uint32_t>(k));
                auto g = types_[*it].own_guard.find(k);
                auto* plain = h.target<void (*)(Instance&)>();
                const bool guarded = g != types_[*it].own_guard.end();
                Resolved r{&h, *it, types_[*it].own_nothing[k], guarded ? g->second : nullptr, plain ? *plain : nullptr,
                           guarded && types_[*it].own_watched[k]};
                if (kind == EventKind::Fixed) fixed_[t][num] = r;
                else if (kind == EventKind::Collision) coll_[t][num] = r;
                else keyed_[t][k] = r;
            }
        }
    }
    stage_types_.assign(fixed::Count, {});
    draw_late_.assign(n, 0);
    for (int t = 0; t < n; ++t)
        draw_late_[t] = (fixed_[t][fixed::DrawEnd].fn ? 1 : 0) | (fixed_[t][fixed::DrawGUI].fn ? 2 : 0) |
                        (fixed_[t][fixed::DrawBegin].fn ? 4 : 0);
    keyboard_types_.clear();
    for (auto& keys : keys_handled_) keys.clear();
    collision_types_.clear();
    alarm_types_.clear();
    collision_targets_.assign(n, {});
    answers_.assign(n, {});
    listed_.assign(n, {});
    for (int t = 0; t < n; ++t) {
        bool alarms = false;
        for (int e = 0; e < fixed::Count; ++e) {
            if (!fixed_[t][e].fn) continue;
            stage_types_[e].push_back(t);
            if (e >= fixed::Alarm0 && e <= fixed::Alarm11) alarms = true;
        }
        if (alarms) alarm_types_.push_back(t);
        if (!keyed_[t].empty()) keyboard_types_.push_back(t);
        for (const auto& [k, r] : keyed_[t]) {
            const int kind = static_cast<int>(k >> 32) - static_cast<int>(EventKind::KeyHeld);
            const int num = static_cast<int>(static_cast<std::uint32_t>(k));
            if (kind >= 0 && kind < 3 && num >= 0 && num < 256) keys_handled_[kind].push_back(num);
        }
        if (!coll_[t].empty()) {
            collision_types_.push_back(t);
            answers_[t].assign(n, {});
            for (int u = 0; u < n; ++u)
                for (int v = u, steps = 0; v >= 0 && v < n && steps <= n; v = types_[v].info.parent, ++steps)
                    if (auto it = coll_[t].find(v); it != coll_[t].end()) {
                        answers_[t][u] = {it->second, v};
                        break;
                    }
            for (auto& [target, r] : coll_[t]) collision_targets_[t].push_back(target);
            std::sort(collision_targets_[t].begin(), collision_targets_[t].end());
        }
    }
    mouse_types_.clear();
    for (int e : {fixed::MouseEnter, fixed::MouseLeave, fixed::MouseLeftHeld, fixed::MouseLeftPressed,
                  fixed::MouseRightPressed, fixed::MouseLeftReleased})
        mouse_types_.insert(mouse_types_.end(), stage_types_[e].begin(), stage_types_[e].end());
    std::sort(mouse_types_.begin(), mouse_types_.end());
    mouse_types_.erase(std::unique(mouse_types_.begin(), mouse_types_.end()), mouse_types_.end());
    bounds_rank_.assign(n, -1);
    for (std::size_t k = 0; k < stage_types_[fixed::OutsideView0].size(); ++k)
        bounds_rank_[stage_types_[fixed::OutsideView0][k]] = static_cast<int>(k);
    bounds_fresh_ = true;
    for (auto& keys : keys_handled_) {
        std::sort(keys.begin(), keys.end());
        keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    }
    finalised_ = true;
}

Resolved Runner::resolve(int object, Event e) const {
    if (object < 0 || object >= type_count() || !finalised_) return {};
    if (e.kind == EventKind::Fixed) return fixed_[object][e.num];
    if (e.kind == EventKind::Collision) {
        auto it = coll_[object].find(e.num);
        return it == coll_[object].end() ? Resolved{} : it->second;
    }
    auto it = keyed_[object].find(key(e));
    return it == keyed_[object].end() ? Resolved{} : it->second;
}

Resolved Runner::resolve_collision(int object, int target) const {
    if (object < 0 || object >= type_count() || coll_[object].empty()) return {};
    for (int t = target; t >= 0 && t < type_count(); t = types_[t].info.parent) {
        auto it = coll_[object].find(t);
        if (it != coll_[object].end()) return it->second;
    }
    return {};
}

void Runner::add_routine(const std::string& name, std::function<void(Instance&)> fn) {
    if (!routines_.emplace(name, std::move(fn)).second) throw RuntimeError("creation routine " + name + " registered twice");
}
void Runner::add_room_routine(const std::string& name, std::function<void()> fn) {
    if (!room_routines_.emplace(name, std::move(fn)).second) throw RuntimeError("room routine " + name + " registered twice");
}

void Runner::set_room(int index, RoomInfo info) {
    if (index < 0) return;
    if (static_cast<std::size_t>(index) >= cat_.rooms.size()) {
        cat_.rooms.resize(index + 1);
        room_states_.resize(index + 1);
        room_persistent_.resize(index + 1, false);
    }
    info.index = index;
    room_persistent_[index] = info.persistent;
    cat_.rooms[index] = std::move(info);
}

// ---------------------------------------------------------------------------
// Handlers

void Runner::fail(const std::string& message) const { throw RuntimeError(message); }

void Runner::run(Instance& inst, const Resolved& r, Event e, Instance* other) {
    const Context saved = context_now();
    ctx_.self = &inst;
    ctx_.other = other ? other : (saved.self ? saved.self : &inst);
    ctx_.event.kind = e.kind;
    ctx_.event.num = e.num;
    ctx_.defined_in = r.defined_in;
    try {
        call(inst, r, e);
    } catch (const RuntimeError&) {
        ctx_ = saved;
        throw;
    }
    put_back(saved);
}

// Inlined into its two callers: the step stage and run make some 900 calls a frame.
[[gnu::always_inline]] inline void Runner::call(Instance& inst, const Resolved& r, Event e) {
    try {
        if (r.plain) r.plain(inst);
        else (*r.fn)(inst);
    } catch (const RuntimeError& err) {
        // Name the innermost handler: that is where the game stopped.
        if (error_.empty()) {
            error_ = std::string(err.what()) + " (object " + types_[inst.object_index].info.name + ", event " +
                     event_name(e) + ")";
        }
        throw;
    }
}

bool Runner::perform(Instance& inst, Event e, Instance* other) {
    if (inst.destroyed && e.num != fixed::Destroy) return false;
    Resolved r = resolve(inst.object_index, e);
    if (!r.fn) return false;
    run(inst, r, e, other);
    return true;
}

void Runner::perform_inherited() {
    if (!ctx_.self || ctx_.defined_in < 0) return;
    int parent = types_[ctx_.defined_in].info.parent;
    if (parent < 0) return;
    Resolved r;
    // A collision handler's parent answers for the same target type, whatever the other has become since.
    if (ctx_.event.kind == EventKind::Collision) r = resolve_collision(parent, ctx_.event.num);
    else r = resolve(parent, ctx_.event);
    if (r.fn) run(*ctx_.self, r, ctx_.event, ctx_.other);
}

bool Runner::collide(Instance& a, Instance& b, int as_type) {
    if (!alive(&a) || !alive(&b)) return false;
    const auto& answers = answers_[a.object_index];
    if (answers.empty()) return false;  // the side that only is found: no handler to look for
    const int t = as_type >= 0 ? as_type : b.object_index;
    if (t < 0 || static_cast<std::size_t>(t) >= answers.size()) return false;
    const Answer& h = answers[t];
    if (h.target < 0) return false;
    run(a, h.r, ev_collision(h.target), &b);
    return true;
}

void Runner::with(double ref, const std::function<void(Instance&)>& fn) {
    Snapshot snap(snapshots_, snapshot_depth_);
    collect(ref, *snap);
    Instance* outer = ctx_.self;
    for (auto it = snap->rbegin(); it != snap->rend(); ++it) {  // newest first
        Instance* inst = *it;
        if (!alive(inst)) continue;
        Context saved = ctx_;
        ctx_.self = inst;
        ctx_.other = outer ? outer : inst;
        try {
            fn(*inst);
        } catch (...) {
            ctx_ = saved;
            throw;
        }
        ctx_ = saved;
    }
}

// ---------------------------------------------------------------------------
// Instances

Instance& Runner::make(double x, double y, int object) {
    if (object < 0 || object >= type_count()) fail("Creating instance for non-existing object: " + std::to_string(object));
    std::vector<Instance*>& spare = spares_.of[object];
    std::unique_ptr<Instance> owned;
    if (spare.empty()) owned = std::make_unique<Instance>();
    else owned.reset(spare.back()), spare.pop_back();  // already as a new one
    Instance* inst = owned.get();
    const ObjectInfo& info = types_[object].info;
    inst->id = next_id_++;
    inst->serial = next_serial_++;
    inst->object_index = object;
    inst->x = x;
    inst->y = y;
    inst->xstart = inst->xprevious = x;
    inst->ystart = inst->yprevious = y;
    inst->sprite_index = info.sprite;
    inst->mask_index = info.mask;
    inst->depth = info.depth;
    inst->visible = info.visible;
    inst->persistent = info.persistent;
    inst->reserve_vars(vars_seen_[object]);
    order_.push_back(inst);
    owned.release();
    draw_join_.push_back(inst);
    by_type_[object].push_back(inst);  // the newest serial of all: its list's end is its place
    for (StageList& l : listed_[object])
        if (l.built) l.list.push_back(inst);
    count_live(*inst, 1);
    std::size_t slot = static_cast<std::size_t>(inst->id - kFirstId);
    // Ids only grow: the table grows by doublings, not by a call per instance.
    if (by_id_.size() <= slot) by_id_.resize(std::max(slot + 1, 2 * by_id_.size()), nullptr);
    by_id_[slot] = inst;
    inst->home = home_;
    if (on_add) on_add(*inst);
    note_bounds(*inst);
    return *inst;
}

Instance& Runner::create(double x, double y, int object) {
    Instance& inst = make(x, y, object);
    perform(inst, ev_create);
    return inst;
}

namespace {
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kKeepSpares = false;  // a use after the free must stay a use after the free
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kKeepSpares = false;
#else
constexpr bool kKeepSpares = true;
#endif
#else
constexpr bool kKeepSpares = true;
#endif
// More spares than this of one type are freed: a room's burst of drops seldom
// leaves half as many, and a restart's walls are made again straight away.
constexpr std::size_t kSparesPerType = 1024;
}  // namespace

void Runner::free_instance(std::unique_ptr<Instance> inst) {
    const auto t = static_cast<std::size_t>(inst->object_index);
    if (!kKeepSpares || t >= spares_.of.size() || spares_.of[t].size() >= kSparesPerType) return;
    inst->renew();
    spares_.of[t].push_back(inst.release());
}

void Runner::note_vars(const Instance& inst) {
    if (inst.object_index < 0 || inst.object_index >= type_count()) return;
    std::size_t& seen = vars_seen_[inst.object_index];
    seen = std::max(seen, inst.vars().size());
}

void Runner::insert_ordered(Instance* inst) {
    auto& list = by_type_[inst->object_index];
    auto pos = std::upper_bound(list.begin(), list.end(), inst,
                                [](const Instance* a, const Instance* b) { return a->serial < b->serial; });
    list.insert(pos, inst);
}

void Runner::remove_from_type(Instance* inst) {
    auto& list = by_type_[inst->object_index];
    list.erase(std::remove(list.begin(), list.end(), inst), list.end());
}

void Runner::destroy(Instance& inst, bool run_destroy) {
    if (inst.destroyed) return;
    if (run_destroy) perform(inst, ev_destroy);
    if (inst.destroyed) return;  // its Destroy handler destroyed it already
    count_live(inst, -1);
    inst.destroyed = true;
    destroyed_.push_back(&inst);
    std::size_t slot = static_cast<std::size_t>(inst.id - kFirstId);
    if (slot < by_id_.size() && by_id_[slot] == &inst) by_id_[slot] = nullptr, inst.home = 0;
    dirty_ = true;
}

namespace {

// An object, not a function: the searches and sorts it is handed to build it in.
constexpr auto older = [](const Instance* a, const Instance* b) { return a->serial < b->serial; };

// Where each of `gone` (serial order) sits in `list` (serial order): a search
// from the last place found, so only a few entries are read rather than all.
// False when one of them is not where its serial says.
bool places_of(const std::vector<Instance*>& list, const Instance* const* gone, std::size_t n,
               std::vector<std::size_t>& at) {
    at.clear();
    auto from = list.begin();
    for (std::size_t j = 0; j < n; ++j) {
        from = std::lower_bound(from, list.end(), gone[j], older);
        if (from == list.end() || *from != gone[j]) return false;
        at.push_back(static_cast<std::size_t>(from - list.begin()));
        ++from;
    }
    return true;
}

// Closes up the places `at` (ascending) of `v`, keeping the rest in order.
template <class V>
void squeeze(V& v, const std::vector<std::size_t>& at) {
    if (at.empty()) return;
    auto kept = v.begin() + static_cast<std::ptrdiff_t>(at[0]);
    for (std::size_t j = 0; j < at.size(); ++j) {
        auto from = v.begin() + static_cast<std::ptrdiff_t>(at[j] + 1);
        auto to = j + 1 < at.size() ? v.begin() + static_cast<std::ptrdiff_t>(at[j + 1]) : v.end();
        kept = std::move(from, to, kept);
    }
    v.erase(kept, v.end());
}

// The gone (serial order) leave a stage's list: those whose bit is clear are in it.
void unlist_gone(std::vector<Instance*>& list, const Instance* const* gone, std::size_t n, std::uint8_t out,
                 std::vector<std::size_t>& at) {
    at.clear();
    auto from = list.begin();
    for (std::size_t j = 0; j < n; ++j) {
        if (gone[j]->unlisted & out) continue;
        from = std::lower_bound(from, list.end(), gone[j], older);
        if (from == list.end() || *from != gone[j]) {  // never so; but a freed one must not stay
            std::erase_if(list, [](const Instance* i) { return i->destroyed; });
            return;
        }
        at.push_back(static_cast<std::size_t>(from - list.begin()));
        ++from;
    }
    squeeze(list, at);
}

}  // namespace

void Runner::compact() {
    if (!dirty_) return;
    dirty_ = false;
    // The lists are in serial order and the destroyed are known: their places
    // are searched for, so the instances kept are never read (each a cache miss).
    std::vector<Instance*>& gone = destroyed_;
    std::sort(gone.begin(), gone.end(), older);
    std::vector<std::size_t>& at = places_;
    std::vector<Instance*>& of_type = gone_of_type_;
    of_type = gone;
    std::sort(of_type.begin(), of_type.end(), [](const Instance* a, const Instance* b) {
        return a->object_index != b->object_index ? a->object_index < b->object_index : a->serial < b->serial;
    });
    for (std::size_t b = 0; b < of_type.size();) {
        std::size_t e = b + 1;
        while (e < of_type.size() && of_type[e]->object_index == of_type[b]->object_index) ++e;
        auto& list = by_type_[of_type[b]->object_index];
        if (places_of(list, of_type.data() + b, e - b, at)) squeeze(list, at);
        else list.erase(std::remove_if(list.begin(), list.end(), [](const Instance* i) { return i->destroyed; }), list.end());
        for (int st = 0; st < 3; ++st) {
            StageList& l = listed_[of_type[b]->object_index][st];
            if (l.built) unlist_gone(l.list, of_type.data() + b, e - b, Instance::kOutOfStage[st], at);
        }
        b = e;
    }
    if (!places_of(order_, gone.data(), gone.size(), at)) {
        at.clear();
        for (std::size_t k = 0; k < order_.size(); ++k)
            if (order_[k]->destroyed) at.push_back(k);
    }
    for (std::size_t k : at) {
        Instance* i = order_[k];
        if (on_remove) on_remove(*i);
        note_vars(*i);
        graveyard_.emplace_back(i);
    }
    squeeze(order_, at);
    gone.clear();
}

void Runner::change(Instance& inst, int object, bool perf) {
    if (object < 0 || object >= type_count()) fail("instance_change to non-existing object: " + std::to_string(object));
    if (perf) perform(inst, ev_destroy);
    if (inst.destroyed) return;
    if (turn_type_ >= 0 && (inst.object_index == turn_type_ || object == turn_type_)) {
        // The running turn goes on through its type's list as it began.
        if (!turn_copied_) *turn_start_ = by_type_[turn_type_], turn_copied_ = true;
        turn_disturbed_ = true;
    }
    leave_lists(inst);
    remove_from_type(&inst);
    if (bounds_limit_) bounds_changed_.push_back({&inst, inst.object_index, object});
    count_live(inst, -1);
    ++type_changes;
    inst.object_index = object;
    count_live(inst, 1);
    const ObjectInfo& info = types_[object].info;
    inst.sprite_index = info.sprite;
    inst.mask_index = info.mask;
    inst.depth = info.depth;
    inst.visible = info.visible;
    insert_ordered(&inst);
    if (alive(&inst)) join_lists(inst);
    inst.touch();
    if (perf) perform(inst, ev_create);
}

void Runner::set_active(Instance& inst, bool active) {
    if (inst.active == active) return;
    if (active && !inst.in_draw_list) draw_join_.push_back(&inst);  // one switched off this frame still holds its place
    if (active) inst.note_astir();  // passed over by the frame's first pass while off
    count_live(inst, -1);
    inst.active = active;
    count_live(inst, 1);
    if (active && !inst.destroyed && (inst.unlisted & Instance::kOutOfAll)) join_lists(inst);
    inst.touch_switched();
    if (active) note_bounds(inst);
    // On the grid's moved list now, if it was not already: the wake looks there.
    if (!active && collision && inst.grid_slot >= 0) collision->note_sleepy(inst.grid_slot);
}

Instance* Runner::find_id(double id) const {
    if (id < kFirstId) return nullptr;
    std::size_t slot = static_cast<std::size_t>(id - kFirstId);
    if (slot >= by_id_.size() || std::floor(id) != id) return nullptr;
    Instance* i = by_id_[slot];
    return alive(i) ? i : nullptr;
}

Instance* Runner::first(double ref) const {
    if (ref >= kFirstId) return find_id(ref);
    if (ref < 0 || ref >= type_count()) return nullptr;
    Instance* best = nullptr;
    for (int t : types_[static_cast<int>(ref)].descendants) {
        for (Instance* i : by_type_[t]) {
            if (!alive(i)) continue;
            if (!best || i->serial < best->serial) best = i;
            break;
        }
    }
    return best;
}

Instance* Runner::resolve_ref(double ref) const {
    if (ref == self_ref) return ctx_.self;
    if (ref == other_ref) return ctx_.other;
    return first(ref);
}

void Runner::collect(double ref, std::vector<Instance*>& out) const {
    out.clear();
    if (ref == all) {
        for (Instance* i : order_)
            if (alive(i)) out.push_back(i);
        return;
    }
    if (ref == self_ref || ref == other_ref || ref >= kFirstId) {
        Instance* i = resolve_ref(ref);
        if (alive(i)) out.push_back(i);
        return;
    }
    if (ref < 0 || ref >= type_count()) return;
    const auto& desc = types_[static_cast<int>(ref)].descendants;
    for (int t : desc)
        for (Instance* i : by_type_[t])
            if (alive(i)) out.push_back(i);
    if (desc.size() > 1)
        std::sort(out.begin(), out.end(), [](const Instance* a, const Instance* b) { return a->serial < b->serial; });
}

void Runner::count_live(const Instance& inst, int delta) {
    if (!alive(&inst)) return;
    live_[inst.object_index] += delta;
    live_total_ += delta;
}

void Runner::recount() {
    live_.assign(types_.size(), 0);
    live_total_ = 0;
    for (Instance* i : order_) count_live(*i, 1);
}

int Runner::count(double ref) const {
    if (ref >= 0 && ref < type_count()) {
        int n = 0;
        for (int t : types_[static_cast<int>(ref)].descendants) n += live_[t];
        return n;
    }
    if (ref == all) return live_total_;
    return alive(resolve_ref(ref)) ? 1 : 0;
}

Instance* Runner::nearest(double x, double y, double ref) const {
    std::vector<Instance*> list;
    collect(ref, list);
    Instance* best = nullptr;
    double bd = 0;
    for (Instance* i : list) {
        double dx = i->x - x, dy = i->y - y, d = dx * dx + dy * dy;
        if (!best || d < bd) best = i, bd = d;
    }
    return best;
}

Value Runner::get(double ref, Var v, const Value& preset) const {
    Instance* i = resolve_ref(ref);
    return alive(i) ? i->get(v) : preset;
}

void Runner::set(double ref, Var v, const Value& value) {
    if (ref == self_ref || ref == other_ref || ref >= kFirstId) {
        Instance* i = resolve_ref(ref);
        if (alive(i)) i->set(v, value);
        else if (v.builtin()) fail("Unable to find any instance for object index '" + string(ref) + "'");
        return;
    }
    Snapshot snap(snapshots_, snapshot_depth_);
    collect(ref, *snap);
    if (snap->empty() && v.builtin()) fail("Unable to find any instance for object index '" + string(ref) + "'");
    for (Instance* i : *snap) i->set(v, value);
}

// ---------------------------------------------------------------------------
// Rooms

void Runner::set_room_persistent(bool p) {
    room_def_.persistent = p;
    if (room_ >= 0 && static_cast<std::size_t>(room_) < room_persistent_.size()) room_persistent_[room_] = p;
}

bool Runner::room_persistent() const { return room_def_.persistent; }

void Runner::room_goto(int room) {
    if (room < 0 || static_cast<std::size_t>(room) >= cat_.rooms.size()) {
        if (room == room_ + 1) fail("Moving to next room after the last room.");
        fail("Moving to a room that does not exist: " + std::to_string(room));
    }
    pending_room_ = room;
}

void Runner::leave_room() {
    stage(ev_room_end);
    forget_lists();
    bool keep = room_def_.persistent;
    RoomState& st = room_states_[room_];
    st.instances.clear();
    for (Instance* i : draw_list_) i->in_draw_list = false;
    draw_list_.clear();
    draw_join_.clear();
    draw_rescan_ = true;
    if (std::none_of(order_.begin(), order_.end(), [](const Instance* p) { return p->persistent && !p->destroyed; }))
        clear_grid(*this);
    // The travellers stay in the list, closed up at its front in their order.
    std::size_t travellers = 0;
    for (std::size_t k = 0; k < order_.size(); ++k) {
        Instance* p = order_[k];
        if (p->persistent && !p->destroyed) {
            order_[travellers++] = p;
            continue;
        }
        if (on_remove) on_remove(*p);
        note_vars(*p);
        std::size_t slot = static_cast<std::size_t>(p->id - kFirstId);
        if (slot < by_id_.size() && by_id_[slot] == p) by_id_[slot] = nullptr, p->home = 0;
        if (keep && !p->destroyed) st.instances.emplace_back(p);
        else graveyard_.emplace_back(p);
    }
    st.kept = keep;
    st.speed = room_speed;
    st.views = views;
    order_.resize(travellers);  // keeps its room for the next room's instances
    for (auto& list : by_type_) list.clear();
    for (Instance* p : order_) insert_ordered(p);
    recount();
    dirty_ = false;
    destroyed_.clear();
}

void Runner::forget_room(int room) {
    if (room < 0 || static_cast<std::size_t>(room) >= room_states_.size() || room == room_) return;
    RoomState& st = room_states_[room];
    for (auto& p : st.instances) graveyard_.push_back(std::move(p));
    st.instances.clear();
    st.kept = false;
    room_persistent_[room] = cat_.rooms[room].persistent;
}

void Runner::enter_room(int room) {
    bounds_fresh_ = true;
    forget_lists();
    room_ = room;
    room_def_ = cat_.rooms[room];
    room_def_.persistent = room_persistent_[room];
    room_width = room_def_.width;
    room_height = room_def_.height;
    views = room_def_.views;
    if (views.size() < 8) views.resize(8);
    views_enabled = room_def_.views_enabled;
    log("room", room_def_.name);
    RoomState& st = room_states_[room];
    if (st.kept) {
        // Back in a persistent room: everything as it was left, no Create and no
        // routine, and its views too, since no Create will set them again.
        room_speed = st.speed;
        views = st.views;
        for (auto& p : st.instances) {
            std::size_t slot = static_cast<std::size_t>(p->id - kFirstId);
            if (by_id_.size() <= slot) by_id_.resize(slot + 1, nullptr);
            by_id_[slot] = p.get();
            p->home = home_;
            order_.push_back(p.release());
        }
        st.instances.clear();
        st.kept = false;
        for (auto& list : by_type_) list.clear();
        std::sort(order_.begin(), order_.end(), [](const Instance* a, const Instance* b) { return a->serial < b->serial; });
        for (Instance* p : order_) {
            insert_ordered(p);
            if (on_add) on_add(*p);
        }
        recount();
    } else {
        room_speed = room_def_.speed;
        for (const Placement& pl : room_def_.instances) {
            Instance& inst = make(pl.x, pl.y, pl.object);
            inst.image_xscale = pl.xscale;
            inst.image_yscale = pl.yscale;
            inst.image_angle = static_cast<float>(pl.angle);
            inst.image_blend = pl.blend;
            inst.image_alpha = pl.alpha;
            perform(inst, ev_create);
            if (!pl.code.empty() && !inst.destroyed) {
                auto it = routines_.find(pl.code);
                // Start-up refuses such a room; one built in code still stops rather than plays on.
                if (it == routines_.end()) {
                    fail("room " + room_def_.name + ": no creation routine named " + pl.code);
                } else {
                    Context saved = ctx_;
                    ctx_ = {&inst, &inst, ev_create, inst.object_index};
                    try {
                        it->second(inst);
                    } catch (...) {
                        ctx_ = saved;
                        throw;
                    }
                    ctx_ = saved;
                }
            }
        }
        if (!room_def_.code.empty()) {
            auto it = room_routines_.find(room_def_.code);
            if (it == room_routines_.end()) fail("room " + room_def_.name + ": no room routine named " + room_def_.code);
            it->second();
        }
    }
    compact();
    if (!game_started_) {
        game_started_ = true;
        stage(ev_game_start);
        compact();
    }
    stage(ev_room_start);
    compact();
}

void Runner::switch_room() {
    while (pending_room_ >= 0 && !stopped_) {
        int next = pending_room_;
        pending_room_ = -1;
        leave_room();
        enter_room(next);
    }
}

void Runner::start(int room) {
    if (!finalised_) finalise();
    if (room < 0 || static_cast<std::size_t>(room) >= cat_.rooms.size()) {
        stopped_ = true;
        error_ = "there is no room " + std::to_string(room);
        log_error(error_);
        return;
    }
    try {
        room_ = room;
        enter_room(room);
        switch_room();
        if (end_requested_) ended_ = true;
    } catch (const RuntimeError& e) {
        stopped_ = true;
        if (error_.empty()) error_ = e.what();
        log_error(error_);
    }
}

bool Runner::after_stage() {
    compact();
    if (pending_room_ >= 0) {
        switch_room();
        if (end_requested_) ended_ = true;
        return true;
    }
    if (end_requested_) {
        ended_ = true;
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// The frame

void Runner::stage(Event e) {
    if (e.kind != EventKind::Fixed || !finalised_) return;
    std::uint64_t limit = next_serial_;  // instances made during the stage miss it
    // The context as run would set it for each call; a handler leaves it as it
    // found it, so between calls only self and other change.
    const Context outer = context_now();
    const int listed = e.num == fixed::BeginStep ? 0 : e.num == fixed::Step ? 1 : e.num == fixed::EndStep ? 2 : -1;
    try {
        for (int t : stage_types_[e.num]) {
            if (by_type_[t].empty()) continue;
            // Every instance called is of type t, so its handler is found once.
            const Resolved h = fixed_[t][e.num];
            if (listed >= 0) {
                stage_turn(t, listed, h, e, limit, outer.self);
                continue;
            }
            Snapshot snap(snapshots_, snapshot_depth_);
            *snap = by_type_[t];
            ctx_.event.kind = e.kind;
            ctx_.event.num = e.num;
            ctx_.defined_in = h.defined_in;
            for (Instance* inst : *snap) {
                if (!alive(inst) || inst->serial >= limit || inst->object_index != t) continue;
                if (h.guard && !h.guard(*inst)) continue;  // the call would change nothing
                ctx_.self = inst;
                ctx_.other = outer.self ? outer.self : inst;
                call(*inst, h, e);
            }
        }
    } catch (const RuntimeError&) {
        ctx_ = outer;
        turn_type_ = -1;
        turn_start_ = nullptr;
        forget_lists();  // a turn cut short may have left its drops in its list
        throw;
    }
    put_back(outer);
}

void Runner::stage_turn(int t, int s, const Resolved& found, Event e, std::uint64_t limit, Instance* outer_self) {
    const Resolved h = found;  // its own copy stays in registers across the calls
    std::vector<Instance*>& woken = Instance::woken();
    if (woken.size() != woken_seen_) drain_woken();
    StageList& l = listed_[t][s];
    if (!l.built) build_list(t, s);
    if (l.list.empty()) return;
    ctx_.event.kind = e.kind;
    ctx_.event.num = e.num;
    ctx_.defined_in = h.defined_in;
    const std::uint8_t out = Instance::kOutOfStage[s];
    const bool dozes = h.guard && h.watched;
    Snapshot start(snapshots_, snapshot_depth_);
    turn_type_ = t, turn_stage_ = s, turn_disturbed_ = false, turn_copied_ = false, turn_start_ = &*start;
    bool dropped = false;
    Instance* last = nullptr;
    // Walked in place: what is made meanwhile is only appended (and passed
    // over by its serial), and any other change to the list ends the walk.
    const std::size_t n = l.list.size();
    for (std::size_t k = 0; k < n; ++k) {
        Instance* inst = l.list[k];
        if (inst->destroyed || inst->serial >= limit || inst->object_index != t) continue;
        if (!inst->active) {  // switching it on lists it again
            inst->unlisted |= out;
            dropped = true;
            continue;
        }
        if (h.guard && !h.guard(*inst)) {  // the call would change nothing
            if (dozes) {  // nor will it until a watched write wakes it
                inst->unlisted |= out | Instance::kDozing;
                dropped = true;
            }
            continue;
        }
        ctx_.self = inst;
        ctx_.other = outer_self ? outer_self : inst;
        call(*inst, h, e);
        if (woken.size() != woken_seen_) drain_woken();
        if (turn_disturbed_) {
            last = inst;
            break;
        }
    }
    if (turn_disturbed_) {
        // The rest as a walk of the type's list would take them; the list is
        // tidied by the next turns.
        if (!turn_copied_) *start = by_type_[t], turn_copied_ = true;
        for (auto it = std::upper_bound(start->begin(), start->end(), last, older); it != start->end(); ++it) {
            Instance* inst = *it;
            if (!alive(inst) || inst->serial >= limit || inst->object_index != t) continue;
            if (h.guard && !h.guard(*inst)) continue;
            ctx_.self = inst;
            ctx_.other = outer_self ? outer_self : inst;
            call(*inst, h, e);
        }
    }
    turn_type_ = -1;
    turn_start_ = nullptr;
    if (dropped) std::erase_if(l.list, [out](const Instance* i) { return (i->unlisted & out) != 0; });
}

void Runner::build_list(int t, int s) {
    StageList& l = listed_[t][s];
    const std::uint8_t out = Instance::kOutOfStage[s];
    l.list.clear();
    for (Instance* i : by_type_[t]) {
        if (alive(i)) {
            i->unlisted &= static_cast<std::uint8_t>(~out);
            l.list.push_back(i);
        } else {
            i->unlisted |= out;
        }
    }
    l.built = true;
}

void Runner::join_lists(Instance& inst) {
    const int t = inst.object_index;
    if (t < 0 || static_cast<std::size_t>(t) >= listed_.size()) return;
    for (int s = 0; s < 3; ++s) {
        const std::uint8_t out = Instance::kOutOfStage[s];
        if (!(inst.unlisted & out)) continue;
        inst.unlisted &= static_cast<std::uint8_t>(~out);
        StageList& l = listed_[t][s];
        if (!l.built) continue;  // its build finds it
        // One dropped by the running turn is still there until the turn ends.
        auto at = std::lower_bound(l.list.begin(), l.list.end(), &inst, older);
        if (at == l.list.end() || *at != &inst) l.list.insert(at, &inst);
        if (t == turn_type_ && s == turn_stage_) turn_disturbed_ = true;
    }
}

void Runner::leave_lists(Instance& inst) {
    const int t = inst.object_index;
    if (t >= 0 && static_cast<std::size_t>(t) < listed_.size())
        for (int s = 0; s < 3; ++s) {
            StageList& l = listed_[t][s];
            if (!l.built) continue;
            // One the running turn dropped stays in its list until the turn ends,
            // and must not stay there under its next type.
            const bool running = t == turn_type_ && s == turn_stage_;
            if ((inst.unlisted & Instance::kOutOfStage[s]) && !running) continue;
            auto at = std::lower_bound(l.list.begin(), l.list.end(), &inst, older);
            if (at != l.list.end() && *at == &inst) l.list.erase(at);
        }
    // In none of its next type's lists yet; a guard of that type decides anew.
    inst.unlisted = static_cast<std::uint8_t>((inst.unlisted & Instance::kWoken) | Instance::kOutOfAll);
}

void Runner::drain_woken() {
    std::vector<Instance*>& woken = Instance::woken();
    std::size_t kept = 0;
    for (std::size_t k = 0; k < woken.size(); ++k) {
        Instance* i = woken[k];
        if (!i) continue;
        if (!ours(i)) {  // another runner's, or a room's kept while the game is elsewhere
            woken[kept++] = i;
            continue;
        }
        i->unlisted &= static_cast<std::uint8_t>(~Instance::kWoken);
        if (alive(i)) join_lists(*i);  // one switched off joins when it is switched on
    }
    woken.resize(kept);
    woken_seen_ = kept;
}

void Runner::forget_lists() {
    for (auto& stages : listed_)
        for (StageList& l : stages) {
            l.list.clear();
            l.built = false;
        }
}

void Runner::stage_alarms() {
    std::uint64_t limit = next_serial_;
    for (int t : alarm_types_) {
        if (by_type_[t].empty()) continue;
        // Only the alarms this type handles count down; the rest are never looked at.
        unsigned handled = 0;
        for (int k = 0; k < kAlarms; ++k)
            if (fixed_[t][fixed::Alarm0 + k].fn) handled |= 1u << k;
        Snapshot snap(snapshots_, snapshot_depth_);
        *snap = by_type_[t];
        for (Instance* inst : *snap) {
            if (!alive(inst) || inst->serial >= limit || inst->object_index != t) continue;
            // The set ones (0 and up) in rising order, as a look at each in turn
            // finds them; a handler may set or clear the later ones, which are
            // looked at again after it.
            unsigned armed = set_alarms(*inst) & handled;
            while (armed) {
                const int k = std::countr_zero(armed);
                armed &= armed - 1;
                if (--inst->alarm[k] == 0) {
                    inst->alarm[k] = -1;
                    const Resolved r = fixed_[t][fixed::Alarm0 + k];  // found once: the type is t
                    run(*inst, r, ev_alarm(k), nullptr);
                    // Only a handler can switch it off, destroy or change it.
                    if (!alive(inst) || inst->object_index != t) break;
                    armed = set_alarms(*inst) & handled & ~((2u << k) - 1);
                }
            }
        }
    }
}

void Runner::stage_keyboard() {
    auto run_keys = [&](EventKind kind, const std::array<bool, 256>& state) {
        // Only the keys some type handles, in the same rising order.
        const std::vector<int>& handled = keys_handled_[static_cast<int>(kind) - static_cast<int>(EventKind::KeyHeld)];
        if (handled.empty()) return;
        bool any = false;
        if (handled.front() <= 1)
            for (int k = 2; k < 256; ++k) any |= state[k];
        std::uint64_t limit = next_serial_;
        for (int k : handled) {
            // 0 is "no key", 1 is "any key", as the engine numbers them.
            bool on = k == 0 ? (kind == EventKind::KeyHeld && !any) : k == 1 ? any : state[k];
            if (!on) continue;
            Event e{kind, k};
            for (int t : keyboard_types_) {
                if (!keyed_[t].count(key(e)) || by_type_[t].empty()) continue;
                Snapshot snap(snapshots_, snapshot_depth_);
                *snap = by_type_[t];
                for (Instance* inst : *snap)
                    if (alive(inst) && inst->serial < limit && inst->object_index == t) perform(*inst, e);
            }
        }
    };
    if (keyboard_types_.empty()) return;
    run_keys(EventKind::KeyHeld, input.held);
    run_keys(EventKind::KeyPress, input.pressed);
    run_keys(EventKind::KeyRelease, input.released);
}

double mouse_room_x(const Runner& r);
double mouse_room_y(const Runner& r);

void Runner::stage_mouse() {
    const Input& in = input;
    // Events over an instance's mask first, type by type (listed once, when
    // the handlers are resolved: some sixty types inherit one in a level).
    if (!mouse_types_.empty()) {
        double mx = mouse_room_x(*this), my = mouse_room_y(*this);
        std::uint64_t limit = next_serial_;
        for (int t : mouse_types_) {
            if (live_[t] == 0) continue;  // none on: nothing to look at, nothing to run
            Snapshot snap(snapshots_, snapshot_depth_);
            *snap = by_type_[t];
            for (Instance* inst : *snap) {
                if (!alive(inst) || inst->serial >= limit) continue;
                bool over = instance_under_point(*inst, mx, my);
                if (over && !inst->mouse_over) perform(*inst, ev_mouse_enter);
                if (!over && inst->mouse_over) perform(*inst, ev_mouse_leave);
                inst->mouse_over = over;
                if (!over || !alive(inst)) continue;
                if (in.mheld[mb_left]) perform(*inst, ev_mouse_left_held);
                if (in.mpressed[mb_left] && alive(inst)) perform(*inst, ev_mouse_left_pressed);
                if (in.mpressed[mb_right] && alive(inst)) perform(*inst, ev_mouse_right_pressed);
                if (in.mreleased[mb_left] && alive(inst)) perform(*inst, ev_mouse_left_released);
            }
        }
        if (after_stage()) return;
    }
    struct Global {
        bool on;
        int ev;
    };
    const Global globals[] = {
        {in.mheld[mb_left], fixed::GlobalLeftHeld},          {in.mheld[mb_right], fixed::GlobalRightHeld},
        {in.mheld[mb_middle], fixed::GlobalMiddleHeld},      {in.mpressed[mb_left], fixed::GlobalLeftPressed},
        {in.mpressed[mb_right], fixed::GlobalRightPressed},  {in.mpressed[mb_middle], fixed::GlobalMiddlePressed},
        {in.mreleased[mb_left], fixed::GlobalLeftReleased},  {in.mreleased[mb_right], fixed::GlobalRightReleased},
        {in.mreleased[mb_middle], fixed::GlobalMiddleReleased}, {in.wheel_up, fixed::WheelUp},
        {in.wheel_down, fixed::WheelDown},
    };
    for (const Global& g : globals) {
        if (!g.on) continue;
        stage({EventKind::Fixed, g.ev});
        if (pending_room_ >= 0 || end_requested_) return;
    }
}

void Runner::stage_motion() {
    // Only what may move is looked at (Instance::moving); what has stopped
    // leaves the list, as the pass would leave it alone until a write sets it
    // moving again. The motion of one instance touches no other, and the rest
    // are taken in the room's order, oldest first, as a pass over it meets them:
    // the list is kept in that order.
    Instance::tidy_moving();
    run_motion(*this, Instance::moving());
}

namespace {

// Whether a boundary event fires for a box: the room's or the view's.
bool bounds_fire(int kind, const Box& b, const Runner& r) {
    if (kind == fixed::OutsideView0) {
        const ViewInfo& v = r.views[0];
        return b.right < v.xview || b.left > v.xview + v.wview || b.bottom < v.yview || b.top > v.yview + v.hview;
    }
    bool outside = b.right < 0 || b.left > r.room_width || b.bottom < 0 || b.top > r.room_height;
    bool crosses = !outside && (b.left < 0 || b.right > r.room_width || b.top < 0 || b.bottom > r.room_height);
    return kind == fixed::OutsideRoom ? outside : crosses;
}

bool later_due(const auto& a, const auto& b) { return a.due > b.due; }

}  // namespace

void Runner::stage_boundary() {
    for (int kind : {fixed::OutsideRoom, fixed::IntersectBoundary}) {
        if (stage_types_[kind].empty()) continue;
        std::uint64_t limit = next_serial_;
        for (int t : stage_types_[kind]) {
            Snapshot snap(snapshots_, snapshot_depth_);
            *snap = by_type_[t];
            for (Instance* inst : *snap) {
                if (!alive(inst) || inst->serial >= limit) continue;
                if (bounds_fire(kind, current_box_of(*this, *inst), *this)) perform(*inst, {EventKind::Fixed, kind});
            }
        }
    }
    stage_view_bounds();
}

// One instance's look: fires when its box lies outside the view, and notes
// when to look again. False when what the handler did may change the answer
// for an instance the stage has yet to come to.
bool Runner::bounds_visit(Instance& inst, std::uint64_t limit) {
    if (!alive(&inst) || inst.serial >= limit) return true;  // the new are noted already, the gone need no look
    const std::size_t slot = static_cast<std::size_t>(inst.id - kFirstId);
    if (slot >= bounds_ticket_.size()) bounds_ticket_.resize(std::max(slot + 1, 2 * bounds_ticket_.size()), 0);
    const std::uint32_t ticket = ++bounds_ticket_[slot];
    const Box b = current_box_of(*this, inst);
    if (bounds_fire(fixed::OutsideView0, b, *this)) {
        const ViewInfo before = views[0];
        const std::uint64_t types_before = type_changes;
        perform(inst, ev_outside_view0);
        if (alive(&inst)) bounds_hot_.push_back(inst.id);  // likely still outside next time
        const ViewInfo& v = views.empty() ? before : views[0];
        if (views.empty() || v.xview != before.xview || v.yview != before.yview || v.wview != before.wview ||
            v.hview != before.hview) {
            bounds_fresh_ = true;  // the travel no longer tells how far the view went
            return false;
        }
        return !bounds_disturbed_ && type_changes == types_before;
    }
    // Only a tracked write changes the box, and the grid tells of the first one
    // after it places the instance: one not yet placed again, or not in the
    // grid at all, is looked at each time.
    if (inst.geometry_dirty || inst.grid_slot < 0) {
        bounds_hot_.push_back(inst.id);
        return true;
    }
    const ViewInfo& v = views[0];
    const double slack = std::min({b.right - v.xview, v.xview + v.wview - b.left, b.bottom - v.yview, v.yview + v.hview - b.top});
    // A pixel's margin covers the rounding of the sums; far out (or not a
    // number) it would not, so such a one is looked at each time.
    constexpr double kFar = 1e9;
    if (slack >= 1 && slack < kFar && std::abs(v.xview) + std::abs(v.yview) + v.wview + v.hview < kFar &&
        bounds_travel_ < kFar) {
        bounds_due_.push_back({bounds_travel_ + slack - 1, inst.id, ticket});
        std::push_heap(bounds_due_.begin(), bounds_due_.end(), later_due<BoundsDue, BoundsDue>);
    } else {
        bounds_hot_.push_back(inst.id);
    }
    return true;
}

void Runner::stage_view_bounds() {
    const int kind = fixed::OutsideView0;
    if (stage_types_[kind].empty()) return;
    if (!views_enabled || views.empty()) {
        bounds_fresh_ = true;
        return;
    }
    const std::uint64_t limit = next_serial_;
    const ViewInfo& v = views[0];
    bool whole = bounds_fresh_ || type_changes != bounds_types_seen_;
    auto& seen = bounds_seen_;
    seen.clear();
    // The ids kept are instances' own: whole, and never below the first.
    const auto of_id = [this](double id) {
        const auto slot = static_cast<std::size_t>(id - kFirstId);
        Instance* i = slot < by_id_.size() ? by_id_[slot] : nullptr;
        return alive(i) ? i : nullptr;
    };
    const auto key_of = [this](const Instance* i) {
        return std::uint64_t(bounds_rank_[i->object_index]) << 48 | (i->serial & ((std::uint64_t{1} << 48) - 1));
    };
    if (whole) {
        bounds_due_.clear();
        bounds_travel_ = 0;
    } else {
        bounds_travel_ += std::abs(v.xview - bounds_view_[0]) + std::abs(v.yview - bounds_view_[1]) +
                          std::abs(v.wview - bounds_view_[2]) + std::abs(v.hview - bounds_view_[3]);
        for (double id : bounds_hot_)
            if (Instance* i = of_id(id); i && bounds_rank_[i->object_index] >= 0) seen.push_back({key_of(i), i});
        // Due (or the travel not a number): looked at again, unless a later look made the entry stale.
        while (!bounds_due_.empty() && !(bounds_travel_ < bounds_due_.front().due)) {
            const BoundsDue d = bounds_due_.front();
            std::pop_heap(bounds_due_.begin(), bounds_due_.end(), later_due<BoundsDue, BoundsDue>);
            bounds_due_.pop_back();
            const std::size_t slot = static_cast<std::size_t>(d.id - kFirstId);
            if (slot < bounds_ticket_.size() && bounds_ticket_[slot] == d.ticket)
                if (Instance* i = of_id(d.id); i && bounds_rank_[i->object_index] >= 0) seen.push_back({key_of(i), i});
        }
        // The stage's order: by type, then oldest first; each once.
        std::sort(seen.begin(), seen.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        seen.erase(std::unique(seen.begin(), seen.end(), [](const auto& a, const auto& b) { return a.first == b.first; }),
                   seen.end());
    }
    bounds_hot_.clear();
    bounds_fresh_ = false;
    bounds_disturbed_ = false;
    bounds_limit_ = limit;
    bounds_view_[0] = v.xview, bounds_view_[1] = v.yview, bounds_view_[2] = v.wview, bounds_view_[3] = v.hview;
    std::size_t next = 0;  // in `seen`
    const auto& types = stage_types_[kind];
    const auto older = [](const Instance* a, const Instance* b) { return a->serial < b->serial; };
    bounds_changed_.clear();
    try {
        for (std::size_t rank = 0; rank < types.size(); ++rank) {
            const int t = types[rank];
            Snapshot snap(snapshots_, snapshot_depth_);
            std::size_t from = 0;  // in the snapshot, where a whole look goes on
            if (!whole) {
                const std::size_t changes_before = bounds_changed_.size();
                for (; next < seen.size() && seen[next].first >> 48 == rank; ++next) {
                    Instance* inst = seen[next].second;
                    if (bounds_visit(*inst, limit)) continue;
                    // The type's list as the turn began: the list now, the changes
                    // of type since undone (compaction waits for the stage's end,
                    // and what was made since is passed over by its serial).
                    *snap = by_type_[t];
                    for (std::size_t c = bounds_changed_.size(); c-- > changes_before;) {
                        const BoundsChange& ch = bounds_changed_[c];
                        if (auto at = std::find(snap->begin(), snap->end(), ch.inst); ch.to == t && at != snap->end())
                            snap->erase(at);
                        if (ch.from == t) snap->insert(std::upper_bound(snap->begin(), snap->end(), ch.inst, older), ch.inst);
                    }
                    whole = true;
                    from = static_cast<std::size_t>(std::upper_bound(snap->begin(), snap->end(), inst, older) - snap->begin());
                    break;
                }
                if (!whole) continue;
            } else {
                *snap = by_type_[t];
            }
            for (std::size_t k = from; k < snap->size(); ++k) bounds_visit(*(*snap)[k], limit);
        }
    } catch (const RuntimeError&) {
        bounds_limit_ = 0;
        bounds_fresh_ = true;
        throw;
    }
    bounds_limit_ = 0;
    bounds_types_seen_ = type_changes;
    // Stale entries pile up while the view stands still: thinned out now and then.
    if (bounds_due_.size() > 4096 && bounds_due_.size() > 4 * order_.size()) {
        std::erase_if(bounds_due_, [this](const BoundsDue& d) {
            const std::size_t slot = static_cast<std::size_t>(d.id - kFirstId);
            return slot >= bounds_ticket_.size() || bounds_ticket_[slot] != d.ticket;
        });
        std::make_heap(bounds_due_.begin(), bounds_due_.end(), later_due<BoundsDue, BoundsDue>);
    }
}

void Runner::stage_collision() { run_collisions(*this); }

void Runner::stage_draw() {
    // Highest depth first; at equal depth the newer instance first, so the older lies on top.
    auto before = [](const Instance* a, const Instance* b) {
        if (a->depth != b->depth) return a->depth > b->depth;
        return a->serial > b->serial;
    };
    // Last frame's order, less what went out of sight, then what came into it,
    // each placed as it comes (an insertion sort, done while the list is
    // thinned, so each instance is looked at once): only what is out of place moves.
    // The few out of place (some two dozen a frame) travel hundreds of places
    // each: their place is found by halving, not by looking at every instance
    // passed. The order is total (serials differ), so that place is the one a
    // step-by-step walk stops at; a NaN depth makes it no order at all, and
    // from the first one on the walk is taken as it is.
    std::vector<Instance*>& list = draw_list_;
    std::size_t kept = 0;  // list[0, kept) is in order; list[kept] is free or holds the one placed
    bool ordered = true;
    auto place = [&](Instance* i) __attribute__((always_inline)) {
        if (i->depth != i->depth) ordered = false;
        const std::size_t k = kept++;
        if (k == 0 || !before(i, list[k - 1])) {
            list[k] = i;
            return;
        }
        if (ordered) {
            const auto end = list.begin() + static_cast<std::ptrdiff_t>(k);
            auto at = std::upper_bound(list.begin(), end - 1, i, before);
            std::move_backward(at, end, end + 1);
            *at = i;
            return;
        }
        std::size_t j = k;
        for (; j > 0 && before(i, list[j - 1]); --j) list[j] = list[j - 1];
        list[j] = i;
    };
    // Nearly every one stays where it was, after the last one placed: that one's
    // depth and serial are kept at hand for the comparison.
    // A NaN before the first: nothing goes before it, so the first one is kept
    // where it is without asking whether any was kept yet.
    double last_depth = std::numeric_limits<double>::quiet_NaN();
    std::uint64_t last_serial = 0;
    // The list holds no null (only the alive join it), nor do the passes' lists
    // taken from it: alive is active and not destroyed, one comparison of the two.
    const auto live = [](const Instance* i) { return i->active > i->destroyed; };
    for (std::size_t r = 0, n = list.size(); r < n; ++r) {
        Instance* i = list[r];
        if (!live(i)) {
            i->in_draw_list = false;
            continue;
        }
        const double d = i->depth;
        const std::uint64_t s = i->serial;
        if (d != last_depth ? d > last_depth : s > last_serial) {
            place(i);  // goes before the last one placed, which stays last
            continue;
        }
        if (d != d) ordered = false;
        list[kept++] = i;
        last_depth = d, last_serial = s;
    }
    list.resize(kept);
    // Then what came into sight, in the order a pass over the room finds it.
    Snapshot come(snapshots_, snapshot_depth_);
    bool total = ordered;  // no NaN depth in the order nor among those coming
    auto take = [&](Instance* i) {
        if (!i->in_draw_list && alive(i)) {
            i->in_draw_list = true;
            come->push_back(i);
            if (i->depth != i->depth) total = false;
        }
    };
    if (draw_rescan_) {
        for (Instance* i : order_) take(i);
    } else {
        // Oldest first, as a pass over the room would find them.
        auto placed = [](const Instance* i) { return i->in_draw_list || !alive(i); };
        draw_join_.erase(std::remove_if(draw_join_.begin(), draw_join_.end(), placed), draw_join_.end());
        std::sort(draw_join_.begin(), draw_join_.end(),
                  [](const Instance* a, const Instance* b) { return a->serial < b->serial; });
        for (Instance* i : draw_join_) take(i);
    }
    draw_join_.clear();
    draw_rescan_ = false;
    if (total) {
        // A total order has one sorted union, whatever order they are placed in: each
        // one's place is found by halving the kept order, and the order is opened once,
        // from the back, instead of shifted for every one (some two dozen a frame).
        std::sort(come->begin(), come->end(), before);
        const std::size_t n = list.size(), m = come->size();
        list.resize(n + m);
        std::size_t end = n;  // list[0, end) is as it was kept
        for (std::size_t j = m; j-- > 0;) {
            Instance* i = (*come)[j];
            const auto at = std::upper_bound(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(end), i, before);
            std::move_backward(at, list.begin() + static_cast<std::ptrdiff_t>(end),
                               list.begin() + static_cast<std::ptrdiff_t>(end + j + 1));
            *(at + static_cast<std::ptrdiff_t>(j)) = i;
            end = static_cast<std::size_t>(at - list.begin());
        }
        kept = n + m;
    } else {
        for (Instance* i : *come) {
            list.push_back(i);
            place(i);
        }
    }
    // Nothing the passes run reaches the kept order (what is made or woken waits
    // in draw_join_, the gone stay until the frame's end), so they walk it as it is.
    const std::vector<Instance*>* snap = &list;
    draw_frame_begin(*this);
    // The first pass picks out, in drawing order, the instances whose type has
    // a Draw End or Draw GUI handler, so that those passes need not look at
    // every instance again; had any instance changed type since, they do.
    Snapshot ends(snapshots_, snapshot_depth_), guis(snapshots_, snapshot_depth_);
    // Those drawn by themselves wait here, in order, until the next handler run
    // (nothing runs between, so each is drawn as it stands when it is reached).
    Snapshot selves(snapshots_, snapshot_depth_);
    const std::uint64_t changes = type_changes;
    bool picking = true;
    // The context as run would set it for each handler; a handler leaves it as
    // it found it, so it is put back only before what reads it between calls.
    const Context outer = context_now();
    auto draw_waiting = [&] {
        if (selves->empty()) return;
        put_back(outer);  // an image index of -1 reads the running instance's
        draw_selves(*selves);
        selves->clear();
    };
    // The event is fixed per pass, so each pass's loop is built for its own event, and
    // for whether it is the first, which picks.
    auto pass = [&](auto event, auto pick, const std::vector<Instance*>& who) {
        constexpr int ev = decltype(event)::value;
        constexpr bool picks = decltype(pick)::value;
        const auto run_here = [&](Instance& inst, const Resolved& h) {
            ctx_.self = &inst;
            ctx_.other = outer.self ? outer.self : &inst;
            ctx_.event.kind = EventKind::Fixed;
            ctx_.event.num = ev;
            ctx_.defined_in = h.defined_in;
            call(inst, h, {EventKind::Fixed, ev});
        };
        try {
            for (Instance* inst : who) {
                const std::uint8_t late = draw_late_[inst->object_index];
                if (picks && late) {
                    if (late & 1) ends->push_back(inst);
                    if (late & 2) guis->push_back(inst);
                }
                // Draw Begin does nothing for a type without the handler (a few bodies in a room of thousands).
                if constexpr (ev == fixed::DrawBegin)
                    if (!(late & 4)) continue;
                if (!live(inst) || !inst->visible) continue;
                const Resolved& h = fixed_[inst->object_index][ev];
                // A Draw handler held off by its guard only draws the instance itself: that
                // needs no handler run. An image index of -1 reads the running instance's.
                if constexpr (ev == fixed::Draw) {
                    if (h.fn && !(h.guard && inst->image_index != -1 && !h.guard(*inst))) {
                        draw_waiting();
                        run_here(*inst, h);
                    } else {
                        selves->push_back(inst);
                    }
                } else if (h.fn) {
                    run_here(*inst, h);
                }
            }
        } catch (const RuntimeError&) {
            put_back(outer);
            throw;
        }
        put_back(outer);
        if constexpr (ev == fixed::Draw) draw_waiting();
        picking = false;
        return after_stage();
    };
    using begin_ev = std::integral_constant<int, fixed::DrawBegin>;
    using draw_ev = std::integral_constant<int, fixed::Draw>;
    using end_ev = std::integral_constant<int, fixed::DrawEnd>;
    using gui_ev = std::integral_constant<int, fixed::DrawGUI>;
    using first = std::true_type;
    using later = std::false_type;
    auto late = [&](const std::vector<Instance*>& picked) -> const std::vector<Instance*>& {
        return type_changes == changes ? picked : *snap;
    };
    // Draw Begin: in a room of thousands a few have the handler. They are taken
    // from their types' lists and put in drawing order (the order is total while
    // no depth is NaN); the Draw pass picks for the later ones then. Should a
    // handler change any instance's type, the rest of the order after the one
    // that ran is walked whole, as the pass over every instance would walk it.
    auto begin_pass = [&] {
        if (!ordered) return pass(begin_ev{}, first{}, *snap);
        Snapshot begins(snapshots_, snapshot_depth_);
        for (int t : stage_types_[fixed::DrawBegin])
            for (Instance* i : by_type_[t])
                if (i->in_draw_list && alive(i)) begins->push_back(i);
        std::sort(begins->begin(), begins->end(), before);
        for (Instance* inst : *begins) {
            if (!(draw_late_[inst->object_index] & 4) || !alive(inst) || !inst->visible) continue;
            run(*inst, fixed_[inst->object_index][fixed::DrawBegin], {EventKind::Fixed, fixed::DrawBegin}, nullptr);
            if (type_changes != changes) {
                Snapshot rest(snapshots_, snapshot_depth_);
                rest->assign(std::find(snap->begin(), snap->end(), inst) + 1, snap->end());
                return pass(begin_ev{}, first{}, *rest);
            }
        }
        return after_stage();
    };
    if (!stage_types_[fixed::DrawBegin].empty() && begin_pass()) return;
    if (picking ? pass(draw_ev{}, first{}, *snap) : pass(draw_ev{}, later{}, *snap)) return;
    if (!stage_types_[fixed::DrawEnd].empty() && pass(end_ev{}, later{}, late(*ends))) return;
    draw_gui_begin(*this);
    if (!stage_types_[fixed::DrawGUI].empty() && pass(gui_ev{}, later{}, late(*guis))) return;
    draw_frame_end(*this);
}

// Built into the frame's first pass: a call a listed instance cost about a
// sixth of what the pass does with it.
template <bool Listed>
[[gnu::always_inline]] inline Runner::Advanced Runner::advance(Instance& i) const {
    const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    // The fields written tell the pass's list, which holds a listed one already.
    const auto write = [](auto& field, double v) {
        if constexpr (Listed) field.set_told(v);
        else field = v;
    };
    Advanced r;
    // One that moved is likely to move again: it stays listed until it stops.
    r.changed = bits(i.xprevious) != bits(i.x) || bits(i.yprevious) != bits(i.y);
    write(i.xprevious, i.x);
    write(i.yprevious, i.y);
    const double speed = i.image_speed;
    if (speed == 0) return r;
    const SpriteInfo* s = cat_.sprite(i.sprite_index);
    const double was = i.image_index;
    double at = was + speed;
    if (s) {
        if (at >= s->frames) {
            // Under two turns the quotient lies in [1, 2) (the division rounds
            // no further: 2 is reached only from 2 * frames), so its floor is 1.
            at -= at < 2 * s->frames ? s->frames : s->frames * std::floor(at / s->frames);
            r.wrapped = true;
        } else if (at < 0) {
            at += s->frames * std::ceil(-at / s->frames);
            if (at >= s->frames) at = 0;
            r.wrapped = true;
        }
    }
    write(i.image_index, at);
    // Bit for bit: the next pass, from the same fields, comes out the same.
    r.changed |= bits(at) != bits(was);
    return r;
}

bool Runner::frame() {
    if (stopped_ || ended_) return false;
    if (!finalised_) finalise();
    ++steps_;
    try {
        [&] {
            // Previous positions and animation.
            std::vector<Instance*>& wrapped = wrapped_;
            wrapped.clear();
            // Nothing runs in this pass, so whether anyone handles the wrap holds throughout.
            const bool note_wraps = !stage_types_[fixed::AnimationEnd].empty();
            if (!note_wraps) {
                // No one hears of a wrap: the pass changes each instance's own
                // fields and nothing else, in any order, so only those listed
                // as astir are looked at; the rest would come out as they are.
                std::vector<Instance*>& list = Instance::astir();
                for (std::size_t k = 0; k < list.size();) {
                    Instance* i = list[k];
                    if (!i || i->destroyed) {
                        Instance::settle(k);
                        continue;
                    }
                    if (!ours(i)) {  // left listed
                        ++k;
                        continue;
                    }
                    // Switched off, it is passed over; switching it on lists it again.
                    if (!i->active || !advance<true>(*i).changed) Instance::settle(k);
                    else ++k;
                }
            } else {
                // Every instance is passed, in the room's order; the list only drops the gone.
                std::vector<Instance*>& list = Instance::astir();
                for (std::size_t k = 0; k < list.size();) {
                    if (!list[k] || list[k]->destroyed) Instance::settle(k);
                    else ++k;
                }
                for (Instance* i : order_)
                    if (alive(i) && advance<false>(*i).wrapped) wrapped.push_back(i);
                for (Instance* i : wrapped)
                    if (alive(i)) perform(*i, ev_animation_end);
                if (after_stage()) return;
            }
            stage(ev_begin_step);
            if (after_stage()) return;
            stage_alarms();
            if (after_stage()) return;
            stage_keyboard();
            if (after_stage()) return;
            stage_mouse();
            if (after_stage()) return;
            stage(ev_step);
            if (after_stage()) return;
            stage_motion();
            if (after_stage()) return;
            stage_boundary();
            if (after_stage()) return;
            stage_collision();
            if (after_stage()) return;
            stage(ev_end_step);
            if (after_stage()) return;
            stage_draw();
        }();
    } catch (const RuntimeError& e) {
        stopped_ = true;
        if (error_.empty()) error_ = e.what();
        log_error(error_);
    }
    input.end_step();
    time_ms_ += 1000.0 / (room_speed > 0 ? room_speed : 30);
    // The drawing drops the destroyed from its kept order; only those destroyed
    // after it still hold a place there, and must leave before they are freed.
    bool drawn = false;
    for (const auto& p : graveyard_) {
        if (p->owns) release_owned(*this, *p);
        drawn |= p->in_draw_list;
    }
    if (drawn)
        draw_list_.erase(std::remove_if(draw_list_.begin(), draw_list_.end(), [](const Instance* i) { return i->destroyed; }),
                         draw_list_.end());
    // What came after this frame's drawing may be freed now: looked for afresh.
    if (!draw_join_.empty() && !graveyard_.empty()) draw_join_.clear(), draw_rescan_ = true;
    for (auto& p : graveyard_) free_instance(std::move(p));
    graveyard_.clear();
    return !stopped_ && !ended_;
}

bool Runner::redraw() {
    if (stopped_ || ended_) return false;
    if (!finalised_) finalise();
    try {
        stage_draw();
    } catch (const RuntimeError& e) {
        stopped_ = true;
        if (error_.empty()) error_ = e.what();
        log_error(error_);
    }
    return !stopped_;
}

// ---------------------------------------------------------------------------
// Services

Value& Runner::add_global(std::uint32_t id) {
    if (id >= global_at_.size()) global_at_.resize(id + 1, 0);
    globals_.emplace_back(id, Value(0.0));
    global_at_[id] = static_cast<std::uint32_t>(globals_.size());
    return globals_.back().second;
}

double Runner::random(double n) { return std::uniform_real_distribution<double>(0.0, 1.0)(rng_) * n; }

double Runner::irandom(double n) {
    long hi = static_cast<long>(std::floor(n));
    if (hi <= 0) return 0;
    return static_cast<double>(std::uniform_int_distribution<long>(0, hi)(rng_));
}

double Runner::current_time() const { return clock ? clock() : time_ms_; }

void Runner::log(const std::string& type, const std::string& text) {
    if (log_events) event_log.push_back({steps_, type, text});
}

void Runner::log_at(const std::string& type, const std::string& text, double x, double y) {
    if (log_events) event_log.push_back({steps_, type, text, x, y, true});
}

void Runner::log_error(const std::string& message) {
    if (log_events) event_log.push_back({steps_, "error", message});
}

}  // namespace eng

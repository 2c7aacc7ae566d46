#include "engine/draw.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/api.h"
#include "engine/text.h"

namespace eng {

namespace {
double clamp01(double a) { return a < 0 ? 0 : (a > 1 ? 1 : (a == a ? a : 0)); }
}  // namespace

// A frame as it is recorded: a plain sprite draw, by far the most common
// command, in a 64-byte entry, every other command whole beside it. The
// DrawCmds that back ends and tests read are made from it when a frame is first
// asked for, with the very values recording them directly would have given.
struct Recording {
    // Built where it lies in the vector: one filled on the stack is copied in
    // with wider loads than it was written with, which stalls.
    struct Entry {
        Entry() = default;  // room made ahead of the entries written into it
        Entry(double x_, double y_, double xs, double ys, double angle_, double alpha_, std::int32_t sprite_,
              std::int32_t at_, std::uint32_t colour_, bool gui_)
            : x(x_), y(y_), xscale(xs), yscale(ys), angle(angle_), alpha(alpha_), sprite(sprite_), at(at_),
              colour(colour_), gui(gui_) {}
        double x, y, xscale, yscale, angle, alpha;
        // kWhole: kept whole, in `whole` at `at`; kRun: a run, in `runs` at `at`; kTrail: a trail
        // at this entry's place, alpha as given, its sprite and steps in `trails` at `at`;
        // kTrailThenSelf: such a trail, then the sprite over it at the trail's alpha and colour
        // kept with it; kRunThenSprite: the run at `at`, then its sprite at this entry's place
        std::int32_t sprite;
        std::int32_t at;  // a sprite's frame, or the place of a whole command, a run or a trail
        std::uint32_t colour;
        bool gui;
    };
    static_assert(sizeof(Entry) == 64, "an entry fills one cache line");

    // The frame's entries, added one by one as a vector adds them, or a batch at a time
    // (the instances drawn by themselves, one entry each) into room made once for the
    // batch, without a look for room and a store of the end at every entry. The room
    // outlives the frame, so it is made only as a frame needs more than any before.
    class Entries {
    public:
        Entries() = default;
        Entries(const Entries&) = delete;
        Entries& operator=(const Entries&) = delete;
        Entries(Entries&& o) noexcept { *this = std::move(o); }
        Entries& operator=(Entries&& o) noexcept {
            store_ = std::move(o.store_);
            end_ = std::exchange(o.end_, nullptr);
            cap_ = std::exchange(o.cap_, nullptr);
            return *this;
        }
        std::size_t size() const { return static_cast<std::size_t>(end_ - store_.data()); }
        const Entry* begin() const { return store_.data(); }
        const Entry* end() const { return end_; }
        void clear() { end_ = store_.data(); }
        template <class... A>
        void emplace_back(A&&... a) {
            if (end_ == cap_) grow(1);
            new (end_) Entry(std::forward<A>(a)...);
            ++end_;
        }
        // Room for n more: write them from the pointer given, then hand the pointer past
        // the last written to done(). Nothing else may be added between.
        Entry* room(std::size_t n) {
            if (static_cast<std::size_t>(cap_ - end_) < n) grow(n);
            return end_;
        }
        void done(Entry* past) { end_ = past; }

    private:
        [[gnu::noinline]] void grow(std::size_t n) {
            const std::size_t used = size();
            store_.resize(std::max<std::size_t>({64, store_.size() * 2, used + n}));
            end_ = store_.data() + used;
            cap_ = store_.data() + store_.size();
        }
        std::vector<Entry> store_;
        Entry* end_ = nullptr;
        Entry* cap_ = nullptr;
    };
    static constexpr std::int32_t kWhole = -1, kRun = -2, kTrail = -3, kTrailThenSelf = -4, kRunThenSprite = -5;

    // What a trail (a layered shadow, see DrawCmd) holds beyond a plain sprite's entry; with
    // kTrailThenSelf also the sprite drawn over it, which shares its place, scales and angle.
    struct Trail {
        Trail(double dx_, double dy_, int copies_, std::int32_t sprite_, std::int32_t frame_)
            : dx(dx_), dy(dy_), copies(copies_), sprite(sprite_), frame(frame_) {}
        Trail(double dx_, double dy_, int copies_, std::int32_t sprite_, std::int32_t frame_, double self_alpha_,
              std::uint32_t self_colour_)
            : dx(dx_), dy(dy_), copies(copies_), sprite(sprite_), frame(frame_), self_alpha(self_alpha_),
              self_colour(self_colour_) {}
        double dx, dy;
        int copies;
        std::int32_t sprite, frame;
        double self_alpha = 0;
        std::uint32_t self_colour = 0;
    };

    // Copies of one sprite along a direction (see draw_sprite_run), spelled out as plain sprites.
    struct Run {
        double x, y, xscale, yscale, angle;
        double dir;  // turned into its cosine and sine when spelled out: a frame no one reads never needs them
        double length, alpha, spread, gain;
        int step;
        std::int32_t sprite, frame;
        std::uint32_t colour;
        bool gui;
    };

    std::int64_t step = 0;
    Screen screen;
    std::uint32_t clear_colour = 0;
    Entries entries;
    std::vector<DrawCmd> whole;  // texts, shapes, surfaces, sprites and trails with an origin of their own
    std::vector<Run> runs;
    std::vector<Trail> trails;
    std::vector<float> uniforms;

    void clear() {
        entries.clear();
        whole.clear();
        runs.clear();
        trails.clear();
        uniforms.clear();
    }
    // A whole command, copied in from a blank and filled in place: a command
    // value-initialised in place is cleared with a slow string store, and one
    // filled on the stack is copied out in wider loads than it was written
    // with, which stalls.
    DrawCmd& add_whole(bool gui) {
        static const DrawCmd blank{};
        entries.emplace_back(0, 0, 0, 0, 0, 0, kWhole, static_cast<std::int32_t>(whole.size()), 0, gui);
        whole.push_back(blank);
        return whole.back();
    }
    void spell_out(const Catalogue& cat, FrameRecord& out) const;
};

void Recording::spell_out(const Catalogue& cat, FrameRecord& out) const {
    out.step = step;
    out.screen = screen;
    out.clear_colour = clear_colour;
    out.uniforms = uniforms;
    out.cmds.clear();
    out.cmds.reserve(entries.size());
    static const DrawCmd blank{};
    auto sprite = [&](bool gui, std::int32_t index, std::int32_t frame, double x, double y, double xs, double ys,
                      double angle, std::uint32_t colour, double alpha) {
        out.cmds.push_back(blank);
        DrawCmd& c = out.cmds.back();
        const SpriteInfo& s = cat.sprites[static_cast<std::size_t>(index)];
        c.kind = DrawCmd::Kind::Sprite;
        c.gui = gui;
        c.sprite = index;
        c.frame = frame;
        c.x = x, c.y = y;
        c.xscale = xs, c.yscale = ys, c.angle = angle;
        c.colour[0] = colour;
        c.alpha = alpha;
        c.xorigin = s.xorigin, c.yorigin = s.yorigin;
    };
    for (const Entry& e : entries) {
        if (e.sprite == kWhole) {
            out.cmds.push_back(whole[static_cast<std::size_t>(e.at)]);
        } else if (e.sprite == kTrail || e.sprite == kTrailThenSelf) {
            const Trail& t = trails[static_cast<std::size_t>(e.at)];
            out.cmds.push_back(blank);
            DrawCmd& c = out.cmds.back();
            const SpriteInfo& s = cat.sprites[static_cast<std::size_t>(t.sprite)];
            c.kind = DrawCmd::Kind::Trail;
            c.gui = e.gui;
            c.sprite = t.sprite;
            c.frame = t.frame;
            c.x = e.x, c.y = e.y;
            c.xscale = e.xscale, c.yscale = e.yscale, c.angle = e.angle;
            c.colour[0] = e.colour;
            c.alpha = e.alpha;
            c.copies = t.copies;
            c.dx = t.dx, c.dy = t.dy;
            c.xorigin = s.xorigin, c.yorigin = s.yorigin;
            if (e.sprite == kTrailThenSelf)
                sprite(e.gui, t.sprite, t.frame, e.x, e.y, e.xscale, e.yscale, e.angle, t.self_colour, t.self_alpha);
        } else if (e.sprite == kRun || e.sprite == kRunThenSprite) {
            const Run& u = runs[static_cast<std::size_t>(e.at)];
            const double ux = lengthdir_x(1, u.dir), uy = std::sin(degtorad(u.dir));
            for (int k = 0; k < u.length; k += u.step)
                sprite(u.gui, u.sprite, u.frame, u.x + k * ux, u.y + -static_cast<double>(k) * uy, u.xscale,
                       u.yscale, u.angle, u.colour, clamp01((u.alpha - k / u.spread) * u.gain));
            if (e.sprite == kRunThenSprite)
                sprite(e.gui, u.sprite, u.frame, e.x, e.y, e.xscale, e.yscale, e.angle, e.colour, e.alpha);
        } else {
            sprite(e.gui, e.sprite, e.at, e.x, e.y, e.xscale, e.yscale, e.angle, e.colour, e.alpha);
        }
    }
}

struct DrawState {
    // Drawing state, kept until changed (across frames, as the engine keeps it).
    std::uint32_t colour = 0;  // c_black
    double alpha = 1;
    int font = -1;
    Align halign = Align::Start, valign = Align::Start;

    bool in_frame = false;
    bool gui = false;
    // The catalogue's sprites, taken as a frame begins: a runner's catalogue never
    // changes, and its count kept as a double spares each draw a division.
    const SpriteInfo* sprites = nullptr;
    double sprite_count = 0;
    // By sprite: its frame count where an instance drawing itself with it needs
    // no more than its entry (the sprite is there, has frames and keeps the
    // catalogue's origin, and lies at its own index), 0 where it takes sprite_cmd's whole way.
    std::vector<std::int32_t> plain_frames;
    Recording building;
    Recording last_recording;
    bool have_last = false;
    // The last frame as commands, and with its trails spelled out, each made when first asked for.
    FrameRecord last;
    bool spelled = false;
    FrameRecord last_expanded;
    bool expanded = false;

    // sprite_set_offset's origins, over the catalogue's; `moved` marks the
    // sprites that have one, so every other draw skips the lookup.
    std::unordered_map<int, std::pair<double, double>> origins;
    std::vector<std::uint8_t> moved;

    // Texts drawn last frame and this one, so --events names each text once when it appears.
    std::unordered_set<std::string> texts_before, texts_now;

    // The shader set (-1 none), and every shader's uniforms as last set, four floats each.
    int shader = -1;
    std::vector<std::vector<float>> uniforms;
};

void PartDeleter::operator()(DrawState* p) const { delete p; }

namespace {

[[gnu::noinline]] DrawState& new_state(Runner& r) {
    r.draw.reset(new DrawState);
    return *r.draw;
}
DrawState& state(Runner& r) { return r.draw ? *r.draw : new_state(r); }
DrawState& st() { return state(R()); }

std::uint32_t to_colour(double c) {
    if (!(c >= 0)) return 0;
    return c > 16777215 ? 16777215u : static_cast<std::uint32_t>(c);
}

Align to_align(int a) { return a == 1 ? Align::Centre : (a == 2 ? Align::End : Align::Start); }

ViewInfo& view_at(int v) {
    auto& views = R().views;
    if (v < 0) v = 0;
    if (static_cast<std::size_t>(v) >= views.size()) views.resize(std::max<std::size_t>(8, v + 1));
    return views[static_cast<std::size_t>(v)];
}

void record(DrawCmd&& c) {
    DrawState& s = st();
    if (!s.in_frame) return;  // the engine shows nothing drawn outside the draw events
    c.gui = s.gui;
    s.building.add_whole(s.gui) = std::move(c);
}

int wrap_frame_far(double subimage, int frames) {
    long f = static_cast<long>(std::floor(subimage));
    if (f >= 0 && f < frames) return static_cast<int>(f);  // the usual case, without a division
    long n = f % frames;
    return static_cast<int>(n < 0 ? n + frames : n);
}

// Within the sprite's frames, as nearly every draw is, the floor is the truncation.
inline int wrap_frame(double subimage, int frames) {
    if (frames <= 0) return 0;
    if (subimage >= 0 && subimage < frames) return static_cast<int>(subimage);
    return wrap_frame_far(subimage, frames);
}

// Every text drawn, each kept once for the life of the program: a command
// points into it, so commands copy as plain data. A game draws a bounded set
// of texts (labels, thoughts, lines of its conversations).
std::string_view intern_text(std::string&& text) {
    static std::unordered_set<std::string> table;
    return *table.insert(std::move(text)).first;
}

// A text laid out as drawn (its lines joined by '\n'), interned. The same
// labels and thoughts are drawn every frame they show: each is laid out once
// per face and width, again only when the faces' folder changes.
std::string_view laid_out(const FontFace& face, const std::string& text, double width) {
    constexpr std::size_t kKeep = 4096;  // texts per face and width; the cache starts afresh past it
    constexpr std::size_t kWidths = 64;  // faces and widths
    struct Layouts {
        int face;
        double width;
        std::unordered_map<std::string, std::string_view> by_text;
    };
    static std::vector<Layouts> cache;
    static unsigned generation = 0;
    if (generation != fonts_generation()) cache.clear(), generation = fonts_generation();
    Layouts* l = nullptr;
    for (Layouts& c : cache)
        if (c.face == face.key && std::memcmp(&c.width, &width, sizeof width) == 0) l = &c;
    if (!l) {
        if (cache.size() >= kWidths) cache.clear();
        l = &cache.emplace_back(Layouts{face.key, width, {}});
    }
    if (auto it = l->by_text.find(text); it != l->by_text.end()) return it->second;
    std::vector<std::string> lines = layout_text(face, text, width);
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i) joined += '\n';
        joined += lines[i];
    }
    if (l->by_text.size() >= kKeep) l->by_text.clear();
    return l->by_text.emplace(text, intern_text(std::move(joined))).first->second;
}

// The catalogue's sprite `index` as Catalogue::sprite gives it, within a frame.
inline const SpriteInfo* sprite_in_frame(const DrawState& d, double index) {
    if (!(index >= 0 && index < d.sprite_count)) return nullptr;  // NaN too
    const SpriteInfo& s = d.sprites[static_cast<std::size_t>(index)];
    return s.index < 0 ? nullptr : &s;
}

// Whether a sprite and frame take sprite_cmd's common way: a sprite of the
// catalogue with its origin and a frame within its frames (its own floor; no NaN).
[[gnu::always_inline]] inline bool plain_frame(const DrawState& d, double sprite, double subimage) {
    return sprite >= 0 && sprite < d.sprite_count && subimage >= 0 &&
           subimage < d.plain_frames[static_cast<std::uint32_t>(sprite)];
}

inline bool has_own_origin(const DrawState& d, int sprite) {
    return static_cast<std::size_t>(sprite) < d.moved.size() && d.moved[static_cast<std::size_t>(sprite)];
}

// A sprite drawn with an origin of its own (sprite_set_offset), kept whole.
[[gnu::noinline]] void sprite_whole(DrawState& d, const SpriteInfo& sprite, int frame, double x, double y, double xs,
                                    double ys, double angle, double colour, double alpha, int copies, double dx,
                                    double dy) {
    const SpriteInfo* s = &sprite;
    DrawCmd& c = d.building.add_whole(d.gui);
    c.gui = d.gui;
    c.sprite = s->index;
    c.frame = frame;
    c.x = x, c.y = y;
    c.xscale = xs, c.yscale = ys, c.angle = angle;
    c.colour[0] = to_colour(colour);
    if (copies > 0) {
        c.kind = DrawCmd::Kind::Trail;
        c.alpha = alpha;
        c.copies = copies;
        c.dx = dx, c.dy = dy;
    } else {
        c.kind = DrawCmd::Kind::Sprite;
        c.alpha = clamp01(alpha);
    }
    auto it = d.origins.find(s->index);
    if (it != d.origins.end()) {
        c.xorigin = it->second.first, c.yorigin = it->second.second;
    } else {
        c.xorigin = s->xorigin, c.yorigin = s->yorigin;
    }
}

// One command for a sprite, or for a trail of `copies` of it (see DrawCmd).
void sprite_cmd(double sprite, double subimage, double x, double y, double xs, double ys, double angle,
                double colour, double alpha, int copies = 0, double dx = 0, double dy = 0) {
    Runner& r = R();
    DrawState& d = state(r);
    if (!d.in_frame) return;  // the engine shows nothing drawn outside the draw events
    std::int32_t index, frame;
    if (plain_frame(d, sprite, subimage)) {
        // Nearly every draw: a sprite with the catalogue's origin, within its frames (its own floor).
        index = static_cast<std::int32_t>(sprite);
        frame = static_cast<std::int32_t>(subimage);
    } else {
        const SpriteInfo* s = sprite_in_frame(d, sprite);
        if (!s) return;
        if (subimage == -1) subimage = r.self() ? r.self()->image_index.get() : 0;
        frame = wrap_frame(subimage, s->frames);
        if (has_own_origin(d, s->index)) {
            sprite_whole(d, *s, frame, x, y, xs, ys, angle, colour, alpha, copies, dx, dy);
            return;
        }
        index = s->index;
    }
    Recording& b = d.building;
    if (copies <= 0) {
        b.entries.emplace_back(x, y, xs, ys, angle, clamp01(alpha), index, frame, to_colour(colour), d.gui);
        return;
    }
    // A trail with the catalogue's origin needs no whole command either: the props' shadows are most of a
    // crowded frame.
    b.entries.emplace_back(x, y, xs, ys, angle, alpha, Recording::kTrail, static_cast<std::int32_t>(b.trails.size()),
                           to_colour(colour), d.gui);
    b.trails.emplace_back(dx, dy, copies, index, frame);
}

// Longer than any room, so a run's distances stay whole numbers without overflow.
constexpr double kMaxRunLength = 1 << 24;

// The first multiple of `step` not under `length`: where `for (k = 0; k < length; k += step)` stops.
int run_end(double length, int step) {
    if (!(length > 0)) return 0;
    int n = static_cast<int>(std::ceil(length / step));
    while (n > 0 && static_cast<double>((n - 1) * step) >= length) --n;
    while (static_cast<double>(n * step) < length) ++n;
    return n * step;
}

// `corners`, when given, colour the text's top left, top right, bottom right and
// bottom left in place of the draw colour, at `alpha` in place of the draw alpha.
void text_cmd(double x, double y, const Value& v, double sep, double width, double xs, double ys, double angle,
              const std::uint32_t* corners = nullptr, double alpha = 1) {
    DrawState& s = st();
    if (!s.in_frame) return;
    std::string number;
    const std::string& text = v.is_string() ? v.str() : (number = string(v));
    const FontFace& face = font_face(R().catalogue(), s.font);
    DrawCmd c;
    c.kind = DrawCmd::Kind::Text;
    c.font = s.font;
    c.x = x, c.y = y;
    c.xscale = xs, c.yscale = ys, c.angle = angle;
    for (int i = 0; i < 4; ++i) c.colour[i] = corners ? corners[i] : s.colour;
    c.alpha = corners ? clamp01(alpha) : s.alpha;
    c.halign = s.halign, c.valign = s.valign;
    c.line_height = sep < 0 ? face.height : sep;
    const std::string_view joined = laid_out(face, text, width);
    Runner& r = R();
    if (r.log_events && !joined.empty()) {
        std::string key = (s.gui ? "g" : "r") + std::to_string(x) + "," + std::to_string(y) + ":" + std::string(joined);
        if (!s.texts_before.count(key)) r.log_at(s.gui ? "text_gui" : "text_room", std::string(joined), x, y);
        s.texts_now.insert(std::move(key));
    }
    c.text = joined;
    record(std::move(c));
}

void shape_cmd(DrawCmd::Kind kind, double x1, double y1, double x2, double y2, const std::uint32_t (&cols)[4],
               bool outline) {
    DrawCmd c;
    c.kind = kind;
    c.x = x1, c.y = y1, c.x2 = x2, c.y2 = y2;
    for (int i = 0; i < 4; ++i) c.colour[i] = cols[i];
    c.alpha = st().alpha;
    c.outline = outline;
    record(std::move(c));
}

}  // namespace

// --- Hooks of the draw stage -----------------------------------------------------

Screen current_screen(const Runner& r) {
    return make_screen(r.window_width, r.window_height, r.views_enabled, r.views, r.room_width, r.room_height);
}

void draw_frame_begin(Runner& r) {
    DrawState& s = state(r);
    s.in_frame = true;
    s.gui = false;
    s.building.clear();
    s.texts_now.clear();
    s.building.step = r.steps();
    // The view as it stands when the room is drawn; moves made later in the frame show next frame.
    s.building.screen = current_screen(r);
    s.building.clear_colour = to_colour(r.room_info().colour);
    const std::vector<SpriteInfo>& sprites = r.catalogue().sprites;
    s.sprites = sprites.data();
    s.sprite_count = static_cast<double>(sprites.size());
    if (s.plain_frames.size() != sprites.size()) {
        s.plain_frames.assign(sprites.size(), 0);
        for (std::size_t k = 0; k < sprites.size(); ++k)
            if (sprites[k].index == static_cast<int>(k) && !has_own_origin(s, sprites[k].index))
                s.plain_frames[k] = sprites[k].frames;
    }
}

void draw_gui_begin(Runner& r) { state(r).gui = true; }

void draw_frame_end(Runner& r) {
    DrawState& s = state(r);
    s.in_frame = false;
    s.gui = false;
    std::swap(s.last_recording, s.building);
    s.have_last = true;
    s.spelled = s.expanded = false;
    std::swap(s.texts_before, s.texts_now);
    s.texts_now.clear();
}

namespace {
[[gnu::noinline, gnu::cold]] void self_cmd(const Instance& inst) {
    sprite_cmd(inst.sprite_index, inst.image_index, inst.x, inst.y, inst.image_xscale, inst.image_yscale,
               inst.image_angle, inst.image_blend, inst.image_alpha);
}

// Nearly every instance drawn by itself is a plain sprite within its frames:
// its entry is made straight from its fields, with the values sprite_cmd would
// give (an index within the frames is its own floor). Anything else (no
// sprite, an origin of its own, an image index of -1 or past the frames) takes
// sprite_cmd's way. Within a frame only.
[[gnu::always_inline]] inline void self_entry(DrawState& d, const Instance& inst) {
    const double sprite = inst.sprite_index, image = inst.image_index;
    if (plain_frame(d, sprite, image)) {
        d.building.entries.emplace_back(inst.x, inst.y, inst.image_xscale, inst.image_yscale, inst.image_angle,
                                        clamp01(inst.image_alpha), static_cast<std::int32_t>(sprite),
                                        static_cast<std::int32_t>(image), to_colour(inst.image_blend), d.gui);
        return;
    }
    self_cmd(inst);
}
}  // namespace

// Flattened, as are the two below: called from three places, the entry's
// emplace_back goes out of line and its values through the stack.
[[gnu::flatten]] void draw_self_of(Instance& inst) {
    DrawState& d = state(R());
    if (d.in_frame) self_entry(d, inst);
}

// A batch: room for every entry is made once, and each plain one (the test of
// self_entry) is written into it; any other leaves the batch for sprite_cmd's way,
// and the rest start a batch of their own. That way changes nothing read here (the
// sprites' table, the GUI flag), so those are read once.
[[gnu::flatten]] void draw_selves(const std::vector<Instance*>& who) {
    DrawState& d = state(R());
    if (!d.in_frame) return;  // nothing drawn outside the draw events
    const double count = d.sprite_count;
    const std::int32_t* const frames = d.plain_frames.data();
    const bool gui = d.gui;
    Recording::Entries& entries = d.building.entries;
    Instance* const* at = who.data();
    Instance* const* const stop = at + who.size();
    while (at != stop) {
        Recording::Entry* out = entries.room(static_cast<std::size_t>(stop - at));
        for (; at != stop; ++at, ++out) {
            const Instance& inst = **at;
            const double sprite = inst.sprite_index, image = inst.image_index;
            // plain_frame's test, its conversion kept for the entry.
            if (!(sprite >= 0 && sprite < count)) break;
            const auto k = static_cast<std::uint32_t>(sprite);
            if (!(image >= 0 && image < frames[k])) break;
            new (out) Recording::Entry(inst.x, inst.y, inst.image_xscale, inst.image_yscale, inst.image_angle,
                                       clamp01(inst.image_alpha), static_cast<std::int32_t>(k),
                                       static_cast<std::int32_t>(image), to_colour(inst.image_blend), gui);
        }
        entries.done(out);
        if (at == stop) break;
        self_cmd(**at++);
    }
}

[[gnu::flatten]] void draw_trail_then_self(Instance& inst, double colour, double alpha, int copies, double dx,
                                           double dy) {
    DrawState& d = state(R());
    if (!d.in_frame) return;  // neither draw records outside the draw events
    const double sprite = inst.sprite_index, image = inst.image_index;
    if (copies > 0 && plain_frame(d, sprite, image)) {
        // One lookup and one entry for both, each command as sprite_cmd makes it: they share
        // their place, scales and angle.
        const auto index = static_cast<std::int32_t>(sprite), frame = static_cast<std::int32_t>(image);
        Recording& b = d.building;
        b.entries.emplace_back(inst.x, inst.y, inst.image_xscale, inst.image_yscale, inst.image_angle, alpha,
                               Recording::kTrailThenSelf, static_cast<std::int32_t>(b.trails.size()),
                               to_colour(colour), d.gui);
        b.trails.emplace_back(dx, dy, copies, index, frame, clamp01(inst.image_alpha), to_colour(inst.image_blend));
        return;
    }
    draw_sprite_trail(inst.sprite_index, inst.image_index, inst.x, inst.y, inst.image_xscale, inst.image_yscale,
                      inst.image_angle, colour, alpha, copies, dx, dy);
    self_entry(d, inst);
}

const FrameRecord* last_frame_recorded(const Runner& r) {
    if (!r.draw || !r.draw->have_last) return nullptr;
    DrawState& s = *r.draw;
    if (!s.spelled) {
        s.last_recording.spell_out(r.catalogue(), s.last);
        s.spelled = true;
    }
    return &s.last;
}

const FrameRecord* last_frame(const Runner& r) {
    const FrameRecord* recorded = last_frame_recorded(r);
    if (!recorded) return nullptr;
    DrawState& s = *r.draw;
    if (!s.expanded) {
        expand_frame(*recorded, s.last_expanded);
        s.expanded = true;
    }
    return &s.last_expanded;
}

double mouse_room_x(const Runner& r) {
    if (r.input.room_pinned) return r.input.room_x;
    Affine inv = current_screen(r).room_to_window.inverse();
    return inv.map_x(r.input.window_x, r.input.window_y);
}

double mouse_room_y(const Runner& r) {
    if (r.input.room_pinned) return r.input.room_y;
    Affine inv = current_screen(r).room_to_window.inverse();
    return inv.map_y(r.input.window_x, r.input.window_y);
}

// --- Sprites ------------------------------------------------------------------------

void draw_self() { draw_self_of(self()); }

void draw_sprite(double sprite, double subimage, double x, double y) {
    sprite_cmd(sprite, subimage, x, y, 1, 1, 0, c_white, st().alpha);
}

// Flattened: the most called drawing after the instances' own, its twelve values
// would otherwise go through the stack to sprite_cmd.
[[gnu::flatten]] void draw_sprite_ext(double sprite, double subimage, double x, double y, double xscale,
                                      double yscale, double angle, double colour, double alpha) {
    sprite_cmd(sprite, subimage, x, y, xscale, yscale, angle, colour, alpha);
}

void draw_sprites_ext(double sprite, double subimage, std::span<const SpriteAt> draws) {
    DrawState& d = state(R());
    if (!d.in_frame) return;
    if (!plain_frame(d, sprite, subimage)) {
        for (const SpriteAt& s : draws)
            sprite_cmd(sprite, subimage, s.x, s.y, s.xscale, s.yscale, s.angle, s.colour, s.alpha);
        return;
    }
    // sprite_cmd's common way, its checks made once for all.
    const auto index = static_cast<std::int32_t>(sprite), frame = static_cast<std::int32_t>(subimage);
    Recording& b = d.building;
    for (const SpriteAt& s : draws)
        b.entries.emplace_back(s.x, s.y, s.xscale, s.yscale, s.angle, clamp01(s.alpha), index, frame, to_colour(s.colour),
                               d.gui);
}

int draw_sprite_run(double sprite, double subimage, double x, double y, double xs, double ys, double angle,
                    double colour, double dir, int step, double length, double alpha, double spread, double gain) {
    if (step < 1) step = 1;  // a run always moves on
    if (length > kMaxRunLength) length = kMaxRunLength;
    const int end = run_end(length, step);
    Runner& r = R();
    DrawState& d = state(r);
    if (!d.in_frame || end == 0) return end;
    const SpriteInfo* s = sprite_in_frame(d, sprite);
    if (!s) return end;
    if (subimage == -1) subimage = r.self() ? r.self()->image_index.get() : 0;
    const int frame = wrap_frame(subimage, s->frames);
    if (has_own_origin(d, s->index)) {
        // An origin of its own is taken as it stands at each draw: one by one.
        for (int k = 0; k < length; k += step)
            sprite_cmd(sprite, subimage, x + lengthdir_x(k, dir), y + lengthdir_y(k, dir), xs, ys, angle, colour,
                       (alpha - k / spread) * gain);
        return end;
    }
    Recording& b = d.building;
    b.entries.emplace_back(0, 0, 0, 0, 0, 0, Recording::kRun, static_cast<std::int32_t>(b.runs.size()), 0, d.gui);
    b.runs.push_back({x, y, xs, ys, angle, dir, length, alpha, spread, gain,
                      step, s->index, frame, to_colour(colour), d.gui});
    return end;
}

[[gnu::flatten]] int draw_run_then_sprite(double sprite, double subimage, double x, double y, double xs, double ys,
                                          double angle, double colour, double dir, int step, double length,
                                          double run_alpha, double spread, double gain, double alpha) {
    DrawState& d = state(R());
    if (!d.in_frame || !plain_frame(d, sprite, subimage)) {
        const int end = draw_sprite_run(sprite, subimage, x, y, xs, ys, angle, colour, dir, step, length, run_alpha,
                                        spread, gain);
        draw_sprite_ext(sprite, subimage, x, y, xs, ys, angle, colour, alpha);
        return end;
    }
    // One lookup for both, each entry as the two calls make it.
    if (step < 1) step = 1;
    if (length > kMaxRunLength) length = kMaxRunLength;
    const int end = run_end(length, step);
    const auto index = static_cast<std::int32_t>(sprite), frame = static_cast<std::int32_t>(subimage);
    Recording& b = d.building;
    const std::uint32_t c = to_colour(colour);
    if (end == 0) {
        b.entries.emplace_back(x, y, xs, ys, angle, clamp01(alpha), index, frame, c, d.gui);
        return end;
    }
    // The run and its sprite in one entry: the sprite takes the run's own sprite, frame and colour.
    b.entries.emplace_back(x, y, xs, ys, angle, clamp01(alpha), Recording::kRunThenSprite,
                           static_cast<std::int32_t>(b.runs.size()), c, d.gui);
    b.runs.push_back({x, y, xs, ys, angle, dir, length, run_alpha, spread, gain, step, index, frame, c, d.gui});
    return end;
}

void draw_sprite_trail(double sprite, double subimage, double x, double y, double xscale, double yscale,
                       double angle, double colour, double alpha, int copies, double dx, double dy) {
    if (copies > 0) sprite_cmd(sprite, subimage, x, y, xscale, yscale, angle, colour, alpha, copies, dx, dy);
}

double sprite_get_width(double sprite) {
    const SpriteInfo* s = R().catalogue().sprite(sprite);
    return s ? s->width : -1;
}

double sprite_get_height(double sprite) {
    const SpriteInfo* s = R().catalogue().sprite(sprite);
    return s ? s->height : -1;
}

double sprite_get_xoffset(double sprite) {
    const SpriteInfo* s = R().catalogue().sprite(sprite);
    if (!s) return -1;
    auto it = st().origins.find(s->index);
    return it != st().origins.end() ? it->second.first : s->xorigin;
}

double sprite_get_yoffset(double sprite) {
    const SpriteInfo* s = R().catalogue().sprite(sprite);
    if (!s) return -1;
    auto it = st().origins.find(s->index);
    return it != st().origins.end() ? it->second.second : s->yorigin;
}

void sprite_set_offset(double sprite, double xoff, double yoff) {
    const SpriteInfo* s = R().catalogue().sprite(sprite);
    if (!s) return;
    DrawState& d = st();
    d.origins[s->index] = {xoff, yoff};
    if (d.moved.size() <= static_cast<std::size_t>(s->index)) d.moved.resize(s->index + 1, 0);
    d.moved[s->index] = 1;
    if (static_cast<std::size_t>(s->index) < d.plain_frames.size()) d.plain_frames[s->index] = 0;
}

// --- Text ------------------------------------------------------------------------------

void draw_text(double x, double y, const Value& text) { text_cmd(x, y, text, -1, -1, 1, 1, 0); }

void draw_text_ext(double x, double y, const Value& text, double sep, double width) {
    text_cmd(x, y, text, sep, width, 1, 1, 0);
}

void draw_text_transformed(double x, double y, const Value& text, double xscale, double yscale, double angle) {
    text_cmd(x, y, text, -1, -1, xscale, yscale, angle);
}

void draw_text_ext_transformed(double x, double y, const Value& text, double sep, double width, double xscale,
                               double yscale, double angle) {
    text_cmd(x, y, text, sep, width, xscale, yscale, angle);
}

void draw_text_transformed_colour(double x, double y, const Value& text, double xscale, double yscale, double angle,
                                  double c1, double c2, double c3, double c4, double alpha) {
    const std::uint32_t corners[4] = {to_colour(c1), to_colour(c2), to_colour(c3), to_colour(c4)};
    text_cmd(x, y, text, -1, -1, xscale, yscale, angle, corners, alpha);
}

double string_width(const Value& text) {
    const FontFace& f = font_face(R().catalogue(), st().font);
    double w = 0;
    for (const std::string& l : layout_text(f, text.is_string() ? text.str() : string(text), -1))
        w = std::max(w, text_width(f, l));
    return w;
}

double string_height(const Value& text) {
    const FontFace& f = font_face(R().catalogue(), st().font);
    return static_cast<double>(layout_text(f, text.is_string() ? text.str() : string(text), -1).size()) * f.height;
}

// --- Shapes -------------------------------------------------------------------------------

void draw_line(double x1, double y1, double x2, double y2) {
    std::uint32_t c = st().colour;
    shape_cmd(DrawCmd::Kind::Line, x1, y1, x2, y2, {c, c, c, c}, false);
}

void draw_rectangle(double x1, double y1, double x2, double y2, bool outline) {
    std::uint32_t c = st().colour;
    shape_cmd(DrawCmd::Kind::Rect, x1, y1, x2, y2, {c, c, c, c}, outline);
}

void draw_rectangle_colour(double x1, double y1, double x2, double y2, double c1, double c2, double c3, double c4,
                           bool outline) {
    shape_cmd(DrawCmd::Kind::Rect, x1, y1, x2, y2, {to_colour(c1), to_colour(c2), to_colour(c3), to_colour(c4)},
              outline);
}

// --- State ------------------------------------------------------------------------------------

void draw_set_colour(double colour) { st().colour = to_colour(colour); }
double draw_get_colour() { return st().colour; }
void draw_set_alpha(double alpha) { st().alpha = clamp01(alpha); }
double draw_get_alpha() { return st().alpha; }
void draw_set_font(double font) { st().font = font >= 0 ? static_cast<int>(font) : -1; }
void draw_set_halign(int align) { st().halign = to_align(align); }
void draw_set_valign(int align) { st().valign = to_align(align); }

// --- Views and the window ---------------------------------------------------------------------

double& view_xview(int v) { return view_at(v).xview; }
double& view_yview(int v) { return view_at(v).yview; }
double& view_wview(int v) { return view_at(v).wview; }
double& view_hview(int v) { return view_at(v).hview; }
double& view_xport(int v) { return view_at(v).xport; }
double& view_yport(int v) { return view_at(v).yport; }
double& view_wport(int v) { return view_at(v).wport; }
double& view_hport(int v) { return view_at(v).hport; }
double& view_angle(int v) { return view_at(v).angle; }
bool& view_visible(int v) { return view_at(v).visible; }
bool& view_enabled() { return R().views_enabled; }

double window_get_width() { return R().window_width; }
double window_get_height() { return R().window_height; }
void window_set_fullscreen(bool full) { R().fullscreen = full; }
bool window_get_fullscreen() { return R().fullscreen; }
void window_set_size(double w, double h) {
    // A size no window can have is ignored, as a window manager would refuse it.
    constexpr double kMaxSide = 16384;
    if (!(w >= 1 && h >= 1 && w <= kMaxSide && h <= kMaxSide)) return;
    R().window_size_request = {static_cast<int>(w), static_cast<int>(h)};
}

// A uniform handle is the shader's index times kUniformsPerShader plus the uniform's place in its list.
namespace {
constexpr int kUniformsPerShader = 1000;

const std::vector<std::string>& uniform_names(const Catalogue& cat, std::size_t shader) {
    static const std::vector<std::string> none;
    return shader < cat.shader_uniforms.size() ? cat.shader_uniforms[shader] : none;
}

std::vector<float>& uniforms_of(DrawState& d, const Catalogue& cat, int shader) {
    if (d.uniforms.size() < cat.shaders.size()) d.uniforms.resize(cat.shaders.size());
    std::vector<float>& u = d.uniforms[static_cast<std::size_t>(shader)];
    u.resize(uniform_names(cat, static_cast<std::size_t>(shader)).size() * 4, 0.0f);
    return u;
}

int shader_index(const Runner& r, double shader, const char* call) {
    const auto& cat = r.catalogue();
    if (!(shader >= 0 && shader < static_cast<double>(cat.shaders.size())) || shader != std::floor(shader))
        r.fail(std::string(call) + ": there is no shader " + std::to_string(shader));
    return static_cast<int>(shader);
}
}  // namespace

double shader_get_uniform(double shader, const std::string& name) {
    Runner& r = R();
    const int s = shader_index(r, shader, "shader_get_uniform");
    const auto& names = uniform_names(r.catalogue(), static_cast<std::size_t>(s));
    for (std::size_t k = 0; k < names.size(); ++k)
        if (names[k] == name) return static_cast<double>(s) * kUniformsPerShader + static_cast<double>(k);
    return -1;
}

void shader_set(double shader) { st().shader = shader_index(R(), shader, "shader_set"); }

void shader_reset() { st().shader = -1; }

void shader_set_uniform_f(double handle, std::initializer_list<double> values) {
    Runner& r = R();
    const auto& cat = r.catalogue();
    // An unknown handle (-1 from a name the shader lacks) sets nothing.
    if (!(handle >= 0) || handle != std::floor(handle) || values.size() == 0) return;
    const auto s = static_cast<std::size_t>(handle / kUniformsPerShader);
    const auto k = static_cast<std::size_t>(handle) % kUniformsPerShader;
    if (s >= cat.shaders.size() || k >= uniform_names(cat, s).size()) return;
    std::vector<float>& u = uniforms_of(state(r), cat, static_cast<int>(s));
    std::size_t n = 0;
    for (double v : values)
        if (n < 4) u[k * 4 + n++] = static_cast<float>(v);
}

void draw_surface(double surface, double x, double y) {
    Runner& r = R();
    DrawState& d = state(r);
    if (surface != application_surface) r.fail("draw_surface: there is no surface " + std::to_string(surface));
    if (!d.in_frame) return;
    DrawCmd c;
    c.kind = DrawCmd::Kind::Surface;
    c.x = x, c.y = y;
    c.alpha = d.alpha;
    c.shader = d.shader;
    if (d.shader >= 0) {
        const std::vector<float>& u = uniforms_of(d, r.catalogue(), d.shader);
        c.uniforms = static_cast<int>(d.building.uniforms.size());
        d.building.uniforms.insert(d.building.uniforms.end(), u.begin(), u.end());
    }
    record(std::move(c));
}

double mouse_x() { return mouse_room_x(R()); }
double mouse_y() { return mouse_room_y(R()); }

}  // namespace eng

/*
 * Turns a folder of JSON files into one eng::Catalogue, giving up at the first fault. The readers
 * of list files return their entries in file order and fill a parallel list of labels for
 * messages; place_by_index then checks the indices and moves every entry to the slot of its own
 * index, so position and index agree. load runs the readers in the order their references need:
 * sprites before objects, objects before rooms, and dialogs last, with the filled catalogue.
 * Faults travel as exceptions up to load_catalogue and load_room_file, which turn them into false
 * and a message.
 */
#include "assets/catalogue_loader.h"

#include "assets/dialog_loader.h"
#include "assets/json_reader.h"
#include "assets/object_facts.h"
#include "assets/order_rules.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <unordered_map>

namespace assets {
namespace {

namespace fs = std::filesystem;

// Indices beyond this are certainly typos; refusing them keeps a stray digit
// from allocating a huge table.
constexpr int kMaxIndex = 100000;

// Limits of what the game can hold, far beyond any room it ships (the largest
// is 8000 x 8000 px at 90 steps a second); a file beyond them is refused
// before it can exhaust memory or overflow a computation. Kept in data/README.md.
constexpr double kMaxRoomSide = 20000;      // px
constexpr double kMinSpeed = 1, kMaxSpeed = 1000;  // steps per second
// The texts of the fail calls below spell out this limit and those on sprite sides, frames, path
// points and coordinates as plain digits, so a changed constant needs its message changed too.
constexpr std::size_t kMaxInstances = 10000;  // placed in one room
constexpr double kFar = 100000;             // px a placed instance may stand outside its room
constexpr double kMaxScale = 1000;
constexpr double kMaxCoordinate = 1e6;      // px, for views and path points
constexpr int kMaxSpriteSide = 16384;       // px
constexpr int kMaxFrames = 1024;
constexpr std::size_t kMaxPathPoints = 10000;
constexpr double kMaxColour = 0xFFFFFF;

// The names of one kind of asset, for resolving references and duplicate checks.
using NameTable = std::unordered_map<std::string, int>;

// Built before the entry is checked, so even a malformed one can be pointed at. pos counts from 0
// in file order and need not equal the entry's index. The is_object test comes first because j may
// be any JSON value, and the name is added only when it is a string.
std::string entry_label(const std::string& file, std::size_t pos, const json& j) {
    std::string label = file + ": entry " + std::to_string(pos);
    if (j.is_object() && j.contains("name") && j.at("name").is_string())
        label += " \"" + j.at("name").get<std::string>() + "\"";
    return label;
}

// Hands back the document it was given, not a copy, so doc must outlive the loop over the result;
// the readers keep it in a local for that.
const json& top_list(const json& doc, const std::string& file) {
    if (!doc.is_array()) throw DataError(file + ": must hold a list of entries");
    return doc;
}

// Indices must be unique and run from 0 without a gap.
template <class Info>
void check_indices(const std::vector<Info>& read, const std::string& file, const std::vector<std::string>& labels) {
    // Ordered by index, which the gap search below depends on; the value is the entry's position
    // in read, and so in labels.
    std::map<int, std::size_t> seen;
    for (std::size_t i = 0; i < read.size(); ++i) {
        const int idx = read[i].index;
        if (idx < 0 || idx > kMaxIndex) throw DataError(labels[i] + ": index " + std::to_string(idx) + " is out of range");
        auto [it, fresh] = seen.emplace(idx, i);
        if (!fresh) {
            std::string other = labels[it->second];
            // Both labels usually start with the same file, so the second mention is cut down to
            // "entry 3 ...". Room labels are paths of single files and lack the folder-and-colon
            // prefix, so they stay whole.
            if (other.rfind(file + ": ", 0) == 0) other = other.substr(file.size() + 2);
            throw DataError(labels[i] + ": duplicate index " + std::to_string(idx) + " (also " + other + ")");
        }
    }
    // Indices are unique and not negative by now, so walking them in rising order finds the first
    // gap: with 0, 1, 3 the walk meets 3 while expecting 2 and reports 2 as missing. An empty list
    // passes.
    int expect = 0;
    for (const auto& [idx, pos] : seen) {
        if (idx != expect) throw DataError(file + ": index " + std::to_string(expect) + " is missing (indices run from 0 without gaps)");
        ++expect;
    }
}

// Places every entry at its index.
template <class Info>
void place_by_index(std::vector<Info>& table, std::vector<Info>&& read, const std::string& file,
                    const std::vector<std::string>& labels) {
    // Has to come before the writes: once it passes, the n entries hold exactly the indices 0 to
    // n-1, so a table of n slots is filled completely and no write falls outside it.
    check_indices(read, file, labels);
    table.assign(read.size(), Info{});
    for (Info& info : read) {
        const int idx = info.index;
        table[static_cast<std::size_t>(idx)] = std::move(info);
    }
}

// Some callers want only the duplicate check and drop the table. The message gives info.index as
// the entry number, which matches the place in the table because entries have already been put in
// index order.
template <class Info>
NameTable names_of(const std::vector<Info>& table, const std::string& file) {
    NameTable names;
    for (const Info& info : table) {
        auto [it, fresh] = names.emplace(info.name, info.index);
        if (!fresh) throw DataError(file + ": entry " + std::to_string(info.index) + " \"" + info.name +
                                    "\": duplicate name (also entry " + std::to_string(it->second) + ")");
    }
    return names;
}

// Fields that are left out fall back to the values given here: origin 0, 0, a single frame and a
// box mask over whatever area SpriteInfo starts with. Each label is pushed beside its sprite, so
// labels[i] describes out[i]; check_indices relies on that pairing.
std::vector<eng::SpriteInfo> read_sprites(const std::string& file, std::vector<std::string>& labels) {
    const json doc = read_json_file(file);
    std::vector<eng::SpriteInfo> out;
    std::size_t pos = 0;
    for (const json& j : top_list(doc, file)) {
        Entry e(j, entry_label(file, pos++, j));
        e.allow_only({"index", "name", "width", "height", "xorigin", "yorigin", "frames", "mask", "mask_box", "kind",
                      "given"});
        eng::SpriteInfo s;
        s.index = e.integer("index");
        s.name = e.name();
        s.width = e.integer("width");
        s.height = e.integer("height");
        if (s.width < 1 || s.height < 1) e.fail("width and height must be at least 1");
        if (s.width > kMaxSpriteSide || s.height > kMaxSpriteSide) e.fail("width and height must be at most 16384");
        s.xorigin = e.integer("xorigin", 0);
        s.yorigin = e.integer("yorigin", 0);
        s.frames = e.integer("frames", 1);
        if (s.frames < 1 || s.frames > kMaxFrames) e.fail("frames must lie between 1 and 1024");
        const std::string mask = e.has("mask") ? e.text("mask") : "box";
        if (mask == "box") s.mask = eng::MaskShape::Box;
        else if (mask == "ellipse") s.mask = eng::MaskShape::Ellipse;
        else e.fail("mask must be \"box\" or \"ellipse\", not \"" + mask + "\"");
        if (e.has("mask_box")) {
            const json& box = e.array("mask_box");
            // The size is settled first, and a wrong one or any non-integer fails before box[0] to
            // box[3] are read.
            bool whole = box.size() == 4;
            for (const json& v : box) whole = whole && v.is_number_integer();
            if (!whole) e.fail("mask_box must be four whole numbers: left, top, right, bottom");
            // Checked as read, before any narrowing: a value beyond the sprite never wraps into it.
            const std::int64_t l = box[0].get<std::int64_t>(), t = box[1].get<std::int64_t>(),
                               rt = box[2].get<std::int64_t>(), b = box[3].get<std::int64_t>();
            // right and bottom name the last pixel inside the box, so they must be below width and
            // height, and left may equal right for a box one pixel wide.
            if (l < 0 || t < 0 || rt >= s.width || b >= s.height || l > rt || t > b)
                e.fail("mask_box must lie inside the sprite, left before right and top before bottom");
            // Stored with right and bottom one past the last pixel: on a 32 x 32 sprite the file's
            // 0, 0, 31, 31 becomes 0, 0, 32, 32. The casts lose nothing, since the check above
            // keeps all four below the sprite's sides.
            s.mask_left = int(l), s.mask_top = int(t), s.mask_right = int(rt) + 1, s.mask_bottom = int(b) + 1;
        }
        s.kind = e.optional_text("kind");
        e.boolean("given", false);
        labels.push_back(e.where());
        out.push_back(std::move(s));
    }
    return out;
}

std::vector<eng::SoundInfo> read_sounds(const std::string& file, std::vector<std::string>& labels) {
    const json doc = read_json_file(file);
    std::vector<eng::SoundInfo> out;
    std::size_t pos = 0;
    for (const json& j : top_list(doc, file)) {
        Entry e(j, entry_label(file, pos++, j));
        e.allow_only({"index", "name", "kind"});
        eng::SoundInfo s;
        s.index = e.integer("index");
        s.name = e.name();
        const std::string kind = e.text("kind");
        // Both words are checked before the comparison below; otherwise a misspelt "music" would
        // quietly load as an effect.
        if (kind != "effect" && kind != "music") e.fail("kind must be \"effect\" or \"music\", not \"" + kind + "\"");
        s.music = kind == "music";
        labels.push_back(e.where());
        out.push_back(std::move(s));
    }
    return out;
}

std::vector<eng::BackgroundInfo> read_backgrounds(const std::string& file, std::vector<std::string>& labels) {
    const json doc = read_json_file(file);
    std::vector<eng::BackgroundInfo> out;
    std::size_t pos = 0;
    for (const json& j : top_list(doc, file)) {
        Entry e(j, entry_label(file, pos++, j));
        e.allow_only({"index", "name", "width", "height", "given"});
        eng::BackgroundInfo b;
        b.index = e.integer("index");
        b.name = e.name();
        b.width = e.integer("width");
        b.height = e.integer("height");
        if (b.width < 1 || b.height < 1 || b.width > kMaxSpriteSide || b.height > kMaxSpriteSide)
            e.fail("width and height must lie between 1 and 16384");
        e.boolean("given", false);
        labels.push_back(e.where());
        out.push_back(std::move(b));
    }
    return out;
}

std::vector<eng::FontInfo> read_fonts(const std::string& file, std::vector<std::string>& labels) {
    const json doc = read_json_file(file);
    std::vector<eng::FontInfo> out;
    std::size_t pos = 0;
    for (const json& j : top_list(doc, file)) {
        Entry e(j, entry_label(file, pos++, j));
        e.allow_only({"index", "name", "size", "bold", "given"});
        eng::FontInfo f;
        f.index = e.integer("index");
        f.name = e.name();
        f.size = e.integer("size");
        if (f.size < 1 || f.size > 512) e.fail("size must lie between 1 and 512");
        f.bold = e.boolean("bold", false);
        e.boolean("given", false);
        labels.push_back(e.where());
        out.push_back(std::move(f));
    }
    return out;
}

// Holds a shader while it is being read. The members index and name are what place_by_index and
// names_of use, so shaders pass through the same checks as the other assets before load splits
// them into the catalogue's two lists.
struct NamedIndex {
    int index = -1;
    std::string name;
    std::vector<std::string> uniforms;  // shaders: their float uniforms
};

std::vector<NamedIndex> read_shaders(const std::string& file, std::vector<std::string>& labels) {
    const json doc = read_json_file(file);
    std::vector<NamedIndex> out;
    std::size_t pos = 0;
    for (const json& j : top_list(doc, file)) {
        Entry e(j, entry_label(file, pos++, j));
        e.allow_only({"index", "name", "uniforms"});
        // Each float uniform a program reads, once, by the name the game asks for it with.
        std::vector<std::string> uniforms;
        for (const json& u : e.array("uniforms")) {
            if (!u.is_string() || !is_identifier(u.get<std::string>()))
                e.fail("field \"uniforms\" must list identifiers");
            // A linear search through the uniforms of this one shader; the same uniform name may
            // appear again under another shader.
            if (std::find(uniforms.begin(), uniforms.end(), u.get<std::string>()) != uniforms.end())
                e.fail("uniform \"" + u.get<std::string>() + "\" is listed twice");
            uniforms.push_back(u.get<std::string>());
        }
        out.push_back({e.integer("index"), e.name(), std::move(uniforms)});
        labels.push_back(e.where());
    }
    return out;
}

std::vector<eng::PathInfo> read_paths(const std::string& file, std::vector<std::string>& labels) {
    const json doc = read_json_file(file);
    std::vector<eng::PathInfo> out;
    std::size_t pos = 0;
    for (const json& j : top_list(doc, file)) {
        Entry e(j, entry_label(file, pos++, j));
        e.allow_only({"index", "name", "closed", "smooth", "precision", "points", "given"});
        eng::PathInfo p;
        p.index = e.integer("index");
        p.name = e.name();
        p.closed = e.boolean("closed", false);
        p.smooth = e.boolean("smooth", false);
        p.precision = e.integer("precision", 4);
        // Checked after the default of 4 is applied, so a path that leaves precision out passes.
        if (p.precision < 1 || p.precision > 8) e.fail("precision must lie between 1 and 8");
        e.boolean("given", false);
        const json& points = e.array("points");
        if (points.empty()) e.fail("a path needs at least one point");
        if (points.size() > kMaxPathPoints) e.fail("a path has at most 10000 points");
        for (std::size_t k = 0; k < points.size(); ++k) {
            const json& pt = points[k];
            // The order matters: size and element checks run only on an array, and the conversions
            // further down only on two or three numbers.
            const bool ok = pt.is_array() && (pt.size() == 2 || pt.size() == 3) &&
                            std::all_of(pt.begin(), pt.end(), [](const json& v) { return v.is_number(); });
            if (!ok) e.fail("point " + std::to_string(k) + " must be [x, y] or [x, y, speed]");
            eng::PathPoint q;
            q.x = pt[0].get<double>();
            q.y = pt[1].get<double>();
            // A point of two numbers keeps the speed that PathPoint starts with; [10, 20, 50] sets
            // it to 50.
            if (pt.size() == 3) q.speed = pt[2].get<double>();
            if (q.speed < 0) e.fail("point " + std::to_string(k) + " has a negative speed");
            // Written as a negated "within limits" so that a NaN, for which every comparison is
            // false, is refused as well. The speed needs only its upper bound here because
            // negative ones were turned away just above.
            if (!(std::fabs(q.x) <= kMaxCoordinate && std::fabs(q.y) <= kMaxCoordinate && q.speed <= kMaxCoordinate))
                e.fail("point " + std::to_string(k) + " lies beyond 1000000 px or its speed beyond 1000000");
            p.points.push_back(q);
        }
        labels.push_back(e.where());
        out.push_back(std::move(p));
    }
    return out;
}

// Turns a name into an index, with -1 for an empty name, which stands for no reference. fail has
// to leave by an exception, since the line after it dereferences the iterator.
int resolve(const NameTable& names, const std::string& name, const Entry& e, const char* field, const char* kind) {
    if (name.empty()) return -1;
    auto it = names.find(name);
    if (it == names.end()) e.fail(std::string(field) + " \"" + name + "\" is not " + kind);
    return it->second;
}

// Driven by the table kObjectFactInfo: facts[f] belongs to row f, so the order of the rows is the
// layout of the vector. Yes-or-no facts share the vector with whole numbers and skip the range
// check.
void read_object_facts(const Entry& e, eng::ObjectInfo& o) {
    o.facts.resize(kObjectFacts);
    for (int f = 0; f < kObjectFacts; ++f) {
        const ObjectFactInfo& info = kObjectFactInfo[f];
        if (info.boolean) {
            o.facts[f] = e.boolean(info.name, info.fallback != 0);
            continue;
        }
        o.facts[f] = e.integer(info.name, static_cast<int>(info.fallback));
        // The fallback goes through this check too, so a row whose fallback lies outside 0 to max
        // would make every object that omits the field fail.
        if (o.facts[f] < 0 || o.facts[f] > info.max)
            e.fail(std::string(info.name) + " must lie between 0 and " + std::to_string(info.max));
    }
}

// Sprites can be resolved at once because their table is complete, but a parent may stand later in
// the same file, so its name only goes into parents. out, labels and parents grow together, one
// element per entry, and link_parents reads them side by side.
std::vector<eng::ObjectInfo> read_objects(const std::string& file, const NameTable& sprites,
                                          std::vector<std::string>& labels, std::vector<std::string>& parents) {
    const json doc = read_json_file(file);
    std::vector<eng::ObjectInfo> out;
    std::size_t pos = 0;
    for (const json& j : top_list(doc, file)) {
        Entry e(j, entry_label(file, pos++, j));
        e.allow_only({"index", "name", "parent", "sprite", "mask", "depth", "visible", "persistent", "shadow_layers",
                      "dead_shadow_layers", "carried", "bullet_passes", "rounds"});
        eng::ObjectInfo o;
        o.index = e.integer("index");
        o.name = e.name();
        o.sprite = resolve(sprites, e.optional_text("sprite"), e, "sprite", "a sprite");
        o.mask = resolve(sprites, e.optional_text("mask"), e, "mask", "a sprite");
        o.depth = e.number("depth", 0);
        o.visible = e.boolean("visible", true);
        o.persistent = e.boolean("persistent", false);
        read_object_facts(e, o);
        parents.push_back(e.optional_text("parent"));  // resolved once every name is known
        labels.push_back(e.where());
        out.push_back(std::move(o));
    }
    return out;
}

// Works in two passes, first turning parent names into indices, then following each object up to
// its root to refuse cycles. Indices must be unique beforehand, as by_index can hold only one
// object for each.
void link_parents(std::vector<eng::ObjectInfo>& objects, const std::vector<std::string>& parents,
                  const std::vector<std::string>& labels, const NameTable& names, const std::string& file) {
    // `objects` is still in file order here, matching `parents` and `labels`.
    for (std::size_t i = 0; i < objects.size(); ++i) {
        if (parents[i].empty()) continue;
        auto it = names.find(parents[i]);
        if (it == names.end()) throw DataError(labels[i] + ": parent \"" + parents[i] + "\" is not an object");
        objects[i].parent = it->second;
    }
    std::unordered_map<int, const eng::ObjectInfo*> by_index;
    // These pointers lead into objects, so the vector must not grow or be reordered while by_index
    // is in use.
    for (const eng::ObjectInfo& o : objects) by_index[o.index] = &o;
    for (const eng::ObjectInfo& o : objects) {
        std::vector<int> chain{o.index};
        // Ends at a negative parent, the root, or at an index already in the chain. Every p came
        // from the name table of these same objects, so at() finds it.
        for (int p = o.parent; p >= 0; p = by_index.at(p)->parent) {
            // If a has parent b and b has parent a, the walk from a collects a, b, meets a again
            // and reports "a > b > a". An object that merely leads into a cycle is refused as
            // well, its own name standing first in the chain.
            if (std::find(chain.begin(), chain.end(), p) != chain.end()) {
                std::string shown;
                for (int c : chain) shown += by_index.at(c)->name + " > ";
                throw DataError(file + ": entry \"" + o.name + "\": parent cycle: " + shown + by_index.at(p)->name);
            }
            chain.push_back(p);
        }
    }
}

void read_views(const Entry& room, eng::RoomInfo& r) {
    // A room without the field keeps an empty list of views.
    if (!room.raw().contains("views")) return;
    const json& views = room.array("views");
    if (views.size() > 8) room.fail("a room has at most 8 views");
    for (std::size_t k = 0; k < views.size(); ++k) {
        Entry v(views[k], room.where() + ": view " + std::to_string(k));
        v.allow_only({"visible", "xview", "yview", "wview", "hview", "xport", "yport", "wport", "hport", "angle"});
        eng::ViewInfo view;
        view.visible = v.boolean("visible", false);
        // The last argument is the value ViewInfo starts with, so a view in the file needs to
        // state only what differs.
        view.xview = v.number_in("xview", -kMaxCoordinate, kMaxCoordinate, view.xview);
        view.yview = v.number_in("yview", -kMaxCoordinate, kMaxCoordinate, view.yview);
        view.wview = v.number_in("wview", 0, kMaxRoomSide, view.wview);
        view.hview = v.number_in("hview", 0, kMaxRoomSide, view.hview);
        view.xport = v.number_in("xport", -kMaxCoordinate, kMaxCoordinate, view.xport);
        view.yport = v.number_in("yport", -kMaxCoordinate, kMaxCoordinate, view.yport);
        view.wport = v.number_in("wport", 0, kMaxRoomSide, view.wport);
        view.hport = v.number_in("hport", 0, kMaxRoomSide, view.hport);
        view.angle = v.number_in("angle", -360, 360, 0);
        // The ranges above begin at 0, so a size of exactly 0 gets through them and is stopped
        // here, as is an unusable size left over from the defaults.
        if (view.wview <= 0 || view.hview <= 0 || view.wport <= 0 || view.hport <= 0)
            v.fail("view and port sizes must be above 0");
        r.views.push_back(view);
    }
}

// The hero's place in the instance order decides which creation routines see
// the stored room speed. While a room is still being filled he stands last.
void check_hero_place(const Entry& room, const eng::RoomInfo& r, int hero_place, int hero_object) {
    // Negative means that no place was asked for, and the room may then hold any number of heroes,
    // or none.
    if (hero_place < 0) return;
    std::vector<std::size_t> at;
    for (std::size_t k = 0; k < r.instances.size(); ++k)
        if (r.instances[k].object == hero_object) at.push_back(k);
    // Also guards the reads of at[0] below, which need one element.
    if (at.size() != 1) room.fail("hero_place is given, so the room must place exactly one o_player, not " + std::to_string(at.size()));
    const std::size_t place = static_cast<std::size_t>(hero_place);
    // With hero_place 5, a room of 10 instances must have him at position 5, counted from 0. A
    // room of only 4 has no position 5 yet, so he must be the last one, at position 3.
    const bool ok = r.instances.size() > place ? at[0] == place : at[0] + 1 == r.instances.size();
    if (!ok) room.fail("o_player must stand at place " + std::to_string(hero_place) + " of the instance order (or last while fewer are placed), not " + std::to_string(at[0]));
}

// Reads one room file, resolving object names through the given table. The order of instances in
// the file is kept, because check_hero_place judges positions in it. load uses this for the whole
// folder and load_room_file for a single room.
eng::RoomInfo read_room(const std::string& file, const NameTable& objects) {
    const json doc = read_json_file(file);
    Entry e(doc, file);
    e.allow_only({"index", "name", "width", "height", "speed", "persistent", "colour", "views_enabled", "views",
                  "instances", "code", "hero_place"});
    eng::RoomInfo r;
    r.file = file;
    r.index = e.integer("index");
    // The range is checked here as well as in check_indices, because load_room_file never reaches
    // the latter.
    if (r.index < 0 || r.index > kMaxIndex) e.fail("index " + std::to_string(r.index) + " is out of range");
    r.name = e.name();
    r.width = e.number_in("width", 1, kMaxRoomSide);
    r.height = e.number_in("height", 1, kMaxRoomSide);
    r.speed = e.number_in("speed", kMinSpeed, kMaxSpeed);
    r.persistent = e.boolean("persistent", false);
    r.colour = e.number_in("colour", 0, kMaxColour, 0);
    r.views_enabled = e.boolean("views_enabled", false);
    read_views(e, r);
    r.code = e.optional_text("code");
    // Both arms of the conditional below must be const lvalues of type json for list to bind to
    // the original; a temporary empty array would force a copy. Being static, it also outlives the
    // loop.
    static const json kNone = json::array();
    const json& list = e.has("instances") ? e.array("instances") : kNone;  // a reference: never a copy
    // Comes before the loop, so an oversized list is refused without building a single placement.
    if (list.size() > kMaxInstances) e.fail("a room places at most 10000 instances, not " + std::to_string(list.size()));
    for (std::size_t k = 0; k < list.size(); ++k) {
        const json& j = list[k];
        std::string label = file + ": instance " + std::to_string(k);
        if (j.is_object() && j.contains("object") && j.at("object").is_string())
            label += " (" + j.at("object").get<std::string>() + ")";
        Entry p(j, label);
        p.allow_only({"object", "x", "y", "xscale", "yscale", "angle", "blend", "alpha", "code"});
        eng::Placement pl;
        const std::string object = p.text("object");
        auto it = objects.find(object);
        if (it == objects.end()) p.fail("object \"" + object + "\" is not an object type");
        pl.object = it->second;
        // The margin applies on both sides and grows with the room: in one 3400 px wide, x may run
        // from -100000 to 103400. Width and height must therefore be read before the instances.
        pl.x = p.number_in("x", -kFar, r.width + kFar);
        pl.y = p.number_in("y", -kFar, r.height + kFar);
        pl.xscale = p.number_in("xscale", -kMaxScale, kMaxScale, 1);
        pl.yscale = p.number_in("yscale", -kMaxScale, kMaxScale, 1);
        pl.angle = p.number_in("angle", -kMaxCoordinate, kMaxCoordinate, 0);
        pl.blend = p.number_in("blend", 0, kMaxColour, pl.blend);
        pl.alpha = p.number_in("alpha", 0, 1, 1);
        pl.code = p.optional_text("code");
        r.instances.push_back(std::move(pl));
    }
    auto hero = objects.find("o_player");
    // -1 stands for a field left out and switches the place check off.
    const int hero_place = e.integer("hero_place", -1);
    if (e.has("hero_place") && hero == objects.end()) e.fail("hero_place is given but there is no o_player");
    if (hero != objects.end()) check_hero_place(e, r, hero_place, hero->second);
    return r;
}

// Rebuilds the name table from a finished catalogue, whose object names load has already proved
// unique, so emplace drops nothing.
NameTable object_names(const eng::Catalogue& cat) {
    NameTable t;
    for (const eng::ObjectInfo& o : cat.objects) t.emplace(o.name, o.index);
    return t;
}

// Fills cat step by step and throws on the first fault, leaving cat half filled; load_catalogue
// therefore passes a local one.
void load(const std::string& dir, eng::Catalogue& cat) {
    const fs::path root(dir);
    if (!fs::is_directory(root)) throw DataError(dir + ": is not a data folder");
    auto file = [&](const char* name) { return (root / name).string(); };
    std::vector<std::string> labels;

    // One name may serve only one asset: the generated constants share one scope.
    std::unordered_map<std::string, std::string> owner;
    // Catches a name shared by two kinds, such as a sprite and a sound, which the per-file checks
    // cannot see. For rooms it is also the only check for duplicate names, as they do not go
    // through names_of.
    auto claim = [&](const std::string& name, const std::string& file, const char* kind, int index) {
        const std::string here = std::string(kind) + " " + std::to_string(index);
        auto [it, fresh] = owner.emplace(name, here);
        if (!fresh)
            throw DataError(file + ": " + here + ": name \"" + name + "\" is already used by " + it->second);
    };

    const std::string sprites_file = file("sprites.json");
    // The reader appends to labels while the arguments are being evaluated. That works because
    // place_by_index takes labels by reference and looks into it only once its body runs, after
    // the reader is done.
    place_by_index(cat.sprites, read_sprites(sprites_file, labels), sprites_file, labels);
    const NameTable sprite_names = names_of(cat.sprites, sprites_file);
    for (const auto& s : cat.sprites) claim(s.name, sprites_file, "sprite", s.index);

    // Readers append and messages look labels up by position, so any left over from the previous
    // file would put the wrong entry's name in a message.
    labels.clear();
    const std::string sounds_file = file("sounds.json");
    place_by_index(cat.sounds, read_sounds(sounds_file, labels), sounds_file, labels);
    // Called for its duplicate check alone; no later step resolves sounds by name here.
    names_of(cat.sounds, sounds_file);
    for (const auto& s : cat.sounds) claim(s.name, sounds_file, "sound", s.index);

    labels.clear();
    const std::string bg_file = file("backgrounds.json");
    place_by_index(cat.backgrounds, read_backgrounds(bg_file, labels), bg_file, labels);
    names_of(cat.backgrounds, bg_file);
    for (const auto& b : cat.backgrounds) claim(b.name, bg_file, "background", b.index);

    labels.clear();
    const std::string fonts_file = file("fonts.json");
    place_by_index(cat.fonts, read_fonts(fonts_file, labels), fonts_file, labels);
    names_of(cat.fonts, fonts_file);
    for (const auto& f : cat.fonts) claim(f.name, fonts_file, "font", f.index);

    labels.clear();
    const std::string shaders_file = file("shaders.json");
    std::vector<NamedIndex> shaders;
    place_by_index(shaders, read_shaders(shaders_file, labels), shaders_file, labels);
    names_of(shaders, shaders_file);
    // The two lists run in parallel and the position is the shader's index, which is why the
    // shaders are put in index order first. The catalogue keeps no separate index for them.
    cat.shaders.clear();
    cat.shader_uniforms.clear();
    for (const auto& s : shaders) {
        claim(s.name, shaders_file, "shader", s.index);
        cat.shaders.push_back(s.name);
        cat.shader_uniforms.push_back(s.uniforms);
    }

    labels.clear();
    const std::string paths_file = file("paths.json");
    place_by_index(cat.paths, read_paths(paths_file, labels), paths_file, labels);
    names_of(cat.paths, paths_file);
    for (const auto& p : cat.paths) claim(p.name, paths_file, "path", p.index);

    labels.clear();
    const std::string objects_file = file("objects.json");
    std::vector<std::string> parents;
    std::vector<eng::ObjectInfo> objects = read_objects(objects_file, sprite_names, labels, parents);
    check_indices(objects, objects_file, labels);  // before linking, which looks parents up by index
    // Built by hand rather than with names_of because the objects are still in file order, so
    // labels[i] can name the faulty entry.
    NameTable object_table;
    for (std::size_t i = 0; i < objects.size(); ++i) {
        auto [it, fresh] = object_table.emplace(objects[i].name, objects[i].index);
        if (!fresh) throw DataError(labels[i] + ": duplicate name (also object " + std::to_string(it->second) + ")");
    }
    link_parents(objects, parents, labels, object_table, objects_file);
    // Has to follow link_parents: this reorders the objects by index, after which parents and
    // labels would no longer line up with them.
    place_by_index(cat.objects, std::move(objects), objects_file, labels);
    for (const auto& o : cat.objects) claim(o.name, objects_file, "object", o.index);

    const fs::path rooms_dir = root / "rooms";
    if (!fs::is_directory(rooms_dir)) throw DataError(rooms_dir.string() + ": the rooms folder is missing");
    std::vector<std::string> room_files;
    for (const auto& f : fs::directory_iterator(rooms_dir))
        if (f.is_regular_file() && f.path().extension() == ".json") room_files.push_back(f.path().string());
    // The directory iterator gives no fixed order. Sorting makes the same faulty folder produce
    // the same message on every run; the final order of the rooms comes from their indices.
    std::sort(room_files.begin(), room_files.end());
    std::vector<eng::RoomInfo> rooms;
    labels.clear();
    for (const std::string& rf : room_files) {
        rooms.push_back(read_room(rf, object_table));
        // The index has not been checked for duplicates or gaps yet, but it serves only as text
        // here.
        claim(rooms.back().name, rf, "room", rooms.back().index);
        labels.push_back(rf);
    }
    place_by_index(cat.rooms, std::move(rooms), rooms_dir.string(), labels);

    // Comes last because the dialog reader is handed the catalogue with everything above already
    // in it.
    cat.texts = read_dialogs((root / "dialogs").string(), cat);
}

}  // namespace

// Loads into a local catalogue and moves it out only on success, so after a failure out still
// holds what it held before. A DataError is passed on with its text unchanged, while other
// exceptions get the folder put in front.
bool load_catalogue(const std::string& dir, eng::Catalogue& out, std::string& error) {
    try {
        eng::Catalogue cat;
        load(dir, cat);
        out = std::move(cat);
        return true;
    } catch (const DataError& e) {
        error = e.what();
    } catch (const std::exception& e) {  // filesystem and allocation failures
        error = dir + ": " + e.what();
    }
    return false;
}

// Reads one room against a catalogue that is already loaded, taking only the object names from it.
// The room's own name and index are not compared with cat.rooms. out is assigned after read_room
// has returned, so a refused file leaves it as it was.
bool load_room_file(const std::string& file, const eng::Catalogue& cat, eng::RoomInfo& out, std::string& error) {
    try {
        out = read_room(file, object_names(cat));
        return true;
    } catch (const DataError& e) {
        error = e.what();
    } catch (const std::exception& e) {
        error = file + ": " + e.what();
    }
    return false;
}

// Returns a status number: 0 for good data, 2 for any fault. Loading stops at its first fault,
// whereas check_order hands back a list that is printed in full. It runs only on a catalogue that
// has loaded. Faults go to the error stream and the summary to standard output.
int check_data_main(const std::string& dir) {
    eng::Catalogue cat;
    std::string error;
    if (!load_catalogue(dir, cat, error)) {
        std::cerr << "frontier: " << error << "\n";
        return 2;
    }
    const std::vector<std::string> faults = check_order(cat);
    for (const std::string& f : faults) std::cerr << "frontier: " << dir << "/objects.json: " << f << "\n";
    if (!faults.empty()) return 2;
    std::cout << "data ok: " << cat.objects.size() << " objects, " << cat.sprites.size() << " sprites, "
              << cat.sounds.size() << " sounds, " << cat.backgrounds.size() << " backgrounds, " << cat.paths.size()
              << " paths, " << cat.fonts.size() << " fonts, " << cat.shaders.size() << " shaders, "
              << cat.rooms.size() << " rooms\n";
    return 0;
}

}  // namespace assets

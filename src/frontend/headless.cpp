/*
 * Runs an already started game frame by frame without a window and writes what was asked for: JSON
 * Lines dumps, PNG shots and the event log. Each turn of the loop feeds scripted input, runs one
 * frame, then dumps or photographs the state that frame left. Outputs are finished after the loop,
 * even when the game stopped on an error, and their success decides the exit code together with
 * the runner's state.
 */
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/names.h"
#include "frontend/frontend.h"
#include "frontend/script.h"
#include "frontend/snapshot.h"

namespace frontend {

namespace {

using json = nlohmann::json;

// Infinity and NaN become null, as JSON has no number for them. Arrays are converted element by
// element through this same function, to whatever depth they nest.
json to_json(const eng::Value& v) {
    switch (v.kind()) {
        case eng::Value::Kind::Real: return std::isfinite(v.r()) ? json(v.r()) : json(nullptr);
        case eng::Value::Kind::String: return v.str();
        case eng::Value::Kind::Array: {
            json a = json::array();
            for (std::size_t i = 0; i < v.size(); ++i) a.push_back(to_json(v.at(i)));
            return a;
        }
        case eng::Value::Kind::Undefined: return nullptr;
    }
    return nullptr;
}

// What moves and draws an instance besides its position: its motion, its
// drawing fields, the alarms that are set, and the path it walks.
void add_motion(json& o, const eng::Instance& i, const eng::Catalogue& cat) {
    o["speed"] = i.speed(), o["direction"] = i.direction(), o["hspeed"] = i.hspeed(), o["vspeed"] = i.vspeed();
    o["image_xscale"] = double(i.image_xscale), o["image_yscale"] = double(i.image_yscale);
    o["image_alpha"] = i.image_alpha, o["image_index"] = i.image_index.get(), o["image_blend"] = i.image_blend;
    json alarms = json::object();
    // A negative alarm is one not set and is left out; alarm 2 at 15 gives {"2": 15}.
    for (int n = 0; n < eng::kAlarms; ++n)
        if (i.alarm[n] >= 0) alarms[std::to_string(n)] = i.alarm[n];
    o["alarms"] = alarms;
    // Without a path the "path" key is absent, not null.
    if (i.path_index < 0) return;
    json path{{"index", i.path_index.get()}, {"position", i.path_position}, {"speed", i.path_speed}};
    if (const eng::PathInfo* p = cat.path(i.path_index)) path["name"] = p->name;  // none for one made at run time
    o["path"] = path;
}

// Builds one dump line. An empty `only` lets every object type through; otherwise names must match
// exactly.
json dump_frame(const eng::Runner& r, const std::vector<std::string>& only) {
    json d;
    d["step"] = r.steps();
    d["room"] = r.room();
    d["room_name"] = r.room_info().name;
    json g = json::object();
    for (const auto& [id, v] : r.globals()) g[eng::Var::name_of(id)] = to_json(v);
    d["globals"] = g;
    d["score"] = r.score;
    // Only view 0 is dumped, and a room without views has none of these keys.
    if (!r.views.empty()) {
        const eng::ViewInfo& v = r.views[0];
        d["view_xview"] = v.xview, d["view_yview"] = v.yview, d["view_wview"] = v.wview, d["view_hview"] = v.hview;
        d["view_angle"] = v.angle;
    }
    json list = json::array();
    for (const eng::Instance* i : r.instances()) {
        if (i->destroyed || !i->active) continue;
        const std::string& name = r.type(i->object_index).info.name;
        if (!only.empty() && std::find(only.begin(), only.end(), name) == only.end()) continue;
        json o;
        o["id"] = i->id;
        o["object"] = name;
        o["x"] = double(i->x);
        o["y"] = double(i->y);
        o["depth"] = i->depth;
        o["visible"] = i->visible;
        o["sprite_index"] = double(i->sprite_index);
        o["image_angle"] = double(i->image_angle);
        add_motion(o, *i, r.catalogue());
        json vars = json::object();
        for (const auto& [id, v] : i->vars()) vars[eng::Var::name_of(id)] = to_json(v);
        o["vars"] = vars;
        list.push_back(o);
    }
    d["instances"] = list;
    return d;
}

}  // namespace

bool write_events(const Options& o, const eng::Runner& r) {
    if (o.events_file.empty()) return true;
    std::ofstream ev(o.events_file, std::ios::trunc);
    for (const eng::LoggedEvent& e : r.event_log) {
        json j{{"step", e.step}, {"type", e.type}, {"text", e.text}};
        if (e.has_pos) j["x"] = e.x, j["y"] = e.y;
        ev << j.dump() << '\n';
    }
    // Closing flushes the buffer, so a write that fails late, as on a full disk, shows in the test
    // that follows.
    ev.close();
    if (ev) return true;
    std::fprintf(stderr, "frontier: cannot write %s\n", o.events_file.c_str());
    return false;
}

// A shot is missed when its frame lies past the last one run: after 100 frames, one for 120 is
// named and one for 100 is not.
void warn_unwritten_shots(const Options& o, long frames_run) {
    for (const Shot& s : o.shots)
        if (s.step > frames_run)
            std::fprintf(stderr, "frontier: the run ended after %ld frames; %s (frame %ld) was not written\n",
                         frames_run, s.file.c_str(), s.step);
}

// Expects r.start() to have been called. A script or dump file that cannot be opened ends the run
// before its first frame.
int run_headless(const Options& o, eng::Runner& r) {
    ScriptFeed script;
    if (!script.load(o.input_file)) return kExitUsage;
    std::ofstream dump;
    if (!o.dump_file.empty()) {
        dump.open(o.dump_file, std::ios::trunc);
        if (!dump) {
            std::fprintf(stderr, "frontier: cannot write %s\n", o.dump_file.c_str());
            return kExitUsage;
        }
    }
    // Keyed by frame, with a list for each, so several files can ask for the same frame.
    std::map<long, std::vector<std::string>> shots;
    for (const Shot& s : o.shots) shots[s.step].push_back(s.file);

    bool written = true;
    Snapshots snapshots(r.catalogue());
    // A negative o.steps means no limit, and 0 runs no frame.
    for (long step = 1; r.running() && !r.ended() && (o.steps < 0 || step <= o.steps); ++step) {
        // Input goes in before the frame, so that same frame can react to it.
        script.before_step(step, r);
        r.frame();
        // With dump_every 3, frames 3, 6 and 9 are written. The test against 0 keeps the remainder
        // from dividing by zero.
        if (dump.is_open() && o.dump_every > 0 && step % o.dump_every == 0)
            dump << dump_frame(r, o.dump_objects).dump() << '\n';
        if (auto it = shots.find(step); it != shots.end())
            for (const std::string& f : it->second) snapshots.take(r, f);
    }

    written = snapshots.finish() && written;
    if (dump.is_open() && !dump.flush()) {
        std::fprintf(stderr, "frontier: cannot write %s\n", o.dump_file.c_str());
        written = false;
    }
    // The call stands left of &&, so the log is still written after an earlier output has failed.
    written = write_events(o, r) && written;
    warn_unwritten_shots(o, r.steps());
    // Tested after the outputs, so a run stopped by an error keeps its log, and its code outranks
    // that of a failed write.
    if (!r.running()) {
        std::fprintf(stderr, "frontier: %s\n", r.error().c_str());
        return kExitRuntime;
    }
    return written ? kExitOk : kExitUsage;
}

}  // namespace frontend

// A small catalogue of test object types and rooms, built in code.
#pragma once

#include <string>
#include <vector>

#include "engine/catalogue.h"
#include "engine/runner.h"

namespace fixture {

// Builds catalogue entries in memory, each numbered by its place in its list, and records what a
// run does as lines of text. Objects, sprites and rooms are added first, since placements and
// parents refer to them by the returned index. The trace is one list shared by the whole program,
// so entries stay until a caller clears them.
struct Catalogue : eng::Catalogue {
    int object(const std::string& name, int parent = -1, int sprite = -1, double depth = 0) {
        eng::ObjectInfo o;
        // Taken before the push, so the first object gets 0 and the next 1, matching its position.
        o.index = static_cast<int>(objects.size());
        o.name = name;
        o.parent = parent;
        o.sprite = sprite;
        o.depth = depth;
        objects.push_back(o);
        return o.index;
    }
    int sprite(const std::string& name, int w, int h, int xo = 0, int yo = 0, int frames = 1) {
        eng::SpriteInfo s;
        s.index = static_cast<int>(sprites.size());
        s.name = name;
        s.width = w, s.height = h, s.xorigin = xo, s.yorigin = yo, s.frames = frames;
        sprites.push_back(s);
        return s.index;
    }
    // Finish with the returned reference before adding another room, as growing the list may move
    // its elements.
    eng::RoomInfo& room(const std::string& name, double w = 640, double h = 480, double speed = 30) {
        eng::RoomInfo r;
        r.index = static_cast<int>(rooms.size());
        r.name = name;
        r.width = w, r.height = h, r.speed = speed;
        rooms.push_back(r);
        return rooms.back();
    }
    static void place(eng::RoomInfo& r, int object, double x = 0, double y = 0, const std::string& code = {}) {
        eng::Placement p;
        p.object = object;
        p.x = x, p.y = y;
        p.code = code;
        r.instances.push_back(p);
    }
};

// A trace of "step:object:event" lines, the way to pin down the frame's order.
inline std::vector<std::string>& trace() {
    static std::vector<std::string> t;
    return t;
}

// An event "create" on type "ball" at step 3 is recorded as "3:ball:create".
inline void note(const eng::Runner& r, const eng::Instance& i, const std::string& what) {
    trace().push_back(std::to_string(r.steps()) + ":" + r.type(i.object_index).info.name + ":" + what);
}

}  // namespace fixture

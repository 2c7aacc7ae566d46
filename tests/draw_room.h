// The small room the draw tests record and render: two walls under a man,
// a GUI-only object and one view that scales the room down.
#pragma once

#include "fixture.h"

namespace draw_room {

struct Room {
    fixture::Catalogue cat;
    int s_wall = -1, s_man = -1;
    int o_back = -1, o_front = -1, o_hud = -1;

    Room() {
        s_wall = cat.sprite("s_wall", 32, 32, 16, 16);
        cat.sprites[s_wall].kind = "wall";
        s_man = cat.sprite("s_man", 64, 48, 32, 24, 3);
        cat.sprites[s_man].kind = "person";
        o_back = cat.object("o_back", -1, s_wall, 10);
        o_front = cat.object("o_front", -1, s_man, -5);
        o_hud = cat.object("o_hud", -1, -1, 0);
        eng::RoomInfo& r = cat.room("rm_test", 4000, 3000);
        r.views_enabled = true;
        eng::ViewInfo v;
        v.visible = true;
        v.xview = 100, v.yview = 200, v.wview = 2496, v.hview = 1404;
        r.views.push_back(v);
        fixture::Catalogue::place(r, o_back, 300, 400);
        fixture::Catalogue::place(r, o_back, 310, 410);
        fixture::Catalogue::place(r, o_front, 500, 600);
        fixture::Catalogue::place(r, o_hud, 0, 0);
    }
};

}  // namespace draw_room

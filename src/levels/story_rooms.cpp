// The story rooms: one page drawer each, given its picture, its pages and,
// before the levels of the first town, a tip. The credits page does more and
// has its own file.
#include "asset_ids.h"
#include "engine/api.h"
#include "flow/story_vars.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "speech/line_sets.h"

namespace {

using eng::Instance;

struct StoryRoom {
    const char* routine;
    int picture;
    const char* pages;
    const char* hint;  // null: no tip
};

constexpr StoryRoom kStoryRooms[] = {
    {"gml_RoomCC_rm_tutor_open_647_Create", s_story_4, "page_tutor_open", nullptr},
    {"gml_RoomCC_rm_tutor_closed_687_Create", s_story_4, "page_tutor_closed", nullptr},
    {"gml_RoomCC_rm_prolog_688_Create", s_prologe, "page_prolog", nullptr},
    {"gml_RoomCC_rm_story_1_708_Create", s_story_1, "page_story_1", "hint_story_1"},
    {"gml_RoomCC_rm_story_2_720_Create", s_story_2, "page_story_2", "hint_story_2"},
    {"gml_RoomCC_rm_story_3_731_Create", s_story_3, "page_story_3", "hint_story_3"},
    {"gml_RoomCC_rm_story_4_742_Create", s_story_4, "page_story_4", "hint_story_4"},
    {"gml_RoomCC_rm_story_5_755_Create", s_story_5, "page_story_5", "hint_story_5"},
    {"gml_RoomCC_rm_story_6_776_Create", s_story_6, "page_story_6", "hint_story_6"},
};

void story_page(Instance& self, const StoryRoom& room) {
    self.sprite_index = room.picture;
    game::fill_list(self[gv::text].r(), room.pages);
    if (room.hint) self[story_vars::hint] = game::one_line(room.hint);
}

void register_story_rooms(eng::Runner& r) {
    for (const StoryRoom& room : kStoryRooms)
        r.add_routine(room.routine, [&room](Instance& self) { story_page(self, room); });
}
FRONTIER_REGISTER(register_story_rooms);

}  // namespace

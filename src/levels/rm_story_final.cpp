// rm_story_final, the closing credits: one page, shown whole from the first
// frame, that rises with its picture to its own music until a click.
#include "asset_ids.h"
#include "engine/api.h"
#include "flow/story_vars.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "speech/line_sets.h"

namespace {

using eng::Instance;

constexpr double kRise = 1;          // px a step, for as long as the room lasts
constexpr double kUp = 90;
constexpr double kTipWidth = 2500;   // governs only a tip, which this room has none of

void gml_RoomCC_rm_story_final_883_Create(Instance& self) {
    // Entered from the menu while its music still plays, the music goes on untouched.
    if (!eng::audio_is_playing(Espaniola)) {
        eng::audio_stop_all();
        eng::audio_stop_sound(Espaniola);
        eng::global(gv::sound) = eng::audio_play_sound(Espaniola, 1, false);
    }
    self.set_speed(kRise);
    self.set_direction(kUp);
    self[story_vars::text_width] = kTipWidth;
    // The page's drawing sets left alignment every frame, so the credits are left-aligned like every page.
    self.sprite_index = s_story_3;
    game::fill_list(self[gv::text].r(), "page_story_final");
    self[gv::tf] = eng::string_length(eng::ds_list_find_value(self[gv::text].r(), 0).str());
}

void register_rm_story_final(eng::Runner& r) {
    r.add_routine("gml_RoomCC_rm_story_final_883_Create", gml_RoomCC_rm_story_final_883_Create);
}
FRONTIER_REGISTER(register_rm_story_final);

}  // namespace

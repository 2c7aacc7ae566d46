// o_flora and its children: plants and the loose things lying on floors and
// tables (cups, cards, bags, tools, books, boards, firewood). None is solid; a
// plant picks its look and turn, every other kind keeps how the room placed it.
#include "asset_ids.h"
#include "engine/api.h"
#include "shared/registry.h"
#include "shared/scr_mb.h"

namespace {

using namespace eng;

constexpr double kBrokenBucketScale = 1.3;  // the size a kicked bucket lies at

// Only a plant is varied: the children share this Create but not its sprite.
void o_flora_create(Instance& self) {
    if (self.sprite_index != s_flora_1) return;
    self.sprite_index = choose({double(s_flora_1), double(s_flora_2)});
    self.image_angle = static_cast<float>(random(360));
    self.image_speed = 0;
}

void o_flora_draw(Instance& self) { game::scr_mb(self); }

// The open book of its sprite's two frames.
void o_book_2_create(Instance& self) {
    event_inherited();
    self.image_speed = 0;
    self.image_index = 1;
}

void o_broken_bucket_create(Instance& self) {
    event_inherited();
    self.image_xscale = kBrokenBucketScale;
    self.image_yscale = kBrokenBucketScale;
}

// Round things lie at any turn.
void o_wheel_create(Instance& self) {
    event_inherited();
    self.image_angle = static_cast<float>(random(359));
}

// Smog patches lie at any turn; their empty Step stands in for the boards'.
void o_smog_create(Instance& self) {
    event_inherited();
    self.image_angle = static_cast<float>(random(360));
}

void register_o_flora(Runner& r) {
    r.on(o_flora, ev_create, o_flora_create);
    r.on(o_flora, ev_step, nothing);
    r.on(o_flora, ev_draw, o_flora_draw);
    r.on(o_book_2, ev_create, o_book_2_create);
    r.on(o_broken_bucket, ev_create, o_broken_bucket_create);
    r.on(o_wheel, ev_create, o_wheel_create);
    r.on(o_stairs, ev_create, o_wheel_create);
    r.on(o_boards_1, ev_step, nothing);
    r.on(o_smog, ev_create, o_smog_create);
    r.on(o_smog, ev_step, nothing);
}
FRONTIER_REGISTER(register_o_flora);

}  // namespace

// o_news: the death card. A left press anywhere gives back what the room was
// entered with and restarts it.
#include "asset_ids.h"
#include "engine/api.h"
#include "flow/save_file.h"
#include "flow/scr_news.h"
#include "shared/game_vars.h"
#include "shared/registry.h"
#include "shared/scr_mb.h"
#include "speech/line_sets.h"

namespace game {

namespace {

using namespace eng;

const Var delay{"delay"};

constexpr double kCardScale = 0.7;
constexpr double kSlideFrom = 1500;  // the second picture enters this far to the left
constexpr double kSlideDecay = 1.1;
constexpr double kRestOffset = 20;

void o_news_create(Instance& self) {
    self.image_speed = 0;
    self.image_index = 0;
    self[delay] = kSlideFrom;
    self[gv::text] = "";
    self.image_xscale = kCardScale;
    self.image_yscale = self.image_xscale;
    self.image_angle = 0;
    self.image_alpha = 1;
}

void o_news_step(Instance& self) {
    self[delay] = self[delay].r() / kSlideDecay;
    self.image_yscale = self.image_xscale;
}

// What the room was entered with: the save, when this room wrote the last one;
// otherwise (the tutorial, the arena, a persistent room come back to after
// another level saved) what the hero noted on entering it.
Saved entry_state() {
    if (room_writes_save(room())) {
        const Saved s = read_save();
        if (s.room == room()) return s;
    }
    Saved s;
    if (Instance* hero = find(double(o_player))) {
        Instance& h = *hero;
        if (h.has(gv::old_weapon)) {
            s.money = h[gv::score_backup].r();
            s.ammo = h[gv::ammo_backup].r();
            s.weapon = h[gv::old_weapon].r();
            s.bullets = h[gv::bullets_backup].r();
            s.xstr = h[gv::xstr_backup].r();
            s.ystr = h[gv::ystr_backup].r();
        }
    }
    return s;
}

void o_news_global_left_pressed(Instance& self) {
    if (!(self.image_angle < 10) || R().room_persistent()) return;
    const Saved s = entry_state();
    score() = s.money;
    global(gv::ammo) = s.ammo;
    global(gv::weapon) = s.weapon;
    global(gv::bullets) = s.bullets;
    // He starts again where he came in.
    global(gv::xstr) = s.xstr;
    global(gv::ystr) = s.ystr;
    room_restart();
}

void o_news_draw(Instance& self) {
    draw_set_font(main_font);
    draw_set_halign(fa_center);
    draw_sprite_ext(self.sprite_index, 1, self.x - self[delay].r() + kRestOffset, self.y, self.image_xscale,
                    self.image_yscale, self.image_angle, self.image_blend, self.image_alpha);
    scr_mb(self);
    draw_set_font(main_font);
    draw_set_halign(fa_left);
}

void register_o_news(Runner& r) {
    r.on(o_news, ev_create, o_news_create);
    r.on(o_news, ev_step, o_news_step);
    r.on(o_news, ev_global_left_pressed, o_news_global_left_pressed);
    r.on(o_news, ev_draw, o_news_draw);
}
FRONTIER_REGISTER(register_o_news);

}  // namespace

void scr_news(const std::string& kind) {
    if (instance_exists(o_news)) return;
    const ViewInfo& v = R().views[0];
    Instance& card = instance_create(v.xview + v.wview * 0.5, v.yview + v.hview * 0.5, o_news);
    if (kind == "death") {
        // One of each pool, then one of the two.
        std::string a = game::one_line("death_card_first");
        std::string b = game::one_line("death_card_second");
        card[gv::text] = irandom(1) < 0.5 ? a : b;
    }
}

}  // namespace game

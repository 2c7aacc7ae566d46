// o_news: the death card. A left press anywhere gives back what the save holds
// and restarts the room.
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

void o_news_global_left_pressed(Instance& self) {
    if (!(self.image_angle < 10) || R().room_persistent()) return;
    ini_open(kSaveFile);
    score() = ini_read_real(kSaveSection, "Money", 0);
    global(gv::ammo) = ini_read_real(kSaveSection, "Ammo", 0);
    global(gv::weapon) = carried_weapon(ini_read_real(kSaveSection, "Weapon", o_gun));
    global(gv::bullets) = ini_read_real(kSaveSection, "Bullets", 2);
    // The save written on entering this room holds where the exit put the hero;
    // restarting from there keeps it for the restart's own save too.
    // A point outside the room (a damaged file) would leave him where he can
    // never come back from, so the room's own start is kept instead.
    if (ini_read_real(kSaveSection, "Room", -1) == room()) {
        double x = ini_read_real(kSaveSection, "xstr", no_start), y = ini_read_real(kSaveSection, "ystr", no_start);
        if (x <= room_width() && y <= room_height()) {
            global(gv::xstr) = x;
            global(gv::ystr) = y;
        }
    }
    ini_close();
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

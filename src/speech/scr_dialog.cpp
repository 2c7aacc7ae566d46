#include "speech/scr_dialog.h"

#include "asset_ids.h"
#include "engine/api.h"
#include "engine/draw.h"
#include "shared/game_vars.h"
#include "shared/speed_factor.h"
#include "speech/speech_vars.h"

namespace game {
using speech_vars::speaker;
using speech_vars::speaker_avatar;

namespace {
using speech_vars::height;
const eng::Var v_sprite_width{eng::b_sprite_width};

// The box sprite is stretched to span the window.
constexpr double kBoxXScale = 1.5;
constexpr double kLineSeparation = 40, kWrapWidth = 1120;

// The speaker of the running conversation, or null once it is gone.
eng::Instance* current_speaker() {
    double id = eng::get(o_player, gv::dialog_emitter, none_instance).r();
    return id >= eng::kFirstId ? eng::find(id) : nullptr;
}

// Entry n of a speaker's list; past its end (or no list) nothing is shown.
eng::Value entry(eng::Instance& s, eng::Var list, double n) {
    if (!s.has(list)) return eng::Value::undefined();
    return eng::ds_list_find_value(s.var(list).r(), n);
}
}  // namespace

void scr_dialog(eng::Instance& hero) {
    if (!(hero[gv::dialog] > 0.5)) return;
    hero[gv::tf] += 0.5 * game::speed_factor();
    hero[height] = hero[gv::real_y0] + hero[gv::real_height];
    // A speaker that has gone leaves nothing to show; the next press ends it.
    eng::Instance* s = current_speaker();
    if (!s) return;

    // The hero's camera holds still while a conversation runs, so the view stays
    // centred on the speaker, unclamped, for its whole length.
    eng::view_xview(0) = s->x - eng::view_wview(0) / 2;
    eng::view_yview(0) = s->y - eng::view_hview(0) / 2;

    double bottom = hero[height].r();
    eng::draw_set_font(font0);
    eng::draw_sprite_ext(s_dialog, 0, 0, bottom, kBoxXScale, 1, 0, hero.image_blend, 1);

    double n = eng::get(o_gun, gv::dialog_number).r();
    eng::Value portrait = entry(*s, speaker_avatar, n);
    if (portrait.is_real())
        eng::draw_sprite_ext(portrait.r(), 0, 75 + hero.get(v_sprite_width).r() / 1.3, bottom - 70, -1, 1, 0,
                             hero.image_blend, 1);
    eng::Value name = entry(*s, speaker, n);
    if (name.is_string()) eng::draw_text(450, bottom - 200, name.str());

    eng::draw_set_font(dialog_font);
    eng::Value line = entry(*s, gv::dialog, n);
    if (line.is_string())
        eng::draw_text_ext_transformed(250, bottom - 150, eng::string_copy(line.str(), 1, hero[gv::tf].r()),
                                       kLineSeparation, kWrapWidth, 1, 1, 0);
}

void start_conversation(eng::Instance& speaker) {
    const bool running = eng::get(o_player, gv::dialog, 0.0) > 0.5;
    if (running && eng::get(o_player, gv::dialog_emitter, none_instance) == eng::Value(speaker.id)) return;
    eng::set(o_player, gv::dialog_emitter, speaker.id);
    eng::set(o_player, gv::tf, 0);
    if (eng::instance_exists(o_gun)) eng::set(o_gun, gv::dialog_number, 0);
    eng::set(o_player, gv::dialog, 1);
}

void dialog_advance(eng::Instance& weapon) {
    weapon[gv::dialog_number] += 1;
    eng::set(o_player, gv::tf, 0);
    eng::Instance* s = current_speaker();
    double lines = s && s->has(gv::dialog) ? eng::ds_list_size(s->var(gv::dialog).r()) : 0;
    if (weapon[gv::dialog_number] >= lines) {
        eng::set(o_player, gv::dialog, 0);
        weapon[gv::dialog_number] = 0;
    }
}

}  // namespace game

/*
 * Swaps the hero's weapon by destroying the held instance and creating one of the kind that
 * ammo_pos selects in the amunition list. The old instance's rounds would go with it, so a
 * firearm's kind and count are first copied onto the hero.
 */
#include "weapons/scr_weapon_changing.h"

#include "asset_ids.h"
#include "engine/api.h"
#include "shared/game_vars.h"
#include "weapons/weapon_vars.h"

namespace game {
using weapon_vars::hand_pos;


double weapon_list_create(double carried) {
    double list = eng::ds_list_create();
    eng::ds_list_add(list, carried);
    return list;
}

void scr_weapon_changing(eng::Instance& hero) {
    double list = hero[gv::amunition].r();
    double size = eng::ds_list_size(list);
    // A list with nothing in it has no weapon to give: keep the one in hand.
    if (size < 1) return;

    // With three entries, 3 wraps to 0 and -1 wraps to 2.
    if (hero[gv::ammo_pos] > size - 1) hero[gv::ammo_pos] = 0;
    if (hero[gv::ammo_pos] < 0) hero[gv::ammo_pos] = size - 1;

    eng::with(o_hand, [](eng::Instance& h) { eng::instance_destroy(h); });
    double held = hero[gv::self_weapon].r();
    if (held >= eng::kFirstId)
        if (eng::Instance* w = eng::find(held)) {
            // Other weapons leave the last firearm's record untouched.
            if (w->object_index == o_gun || w->object_index == o_shotgun) {
                hero[gv::put_away_weapon] = w->object_index;
                hero[gv::put_away_rounds] = (*w)[gv::bullets];
            }
            eng::instance_destroy(*w);
        }
    eng::with(o_gun, [](eng::Instance& w) { eng::instance_destroy(w); });

    hero[gv::weapon] = eng::ds_list_find_value(list, hero[gv::ammo_pos].r());
    int kind = static_cast<int>(hero[gv::weapon].real("instance_create"));
    eng::Instance& fresh = eng::instance_create(hero.x, hero.y, kind);
    hero[gv::self_weapon] = fresh.id;
    // Set after creation, so it replaces the create event's own value, such as the coach gun's 65.
    fresh[hand_pos] = 0;
}

void remove_dynamite_entry(eng::Instance& hero) {
    double list = hero[gv::amunition].r();
    double at = eng::ds_list_find_index(list, o_TNT_armed);
    if (at < 0) return;
    eng::ds_list_delete(list, at);
    hero[gv::ammo_pos] -= 1;
    // The size is read after the deletion: removing entry 0 of three at position 0 gives 1, and
    // emptying the list leaves -1.
    if (hero[gv::ammo_pos] < 0) hero[gv::ammo_pos] = eng::ds_list_size(list) - 1;
}

}  // namespace game

// The lines the game shows live in data/dialogs: the code names a set, the
// data holds its lines.
#pragma once

#include <string>

#include "engine/catalogue.h"
#include "engine/instance.h"

namespace game {

// Every set the code asks for by name; start-up refuses data that lacks one.
inline constexpr const char* kLineSets[] = {
    "gun_no_target", "gun_empty", "gun_uncocked", "invisible_wall", "bottles_gate", "tutorial_gate",
    "death_card_first", "death_card_second", "revolver_card", "shotgun_card", "knife_card", "fixture_talk",
    "ground_revolver_label", "ground_shotgun_label", "ground_weapon_take", "shotgun_spent", "shotgun_no_reload",
    "prompt_no_rounds", "prompt_give", "prompt_searchable", "prompt_search", "prompt_take", "prompt_go",
    "prompt_volley", "quest_thing_label", "quest_thing_pick", "quest_thing_key", "chest_prompt", "chest_item", "cupboard_found", "npc_grumbles", "fixture_monologue", "fixture_chatter",
    "enemy_hunt", "enemy_corpse",
    "enemy_last_words", "no_enemies_left",
    "refuge_label_weapon_cupboard", "refuge_label_counter", "refuge_label_skills", "refuge_label_weapon_table",
    "refuge_label_growth", "refuge_label_explosives", "refuge_label_revolvers", "refuge_label_guns",
    "refuge_not_yet", "refuge_take", "refuge_search",
    "sleeper_last_words", "killer_taunts", "killer_last_words", "killer_no_enemies_left",
    "page_hint_heading", "page_tutor_open", "page_tutor_closed", "page_prolog", "page_story_1", "page_story_2", "page_story_3",
    "page_story_4", "page_story_5", "page_story_6", "page_story_final",
    "hint_story_1", "hint_story_2", "hint_story_3", "hint_story_4", "hint_story_5", "hint_story_6",
    "map_default_name", "map_refuge", "map_palau", "map_laredo", "map_caravan",
    "exit_label",
    "menu_continue", "menu_new_game", "menu_arena", "menu_exit", "menu_site", "menu_tutorial", "menu_creators",
    "menu_credits", "menu_graphics_high", "menu_graphics_low", "menu_fullscreen_on", "menu_fullscreen_off",
    "menu_music_on", "menu_music_off", "menu_resolution", "menu_hand_lines",
    "shop_exit", "shop_rifle_card", "shop_bullets_card",
    "sheriff_talk", "sheriff_last_word", "fat_enemy_gone",
    "grille_talk", "confessional_talk", "confessional_call",
    "slums_ring_more_of_them", "slums_ring_fat_man", "slums_ring_not_there", "slums_ring_time_to_go",
    "slums_quest_request", "slums_quest_complete", "slums_quest_final", "slums_quest_bag", "poker_smoker",
    "poker_raise", "poker_two_bucks", "poker_no_pants", "poker_tequila", "poker_whistle", "poker_ring_too_late",
    "poker_ring_not_there", "poker_ring_stables", "stables_nobody_burns", "stables_behind_the_pigsty",
    "stables_no_more_misfires", "stables_boot", "stables_no_dynamite", "stables_nobody_here", "stables_so_long",
    "stables_boss_said_no", "stables_ring_through_the_stable", "stables_ring_wait", "stables_ring_half_the_town",
    "barmen_saloon", "trader_store", "trader_prompt", "trader_pouch_full", "banjo_square",
    "pitt_jail", "pitt_refuge", "henry_gate", "serhio_gate", "blind_officer",
    "cook_grumble", "cook_talk", "governor_talk", "redskin_talk",
    "rm_4_ring_church_cries", "rm_4_ring_coffins", "rm_4_ring_church_south", "rm_4_ring_stables", "rm_4_ring_gallows",
    "rm_4_smoker_grumbles", "rm_4_idler_grumbles", "rm_4_drinker_grumbles",
    "rm_4_banjo_label", "rm_4_banjo_request", "rm_4_banjo_complete", "rm_4_banjo_final",
    "rm_5_chatter_bar", "rm_5_chatter_miguel", "rm_5_chatter_drunk", "rm_5_last_word", "rm_5_pitt_call",
    "fort_monologue", "fort_chatter_map", "fort_chatter_sir", "fort_chatter_dropped", "fort_chatter_shut_up",
    "fort_chatter_sergeant", "fort_chatter_go_patrol", "fort_chatter_not_me", "fort_chatter_march",
    "fort_chatter_dynamite", "fort_chatter_drunk_again", "fort_chatter_night_watch", "fort_chatter_relief",
    "fort_chatter_smoke", "fort_cook_grumble", "fort_exit_away", "fort_ring_drunk", "fort_ring_steps",
    "fort_ring_hide", "fort_ring_alley", "fort_ring_dead_end", "fort_ring_distract", "fort_ring_no_suicide",
    "fort_ring_too_early", "fort_ring_spotted", "fort_ring_stables",
    "bar_0_barman_grumble", "bar_0_guest_grumbles", "bar_0_hungry", "bar_first_gringo", "bar_so_many",
    "bar_wait_for_sheriff", "bar_laid_them_all", "bar_my_bar", "bar_shooting_again", "bar_not_the_street",
    "bar_get_out", "bar_back_door",
    "yards_going_to_pee", "yards_peed", "yards_only_sober", "yards_no_more_sober", "yards_go_look",
    "yards_where_is_ron", "yards_everyone_armed", "yards_not_going_back", "yards_boxes_behind", "yards_gate_open",
    "tutorial_talker_1", "tutorial_talker_2", "tutorial_talker_3", "tutorial_talker_4", "tutorial_talker_5", "tutorial_talker_6", "tutorial_talker_7", "tutorial_talker_8", "tutorial_talker_9", "tutorial_talker_10", "tutorial_talker_11", "tutorial_talker_12",
    "tutorial_ring_1", "tutorial_ring_2", "tutorial_ring_3", "tutorial_ring_4", "tutorial_ring_5", "tutorial_patrol_death", "tutorial_sleeper_death", "tutorial_quest_request", "tutorial_quest_complete", "tutorial_quest_final", "tutorial_quest_item", "tutorial_exit", "tutorial_rock",
    "later_silent_grumble", "refuge_exit", "gate_exit", "gate_guard_grumbles", "gate_traveller_grumbles",
    "gate_trader_grumble", "holdup_exit", "holdup_chatter_fix_it", "holdup_chatter_cheap_cart", "holdup_chatter_wife",
    "holdup_chatter_caught", "holdup_chatter_look_around",
    "arena_sleeper_for_good",
};

// The first set of kLineSets that `cat` lacks, as a message; empty when every one is there.
std::string missing_line_set(const eng::Catalogue& cat);

// The data's set of that name; one it lacks is a runtime error naming it.
const eng::TextSet& line_set(const char* name);

// A line of a set of thoughts or captions, drawn at random as choose() draws
// among its options; a set of one line draws nothing.
std::string one_line(const char* name);

// Fills a speaker's lists (its lines, the speakers' names and their portraits)
// with a conversation, as the conversation box reads them.
void fill_conversation(eng::Instance& speaker, const char* name);

// Appends a set's lines, in order, to a monologue box's `talking_list`.
void fill_monologue(eng::Instance& talker, const char* name);

// Appends a set's lines, in order, to the list in `list`: a story page's pages.
void fill_list(double list, const char* name);

}  // namespace game

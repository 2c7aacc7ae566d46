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
    "death_card_first", "death_card_second", "revolver_card", "fixture_talk",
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
    "menu_music_on", "menu_music_off",
    "sheriff_talk", "sheriff_last_word", "fat_enemy_gone",
    "grille_talk", "confessional_talk", "confessional_call",
    "tutorial_talker_1", "tutorial_talker_2", "tutorial_talker_3", "tutorial_talker_4", "tutorial_talker_5", "tutorial_talker_6", "tutorial_talker_7", "tutorial_talker_8", "tutorial_talker_9", "tutorial_talker_10", "tutorial_talker_11", "tutorial_talker_12",
    "tutorial_ring_1", "tutorial_ring_2", "tutorial_ring_3", "tutorial_ring_4", "tutorial_ring_5", "tutorial_patrol_death", "tutorial_sleeper_death", "tutorial_quest_request", "tutorial_quest_complete", "tutorial_quest_final", "tutorial_quest_item", "tutorial_exit", "tutorial_rock",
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

// The music rotation: a new random track only once the last one has ended, and
// from the hero's step only while an enemy is in the room.
#include <set>

#include "game_room.h"
#include "shared/music.h"

using game_room::Level;

namespace {

bool is_track(double v) { return v >= 0 && v <= 7 && v == std::floor(v); }

TEST(FlowMusic, StartsATrackOnlyWhenNoneIsPlaying) {
    struct Case {
        const char* what;
        double play, mode;
        bool plays;       // a track is heard after the call
        bool bare_index;  // global.sound holds a sound index, not a handle
    } cases[] = {
        {"music on", 1, 1, true, false},
        {"music off", 0, 1, false, false},
        {"only the whole part of play counts", 0.6, 1, false, false},
        {"mode not 1: the pick is kept, nothing plays", 1, 0, false, true},
    };
    for (const Case& c : cases) {
        eng::RoomInfo room = game_room::empty_room();  // no hero: the calls below are the only ones
        Level L(room);
        L.r().global(gv::play) = c.play;
        L.r().global(gv::mode) = c.mode;
        L.r().global(gv::sound) = -1;
        game::music();
        double sound = L.r().global(gv::sound).r();
        EXPECT_EQ(eng::audio_is_playing(sound), c.plays) << c.what;
        EXPECT_EQ(is_track(sound), c.bare_index) << c.what << " " << sound;
        if (!c.plays && !c.bare_index) {
            EXPECT_EQ(sound, -1) << c.what;
        }
        if (c.plays) {
            game::music();
            EXPECT_EQ(L.r().global(gv::sound).r(), sound) << "a call while it plays changes nothing";
        }
    }
}

// Each pick is one of the eight tracks 0 to 7, the menu's own included, and
// any may come twice in a row; MainTheme (8) never comes.
TEST(FlowMusic, TheRotationPicksAmongTheEightTracks) {
    eng::RoomInfo room = game_room::empty_room();
    Level L(room, [](eng::Runner& r) { r.seed(11); });
    L.r().global(gv::play) = 1;
    L.r().global(gv::mode) = 0;  // the bare pick stays in global.sound, so each call draws anew
    std::set<double> seen;
    bool repeated = false;
    double last = -1;
    for (int k = 0; k < 400; ++k) {
        game::music();
        const double pick = L.r().global(gv::sound).r();
        ASSERT_TRUE(is_track(pick)) << pick;
        repeated |= pick == last;
        last = pick;
        seen.insert(pick);
    }
    EXPECT_EQ(seen.size(), 8u);
    EXPECT_TRUE(repeated);
}

// The battle switch, which nothing calls: it changes nothing while a battle
// track plays, and otherwise replaces the track with one of the two.
TEST(FlowMusic, TheBattleSwitchTakesOverOnlyFromOtherTracks) {
    for (double playing : {4.0, 0.0}) {
        Level L(game_room::empty_room());
        const double handle = eng::audio_play_sound(playing, 1, false);
        L.r().global(gv::sound) = handle;
        game::scr_battle_music();
        const double now = L.r().global(gv::sound).r();
        if (playing == 4) {
            EXPECT_EQ(now, handle);
        } else {
            EXPECT_FALSE(eng::audio_is_playing(handle)) << "the level track is stopped";
            EXPECT_TRUE(eng::audio_is_playing(Ostrinel___Caddrin_s_blues) || eng::audio_is_playing(Wendrell___speed_surfer));
            EXPECT_TRUE(eng::audio_is_playing(now));
        }
    }
}

TEST(FlowMusic, TheHeroRenewsItOnlyWhileEnemiesAreAbout) {
    for (bool enemy : {false, true}) {
        eng::RoomInfo room = game_room::empty_room();
        if (enemy) game_room::place(room, o_enemy, 2500, 2500);
        game_room::place(room, o_player, 1500, 1500);
        Level L(room, [](eng::Runner& r) {
            r.global(gv::play) = 1;
            r.global(gv::mode) = 1;
        });
        double first = L.r().global(gv::sound).r();
        ASSERT_TRUE(eng::audio_is_playing(first)) << "his Create starts one";
        eng::audio_stop_sound(first);  // as if the track had ended
        L.frames(1);
        double now = L.r().global(gv::sound).r();
        EXPECT_EQ(eng::audio_is_playing(now), enemy) << (enemy ? "with" : "without") << " an enemy";
    }
}

}  // namespace

// The hero's thoughts: scr_th starts one, the ring gives one once, and the
// hero's Alarm 11 ends it.
#include "game_room.h"
#include "speech/scr_th.h"

using eng::Instance;
using game_room::Level;

namespace {

eng::RoomInfo hero_room() {
    eng::RoomInfo room = game_room::empty_room();
    game_room::place(room, o_player, 1000, 1000);
    return room;
}

TEST(SpeechThought, ANewThoughtReplacesTheLineAndRestartsTheTime) {
    Level L(hero_room());
    Instance& hero = L.hero();
    game::scr_th("Первая мысль", 1, 5);
    EXPECT_EQ(hero[gv::thinking_text].str(), "Первая мысль");
    EXPECT_EQ(hero[gv::think].r(), 1);
    EXPECT_EQ(hero.alarm[11], 175);  // 5 s at 35 steps a second
    hero[gv::thing_scale] = 90;      // already unfolded
    L.frames(100);
    game::scr_th("Вторая", 1, 1);
    EXPECT_EQ(hero[gv::thinking_text].str(), "Вторая");
    EXPECT_EQ(hero.alarm[11], 35);
    EXPECT_EQ(hero[gv::thing_scale].r(), 90);  // stays unfolded
}

TEST(SpeechThought, NoHeroNoThought) {
    Level L(game_room::empty_room());
    game::scr_th("Никого", 1, 5);  // must not fail
    EXPECT_EQ(L.count(o_player), 0);
}

TEST(SpeechThought, RingGivesItsThoughtOnceAndGoes) {
    Level L(hero_room());
    Instance& ring = L.r().create(1000, 1000, o_thinkring);
    EXPECT_EQ(ring[gv::thinking_text].str(), "...");
    ring[gv::thinking_text] = "Тихо тут.";
    L.r().collide(ring, L.hero());
    EXPECT_EQ(L.hero()[gv::thinking_text].str(), "Тихо тут.");
    EXPECT_EQ(L.hero().alarm[11], 175);
    EXPECT_EQ(L.count(o_thinkring), 0);
}

}  // namespace

// Monologue boxes: the reach, two boxes at once, an empty one.
#include "game_room.h"
#include "speech/speech_vars.h"

using eng::Instance;
using game_room::Level;

namespace {

void lines(Instance& talker, int n) {
    for (int i = 0; i < n; ++i) eng::ds_list_add(talker[speech_vars::talking_list].r(), "Строка");
}

TEST(SpeechMonologue, ReachIsFourHundredInclusive) {
    for (double d : {400.0, 401.0}) {
        Level L(game_room::room_with_hero());
        Instance& t = L.r().create(1000 + d, 1000, o_talker);
        lines(t, 1);
        L.frames(1);
        EXPECT_EQ(t[speech_vars::activate].r(), d <= 400 ? 1 : 0) << d;
        EXPECT_EQ(L.r().global(gv::freeze).r(), d <= 400 ? 1 : 0) << d;
        EXPECT_EQ(t.image_xscale, 0);  // never seen
    }
}

// Both boxes in reach activate and each press advances both; the first to end
// clears the freeze, though the other still shows its lines.
TEST(SpeechMonologue, TwoBoxesAdvanceTogetherAndTheFirstToEndFreesTheHero) {
    Level L(game_room::room_with_hero());
    Instance& shorter = L.r().create(1100, 1000, o_talker);
    Instance& longer = L.r().create(900, 1000, o_talker);
    lines(shorter, 1);
    lines(longer, 3);
    double longer_id = longer.id;
    L.frames(1);
    L.click_left();
    EXPECT_EQ(L.count(o_talker), 1);
    Instance* rest = L.r().resolve_ref(longer_id);
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ((*rest)[gv::number].r(), 1);
    // Still in reach, the box sets the freeze again at the end of the step.
    EXPECT_EQ(L.r().global(gv::freeze).r(), 1);
}

TEST(SpeechMonologue, AnEmptyBoxEndsOnTheFirstPress) {
    Level L(game_room::room_with_hero());
    L.r().create(1000, 1000, o_talker);
    L.frames(1);
    EXPECT_EQ(L.r().global(gv::freeze).r(), 1);
    L.r().input.button_down(eng::mb_left);
    L.frames(1);
    EXPECT_EQ(L.count(o_talker), 0);
    EXPECT_EQ(L.r().global(gv::freeze).r(), 0);
}

}  // namespace

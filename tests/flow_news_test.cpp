// The death card's caption is one line of the data's two caption sets.
#include <set>
#include <string>

#include "flow/scr_news.h"
#include "game_room.h"

namespace {

TEST(FlowNews, DeathCardCaptionIsALineOfTheData) {
    std::set<std::string> captions;
    for (const char* name : {"death_card_first", "death_card_second"})
        for (const eng::TextLine& line : game_room::catalogue().text_set(name)->lines) captions.insert(line.text);
    std::set<std::string> seen;
    for (int seed = 1; seed <= 12; ++seed) {
        eng::RoomInfo room = game_room::empty_room();
        game_room::place(room, o_player, 1500, 1500);
        game_room::Level L(room, [seed](eng::Runner& r) { r.seed(seed); });
        eng::with(L.hero().id, [](eng::Instance&) { game::scr_news("death"); });
        ASSERT_EQ(L.count(o_news), 1);
        const std::string text = L.first(o_news)->var(gv::text).str();
        EXPECT_EQ(captions.count(text), 1u) << text;
        seen.insert(text);
    }
    EXPECT_GT(seen.size(), 1u);  // drawn at random, not always the same line
}

}  // namespace

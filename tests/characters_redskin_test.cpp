// The pipe smoker: none of the character base's figure (no body, no hand, no
// sway, never turned to the hero), three frames of his sprite with the pipe
// arm swinging by the clock, and puffs from his mouth only while the arm is in
// its last degree towards it.
#include <cmath>
#include <set>
#include <vector>

#include "engine/render.h"
#include "game_room.h"
#include "speech/speech_vars.h"
#include "world/world_vars.h"

using eng::Instance;
using game_room::Level;

namespace {

constexpr double kX = 1500, kY = 1000, kAngle = 160;

// The hero `distance` below him; the clock held at `t` ms.
struct Smoker {
    Level L;
    Instance& him;
    Smoker(double distance, double t)
        : L(room(distance), [t](eng::Runner& r) { r.clock = [t] { return t; }; }), him(*L.first(o_redskin)) {}
    static eng::RoomInfo room(double distance) {
        eng::RoomInfo r = game_room::empty_room();
        game_room::place(r, o_player, kX, kY + distance);
        game_room::place(r, o_redskin, kX, kY);
        r.instances.back().angle = kAngle;
        return r;
    }
    std::vector<Instance*> puffs() {
        std::vector<Instance*> out;
        for (Instance* i : L.r().instances())
            if (!i->destroyed && i->object_index == o_smoke) out.push_back(i);
        return out;
    }
    std::vector<const eng::DrawCmd*> his_sprites() {
        std::vector<const eng::DrawCmd*> out;
        for (const eng::DrawCmd* c : game_room::room_draws(L.r(), eng::DrawCmd::Kind::Sprite, s_redskin))
            if (c->x == kX && c->y == kY) out.push_back(c);
        return out;
    }
};

TEST(CharactersRedskin, SitsStillWithNoBodyNoHandAndNoGrumble) {
    Smoker s(100, 0);
    s.L.r().clock = nullptr;  // the clock running, so a sway would show
    s.L.frames(40);
    EXPECT_FALSE(s.him.has(gv::mainbody));
    EXPECT_EQ(s.L.count(o_fly), 0);
    EXPECT_EQ(s.L.count(o_hand_cards), 0);
    for (Instance* i : s.L.r().instances()) {
        if (!i->destroyed && i->object_index == o_body) {
            EXPECT_NE(i->var(gv::owner).r(), s.him.id);
        }
    }
    EXPECT_EQ(s.him.image_angle, kAngle) << "never turned to the hero, nor swayed";
    EXPECT_EQ(s.him.image_xscale, 1);
    // Next to him, the bubble still reads " ???"; his grumble never shows.
    bool unknown = false;
    for (const eng::DrawCmd* t : game_room::room_draws(s.L.r(), eng::DrawCmd::Kind::Text)) {
        unknown |= t->text == " ???";
        EXPECT_NE(t->text, s.him[speech_vars::talking_text].str());
    }
    EXPECT_TRUE(unknown);
}

// Torso at nine tenths, the arm swung about his facing, then his figure.
TEST(CharactersRedskin, DrawsTorsoSwungArmAndFigure) {
    const double t = 1234;
    Smoker s(600, t);
    s.L.frames(1);
    EXPECT_EQ(s.him.image_index, 1);
    struct Part {
        int frame;
        double scale, angle;
    } parts[] = {{0, 0.9, kAngle}, {2, 1, kAngle + 10 * std::cos(t / 900)}, {1, 1, kAngle}};
    std::vector<const eng::DrawCmd*> drawn = s.his_sprites();
    for (const Part& p : parts) {
        bool found = false;
        for (const eng::DrawCmd* c : drawn)
            found |= c->kind == eng::DrawCmd::Kind::Sprite && c->frame == p.frame && std::abs(c->xscale - p.scale) < 1e-9 &&
                     std::abs(c->yscale - p.scale) < 1e-9 && std::abs(c->angle - p.angle) < 1e-4;
        EXPECT_TRUE(found) << "frame " << p.frame;
    }
}

TEST(CharactersRedskin, PuffsOnlyInTheLastDegreeTowardsHisMouth) {
    struct Case {
        const char* what;
        double t;
        bool puff;
    } cases[] = {
        {"the arm at his mouth", 0, true},
        {"half a degree into the window", 900 * std::acos(0.95), true},
        {"exactly 9 degrees", 900 * std::acos(0.9), false},
        {"half a degree short", 900 * std::acos(0.85), false},
        {"the far end of the swing", 900 * M_PI, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Smoker s(600, c.t);
        s.L.frames(1);
        std::vector<Instance*> puffs = s.puffs();
        ASSERT_EQ(puffs.size(), c.puff ? 1u : 0u);
        if (!c.puff) continue;
        // 63 px out at right angles to his facing: direction 250 for 160.
        const Instance& p = *puffs[0];
        EXPECT_NEAR(p.x, kX + eng::lengthdir_x(63, 250), 1e-9);
        EXPECT_NEAR(p.y, kY + eng::lengthdir_y(63, 250), 1e-9);
        EXPECT_NEAR(p.image_xscale, 0.7, 1e-12);
        EXPECT_NEAR(p.image_alpha, 0.7, 1e-12);
        EXPECT_EQ(p.var(world_vars::dalph).r(), 0.01);
    }
}

// Over an exhalation each new puff leaves at 2 to 5 px a step, within 60
// degrees of the mouth's direction (seen before its own step moves it on).
TEST(CharactersRedskin, PuffsFanOutFromHisMouth) {
    Smoker s(600, 0);
    std::set<double> seen;
    for (int n = 0; n < 40; ++n) {
        s.L.frames(1);
        for (Instance* p : s.puffs()) {
            if (!seen.insert(p->id).second) continue;
            EXPECT_LE(std::abs(eng::angle_difference(p->direction(), 250)), 60 + 1e-9);
            EXPECT_GE(p->speed(), 2);
            EXPECT_LT(p->speed(), 5);
        }
    }
    EXPECT_EQ(seen.size(), 40u) << "one a frame while the arm is at his mouth";
}

}  // namespace

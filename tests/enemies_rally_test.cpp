// The rally point and the remover: who is sent to the point and who walks,
// who the remover takes and what it leaves, and the two together as the fort
// yard uses them, every enemy kind alike.
#include <cmath>

#include "alloc_count.h"
#include "enemies/death_vars.h"
#include "enemies/enemy_tick.h"
#include "enemies/enemy_vars.h"
#include "game_room.h"
#include "shared/game_vars.h"

using eng::Instance;
using game_room::Level;
using namespace enemy_vars;

namespace {

// The hero far behind them, so that none of them turns to him on the way.
constexpr double kHeroX = 300, kHeroY = 1000;
constexpr double kPointX = 2148, kPointY = 1000;

eng::RoomInfo yard() {
    eng::RoomInfo room = game_room::empty_room();
    game_room::place(room, o_player, kHeroX, kHeroY);
    return room;
}

struct Rally : ::testing::Test {
    Level L{yard()};
    Instance& point = L.r().create(kPointX, kPointY, o_enemy_agr_point);

    void send() {
        point[gv::execute] = 1;
        ASSERT_TRUE(L.r().perform(point, eng::ev_step)) << L.r().error();
    }
    bool walking_his_path(Instance& e) { return e.path_index == e[path].r(); }
    bool route_ends_at_the_point(Instance& e) {
        const double p = e[path].r(), last = eng::path_get_number(p) - 1;
        return last > 0 && eng::path_get_point_x(p, last) == kPointX && eng::path_get_point_y(p, last) == kPointY;
    }
};

TEST_F(Rally, EveryEnemyTakesThePointAndTheLivingAwakeWalkToIt) {
    struct Case {
        const char* what;
        int kind;
        double hp, weake;
        bool planned, walks;
    } cases[] = {
        {"a bandit", o_enemy, 35, 1, true, true},
        {"a soldier", o_enemy_soldirer, 80, 1, true, true},
        {"a gunman at his post", o_stand_enemy, 35, 1, true, true},
        {"the hunter", o_enemy_killer, 70, 1, true, true},
        {"asleep: a route, no walk", o_enemy, 35, 0, true, false},
        {"at 0 health: not sent", o_enemy, 0, 1, false, false},
        {"dead", o_enemy, -5, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Instance& e = L.r().create(1200, 1400, c.kind);
        e[gv::hp] = c.hp;
        e[gv::weake] = c.weake;
        send();
        EXPECT_EQ(e[gv::current_target_x].r(), kPointX);
        EXPECT_EQ(e[current_target_y].r(), kPointY);
        EXPECT_EQ(route_ends_at_the_point(e), c.planned);
        EXPECT_EQ(walking_his_path(e), c.walks);
        if (c.walks) {
            const double spd = e[gv::spd].r();
            EXPECT_GE(e.path_speed, 0.8 * spd - 1e-9);
            EXPECT_LE(e.path_speed, 1.2 * spd + 1e-9);
        }
        EXPECT_EQ(e[have_target].r(), 0) << "the rally sends him without a target";
        EXPECT_EQ(point[gv::execute].r(), 0) << "the trigger is spent";
        eng::instance_destroy(e);
    }
}

TEST_F(Rally, AnIdlePointSendsNoOne) {
    Instance& e = L.r().create(1200, 1400, o_enemy);
    L.frames(60);
    EXPECT_EQ(e[gv::current_target_x].r(), 1200);
    EXPECT_EQ(e.x, 1200);
    EXPECT_EQ(e.y, 1400);
}

// A point in a blocked cell has no route to it: he stays where he is.
TEST(RallyBlocked, WithNoRouteHeDoesNotMove) {
    eng::RoomInfo room = game_room::empty_room();
    game_room::place(room, o_box, kPointX, kPointY);  // there when the hero makes the grid
    game_room::place(room, o_player, kHeroX, kHeroY);
    Level L(room);
    Instance& point = L.r().create(kPointX, kPointY, o_enemy_agr_point);
    Instance& e = L.r().create(1200, 1400, o_enemy);
    for (int i = 0; i < 30; ++i) {
        point[gv::execute] = 1;
        L.frames(1);
    }
    EXPECT_EQ(e[gv::current_target_x].r(), kPointX);
    EXPECT_EQ(e.path_index, -1);
    EXPECT_EQ(e.x, 1200);
    EXPECT_EQ(e.y, 1400);
}

// The cook renews the trigger in every step for the rest of the room's life:
// each enemy is given one route, and later triggers reuse it and allocate
// nothing. The trigger is renewed outside the frame here, so its own work is
// counted alone; the frames walk the enemies on.
struct RallyRenewed : Rally {
    std::size_t allocations = 0;
    void renew() {
        point[gv::execute] = 1;
        const std::size_t before = alloc_count::made();
        ASSERT_TRUE(L.r().perform(point, eng::ev_step)) << L.r().error();
        allocations += alloc_count::made() - before;
    }
    double route_start_x(Instance& e) { return eng::path_get_point_x(e[path].r(), 0); }
    double route_start_y(Instance& e) { return eng::path_get_point_y(e[path].r(), 0); }
};

TEST_F(RallyRenewed, EachEnemyIsGivenOneRouteAndWalksItToTheEnd) {
    Instance& walker = L.r().create(1200, 1400, o_enemy);
    Instance& sleeper = L.r().create(1200, 600, o_enemy);
    sleeper[gv::weake] = 0;
    L.frames(20);  // past his patrol's start (he has none: it stops any path he walks) and his first tick
    renew();
    L.frames(1);
    allocations = 0;
    int steps = 0;
    for (; steps < 300 && !(walker.x == kPointX && walker.y == kPointY); ++steps) {
        renew();
        ASSERT_TRUE(walking_his_path(walker)) << steps;
        EXPECT_EQ(route_start_x(walker), 1200) << "laid once, from where he was first sent";
        EXPECT_EQ(route_start_y(walker), 1400);
        EXPECT_EQ(route_start_x(sleeper), 1200) << "the sleeper's route is kept for him";
        L.frames(1);
    }
    EXPECT_EQ(walker.x, kPointX) << "the one route takes him all the way";
    EXPECT_EQ(walker.y, kPointY);
    EXPECT_GT(steps, 50);
    for (int n = 0; n < 20; ++n) renew(), L.frames(1);  // standing on the point
    EXPECT_EQ(allocations, 0u) << "over " << steps + 20 << " renewed triggers";
    EXPECT_EQ(sleeper.x, 1200);
    EXPECT_EQ(sleeper.y, 600);
    EXPECT_EQ(sleeper.path_index, -1);
}

// A sleeper who wakes walks the route kept for him; one whose own walk has
// taken his path elsewhere is given a new one from where he stands.
TEST_F(RallyRenewed, TheWokenWalkTheirKeptRouteAndTheTurnedAwayGetANewOne) {
    Instance& sleeper = L.r().create(1200, 600, o_enemy);
    sleeper[gv::weake] = 0;
    Instance& turned = L.r().create(1200, 1400, o_enemy);
    renew();
    L.frames(10);
    const double sleeper_route = sleeper[path].r();
    sleeper[gv::weake] = 1;
    eng::with(turned.id, [](Instance& e) { game::walk_route_to(e, 300, 1400); });  // as his own chase would
    L.frames(1);
    const double tx = turned.x, ty = turned.y;
    renew();
    EXPECT_TRUE(walking_his_path(sleeper));
    EXPECT_EQ(sleeper[path].r(), sleeper_route);
    EXPECT_EQ(route_start_x(sleeper), 1200);
    EXPECT_EQ(route_start_y(sleeper), 600);
    EXPECT_TRUE(walking_his_path(turned));
    EXPECT_TRUE(route_ends_at_the_point(turned));
    EXPECT_EQ(route_start_x(turned), tx);
    EXPECT_EQ(route_start_y(turned), ty);
}

struct Remover : Rally {
    // A remover put where he stands, taken away again after a step.
    void touch(Instance& e) {
        Instance& remover = L.r().create(e.x, e.y, o_enemy_terminator);
        L.frames(1);
        eng::instance_destroy(remover);
    }
};

TEST_F(Remover, TakesAnEnemyOutWithoutADeath) {
    Instance& e = L.r().create(1200, 1400, o_enemy);
    Instance& hand = L.r().create(e.x, e.y, o_hand_cards);
    hand[gv::owner] = e.id;
    e[handself] = hand.id;
    const double id = e.id, walker = e[gv::mainbody].r(), hand_id = hand.id, gun_id = e[self_gun].r();
    touch(e);
    EXPECT_FALSE(L.r().find_id(id));
    EXPECT_FALSE(L.r().find_id(walker));
    EXPECT_FALSE(L.r().find_id(hand_id));
    EXPECT_TRUE(L.r().find_id(gun_id)) << "his gun stays, owned by no one";
    for (int kind : {o_corpse_1, o_blood, o_blood_final, o_ammo_pistol, o_coins}) EXPECT_EQ(L.count(kind), 0) << kind;
    L.frames(5);
    EXPECT_TRUE(L.r().running()) << L.r().error();
}

// A dead one too: his body goes with him while it is still falling, and stays once it lies.
TEST_F(Remover, TakesTheDeadAndTheirFallingBodies) {
    struct Case {
        int steps_dead;
        bool body_stays;
    } cases[] = {{1, false}, {10, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.steps_dead);
        Instance& e = L.r().create(1200, 1400, o_enemy);
        e[gv::hp] = -1;
        L.frames(c.steps_dead);
        const double body_id = e[death_vars::corpse].r();
        ASSERT_TRUE(L.r().find_id(body_id));
        touch(e);
        EXPECT_EQ(L.count(o_enemy), 0);
        L.frames(1);
        EXPECT_EQ(L.r().find_id(body_id) != nullptr, c.body_stays);
        if (Instance* b = L.r().find_id(body_id)) eng::instance_destroy(*b);
    }
}

// As in the fort yard: the cook keeps the trigger set every step; the yard's
// enemies walk to the point and vanish on the remover 41 px from it.
TEST_F(Remover, TheYardEmptiesOntoThePoint) {
    Instance& remover = L.r().create(2126, 1035, o_enemy_terminator);
    remover.image_xscale = 1.3;
    remover.image_yscale = 1.3;
    for (double y : {600.0, 1000.0, 1400.0}) L.r().create(1300, y, o_enemy);
    L.r().create(1000, 1000, o_enemy_soldirer);
    int n = 0;
    for (; n < 400 && L.count(o_enemy) > 0; ++n) {
        point[gv::execute] = 1;
        L.frames(1);
    }
    EXPECT_EQ(L.count(o_enemy), 0) << "after " << n << " steps";
    EXPECT_GT(n, 50) << "they walked there: 800 px and more at about 10 px a step";
    EXPECT_EQ(L.count(o_corpse_1), 0);
    EXPECT_EQ(L.hero()[gv::hp].r(), 100);
}

}  // namespace

// What the runner keeps between frames so that crowded rooms run fast must
// answer exactly as a fresh pass would: counts, the sleepers woken by a
// region, the draw order, and the shadow trails recorded as one command.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <string>

#include "engine/api.h"
#include "engine/geometry.h"
#include "fixture.h"

namespace {

using eng::Instance;
using eng::Runner;
using fixture::note;
using fixture::trace;

// Counted the slow way: every instance of the type or below it that is active and not destroyed.
int counted(const Runner& r, int type) {
    int n = 0;
    for (const Instance* i : r.instances()) n += i->active && !i->destroyed && r.is_ancestor(type, i->object_index);
    return n;
}

TEST(SceneryCounts, KeptCountsMatchAPassThroughEverything) {
    fixture::Catalogue cat;
    int parent = cat.object("parent");
    int a = cat.object("a", parent);
    int b = cat.object("b", parent);
    int traveller = cat.object("traveller", a);
    cat.objects[traveller].persistent = true;
    auto& home = cat.room("home");
    home.persistent = true;
    for (int k = 0; k < 6; ++k) cat.place(home, k % 2 ? a : b, 10 * k);
    cat.place(home, traveller);
    auto& away = cat.room("away");
    cat.place(away, b);
    Runner r(cat);
    r.start(0);
    auto check = [&](const char* when) {
        for (int t : {parent, a, b, traveller})
            EXPECT_EQ(r.count(t), counted(r, t)) << when << ", type " << r.type(t).info.name;
        EXPECT_EQ(r.count(eng::all), counted(r, parent)) << when;
    };
    check("placed");
    Instance& made = r.create(1, 1, a);
    r.destroy(*r.first(b));
    check("made and destroyed");
    eng::instance_deactivate_object(a);
    check("a switched off");
    r.change(made, b, false);  // changed while off: counted under neither
    eng::instance_activate_all();
    check("all on again");
    r.change(made, a, true);
    r.destroy(made);
    r.destroy(made);  // a second time changes nothing
    check("changed back and destroyed");
    r.frame();
    check("compacted");
    r.room_goto(1);
    r.frame();
    check("away, with the traveller");
    eng::instance_deactivate_object(traveller);
    r.room_goto(0);
    r.frame();
    check("home again, the traveller off");
}

// Switching by type goes only as far as it must (the newest first, stopping
// at the last one on): it must leave every instance as a pass over all would,
// with some destroyed and not yet compacted, and parents over children.
TEST(SceneryCounts, SwitchingByTypeSwitchesWhatAPassWould) {
    fixture::Catalogue cat;
    int parent = cat.object("parent");
    int child = cat.object("child", parent);
    int leaf = cat.object("leaf");
    int other = cat.object("other");
    cat.room("rm");
    Runner r(cat);
    r.start(0);
    std::mt19937 rng(5);
    const int kinds[] = {parent, child, leaf, other};
    for (int k = 0; k < 200; ++k) r.create(k, 0, kinds[rng() % 4]);
    struct Switch {
        int type;
        bool on;
        bool own_all_on = false;  // the type's own list every one on, its children's mixed
    };
    const Switch switches[] = {{leaf, false},         {leaf, true},  {parent, false}, {child, true},
                               {parent, true},        {child, false}, {leaf, false},  {leaf, false},
                               {parent, true, true},  {parent, false, true}};
    int round_no = 0;
    for (const Switch& sw : switches) {
        // A random mix on and off; a few destroyed, left in the lists until the frame ends.
        for (Instance* i : r.instances()) {
            if (i->destroyed) continue;
            if (rng() % 17 == 0) r.destroy(*i, false);
            else r.set_active(*i, rng() % 3 != 0);
        }
        if (sw.own_all_on)
            for (Instance* i : r.instances())
                if (!i->destroyed && i->object_index == sw.type) r.set_active(*i, true);
        std::vector<bool> want;
        for (const Instance* i : r.instances())
            want.push_back(!i->destroyed && r.is_ancestor(sw.type, i->object_index) ? sw.on : i->active);
        if (sw.on) eng::instance_activate_object(sw.type);
        else eng::instance_deactivate_object(sw.type);
        std::size_t k = 0;
        for (const Instance* i : r.instances())
            EXPECT_EQ(i->active, want[k++]) << "switch " << round_no << ", " << r.type(i->object_index).info.name
                                            << " at " << double(i->x);
        for (int t : kinds) EXPECT_EQ(r.count(t), counted(r, t)) << "switch " << round_no;
        ++round_no;
    }
}

TEST(ScenerySleepers, WakingARegionWakesWhatAPassWouldWake) {
    // Boxes and round masks turned, scaled, mirrored and off-centre, and dots
    // without a sprite, all over a room and beyond its edges.
    fixture::Catalogue cat;
    int box = cat.sprite("box", 40, 12, 5, 6);
    int round = cat.sprite("round", 30, 30, 15, 15);
    cat.sprites[round].mask = eng::MaskShape::Ellipse;
    int far = cat.sprite("far", 16, 16, 200, -150);  // its origin far outside the sprite
    int o_box = cat.object("o_box", -1, box);
    int o_round = cat.object("o_round", -1, round);
    int o_far = cat.object("o_far", -1, far);
    int o_dot = cat.object("o_dot");
    cat.room("rm", 2000, 1500);
    Runner r(cat);
    r.start(0);
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> x(-200, 2200), y(-200, 1700), angle(0, 360), scale(-3, 3);
    const int kinds[] = {o_box, o_round, o_far, o_dot};
    for (int k = 0; k < 1500; ++k) {
        Instance& i = r.create(x(rng), y(rng), kinds[k % 4]);
        if (k % 3) i.image_angle = static_cast<float>(angle(rng));
        if (k % 5 == 0) i.image_xscale = scale(rng);
        if (k % 7 == 0) i.image_yscale = scale(rng);
    }
    // The slow answer: the mask's box as made from scratch, or the position.
    auto meets = [&](const Instance& i, double l, double t, double w, double h) {
        eng::Mask m = eng::mask_of(r.catalogue(), i);
        if (!m.valid) return i.x >= l && i.x <= l + w && i.y >= t && i.y <= t + h;
        return m.bbox.right >= l && m.bbox.left <= l + w && m.bbox.bottom >= t && m.bbox.top <= t + h;
    };
    struct Region {
        double l, t, w, h;
    };
    const Region regions[] = {{300, 200, 900, 500}, {-500, -500, 400, 3000}, {1990, 0, 0, 1500}, {640, 480, 0, 0},
                              {-1e6, -1e6, 2e6, 2e6}};
    eng::instance_deactivate_object(eng::all);
    int round_no = 0;
    for (const Region& g : regions) {
        // Some sleepers move, turn or change sprite while asleep, some just before the wake.
        for (Instance* i : r.instances()) {
            if (i->active || (i->serial + round_no) % 9) continue;
            i->x = x(rng);
            i->image_angle = static_cast<float>(angle(rng));
        }
        std::vector<bool> want;
        for (const Instance* i : r.instances()) want.push_back(i->active || meets(*i, g.l, g.t, g.w, g.h));
        eng::instance_activate_region(g.l, g.t, g.w, g.h, true);
        std::size_t k = 0;
        for (const Instance* i : r.instances())
            EXPECT_EQ(i->active, want[k++]) << "region " << round_no << ", instance at " << double(i->x) << ","
                                            << double(i->y) << " of " << r.type(i->object_index).info.name;
        // Off again, all of them, the way a level's step switches its scenery.
        eng::instance_deactivate_object(eng::all);
        ++round_no;
    }
}

// Two runners over one catalogue, filled alike: wood, props under it, walls
// under those, stains, dots without a sprite, and others no switch names.
// The plain one is switched and woken step by step, the joined one in one call.
struct SwitchedRooms {
    fixture::Catalogue cat;
    int wood, prop, wall, stain, dot, other;
    struct Side {
        std::unique_ptr<Runner> r;
        std::vector<double> drawn;
    };
    Side plain, joined;
    std::vector<int> kinds;

    SwitchedRooms(int count, unsigned seed, double spread) {
        int box = cat.sprite("box", 40, 12, 5, 6);
        int round = cat.sprite("round", 30, 30, 15, 15);
        cat.sprites[round].mask = eng::MaskShape::Ellipse;
        wood = cat.object("wood", -1, box);
        prop = cat.object("prop", wood, box);
        wall = cat.object("wall", prop, box);
        stain = cat.object("stain", -1, round);
        dot = cat.object("dot");
        other = cat.object("other", -1, round);
        cat.room("rm", 2000, 1500);
        kinds = {wood, prop, wall, stain, dot, other};
        for (Side* side : {&plain, &joined}) {
            side->r = std::make_unique<Runner>(cat);
            for (int t : kinds) side->r->on(t, eng::ev_draw, [side](Instance& s) { side->drawn.push_back(s.id); });
            side->r->make_current();
            side->r->start(0);
            std::mt19937 rng(seed);
            std::uniform_real_distribution<double> x(-spread, 2000 + spread), y(-spread, 1500 + spread), angle(0, 360);
            for (int k = 0; k < count; ++k) {
                Instance& i = side->r->create(x(rng), y(rng), kinds[k % 6]);
                if (k % 3) i.image_angle = static_cast<float>(angle(rng));
            }
        }
    }

    // Both alike: each instance on or off, the counts, and (when asked) what
    // the grid finds; then a frame on each, drawing the same.
    void expect_alike(const std::string& when, bool probe, bool frame) {
        const auto& a = plain.r->instances();
        const auto& b = joined.r->instances();
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t k = 0; k < a.size(); ++k)
            EXPECT_EQ(a[k]->active, b[k]->active) << when << ", " << plain.r->type(a[k]->object_index).info.name
                                                  << " at " << double(a[k]->x) << "," << double(a[k]->y);
        for (int t : kinds) EXPECT_EQ(plain.r->count(t), joined.r->count(t)) << when;
        std::vector<double> found[2];
        int side_no = 0;
        for (Side* side : {&plain, &joined}) {
            side->r->make_current();
            for (int k = 0; probe && k < 40; ++k)
                for (double t : {eng::all, double(wood), double(stain)})
                    found[side_no].push_back(eng::collision_point(50 * k, 37 * k, t, true, false));
            side->drawn.clear();
            if (frame) side->r->frame();
            ++side_no;
        }
        EXPECT_EQ(found[0], found[1]) << when;
        EXPECT_EQ(plain.drawn, joined.drawn) << when;
    }
};

// Switching types and waking regions in one call leaves near things on rather
// than off and on again: every instance, count, draw and grid answer must be
// what the switches and wakes one by one leave, with parents over children,
// some instances destroyed or moved just before, and regions of every sort.
TEST(ScenerySleepers, SwitchingThenWakingLeavesWhatTheStepsOneByOneLeave) {
    SwitchedRooms rooms(600, 3, 100);
    SwitchedRooms::Side &plain = rooms.plain, &joined = rooms.joined;
    using Side = SwitchedRooms::Side;
    const int wood = rooms.wood, prop = rooms.prop, wall = rooms.wall, stain = rooms.stain, dot = rooms.dot,
              other = rooms.other;
    using eng::Region;
    using eng::TypeSwitch;
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        std::vector<TypeSwitch> switches;
        std::vector<Region> regions;
    };
    auto off = [](int t) { return TypeSwitch{double(t), false}; };
    auto on = [](int t) { return TypeSwitch{double(t), true}; };
    const Case cases[] = {
        {{off(wood), on(wall), off(stain)}, {{300, 200, 900, 500}, {1000, 600, 256, 256}}},
        {{off(wood), on(wall), off(stain)}, {{310, 220, 900, 500}, {900, 650, 256, 256}}},
        {{off(stain), on(other), off(dot)}, {{-500, -500, 400, 3000}}},
        {{off(prop), on(wood), off(prop)}, {{640, 480, 0, 0}, {-1e6, -1e6, 2e6, 2e6}}},
        {{off(wood), off(dot)}, {{0, 0, -5, 100}, {100, 100, 600, 600}}},  // a region that wakes by a pass
        {{off(wood), off(stain)}, {{-inf, 0, inf, 100}, {1500, 0, 500, 1500}}},
        {{off(wood)}, {}},
        {{{eng::all, false}}, {{200, 200, 800, 800}}},  // not a type: switched step by step
    };
    int round_no = 0;
    for (int pass = 0; pass < 2; ++pass)
        for (const Case& c : cases) {
            for (Side* side : {&plain, &joined}) {
                // The same mix on both: some on, some off, a few destroyed, some moved or turned.
                Runner& r = *side->r;
                r.make_current();
                std::mt19937 rng(100 + round_no);
                for (Instance* i : r.instances()) {
                    if (i->destroyed) continue;
                    unsigned roll = rng() % 40;
                    if (roll == 0) r.destroy(*i, false);
                    else if (roll < 6) r.set_active(*i, roll % 2);
                    else if (roll < 10) i->x = i->x + 70;
                    else if (roll < 12) i->image_angle = static_cast<float>(rng() % 360);
                }
                if (side == &plain) {
                    for (const TypeSwitch& sw : c.switches)
                        sw.active ? eng::instance_activate_object(sw.type) : eng::instance_deactivate_object(sw.type);
                    for (const Region& g : c.regions) eng::instance_activate_region(g.left, g.top, g.width, g.height, true);
                } else {
                    eng::instance_switch_then_wake(c.switches, c.regions);
                }
            }
            rooms.expect_alike("round " + std::to_string(round_no), true, true);
            ++round_no;
        }
}

// The same switches step after step over regions that drift as a view does,
// now and then jumping: what is left on must be what the switches and wakes
// one by one leave, with instances made, destroyed, switched, moved and
// turned before a step, moved again after it before the grid looks, and
// steps with no frame between them.
TEST(ScenerySleepers, SwitchingThenWakingStepAfterStepLeavesWhatTheStepsOneByOneLeave) {
    SwitchedRooms rooms(900, 5, 300);
    SwitchedRooms::Side &plain = rooms.plain, &joined = rooms.joined;
    using Side = SwitchedRooms::Side;
    const std::vector<int>& kinds = rooms.kinds;
    using eng::Region;
    using eng::TypeSwitch;
    const std::vector<TypeSwitch> switches = {
        {double(rooms.wood), false}, {double(rooms.wall), true}, {double(rooms.stain), false}, {double(rooms.dot), false}};
    std::mt19937 drift(11);
    double vx = 500, vy = 400;
    for (int step = 0; step < 240; ++step) {
        // A view that drifts a few pixels, now and then jumps (past the room's edges too),
        // and the hero's square near it.
        if (step % 23 == 22) {
            vx = double(drift() % 2400) - 700;
            vy = double(drift() % 1800) - 700;
        } else {
            vx += double(drift() % 61) - 30;
            vy += double(drift() % 41) - 20;
        }
        const double hx = vx + double(drift() % 1100) - 100, hy = vy + double(drift() % 700) - 50;
        const std::vector<Region> regions = {{vx, vy, 900, 600}, {hx - 128, hy - 128, 256, 256}};
        const bool frame = step % 3 != 1;
        for (Side* side : {&plain, &joined}) {
            Runner& r = *side->r;
            r.make_current();
            std::mt19937 rng(1000 + step);
            std::uniform_real_distribution<double> x(-300, 2300), y(-300, 1800);
            for (Instance* i : r.instances()) {
                if (i->destroyed) continue;
                unsigned roll = rng() % 80;
                if (roll == 0) r.destroy(*i, false);
                else if (roll < 4) r.set_active(*i, roll % 2);
                else if (roll < 9) i->x = i->x + double(int(rng() % 81) - 40);
                else if (roll < 11) i->image_angle = static_cast<float>(rng() % 360);
                else if (roll == 11) i->y = y(rng);
            }
            for (int k = 0; k < 4; ++k) {
                Instance& i = r.create(x(rng), y(rng), kinds[rng() % 6]);
                if (k == 3) r.set_active(i, false);
            }
            if (side == &plain) {
                for (const TypeSwitch& sw : switches)
                    sw.active ? eng::instance_activate_object(sw.type) : eng::instance_deactivate_object(sw.type);
                for (const Region& g : regions) eng::instance_activate_region(g.left, g.top, g.width, g.height, true);
            } else {
                eng::instance_switch_then_wake(switches, regions);
            }
            // Some move again before the grid has looked at them.
            for (Instance* i : r.instances())
                if (!i->destroyed && rng() % 25 == 0) i->x = i->x + double(int(rng() % 201) - 100);
        }
        rooms.expect_alike("step " + std::to_string(step), step % 5 == 0, frame);
    }
}

TEST(ScenerySleepers, SwitchedOffAndOnAgainInOneStepTheGridStillFindsThem) {
    fixture::Catalogue cat;
    int spr = cat.sprite("s", 20, 20, 10, 10);
    int prop = cat.object("prop", -1, spr);
    int probe = cat.object("probe", -1, spr);
    cat.room("rm", 1000, 1000);
    Runner r(cat);
    r.start(0);
    Instance& near = r.create(100, 100, prop);
    Instance& far = r.create(800, 800, prop);
    Instance& me = r.create(100, 100, probe);
    r.frame();
    for (int step = 0; step < 3; ++step) {
        eng::instance_deactivate_object(prop);
        eng::instance_activate_region(0, 0, 300, 300, true);
        EXPECT_TRUE(near.active);
        EXPECT_FALSE(far.active);
        EXPECT_EQ(eng::collision_point(100, 100, prop, true, false), near.id);
        EXPECT_EQ(eng::collision_point(800, 800, prop, true, false), eng::noone);
        r.frame();
    }
    // Moved while asleep, it wakes where it now is, and is found there.
    far.x = 150;
    far.y = 100;
    eng::instance_activate_region(0, 0, 300, 300, true);
    EXPECT_TRUE(far.active);
    EXPECT_EQ(eng::collision_point(150, 100, prop, true, false), far.id);
    EXPECT_EQ(eng::collision_point(800, 800, prop, true, false), eng::noone);
    EXPECT_EQ(eng::collision_point(100, 100, probe, true, false), me.id);
}

TEST(ScenerySleepers, AMaskReadBeforeTheGridLooksStillMovesTheInstanceInTheGrid) {
    // The boundary stage reads a moved instance's mask from the grid's cache
    // before the grid has placed it again; the grid must still move it.
    fixture::Catalogue cat;
    int spr = cat.sprite("s", 20, 20, 10, 10);
    int mover = cat.object("mover", -1, spr);
    cat.room("rm", 1905, 400);
    Runner r(cat);
    int crossings = 0;
    r.on(mover, eng::ev_boundary, [&crossings](Instance&) { ++crossings; });
    r.start(0);
    Instance& m = r.create(100, 100, mover);
    for (int k = 0; k < 20; ++k) r.create(50 + 90 * k, 300, mover);  // enough that queries go cell by cell
    EXPECT_EQ(eng::collision_point(100, 100, mover, true, false), m.id);
    m.set_hspeed(300);
    for (int step = 1; step <= 6; ++step) {
        r.frame();
        double x = 100 + 300 * step;
        EXPECT_EQ(eng::collision_point(x, 100, mover, true, false), m.id) << "step " << step;
        EXPECT_EQ(eng::collision_point(x - 300, 100, mover, true, false), eng::noone) << "step " << step;
    }
    EXPECT_EQ(crossings, 1);  // across the right edge at the last step only
}

// The order a fresh sort gives: highest depth first, at equal depth the newest first.
std::vector<double> sorted_ids(const Runner& r) {
    std::vector<const Instance*> v;
    for (const Instance* i : r.instances())
        if (i->active && !i->destroyed && i->visible) v.push_back(i);
    std::sort(v.begin(), v.end(), [](const Instance* a, const Instance* b) {
        return a->depth != b->depth ? a->depth > b->depth : a->serial > b->serial;
    });
    std::vector<double> ids;
    for (const Instance* i : v) ids.push_back(i->id);
    return ids;
}

// A room of one type whose Draw event notes each instance's id as it comes.
struct DrawnIds {
    fixture::Catalogue cat;
    int a = cat.object("a", -1, cat.sprite("s", 4, 4));
    std::unique_ptr<Runner> runner;
    std::vector<double> drawn;
    DrawnIds() {
        cat.room("rm");
        runner = std::make_unique<Runner>(cat);
        runner->on(a, eng::ev_draw, [this](Instance& s) { drawn.push_back(s.id); });
        runner->start(0);
    }
};

TEST(SceneryDrawOrder, KeptOrderIsTheOrderOfAFreshSortEveryFrame) {
    DrawnIds room;
    Runner& r = *room.runner;
    const int a = room.a;
    std::vector<double>& drawn = room.drawn;
    std::mt19937 rng(5);
    std::vector<Instance*> live;
    for (int k = 0; k < 60; ++k) live.push_back(&r.create(k, k, a));
    for (int frame = 0; frame < 40; ++frame) {
        // Depths change, some hide, some switch off, some go and new ones come.
        for (Instance* i : live) {
            if (i->destroyed) continue;
            switch (rng() % 12) {
                case 0: i->depth = static_cast<double>(rng() % 5); break;
                case 1: i->visible = !i->visible; break;
                case 2: r.set_active(*i, !i->active); break;
                case 3: r.destroy(*i); break;
                default: break;
            }
        }
        std::erase_if(live, [](const Instance* i) { return i->destroyed; });  // freed when the frame ends
        for (int k = 0; k < 3; ++k) live.push_back(&r.create(0, 0, a));
        live.back()->depth = static_cast<double>(rng() % 5);
        std::vector<double> want = sorted_ids(r);
        drawn.clear();
        r.frame();
        EXPECT_EQ(drawn, want) << "frame " << frame;
    }
}

// A NaN depth compares neither before nor after anything, so there is no
// fresh order to match: the kept order is what moving each instance back
// while it comes before its neighbour makes of last frame's, NaN or not.
TEST(SceneryDrawOrder, ANanDepthLeavesTheOrderAStepByStepWalkMakes) {
    DrawnIds room;
    Runner& r = *room.runner;
    std::vector<double>& drawn = room.drawn;
    auto before = [](const Instance* x, const Instance* y) {
        return x->depth != y->depth ? x->depth > y->depth : x->serial > y->serial;
    };
    std::vector<Instance*> kept;  // the model: last frame's order
    std::mt19937 rng(11);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (int frame = 0; frame < 30; ++frame) {
        for (Instance* i : kept)
            if (rng() % 6 == 0) i->depth = rng() % 7 == 0 ? nan : static_cast<double>(rng() % 5);
        for (int k = 0; k < 4; ++k) {
            Instance& n = r.create(0, 0, room.a);
            n.depth = frame % 5 == 4 && k == 0 ? nan : static_cast<double>(rng() % 5);
            kept.push_back(&n);  // newcomers join oldest first, at the end
        }
        for (std::size_t k = 1; k < kept.size(); ++k)
            for (std::size_t j = k; j > 0 && before(kept[j], kept[j - 1]); --j) std::swap(kept[j], kept[j - 1]);
        std::vector<double> want;
        for (const Instance* i : kept) want.push_back(i->id);
        drawn.clear();
        r.frame();
        ASSERT_EQ(drawn, want) << "frame " << frame;
    }
}

// The front of the kept order has no one before it to be compared with,
// whether it stays, goes, or turns NaN, and whatever comes after it.
TEST(SceneryDrawOrder, TheFrontOfTheOrderIsTakenAsItIs) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        bool front_goes;             // the one drawn first is destroyed
        double front_depth, second;  // then the depths of the first two as they stand
    };
    const Case cases[] = {
        {false, nan, 9},   // a NaN first: the deeper one after it stays after it
        {true, 0, nan},    // the first gone, the new first NaN
        {true, 0, 9},      // the first gone, the new first deeper than any
        {false, 0, 9},     // the second deeper than the first: it goes before
        {false, -5, -5},   // equal depths: the newer first
    };
    for (const Case& c : cases) {
        DrawnIds room;
        Runner& r = *room.runner;
        std::vector<Instance*> kept;  // drawn order, as the last frame left it
        for (int k = 0; k < 4; ++k) {
            Instance& n = r.create(0, 0, room.a);
            n.depth = 4 - k;
            kept.push_back(&n);
        }
        r.frame();
        if (c.front_goes) {
            r.destroy(*kept.front());
            kept.erase(kept.begin());
        }
        kept[0]->depth = c.front_depth;
        kept[1]->depth = c.second;
        // The step-by-step walk over last frame's order.
        for (std::size_t k = 1; k < kept.size(); ++k)
            for (std::size_t j = k; j > 0; --j) {
                const Instance *x = kept[j], *y = kept[j - 1];
                if (!(x->depth != y->depth ? x->depth > y->depth : x->serial > y->serial)) break;
                std::swap(kept[j], kept[j - 1]);
            }
        std::vector<double> want;
        for (const Instance* i : kept) want.push_back(i->id);
        room.drawn.clear();
        r.frame();
        EXPECT_EQ(room.drawn, want) << c.front_goes << ' ' << c.front_depth << ' ' << c.second;
    }
}

// The Draw End and Draw GUI passes run, in drawing order, every instance whose
// type has the event when the pass comes, whatever the Draw event (or the
// Draw End before a GUI pass) changed types, showed or hid.
TEST(SceneryDrawOrder, TheLaterPassesRunTheTypesAsTheyAreWhenEachComes) {
    fixture::Catalogue cat;
    int spr = cat.sprite("s", 4, 4);
    int plain = cat.object("plain", -1, spr);
    int late = cat.object("late", -1, spr);
    cat.room("rm");
    enum Act { None, PlainToLate, LateToPlain, Hide, PlainToLateAtDrawEnd };
    struct Case {
        Act act;
        std::vector<int> ends, guis;  // 0 q, 1 l1, 2 p, 3 l2
    };
    // Drawn back to front: q (depth 4, plain), l1 (3, late), p (2, plain), l2 (1, late).
    const Case cases[] = {
        {None, {1, 3}, {1, 3}},
        {PlainToLate, {0, 1, 3}, {0, 1, 3}},
        {LateToPlain, {3}, {3}},
        {Hide, {1}, {1}},
        {PlainToLateAtDrawEnd, {1, 3}, {0, 1, 3}},
    };
    for (const Case& c : cases) {
        Runner r(cat);
        Act act = None;
        std::vector<int> ends, guis;
        Instance *q = nullptr, *l1 = nullptr, *p = nullptr, *l2 = nullptr;
        auto index = [&](const Instance& s) {
            const Instance* made[] = {q, l1, p, l2};
            return static_cast<int>(std::find(std::begin(made), std::end(made), &s) - std::begin(made));
        };
        r.on(plain, eng::ev_draw, [&](Instance& s) {
            if (&s != p) return;  // q is drawn by then
            if (act == PlainToLate) r.change(*q, late, false), q->depth = 4;
            if (act == LateToPlain) r.change(*l1, plain, false), l1->depth = 3;
            if (act == Hide) l2->visible = false;
        });
        r.on(late, eng::ev_draw_end, [&](Instance& s) {
            ends.push_back(index(s));
            if (act == PlainToLateAtDrawEnd && &s == l1) r.change(*q, late, false), q->depth = 4;
        });
        r.on(late, eng::ev_draw_gui, [&](Instance& s) { guis.push_back(index(s)); });
        r.start(0);
        q = &r.create(0, 0, plain), q->depth = 4;
        l1 = &r.create(0, 0, late), l1->depth = 3;
        p = &r.create(0, 0, plain), p->depth = 2;
        l2 = &r.create(0, 0, late), l2->depth = 1;
        r.frame();
        act = c.act;
        ends.clear(), guis.clear();
        r.frame();
        EXPECT_EQ(ends, c.ends) << "case " << c.act;
        EXPECT_EQ(guis, c.guis) << "case " << c.act;
    }
}

TEST(SceneryTrail, ATrailIsTheSameDrawsAsItsCopiesOneByOne) {
    fixture::Catalogue cat;
    int spr = cat.sprite("s", 30, 20, 4, 3, 4);
    int one_by_one = cat.object("one_by_one", -1, spr);
    int trail = cat.object("trail", -1, spr);
    cat.room("rm");
    Runner r(cat);
    // The layered shadow as it is written out: copies 0..n-1, 3 px apart, alpha / (k + 1).
    struct Case {
        double x, y, alpha;
        int copies;
    };
    const Case cases[] = {{100.25, 50.5, 0.3, 36}, {-7.1, 1e5 / 3, 2.5, 6}, {0, 0, 0.5, 1}, {3, 4, 0.3, 0}};
    r.on(one_by_one, eng::ev_draw, [&](Instance& s) {
        for (const Case& c : cases)
            for (int k = 0; k < c.copies; ++k)
                eng::draw_sprite_ext(s.sprite_index, s.image_index, c.x + 3 * k, c.y + 3 * k, 1.5, -2, s.image_angle,
                                     eng::c_red, c.alpha / (k + 1));
    });
    r.on(trail, eng::ev_draw, [&](Instance& s) {
        for (const Case& c : cases)
            eng::draw_sprite_trail(s.sprite_index, s.image_index, c.x, c.y, 1.5, -2, s.image_angle, eng::c_red, c.alpha,
                                   c.copies, 3, 3);
    });
    r.start(0);
    Instance& a = r.create(0, 0, one_by_one);
    a.image_index = 6;
    a.image_angle = 33.3f;
    r.frame();
    std::vector<eng::DrawCmd> want = eng::last_frame(r)->cmds;
    r.destroy(a);
    Instance& b = r.create(0, 0, trail);
    b.image_index = 6;
    b.image_angle = 33.3f;
    r.frame();
    const std::vector<eng::DrawCmd>& got = eng::last_frame(r)->cmds;
    ASSERT_EQ(got.size(), want.size());
    ASSERT_EQ(got.size(), 43u);
    for (std::size_t k = 0; k < got.size(); ++k) {
        EXPECT_EQ(got[k].kind, eng::DrawCmd::Kind::Sprite) << k;
        EXPECT_EQ(got[k].x, want[k].x) << k;
        EXPECT_EQ(got[k].y, want[k].y) << k;
        EXPECT_EQ(got[k].alpha, want[k].alpha) << k;
        EXPECT_EQ(got[k].frame, want[k].frame) << k;
        EXPECT_EQ(got[k].angle, want[k].angle) << k;
        EXPECT_EQ(got[k].xscale, want[k].xscale) << k;
        EXPECT_EQ(got[k].yscale, want[k].yscale) << k;
        EXPECT_EQ(got[k].colour[0], want[k].colour[0]) << k;
        EXPECT_EQ(got[k].xorigin, want[k].xorigin) << k;
    }
    // As recorded, each trail is one command holding what it was drawn with: its alpha not yet
    // divided nor clamped, the frame wrapped as its copies have it, the catalogue's origin.
    const std::vector<eng::DrawCmd>& recorded = eng::last_frame_recorded(r)->cmds;
    ASSERT_EQ(recorded.size(), 3u);  // three trails, one of no copies at all
    for (std::size_t k = 0; k < recorded.size(); ++k) {
        const eng::DrawCmd& t = recorded[k];
        EXPECT_EQ(t.kind, eng::DrawCmd::Kind::Trail) << k;
        EXPECT_FALSE(t.gui) << k;
        EXPECT_EQ(t.sprite, spr) << k;
        EXPECT_EQ(t.frame, want[0].frame) << k;
        EXPECT_EQ(t.x, cases[k].x) << k;
        EXPECT_EQ(t.y, cases[k].y) << k;
        EXPECT_EQ(t.alpha, cases[k].alpha) << k;
        EXPECT_EQ(t.copies, cases[k].copies) << k;
        EXPECT_EQ(t.dx, 3) << k;
        EXPECT_EQ(t.dy, 3) << k;
        EXPECT_EQ(t.xscale, 1.5) << k;
        EXPECT_EQ(t.yscale, -2) << k;
        EXPECT_EQ(t.angle, b.image_angle) << k;
        EXPECT_EQ(t.colour[0], eng::c_red) << k;
        EXPECT_EQ(t.xorigin, 4) << k;
        EXPECT_EQ(t.yorigin, 3) << k;
    }
    // A back end handed the frame as recorded sees the copies too, never the trail.
    eng::Recorder rec;
    eng::replay_frame(*eng::last_frame_recorded(r), rec);
    ASSERT_EQ(rec.frame.cmds.size(), want.size());
    for (std::size_t k = 0; k < want.size(); ++k) {
        EXPECT_EQ(rec.frame.cmds[k].kind, eng::DrawCmd::Kind::Sprite) << k;
        EXPECT_EQ(rec.frame.cmds[k].x, want[k].x) << k;
        EXPECT_EQ(rec.frame.cmds[k].alpha, want[k].alpha) << k;
    }
}

// The frame drawn with one instance of `type` (at frame `image`, turned) in the room,
// as recorded or with its runs and trails spelled out.
std::vector<eng::DrawCmd> frame_with(Runner& r, int type, double image, bool spelled) {
    Instance& i = r.create(0, 0, type);
    i.image_index = image;
    i.image_angle = 33.3f;
    r.frame();
    r.destroy(i);
    return spelled ? eng::last_frame(r)->cmds : eng::last_frame_recorded(r)->cmds;
}

// Two frames' commands, field by field as a sprite's.
void expect_same_sprites(const std::vector<eng::DrawCmd>& got, const std::vector<eng::DrawCmd>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < got.size(); ++k) {
        const eng::DrawCmd &g = got[k], &w = want[k];
        EXPECT_EQ(g.kind, w.kind) << k;
        EXPECT_EQ(g.gui, w.gui) << k;
        EXPECT_EQ(g.sprite, w.sprite) << k;
        EXPECT_EQ(g.frame, w.frame) << k;
        EXPECT_EQ(g.x, w.x) << k;
        EXPECT_EQ(g.y, w.y) << k;
        EXPECT_EQ(g.xscale, w.xscale) << k;
        EXPECT_EQ(g.yscale, w.yscale) << k;
        EXPECT_EQ(g.angle, w.angle) << k;
        EXPECT_EQ(g.alpha, w.alpha) << k;
        EXPECT_EQ(g.colour[0], w.colour[0]) << k;
        EXPECT_EQ(g.xorigin, w.xorigin) << k;
        EXPECT_EQ(g.yorigin, w.yorigin) << k;
    }
}

// A run of copies along a direction, drawn one by one as a streak is written
// out, and as one call, in the room and over it, with the catalogue's origin
// and with one of the sprite's own: every command the same, field by field.
TEST(SceneryTrail, ARunIsTheSameDrawsAsItsCopiesOneByOne) {
    fixture::Catalogue cat;
    int spr = cat.sprite("s", 30, 20, 4, 3, 4);
    int one_by_one = cat.object("one_by_one", -1, spr);
    int run = cat.object("run", -1, spr);
    cat.room("rm");
    Runner r(cat);
    struct Case {
        double x, y, dir;
        int step;
        double length, alpha, spread, gain;
        int end;  // the first distance not drawn
    };
    const double endless = std::numeric_limits<double>::infinity();
    const Case cases[] = {
        {100.25, 50.5, 33.7, 2, 57.3, 8.2, 1.5, 1.5, 58},  // opaque at first, fading, then gone (clamped)
        {-7.1, 1e5 / 3, 270, 3, 9, 0.1, endless, 1, 9},    // the same alpha all along; 9 itself is not drawn
        {0, 0, -400.5, 0, 3.5, 1, 2, 1, 4},                // a step under 1 is 1
        {3, 4, 45, 2, 0, 1, 1, 1, 0},                      // nothing to draw
        {3, 4, 45, 2, -5, 1, 1, 1, 0},
        {3, 4, 45, 2, std::nan(""), 1, 1, 1, 0},
    };
    bool own_origin = false;
    std::vector<int> ends;
    auto by_hand = [&](Instance& s) {
        if (own_origin) eng::sprite_set_offset(spr, 7, -2);
        for (const Case& c : cases) {
            int k = 0;
            for (; k < c.length; k += std::max(c.step, 1))
                eng::draw_sprite_ext(s.sprite_index, s.image_index, c.x + eng::lengthdir_x(k, c.dir),
                                     c.y + eng::lengthdir_y(k, c.dir), 1.5, -2, s.image_angle, eng::c_red,
                                     (c.alpha - k / c.spread) * c.gain);
            ends.push_back(k);
        }
    };
    auto as_runs = [&](Instance& s) {
        if (own_origin) eng::sprite_set_offset(spr, 7, -2);
        for (const Case& c : cases)
            ends.push_back(eng::draw_sprite_run(s.sprite_index, s.image_index, c.x, c.y, 1.5, -2, s.image_angle,
                                                eng::c_red, c.dir, c.step, c.length, c.alpha, c.spread, c.gain));
    };
    r.on(one_by_one, eng::ev_draw, by_hand);
    r.on(one_by_one, eng::ev_draw_gui, by_hand);
    r.on(run, eng::ev_draw, as_runs);
    r.on(run, eng::ev_draw_gui, as_runs);
    r.start(0);
    auto frame_of = [&](int type) {
        ends.clear();
        return frame_with(r, type, 6, false);
    };
    for (bool own : {false, true}) {
        own_origin = own;
        const std::vector<eng::DrawCmd> want = frame_of(one_by_one);
        const std::vector<int> want_ends = ends;
        const std::vector<eng::DrawCmd> got = frame_of(run);
        ASSERT_EQ(got.size(), 2u * (29 + 3 + 4)) << own;
        EXPECT_EQ(ends, want_ends) << own;
        for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(ends[i], cases[i].end) << own << " " << i;
        expect_same_sprites(got, want);
        for (std::size_t k = 0; k < got.size(); ++k) {
            EXPECT_EQ(got[k].kind, eng::DrawCmd::Kind::Sprite) << k;
            EXPECT_EQ(got[k].gui, k >= got.size() / 2) << k;
            EXPECT_EQ(got[k].xorigin, own ? 7 : 4) << k;
        }
        // A run drawn outside the draw events records nothing, as any draw there.
        EXPECT_EQ(eng::draw_sprite_run(spr, 0, 0, 0, 1, 1, 0, eng::c_white, 0, 2, 10, 1, 1, 1), 10);
    }
    EXPECT_EQ(eng::last_frame(r)->cmds.size(), 2u * (29 + 3 + 4));
}

// A streak and its head as one call: the commands the two calls give, field by
// field, within the sprite's frames or past them, at the running instance's frame
// (-1), with an origin of its own, with nothing to streak, and outside the draw events.
TEST(SceneryTrail, AStreakThenItsHeadIsTheRunThenTheSprite) {
    fixture::Catalogue cat;
    int spr = cat.sprite("s", 30, 20, 4, 3, 4);
    int apart = cat.object("apart", -1, spr);
    int together = cat.object("together", -1, spr);
    cat.room("rm");
    Runner r(cat);
    struct Case {
        double frame, length, head_alpha;
        int step;
    };
    const Case cases[] = {
        {2, 57.3, 0.4, 2}, {0, 20, 1.7, 2}, {3.9, 5, -0.2, 1}, {6.5, 9, 1.7, 3}, {-1, 12, -0.2, 0},
        {1, 0, 0.9, 2}, {3, std::nan(""), 0.5, 2},
    };
    bool own_origin = false;
    std::vector<int> ends;
    auto draw = [&](bool one_call) {
        return [&, one_call](Instance& s) {
            if (own_origin) eng::sprite_set_offset(spr, 7, -2);
            for (const Case& c : cases) {
                if (one_call) {
                    ends.push_back(eng::draw_run_then_sprite(spr, c.frame, 100.25, 50.5, 1.5, -2, s.image_angle,
                                                             eng::c_red, 33.7, c.step, c.length, 8.2, 1.5, 1.5,
                                                             c.head_alpha));
                } else {
                    ends.push_back(eng::draw_sprite_run(spr, c.frame, 100.25, 50.5, 1.5, -2, s.image_angle,
                                                        eng::c_red, 33.7, c.step, c.length, 8.2, 1.5, 1.5));
                    eng::draw_sprite_ext(spr, c.frame, 100.25, 50.5, 1.5, -2, s.image_angle, eng::c_red,
                                         c.head_alpha);
                }
            }
        };
    };
    r.on(apart, eng::ev_draw, draw(false));
    r.on(together, eng::ev_draw, draw(true));
    r.start(0);
    auto frame_of = [&](int type) {
        ends.clear();
        return frame_with(r, type, 1, true);
    };
    for (bool own : {false, true}) {
        own_origin = own;
        const std::vector<eng::DrawCmd> want = frame_of(apart);
        const std::vector<int> want_ends = ends;
        const std::vector<eng::DrawCmd> got = frame_of(together);
        EXPECT_EQ(ends, want_ends) << own;
        ASSERT_GT(got.size(), std::size(cases)) << own;
        expect_same_sprites(got, want);
        // Outside the draw events: nothing recorded, the run's end still told.
        EXPECT_EQ(eng::draw_run_then_sprite(spr, 0, 0, 0, 1, 1, 0, eng::c_white, 0, 2, 10, 1, 1, 1, 1), 10);
    }
}

TEST(SceneryTrail, TextsOutliveTheFrameTheyWereDrawnIn) {
    fixture::Catalogue cat;
    int a = cat.object("a");
    cat.room("rm");
    Runner r(cat);
    int n = 0;
    r.on(a, eng::ev_draw, [&n](Instance&) { eng::draw_text(0, 0, "кадр " + std::to_string(n++)); });
    r.start(0);
    r.create(0, 0, a);
    r.frame();
    eng::FrameRecord kept = *eng::last_frame(r);  // a copy, as a front end keeps one
    for (int k = 0; k < 5; ++k) r.frame();
    ASSERT_EQ(kept.cmds.size(), 1u);
    EXPECT_EQ(kept.cmds[0].text, "кадр 0");
    EXPECT_EQ(eng::last_frame(r)->cmds[0].text, "кадр 5");
}

}  // namespace

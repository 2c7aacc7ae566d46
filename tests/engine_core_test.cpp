// The runner core: values, the frame's order, alarms, inheritance, lookups,
// instance_change, activation and rooms.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <functional>

#include "engine/api.h"
#include "engine/collision_world.h"
#include "fixture.h"

using namespace eng;
using fixture::note;
using fixture::trace;

namespace {

TEST(Value, StringOfReals) {
    struct Case {
        double v;
        const char* text;
    } cases[] = {
        {0, "0"}, {7, "7"}, {-1, "-1"}, {250.0 / 100, "2.50"}, {1.0 / 3, "0.33"}, {-0.5, "-0.50"}, {1e-12, "0"},
        {100000, "100000"},
    };
    for (const Case& c : cases) EXPECT_EQ(eng::string(Value(c.v)), c.text) << c.v;
    EXPECT_EQ(eng::string(Value("Деньги")), "Деньги");
}

TEST(Value, TruthAndComparison) {
    EXPECT_FALSE(Value(0.5).truthy());
    EXPECT_TRUE(Value(0.50001).truthy());
    EXPECT_FALSE(Value("1").truthy());
    EXPECT_TRUE(Value(0.1 + 0.2) == Value(0.3));
    EXPECT_FALSE(Value(1.0) < Value(1.0 + 1e-12));
    EXPECT_FALSE(Value(1) == Value("1"));
    EXPECT_EQ((Value("a") + Value("b")).str(), "ab");
}

TEST(Value, WrongTypesAreTheEnginesError) {
    Value s("text");
    try {
        s *= Value(2);
        FAIL();
    } catch (const RuntimeError& e) {
        EXPECT_STREQ(e.what(), "invalid type for *=");
    }
    EXPECT_THROW(Value(1) + Value("x"), RuntimeError);
}

TEST(Instance, SpeedAndComponentsStayCoupled) {
    Instance i;
    i.set_speed(2);
    i.set_direction(90);
    EXPECT_NEAR(i.hspeed(), 0, 1e-9);
    EXPECT_NEAR(i.vspeed(), -2, 1e-9);  // up is negative y
    i.set_hspeed(3);
    EXPECT_NEAR(i.speed(), std::hypot(3, 2), 1e-9);
    i.set_speed(-1);  // moves backwards along the same heading
    EXPECT_NEAR(i.hspeed() * i.hspeed() + i.vspeed() * i.vspeed(), 1, 1e-9);
    i.image_angle = 440;
    EXPECT_FLOAT_EQ(float(i.image_angle), 440);  // never wrapped
    i.set_alarm(0, 2.5);
    EXPECT_EQ(i.alarm[0], 2);  // halves to even
}

// A lookup remembers where a name was last found for its type: instances of
// one type that wrote their variables in orders of their own, names of other
// types, and a type changed under its variables must all still find theirs,
// and never one that was not written.
TEST(Instance, VariablesAreFoundWhateverOrderTheyWereWrittenIn) {
    ASSERT_TRUE(Instance::strict_reads);
    // More names than types times a room's worth of hints apart, and more than
    // a hint reaches into one instance's table.
    constexpr int kNames = 1800;
    std::vector<Var> names;
    for (int k = 0; k < kNames; ++k) names.emplace_back("lookup_probe_" + std::to_string(k));
    auto span = [](int from, int to, int step) {
        std::vector<int> v;
        for (int k = from; step > 0 ? k < to : k > to; k += step) v.push_back(k);
        return v;
    };
    struct Case {
        const char* what;
        int type;
        std::vector<int> order;  // the names written, in this order
    } cases[] = {
        {"first of its type, in order", 3, span(0, 120, 1)},
        {"same type, reversed", 3, span(119, -1, -1)},
        {"same type, every other name", 3, span(1, 120, 2)},
        {"same type, one name far down", 3, {117}},
        {"same type, none", 3, {}},
        {"another type, names far apart", 4, span(0, kNames, 97)},
        {"a third type, the last names first", 5, span(kNames - 1, kNames - 200, -3)},
        {"a fourth type, every name", 6, span(0, kNames, 1)},
    };
    auto value = [](std::size_t c, int k) { return Value(double(c * 10000 + k)); };
    std::vector<std::unique_ptr<Instance>> made;
    for (const Case& c : cases) {
        made.push_back(std::make_unique<Instance>());
        made.back()->object_index = c.type;
        for (int k : c.order) (*made.back())[names[k]] = value(made.size() - 1, k);
    }
    auto check = [&](const char* when) {
        for (std::size_t c = 0; c < made.size(); ++c) {
            Instance& inst = *made[c];
            std::vector<bool> written(kNames);
            for (int k : cases[c].order) written[k] = true;
            for (int k = 0; k < kNames; ++k) {
                SCOPED_TRACE(std::string(when) + ", " + cases[c].what + ", " + names[k].name());
                ASSERT_EQ(inst.has(names[k]), written[k]);
                if (!written[k]) {
                    EXPECT_THROW(inst.var(names[k]), RuntimeError);
                    continue;
                }
                ASSERT_EQ(inst.var(names[k]), value(c, k));
                ASSERT_EQ(inst[names[k]], value(c, k));
                ASSERT_EQ(inst.get(names[k]), value(c, k));
            }
            std::vector<std::uint32_t> ids, expected;
            for (const auto& [id, v] : inst.vars()) ids.push_back(id);
            for (int k : cases[c].order) expected.push_back(names[k].id());
            EXPECT_EQ(ids, expected) << when << ", " << cases[c].what << ": kept in the order first written";
        }
    };
    check("written");
    check("read once");
    for (auto& inst : made) inst->object_index = 4;  // instance_change keeps the variables
    check("changed to one type");
}

struct Core : ::testing::Test {
    fixture::Catalogue cat;
    void SetUp() override { trace().clear(); }
};

TEST_F(Core, FrameRunsTheStagesInOrder) {
    int a = cat.object("a");
    auto& rm = cat.room("r");
    cat.place(rm, a);
    Runner r(cat);
    const std::pair<Event, const char*> events[] = {
        {ev_begin_step, "begin"}, {ev_alarm(0), "alarm0"}, {ev_keyboard('A'), "key"},
        {ev_key_press('A'), "press"}, {ev_global_left_pressed, "glp"}, {ev_step, "step"},
        {ev_end_step, "end"}, {ev_draw, "draw"}, {ev_draw_gui, "gui"}, {ev_room_start, "roomstart"},
    };
    for (auto [e, name] : events) {
        std::string n = name;
        r.on(a, e, [&r, n](Instance& s) {
            note(r, s, n);
            if (n == "roomstart" || n == "alarm0") s.alarm[0] = 1;
        });
    }
    r.on(a, ev_create, [&r](Instance& s) { note(r, s, "create"); });
    r.start(0);
    r.input.key_down('A');
    r.input.button_down(mb_left);
    r.frame();
    std::vector<std::string> want = {"0:a:create", "0:a:roomstart", "1:a:begin", "1:a:alarm0", "1:a:key",
                                     "1:a:press", "1:a:glp", "1:a:step", "1:a:end", "1:a:draw", "1:a:gui"};
    EXPECT_EQ(trace(), want);
}

// A step handler given what must hold for it to change anything is left out
// of its stage while that is false, and run as ever once it holds; a pass no
// stage leaves a call out of takes no guard, and a guard must be given.
TEST_F(Core, AStepHandlerThatWouldChangeNothingIsLeftOut) {
    int a = cat.object("a");
    auto& rm = cat.room("r");
    cat.place(rm, a, 10, 10);
    cat.place(rm, a, 20, 10);
    Runner r(cat);
    for (Event e : {ev_begin_step, ev_step, ev_end_step})
        r.on(a, e, [&r](Instance& s) { note(r, s, "step"); }, [](const Instance& s) { return s.x > 15; });
    EXPECT_THROW(r.on(a, ev_draw_end, [](Instance&) {}, [](const Instance&) { return true; }), RuntimeError);
    EXPECT_THROW(r.on(a, ev_step, [](Instance&) {}, nullptr), RuntimeError);
    r.start(0);
    r.frame();
    ASSERT_EQ(trace().size(), 3u);
    for (const std::string& t : trace()) EXPECT_NE(t.find(":a:step"), std::string::npos) << t;
    trace().clear();
    r.first(a)->x = 30;  // both stir now
    r.frame();
    EXPECT_EQ(trace().size(), 6u);
}

// Outside View 0 fires, every step, for each instance on whose box the view
// does not lie, in type and then creation order, while the view wanders and
// instances move, grow, sleep, wake, come and go between the looks.
TEST_F(Core, TheViewsBoundaryFiresForEveryInstanceOutsideItEveryStep) {
    int spr = cat.sprite("square", 20, 20);
    int a = cat.object("a", -1, spr), b = cat.object("b", -1, spr), c = cat.object("c");
    auto& rm = cat.room("r", 3000, 3000);
    rm.views_enabled = true;
    rm.views.resize(1);
    rm.views[0].wview = 400, rm.views[0].hview = 300;
    for (int y = 0; y < 2000; y += 130)
        for (int x = 0; x < 2000; x += 90) cat.place(rm, (x / 90 + y / 130) % 3 ? a : b, x, y);
    cat.place(rm, c);
    Runner r(cat);
    std::vector<std::pair<int, double>> fired;  // step, id
    for (int t : {a, b}) r.on(t, ev_outside_view0, [&](Instance& s) { fired.push_back({int(r.steps()), s.id}); });
    std::vector<Instance*> asleep;
    r.on(c, ev_begin_step, [&](Instance&) {
        const int k = int(r.steps());
        ViewInfo& v = r.views[0];
        v.xview = 600 + 500 * std::sin(k * 0.13), v.yview = 600 + 400 * std::cos(k * 0.07);
        if (k >= 40) v.xview += 700;  // a jump
        if (k == 60) v.wview = 700;
        for (Instance* i : asleep) r.set_active(*i, true);
        asleep.clear();
        const std::vector<Instance*> all_now = r.instances();
        for (Instance* i : all_now) {
            if (i->object_index == c || !i->active || i->destroyed) continue;
            const int n = int(i->id) + k;
            if (n % 13 == 0) i->x = i->x + (k % 2 ? 37 : -37);
            if (n % 17 == 0) i->image_xscale = 1 + k % 3;
            if (n % 19 == 0) r.set_active(*i, false), asleep.push_back(i);
            if (n % 101 == 0) r.destroy(*i);
        }
        if (k % 5 == 0) r.create(300 + 97 * k % 1900, 200 + 53 * k % 1900, k % 2 ? a : b);
        position_meeting(-50, -50, all);  // the grid places them all; what moves after waits for the next look
        for (Instance* i : all_now)
            if (i->object_index != c && !i->destroyed && (int(i->id) + k) % 23 == 0) i->y = i->y + 11;
    });
    r.on(c, ev_end_step, [&](Instance&) {
        // Nothing moves between the boundary stage and here.
        std::vector<double> want;
        for (int t : {a, b})
            for (Instance* i : r.of_type(t)) {
                if (!i->active || i->destroyed) continue;
                const Box bx = current_box_of(r, *i);
                const ViewInfo& v = r.views[0];
                if (bx.right < v.xview || bx.left > v.xview + v.wview || bx.bottom < v.yview || bx.top > v.yview + v.hview)
                    want.push_back(i->id);
            }
        std::vector<double> got;
        for (auto [step, id] : fired)
            if (step == r.steps()) got.push_back(id);
        ASSERT_EQ(got, want) << "step " << r.steps();
    });
    r.start(0);
    for (int k = 0; k < 120; ++k) ASSERT_TRUE(r.frame()) << r.error();
    EXPECT_GT(fired.size(), 1000u);
}

// What a boundary handler changes counts for the instances the stage has yet
// to come to: one it moves out fires in the same stage, one it changes fires
// in its old type's turn and its new one's, and those a view it moves leaves
// out fire too.
TEST_F(Core, WhatABoundaryHandlerChangesCountsForTheRestOfTheStage) {
    int spr = cat.sprite("square", 20, 20);
    int a = cat.object("a", -1, spr), b = cat.object("b", -1, spr);
    auto& rm = cat.room("r", 3000, 3000);
    rm.views_enabled = true;
    rm.views.resize(1);
    rm.views[0].wview = 400, rm.views[0].hview = 300;
    cat.place(rm, a, 1000, 1000);  // always out
    cat.place(rm, a, 100, 100);
    cat.place(rm, a, 150, 150);
    cat.place(rm, b, 200, 200);
    Runner r(cat);
    r.on(a, ev_outside_view0, [&](Instance& s) {
        note(r, s, "out " + std::to_string(int(s.id - kFirstId)));
        if (s.id != kFirstId) return;
        if (r.steps() == 3) r.find_id(kFirstId + 2)->x = 1000;
        if (r.steps() == 4) r.change(*r.find_id(kFirstId + 2), b, false);
        if (r.steps() == 5) r.views[0].xview = 300;
    });
    r.on(b, ev_outside_view0, [&](Instance& s) { note(r, s, "out " + std::to_string(int(s.id - kFirstId))); });
    r.on(b, ev_begin_step, [](Instance&) { position_meeting(-50, -50, all); });  // the grid places them all
    r.start(0);
    for (int k = 0; k < 6; ++k) ASSERT_TRUE(r.frame()) << r.error();
    EXPECT_EQ(trace(), (std::vector<std::string>{"1:a:out 0", "2:a:out 0", "3:a:out 0", "3:a:out 2", "4:a:out 0",
                                                 "4:b:out 2", "4:b:out 2", "5:a:out 0", "5:a:out 1", "5:b:out 2",
                                                 "5:b:out 3", "6:a:out 0", "6:a:out 1", "6:b:out 2", "6:b:out 3"}));
}

// A step handler that changes types leaves its stage's turn as it began: the
// type's instances then, oldest first, each once, those no longer of it passed.
TEST_F(Core, ChangesOfTypeInAStepLeaveTheTurnAsItBegan) {
    int a = cat.object("a"), b = cat.object("b");
    auto& rm = cat.room("r");
    cat.place(rm, b), cat.place(rm, a), cat.place(rm, a), cat.place(rm, a);
    Runner r(cat);
    const auto named = [&](Instance& s) { return std::to_string(int(s.id - kFirstId)); };
    r.on(a, ev_step, [&](Instance& s) {
        note(r, s, "step " + named(s));
        if (r.steps() != 1 || s.id != kFirstId + 1) return;
        r.change(*r.find_id(kFirstId), a, false);      // older than the one running
        r.change(*r.find_id(kFirstId + 2), b, false);  // yet to come
    });
    r.on(b, ev_step, [&](Instance& s) { note(r, s, "step " + named(s)); });
    r.start(0);
    r.frame(), r.frame();
    EXPECT_EQ(trace(), (std::vector<std::string>{"1:a:step 1", "1:a:step 3", "1:b:step 2", "2:a:step 0", "2:a:step 1",
                                                 "2:a:step 3", "2:b:step 2"}));
}

// A step guard that reads watched fields only, once false, leaves its instance
// out of the stage until one of them is written: the calls are those of the
// guard asked every step, through writes between the stages and within the
// type's own turn (to one yet to come and one passed), and while switched off.
TEST_F(Core, AQuietWatchedGuardWaitsForAWriteToItsFields) {
    int a = cat.object("a"), d = cat.object("d");
    auto& rm = cat.room("r");
    for (int k = 0; k < 4; ++k) cat.place(rm, a);
    cat.place(rm, d);
    for (GuardReads reads : {GuardReads::anything, GuardReads::watched}) {
        trace().clear();
        Runner r(cat);
        const auto of = [&r](int k) -> Instance& { return *r.instances()[static_cast<std::size_t>(k)]; };
        r.on(a, ev_create, [](Instance& s) { s.set_speed(1); });
        r.on(
            a, ev_step,
            [&](Instance& s) {
                note(r, s, "step " + std::to_string(int(s.id - kFirstId)));
                s.set_speed(0);
                if (r.steps() == 3 && s.id == kFirstId + 1) of(3).set_speed(1), of(0).set_speed(1);
                if (r.steps() == 7 && s.id == kFirstId) r.set_active(of(3), true);
            },
            [](const Instance& s) { return s.speed() != 0; }, reads);
        r.on(d, ev_begin_step, [&](Instance&) {
            switch (r.steps()) {
                case 3: of(1).set_speed(1); break;
                case 5: r.set_active(of(2), false), of(2).set_speed(1); break;
                case 6: r.set_active(of(2), true); break;
                case 7: r.set_active(of(3), false), of(3).set_speed(1), of(0).set_speed(1); break;
            }
        });
        r.start(0);
        for (int k = 0; k < 8; ++k) ASSERT_TRUE(r.frame()) << r.error();
        EXPECT_EQ(trace(), (std::vector<std::string>{"1:a:step 0", "1:a:step 1", "1:a:step 2", "1:a:step 3", "3:a:step 1",
                                                     "3:a:step 3", "4:a:step 0", "6:a:step 2", "7:a:step 0", "7:a:step 3"}))
            << (reads == GuardReads::watched ? "watched" : "asked each step");
    }
}

// The same churn run twice, the guards asked each step and left to wait for
// their fields: every call the same, in the same order, while handlers write
// the watched fields, switch instances off and on, destroy, make and change
// them, within their own type's turn and the others'.
TEST_F(Core, WatchedGuardsCallWhatGuardsAskedEachStepCall) {
    int spr = cat.sprite("square", 8, 8);
    int a = cat.object("a", -1, spr), b = cat.object("b", -1, spr), d = cat.object("d");
    auto& rm = cat.room("r");
    for (int k = 0; k < 30; ++k) cat.place(rm, k % 3 ? a : b, 10 * k, 20);
    cat.place(rm, d);
    static long asked = 0;
    struct Run {
        std::vector<std::string> calls;
        long asked = 0;
    };
    const auto run = [&](GuardReads reads) {
        Run out;
        asked = 0;
        Runner r(cat);
        r.seed(7);
        std::uint64_t dice = 12345;
        const auto roll = [&dice](int n) {
            dice = dice * 6364136223846793005ull + 1442695040888963407ull;
            return static_cast<int>((dice >> 33) % static_cast<std::uint64_t>(n));
        };
        const auto any = [&r, &roll, a, b]() -> Instance* {
            const std::vector<Instance*>& all = r.instances();
            Instance* i = all[static_cast<std::size_t>(roll(static_cast<int>(all.size())))];
            return !i->destroyed && (i->object_index == a || i->object_index == b) ? i : nullptr;
        };
        const auto stir = [&](Instance& self, const char* what) {
            out.calls.push_back(std::to_string(r.steps()) + " " + what + " " + std::to_string(int(self.id - kFirstId)));
            if (roll(2)) self.set_speed(0), self.image_xscale = 1;  // quiet again
            Instance* o = any();
            if (!o) return;
            switch (roll(9)) {
                case 0: o->set_speed(roll(2)); break;
                case 1: o->image_xscale = 1 + roll(2); break;
                case 2: r.set_active(*o, !o->active); break;
                case 3: r.change(*o, o->object_index == a ? b : a, false); break;
                case 4: r.destroy(*o); break;
                case 5: r.create(roll(300), roll(300), roll(2) ? a : b).set_speed(roll(2)); break;
                case 6: o->set_direction(roll(360)); break;
                case 7: o->x = o->x + roll(3); break;
                default: break;
            }
        };
        const Guard quiet = [](const Instance& s) { return ++asked, s.speed() != 0 || s.image_xscale != 1; };
        r.on(a, ev_step, [&](Instance& s) { stir(s, "a step"); }, quiet, reads);
        r.on(a, ev_end_step, [&](Instance& s) { stir(s, "a end"); }, quiet, reads);
        r.on(b, ev_begin_step, [&](Instance& s) { stir(s, "b begin"); }, quiet, reads);
        r.on(b, ev_step, [&](Instance& s) { stir(s, "b step"); });  // unguarded: every one switched on
        r.on(d, ev_begin_step, [&](Instance&) {
            for (int k = 0; k < 3; ++k)
                if (Instance* o = any()) {
                    if (roll(3)) o->set_speed(1);
                    else r.set_active(*o, true);
                }
        });
        r.start(0);
        for (int k = 0; k < 200; ++k) EXPECT_TRUE(r.frame()) << r.error();
        out.asked = asked;
        return out;
    };
    const Run each = run(GuardReads::anything), watched = run(GuardReads::watched);
    EXPECT_EQ(watched.calls, each.calls);
    EXPECT_GT(each.calls.size(), 2000u);
    EXPECT_LT(watched.asked, each.asked);  // the quiet ones were not asked again
}

TEST_F(Core, AnimationEndRunsWhenTheFramesWrapEitherWay) {
    int spr = cat.sprite("three", 8, 8, 0, 0, 3);
    int a = cat.object("a", -1, spr), b = cat.object("b", -1, spr);
    auto& rm = cat.room("r");
    cat.place(rm, a), cat.place(rm, a), cat.place(rm, b);
    Runner r(cat);
    r.on(a, ev_create, [](Instance& s) { s.image_speed = s.id == kFirstId ? 1 : -1; });
    r.on(a, ev_animation_end, [&r](Instance& s) { note(r, s, "end at " + std::to_string(int(s.image_index))); });
    r.start(0);
    for (int k = 0; k < 4; ++k) ASSERT_TRUE(r.frame()) << r.error();
    // Backwards wraps on the first step and every third after; forwards on the third.
    EXPECT_EQ(trace(), (std::vector<std::string>{"1:a:end at 2", "3:a:end at 0", "4:a:end at 2"}));
    EXPECT_EQ(r.first(b)->image_index, 1);  // wrapped too, with no one to tell
}

// A frame past the last comes round by whole turns of the sprite's frames:
// the index less the frames times the floor of the turns, bit for bit, from
// just past one turn to exactly two and beyond.
TEST_F(Core, AnimationComesRoundByWholeTurnsOfTheFrames) {
    constexpr double kFrames = 3;
    const int spr = cat.sprite("three", 8, 8, 0, 0, static_cast<int>(kFrames));
    const int a = cat.object("a", -1, spr);
    struct Case {
        const char* what;
        double index, speed;
    } cases[] = {
        {"just past one turn", 2.5, 0.5},
        {"a tenth past", 2.9, 0.1000000000000001},
        {"just short of two turns", 2, std::nextafter(4.0, 0.0)},
        {"exactly two turns", 3, 3},
        {"just past two turns", 3, std::nextafter(3.0, 4.0)},
        {"many turns", 1.25, 17.5},
    };
    auto& rm = cat.room("r");
    for (std::size_t k = 0; k < std::size(cases); ++k) cat.place(rm, a, 10.0 * static_cast<double>(k), 0);
    Runner r(cat);
    r.start(0);
    const auto& made = r.instances();
    ASSERT_EQ(made.size(), std::size(cases));
    for (std::size_t k = 0; k < made.size(); ++k) {
        made[k]->image_index = cases[k].index;
        made[k]->image_speed = cases[k].speed;
    }
    ASSERT_TRUE(r.frame()) << r.error();
    for (std::size_t k = 0; k < made.size(); ++k) {
        const double at = cases[k].index + cases[k].speed;
        const double want = at - kFrames * std::floor(at / kFrames);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(double(made[k]->image_index)), std::bit_cast<std::uint64_t>(want))
            << cases[k].what << ": " << double(made[k]->image_index) << " against " << want;
    }
}

// The frame's first pass looks only at instances whose writes may give it
// work; every previous position and frame must come out as a pass over the
// whole room leaves them (one with someone to hear of a wrap makes that pass),
// bit for bit, through moves, stops, writes of the pass's own fields, sprites
// and speeds changed, switching off and on, and a kept room left and re-entered.
TEST_F(Core, TheFirstPassLeavesAloneOnlyWhatItWouldLeaveAsItIs) {
    int one = cat.sprite("one", 8, 8), three = cat.sprite("three", 8, 8, 0, 0, 3);
    struct Kind {
        const char* name;
        int sprite;
        double speed, index;
    } kinds[] = {
        {"still", one, 1, 0},        {"slow", three, 0.5, 0},  {"bare", -1, 1, 0},   {"frac", one, 1, 0.3},
        {"back", three, -1, 0},      {"zero", one, 1, -0.0},   {"hop", one, 0, 0},   {"stepback", one, 1, 0},
        {"sleeper", one, 1, 0},      {"changer", one, 1, 0},   {"big", one, 3, 0},
    };
    std::vector<int> types;
    for (const Kind& k : kinds) types.push_back(cat.object(k.name, -1, k.sprite));
    const int listener = cat.object("listener");  // never placed: only makes its runner pass everyone
    auto& home = cat.room("home");
    home.persistent = true;
    for (int t : types) cat.place(home, t, 10 + t, 20), cat.place(home, t, 40 + t, 60);
    auto& away = cat.room("away");
    cat.place(away, types[0], 5, 5), cat.place(away, types[6], 7, 7);
    const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    const auto setup = [&](Runner& r, bool whole) {
        for (std::size_t k = 0; k < types.size(); ++k) {
            const Kind kind = kinds[k];
            r.on(types[k], ev_create, [kind](Instance& s) {
                s.image_speed = kind.speed;
                s.image_index = kind.index;
            });
        }
        r.on(types[6], ev_step, [&r](Instance& s) {  // moves on every other step, both ways
            if (r.steps() % 2) s.x += 1, s.y -= 0.5;
        });
        r.on(types[7], ev_step, [&r](Instance& s) {  // steps on, then back where it was
            if (r.steps() % 3 == 0) s.x = s.xprevious, s.y = s.yprevious;
            else s.x += 2;
        });
        r.on(types[9], ev_step, [&r, three](Instance& s) {
            if (r.steps() == 4) s.image_speed = 0;
            if (r.steps() == 5) s.sprite_index = three, s.image_index = 1.5;
            if (r.steps() == 8) s.image_speed = 0.25;
            if (r.steps() == 12) s.xprevious = -3;
        });
        if (whole) r.on(listener, ev_animation_end, [](Instance&) {});
        r.start(0);
    };
    Runner listed(cat), whole(cat);
    setup(listed, false);
    setup(whole, true);
    const auto drive = [&](Runner& r) {
        r.make_current();
        const int step = static_cast<int>(r.steps());
        for (Instance* i : r.of_type(types[8])) {
            if (step == 3) r.set_active(*i, false);
            if (step == 4) i->x += 5;  // moved while off
            if (step == 6) r.set_active(*i, true);
        }
        if (step == 15) r.room_goto(1);
        if (step == 19) r.room_goto(0);
        ASSERT_TRUE(r.frame()) << r.error();
    };
    for (int step = 0; step < 30; ++step) {
        drive(listed);
        drive(whole);
        const auto& a = listed.instances();
        const auto& b = whole.instances();
        ASSERT_EQ(a.size(), b.size());
        for (std::size_t k = 0; k < a.size(); ++k) {
            SCOPED_TRACE("step " + std::to_string(step) + ", " + listed.type(a[k]->object_index).info.name);
            ASSERT_EQ(a[k]->object_index, b[k]->object_index);
            EXPECT_EQ(bits(a[k]->xprevious), bits(b[k]->xprevious));
            EXPECT_EQ(bits(a[k]->yprevious), bits(b[k]->yprevious));
            EXPECT_EQ(bits(a[k]->image_index), bits(b[k]->image_index));
            EXPECT_EQ(bits(a[k]->x), bits(b[k]->x));
        }
    }
}

TEST_F(Core, AlarmRules) {
    int a = cat.object("a");
    auto& rm = cat.room("r");
    cat.place(rm, a);
    Runner r(cat);
    r.on(a, ev_create, [](Instance& s) {
        s.alarm[0] = 1;   // fires in the next step
        s.alarm[1] = 0;   // never fires
        s.alarm[2] = -1;  // off
        s.alarm[4] = 3;   // unhandled: never counted down
        s.alarm[5] = 4;
    });
    for (int k : {0, 1, 2, 3, 5}) {
        r.on(a, ev_alarm(k), [&r, k](Instance& s) {
            note(r, s, "alarm" + std::to_string(k));
            if (k == 0) s.alarm[3] = 1, s.alarm[5] = -1;  // set and cleared by a lower alarm: as they now are
            if (k == 3 && r.steps() == 1) s.alarm[3] = 2;  // set again by its own: not counted down again
        });
    }
    r.start(0);
    r.frame();
    EXPECT_EQ(trace(), (std::vector<std::string>{"1:a:alarm0", "1:a:alarm3"}));
    Instance* i = r.first(a);
    EXPECT_EQ(i->alarm[0], -1);  // fired and not re-armed
    EXPECT_EQ(i->alarm[1], -1);
    EXPECT_EQ(i->alarm[3], 2);
    EXPECT_EQ(i->alarm[4], 3);
    EXPECT_EQ(i->alarm[5], -1);
    r.frame();
    EXPECT_EQ(trace().size(), 2u);
    r.frame();
    EXPECT_EQ(trace().back(), "3:a:alarm3");
}

TEST_F(Core, InheritanceAndEventInherited) {
    int base = cat.object("base");
    int mid = cat.object("mid", base);
    int leaf = cat.object("leaf", mid);
    auto& rm = cat.room("r");
    cat.place(rm, leaf);
    Runner r(cat);
    r.on(base, ev_create, [&r](Instance& s) { note(r, s, "base create"); });
    r.on(base, ev_step, [&r](Instance& s) { note(r, s, "base step"); });
    r.on(leaf, ev_step, [&r](Instance& s) {
        note(r, s, "leaf step");
        event_inherited();  // mid has none of its own: runs base's
    });
    r.on(mid, ev_user(0), [&r](Instance& s) { note(r, s, "mid user0"); });
    r.start(0);
    r.frame();
    event_user(0);  // outside a handler nothing runs
    with(leaf, [](Instance&) { event_user(0); });
    EXPECT_EQ(trace(), (std::vector<std::string>{"0:leaf:base create", "1:leaf:leaf step", "1:leaf:base step",
                                                 "1:leaf:mid user0"}));
}

TEST_F(Core, CreatedDuringAStageMissesIt) {
    int spawner = cat.object("spawner");
    int child = cat.object("child");
    auto& rm = cat.room("r");
    cat.place(rm, spawner);
    Runner r(cat);
    r.on(spawner, ev_step, [&r, child](Instance& s) {
        if (r.steps() == 1) instance_create(s.x, s.y, child);
    });
    r.on(child, ev_step, [&r](Instance& s) { note(r, s, "step"); });
    r.on(child, ev_end_step, [&r](Instance& s) { note(r, s, "end"); });
    r.start(0);
    r.frame();
    r.frame();
    EXPECT_EQ(trace(), (std::vector<std::string>{"1:child:end", "2:child:step", "2:child:end"}));
}

TEST_F(Core, WithWalksASnapshotNewestFirst) {
    int a = cat.object("a");
    int b = cat.object("b", a);
    auto& rm = cat.room("r");
    cat.place(rm, a, 1);
    cat.place(rm, b, 2);
    cat.place(rm, a, 3);
    Runner r(cat);
    r.on(a, ev_step, [](Instance&) {});
    r.start(0);
    std::vector<double> seen;
    with(a, [&](Instance& i) {
        seen.push_back(i.x);
        instance_create(9, 0, a);  // not visited: the list was taken when the loop began
    });
    EXPECT_EQ(seen, (std::vector<double>{3, 2, 1}));
    EXPECT_EQ(instance_number(a), 6);
    EXPECT_EQ(instance_number(b), 1);
}

TEST_F(Core, ReadsAndWritesThroughAnObject) {
    int a = cat.object("a");
    int absent = cat.object("absent");
    auto& rm = cat.room("r");
    cat.place(rm, a, 10);
    cat.place(rm, a, 20);
    Runner r(cat);
    r.start(0);
    Var hp("hp");
    set(a, hp, 5);
    std::vector<Instance*> all_a;
    r.collect(a, all_a);
    for (Instance* i : all_a) EXPECT_EQ(i->var(hp), Value(5));
    EXPECT_EQ(get(a, Var(b_x)), Value(10));               // the first instance
    EXPECT_EQ(get(absent, hp, Value(77)), Value(77));     // the reader's preset stays
    set(absent, hp, 1);                                   // a game variable: nothing happens
    try {
        set(absent, Var(b_visible), 0);
        FAIL();
    } catch (const RuntimeError& e) {
        EXPECT_STREQ(e.what(), "Unable to find any instance for object index '1'");
    }
    EXPECT_EQ(get(8000, hp, Value(3)), Value(3));  // a sentinel is a number, not an instance
    EXPECT_EQ(instance_nearest(19, 0, a), all_a[1]->id);
}

TEST_F(Core, InstanceChange) {
    int s1 = cat.sprite("s1", 4, 4), s2 = cat.sprite("s2", 8, 8);
    int a = cat.object("a", -1, s1, 5);
    int b = cat.object("b", -1, s2, 7);
    auto& rm = cat.room("r");
    cat.place(rm, a);
    Runner r(cat);
    r.on(a, ev_destroy, [&r](Instance& s) { note(r, s, "destroy"); });
    r.on(b, ev_create, [&r](Instance& s) { note(r, s, "create"); });
    r.start(0);
    Instance* i = r.first(a);
    (*i)[Var("keep")] = 42;
    with(i->id, [&](Instance&) { instance_change(b, false); });
    EXPECT_TRUE(trace().empty());
    EXPECT_EQ(i->object_index, b);
    EXPECT_EQ(double(i->sprite_index), s2);
    EXPECT_EQ(i->depth, 7);
    EXPECT_EQ(i->var(Var("keep")), Value(42));
    EXPECT_EQ(instance_number(a), 0);
    with(i->id, [&](Instance&) { instance_change(a, true); });
    with(i->id, [&](Instance&) { instance_change(b, true); });
    EXPECT_EQ(trace(), (std::vector<std::string>{"0:a:destroy", "0:b:create"}));
}

TEST_F(Core, DeactivationAndRegions) {
    int spr = cat.sprite("box", 10, 10);
    int a = cat.object("a", -1, spr);
    int dot = cat.object("dot");  // no sprite: counts by its position
    auto& rm = cat.room("r");
    cat.place(rm, a, 0, 0);
    cat.place(rm, a, 500, 0);
    cat.place(rm, dot, 95, 5);
    Runner r(cat);
    r.on(a, ev_alarm(0), [&r](Instance& s) { note(r, s, "alarm"); });
    r.on(a, ev_create, [](Instance& s) { s.alarm[0] = 2; });
    r.start(0);
    instance_deactivate_object(all);
    EXPECT_EQ(instance_number(a), 0);
    EXPECT_FALSE(instance_exists(a));
    r.frame();
    r.frame();
    EXPECT_TRUE(trace().empty());  // deactivated alarms stand still
    instance_activate_region(5, 0, 95, 10, true);  // touches the first box and the dot
    EXPECT_EQ(instance_number(a), 1);
    EXPECT_EQ(instance_number(dot), 1);
    r.frame();
    r.frame();
    EXPECT_EQ(trace().size(), 1u);
}

TEST_F(Core, DestroyedInstanceIsFoundByNothing) {
    int a = cat.object("a");
    auto& rm = cat.room("r");
    cat.place(rm, a, 1);
    Runner r(cat);
    Var hp("hp");
    r.on(a, ev_step, [&](Instance& s) {
        instance_destroy();
        s[hp] = 3;  // the handler runs on and still reads and writes its variables
        note(r, s, "after " + eng::string(s[hp]) + " " + eng::string(Value(instance_number(a))));
    });
    r.on(a, ev_destroy, [&r](Instance& s) { note(r, s, "destroy"); });
    r.start(0);
    r.frame();
    r.frame();
    EXPECT_EQ(trace(), (std::vector<std::string>{"1:a:destroy", "1:a:after 3 0"}));
}

// The tidy after a stage takes out just the destroyed, wherever they stand,
// and keeps the rest in creation order, in the whole and in each type's list.
TEST_F(Core, TheTidyKeepsTheRestInCreationOrder) {
    int a = cat.object("a"), b = cat.object("b"), c = cat.object("c");
    auto& rm = cat.room("r");
    const int types[] = {a, b, a, a, c, b, a, c, a, b};
    for (int t : types) cat.place(rm, t);
    struct Case {
        const char* what;
        std::vector<int> gone;  // places in the room's order
        bool changed_first;     // the first one gone is made a c after it was destroyed
    };
    const Case cases[] = {
        {"none", {}, false},
        {"the oldest", {0}, false},
        {"the newest", {9}, false},
        {"every other", {0, 2, 4, 6, 8}, false},
        {"a run of one type and a lone one", {2, 3, 6, 7}, false},
        {"all of them", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, false},
        {"one changed once destroyed", {1, 5}, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Runner r(cat);
        int made = -1;
        r.on(c, ev_step, [&](Instance&) {
            // Made and destroyed in one stage: it leaves with the rest.
            Instance& fresh = r.create(0, 0, a);
            made = static_cast<int>(fresh.id);
            r.destroy(fresh);
        });
        r.start(0);
        std::vector<Instance*> placed;
        r.collect(all, placed);
        ASSERT_EQ(placed.size(), std::size(types));
        std::vector<Instance*> kept;
        for (std::size_t i = 0; i < placed.size(); ++i)
            if (std::find(k.gone.begin(), k.gone.end(), static_cast<int>(i)) == k.gone.end()) kept.push_back(placed[i]);
        for (std::size_t j = 0; j < k.gone.size(); ++j) {
            r.destroy(*placed[k.gone[j]]);
            if (j == 0 && k.changed_first) r.change(*placed[k.gone[j]], c, false);
        }
        ASSERT_TRUE(r.frame()) << r.error();
        EXPECT_EQ(r.find_id(made), nullptr);
        std::vector<Instance*> now;
        r.collect(all, now);
        std::vector<Instance*> live;  // what the c made in its step is gone already
        for (Instance* i : now)
            if (!i->destroyed) live.push_back(i);
        EXPECT_EQ(live, now);
        EXPECT_EQ(now, kept);
        for (int t : {a, b, c}) {
            std::vector<Instance*> want;
            for (Instance* i : kept)
                if (i->object_index == t) want.push_back(i);
            EXPECT_EQ(r.of_type(t), want) << "type " << t;
        }
    }
}

// Drops and puffs come and go by the thousand, and the next one made may
// stand where a freed one stood: whatever that one was left holding (its
// variables, motion, alarms, looks, switched off or not), the new one reads as
// one never made before, and takes the next id.
TEST_F(Core, AnInstanceMadeAfterOthersWereFreedReadsAsANewOne) {
    int spr = cat.sprite("s", 8, 8, 4, 4, 4);
    int a = cat.object("a", -1, spr, 5);
    int b = cat.object("b");
    cat.place(cat.room("r"), b);
    Runner r(cat);
    const Var hp("hp"), name("name"), items("items");
    r.on(a, ev_create, [&](Instance& s) { note(r, s, "create " + eng::string(Value(s.has(hp)))); });
    r.on(a, ev_alarm(0), [&](Instance& s) { note(r, s, "alarm"); });
    r.start(0);
    const auto built_ins = [](const Instance& i) {
        std::vector<double> v;
        for (std::uint32_t k = 0; k < b_alarm; ++k)
            if (k != b_id) v.push_back(i.get(Var(static_cast<Builtin>(k))).r());
        v.insert(v.end(), std::begin(i.alarm), std::end(i.alarm));
        for (bool f : {i.active, i.destroyed, i.owns, i.mouse_over, i.in_draw_list, i.geometry_moved})
            v.push_back(f);
        return v;
    };
    const std::vector<double> fresh = built_ins(r.create(30, 40, a));
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        double last_id = 0;
        for (int k = 0; k < 4; ++k) {
            Instance& i = r.create(10 * k, 20, a);
            last_id = i.id;
            i[hp] = 3;
            i[name] = "text";
            i[items] = Value::array({1, 2});
            i.set_speed(4);
            i.set_direction(30);
            i.gravity = 0.5;
            i.friction = 0.1;
            i.alarm[0] = 1;
            i.image_index = 2;
            i.image_speed = 0.5;
            i.image_xscale = 2;
            i.image_angle = 45;
            i.image_alpha = 0.5;
            i.image_blend = 255;
            i.depth = -3;
            i.visible = false;
            i.solid = true;
            i.mask_index = spr;
            i.path_position = 0.5;
            i.path_scale = 2;
            if (k == 1) r.set_active(i, false);
            if (k == 2) r.change(i, b, false);
            r.destroy(i);
        }
        ASSERT_TRUE(r.frame()) << r.error();  // freed once the frame ends
        trace().clear();
        const std::vector<std::string> created{std::to_string(r.steps()) + ":a:create 0"};
        Instance& made = r.create(30, 40, a);
        EXPECT_EQ(made.id, last_id + 1);
        EXPECT_EQ(built_ins(made), fresh);
        EXPECT_TRUE(made.vars().empty());
        EXPECT_THROW(made.var(hp), RuntimeError);  // never written, as for any new one
        EXPECT_FALSE(made.has(name));
        EXPECT_EQ(trace(), created);
        ASSERT_TRUE(r.frame()) << r.error();
        EXPECT_EQ(trace(), created) << "no alarm left set";
        EXPECT_EQ(made.x, 30);  // no motion left over
        EXPECT_EQ(made.y, 40);
        EXPECT_EQ(r.count(a), 2 + round);
        made[hp] = 1;
        EXPECT_EQ(made.vars().size(), 1u);
    }
}

TEST_F(Core, RoomChangeEndsTheFrameAfterTheStage) {
    int a = cat.object("a");
    int b = cat.object("b");
    auto& r0 = cat.room("first");
    cat.place(r0, a);
    cat.place(r0, b);
    auto& r1 = cat.room("second");
    cat.place(r1, b);
    Runner r(cat);
    r.on(a, ev_step, [&r](Instance& s) {
        note(r, s, "step");
        room_goto_next();
    });
    r.on(b, ev_step, [&r](Instance& s) { note(r, s, "step"); });  // the rest of the stage still runs
    r.on(b, ev_end_step, [&r](Instance& s) { note(r, s, "end"); });
    r.on(a, ev_room_end, [&r](Instance& s) { note(r, s, "room end"); });
    r.on(b, ev_draw, [&r](Instance& s) { note(r, s, "draw"); });
    r.start(0);
    r.frame();
    EXPECT_EQ(r.room(), 1);
    EXPECT_EQ(trace(), (std::vector<std::string>{"1:a:step", "1:b:step", "1:a:room end"}));
    trace().clear();
    r.room_goto(1);  // the current room: left and entered again
    r.frame();
    EXPECT_EQ(r.room(), 1);
    EXPECT_EQ(instance_number(b), 1);
}

TEST_F(Core, GoingPastTheLastRoomStopsTheGame) {
    int a = cat.object("a");
    auto& rm = cat.room("only");
    cat.place(rm, a);
    Runner r(cat);
    r.on(a, ev_step, [](Instance&) { room_goto_next(); });
    r.start(0);
    EXPECT_FALSE(r.frame());
    EXPECT_FALSE(r.running());
    EXPECT_NE(r.error().find("Moving to next room after the last room."), std::string::npos);
    EXPECT_NE(r.error().find("object a, event Step"), std::string::npos);
}

TEST_F(Core, PersistentRoomsKeepTheirInstances) {
    int a = cat.object("a");
    int traveller = cat.object("traveller");
    cat.objects[traveller].persistent = true;
    auto& home = cat.room("home");
    home.persistent = true;
    cat.place(home, a, 5);
    cat.place(home, traveller);
    auto& away = cat.room("away");
    cat.place(away, a, 7);
    Runner r(cat);
    Var n("n");
    r.on(a, ev_create, [&](Instance& s) {
        note(r, s, "create");
        s[n] = 0;
        s.alarm[0] = 10;
    });
    r.on(a, ev_step, [&](Instance& s) { s[n] += 1; });
    r.on(a, ev_alarm(0), [](Instance&) {});
    r.start(0);
    r.frame();
    r.room_speed = 35;  // kept with the room
    const double stored_w = r.views[0].wview;
    r.views[0].wview = stored_w * 2;  // and so is a view its handlers changed
    r.room_goto(1);
    r.frame();
    EXPECT_EQ(instance_number(traveller), 1);  // travels from room to room
    EXPECT_EQ(get(a, Var(b_x)), Value(7));
    EXPECT_EQ(r.views[0].wview, stored_w);
    r.room_goto(0);
    r.frame();  // the change lands when this frame's first stage ends
    Instance* i = r.first(a);
    EXPECT_EQ(double(i->x), 5);
    EXPECT_EQ(i->var(n), Value(1));
    EXPECT_EQ(i->alarm[0], 9);  // frozen while its room was away
    EXPECT_EQ(r.room_speed, 35);
    EXPECT_EQ(r.views[0].wview, stored_w * 2);
    EXPECT_EQ(instance_number(traveller), 1);
    r.frame();
    EXPECT_EQ(i->var(n), Value(2));
    EXPECT_EQ(i->alarm[0], 8);
    EXPECT_EQ(trace(), (std::vector<std::string>{"0:a:create", "2:a:create"}));  // no Create on the return
}

// A kept room forgotten is built again from its placements on its next entry,
// and what its instances made is freed; its stored persistence comes back.
TEST_F(Core, AForgottenRoomIsBuiltAfresh) {
    int a = cat.object("a");
    auto& home = cat.room("home");
    home.persistent = true;
    cat.place(home, a, 5);
    cat.room("away");
    Runner r(cat);
    Var list("list");
    r.on(a, ev_create, [&](Instance& s) {
        note(r, s, "create");
        s[list] = ds_list_create();
        ds_list_add(s[list].r(), 1);
    });
    r.start(0);
    r.frame();
    r.first(a)->x = 50;
    const double made = r.first(a)->var(list).r();
    r.room_goto(1);
    r.frame();
    r.forget_room(0);
    r.forget_room(1);  // the room being played: left alone
    r.frame();
    EXPECT_EQ(ds_list_size(made), 0) << "freed with its maker";
    r.room_goto(0);
    r.frame();
    EXPECT_EQ(double(r.first(a)->x), 5);
    EXPECT_EQ(trace(), (std::vector<std::string>{"0:a:create", "4:a:create"}));  // made again in frame 4
    EXPECT_TRUE(r.room_persistent());
}

// Lists, grids and paths belong to the instance whose event made them: a room
// restarted any number of times holds as many as one entry made.
TEST_F(Core, WhatAnInstanceMakesIsFreedWithIt) {
    int maker = cat.object("maker");
    auto& level = cat.room("level");
    cat.place(level, maker);
    auto& kept = cat.room("kept");
    kept.persistent = true;
    cat.place(kept, maker);
    Runner r(cat);
    Var list("list"), grid("grid"), path("path");
    r.on(maker, ev_create, [&](Instance& s) {
        s[list] = ds_list_create();
        ds_list_add(s[list].r(), 1);
        s[grid] = mp_grid_create(0, 0, 100, 100, 32, 32);
        s[path] = path_add();
        path_add_point(s[path].r(), 0, 0, 100);
    });
    r.start(0);
    r.frame();
    const double outside = ds_list_create();  // made by no instance: kept until destroyed
    ds_list_add(outside, 2);
    for (int k = 0; k < 1000; ++k) {
        r.room_restart();
        ASSERT_TRUE(r.frame());
    }
    Instance* m = r.first(maker);
    EXPECT_EQ(ds_list_size(m->var(list).r()), 1);
    EXPECT_TRUE(path_exists(m->var(path).r()));
    EXPECT_LE(r.lists.size(), 3u);
    EXPECT_LE(world(r).grids.size(), 2u);
    EXPECT_LE(world(r).paths.size(), 2u);
    EXPECT_EQ(ds_list_size(outside), 1);

    // A kept room keeps its instances' lists while it is away.
    r.room_goto(1);
    r.frame();
    const double kept_list = r.first(maker)->var(list).r();
    r.room_goto(0);
    r.frame();
    EXPECT_EQ(ds_list_size(kept_list), 1);
    r.room_goto(1);
    r.frame();
    EXPECT_EQ(r.first(maker)->var(list).r(), kept_list);
    EXPECT_EQ(ds_list_size(kept_list), 1);

    // Destroyed, its things are gone once the frame ends; an id is given again.
    m = r.first(maker);
    const double g = m->var(grid).r(), p = m->var(path).r();
    instance_destroy(*m);
    r.frame();
    EXPECT_EQ(ds_list_size(kept_list), 0);
    EXPECT_FALSE(path_exists(p));
    EXPECT_FALSE(world(r).grids[static_cast<std::size_t>(g)].exists);
    EXPECT_LT(ds_list_create(), 3);  // a freed slot
    ds_list_destroy(outside);
    EXPECT_EQ(ds_list_size(outside), 0);
}

TEST_F(Core, CreationRoutinesRunAfterCreateInRoomOrder) {
    int a = cat.object("a");
    auto& rm = cat.room("r");
    cat.place(rm, a, 1, 0, "first");
    cat.place(rm, a, 2);
    rm.code = "room";
    Runner r(cat);
    r.on(a, ev_create, [&r](Instance& s) { note(r, s, "create " + eng::string(Value(s.x))); });
    r.add_routine("first", [&r](Instance& s) { note(r, s, "routine " + eng::string(Value(s.x))); });
    r.add_room_routine("room", [] { trace().push_back("room routine"); });
    r.start(0);
    EXPECT_EQ(trace(), (std::vector<std::string>{"0:a:create 1", "0:a:routine 1", "0:a:create 2", "room routine"}));
}

// Registration leaves no room for a silent winner: a second handler or routine
// of the same name is refused, naming what was doubled.
TEST_F(Core, SecondRegistrationIsRefused) {
    int a = cat.object("o_a");
    Runner r(cat);
    r.on(a, ev_step, [](Instance&) {});
    r.on(a, ev_alarm(0), [](Instance&) {});  // another event of the same object is fine
    r.add_routine("first", [](Instance&) {});
    r.add_room_routine("room", [] {});
    struct Case {
        std::function<void()> again;
        const char* message;
    } cases[] = {
        {[&] { r.on(a, ev_step, [](Instance&) {}); }, "o_a: Step handler registered twice"},
        {[&] { r.add_routine("first", [](Instance&) {}); }, "creation routine first registered twice"},
        {[&] { r.add_room_routine("room", [] {}); }, "room routine room registered twice"},
    };
    for (const Case& c : cases) {
        try {
            c.again();
            ADD_FAILURE() << c.message;
        } catch (const RuntimeError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

// A room built in code that names a routine nothing registers stops the game
// with the room and the name, rather than playing on without it.
TEST_F(Core, MissingRoutineStopsTheGame) {
    int a = cat.object("a");
    cat.place(cat.room("r"), a, 0, 0, "nowhere");
    auto& second = cat.room("s");
    cat.place(second, a);
    second.code = "nothing";
    for (int room : {0, 1}) {
        Runner r(cat);
        r.start(room);
        EXPECT_FALSE(r.running());
        EXPECT_EQ(r.error(), room == 0 ? "room r: no creation routine named nowhere" : "room s: no room routine named nothing");
    }
}

// The test suites run in strict mode: a misspelt name reads as an error naming
// the object, the event and the variable, not as a silent 0.
TEST_F(Core, StrictModeRefusesAReadBeforeAnyWrite) {
    ASSERT_TRUE(Instance::strict_reads);
    int a = cat.object("o_walker");
    cat.place(cat.room("r"), a);
    const Var speed_left{"speed_left"}, sped_left{"sped_left"};
    struct Case {
        const char* what;
        std::function<void(Instance&)> step;
        const char* error;  // empty: runs on
    } cases[] = {
        {"written first", [&](Instance& s) { s[speed_left] = 2; s[speed_left] += 1; }, ""},
        {"misspelt read", [&](Instance& s) { s.x += s[sped_left].r(); },
         "variable sped_left is read before it is ever written (object o_walker, event Step)"},
        {"added to", [&](Instance& s) { s[sped_left] += 1; },
         "variable sped_left is read before it is ever written (object o_walker, event Step)"},
        {"compared", [&](Instance& s) { if (s[sped_left] == Value(1)) s.x = 1; },
         "variable sped_left is read before it is ever written (object o_walker, event Step)"},
        {"read without creating", [&](Instance& s) { s.x = s.var(sped_left).r(); },
         "variable sped_left is read before it is ever written (object o_walker, event Step)"},
        {"asked for", [&](Instance& s) { if (s.has(sped_left) || s.has(speed_left)) s.x = 1; }, ""},
    };
    for (const Case& c : cases) {
        Runner r(cat);
        r.on(a, ev_step, c.step);
        r.start(0);
        EXPECT_EQ(r.frame(), *c.error == 0) << c.what;
        EXPECT_EQ(r.error(), c.error) << c.what;
    }
}

TEST(Strings, CountCharactersNotBytes) {
    fixture::Catalogue cat;
    Runner r(cat);
    EXPECT_EQ(string_length("Привет"), 6);
    EXPECT_EQ(string_copy("Привет", 1, 3), "При");
    EXPECT_EQ(string_copy("Привет", 5, 10), "ет");
    EXPECT_EQ(string_copy("abc", 0, 2), "ab");
    EXPECT_EQ(string_copy("abc", 1, 0), "");
}

TEST(Random, SeededRunsRepeat) {
    fixture::Catalogue cat;
    Runner r1(cat);
    r1.seed(7);
    std::vector<double> a{r1.random(10), r1.irandom(5), r1.random(1)};
    Runner r2(cat);
    r2.seed(7);
    std::vector<double> b{r2.random(10), r2.irandom(5), r2.random(1)};
    EXPECT_EQ(a, b);
    for (int k = 0; k < 200; ++k) {
        double v = r2.irandom(3);
        EXPECT_TRUE(v == 0 || v == 1 || v == 2 || v == 3);
    }
}

// Counting a kind is a kept number now: it must agree with the instances
// themselves through every way an instance comes, goes, sleeps or changes kind.
TEST(Lookups, CountsFollowCreationDestructionActivationChangeAndRooms) {
    fixture::Catalogue cat;
    int a = cat.object("a"), b = cat.object("b", a), c = cat.object("c");
    eng::RoomInfo& first = cat.room("first");
    for (int k = 0; k < 3; ++k) fixture::Catalogue::place(first, a, 10 * k);
    for (int k = 0; k < 2; ++k) fixture::Catalogue::place(first, b, 10 * k);
    cat.room("second");
    Runner r(cat);
    r.start(0);
    auto listed = [&](int t) {
        std::vector<Instance*> out;
        r.collect(t, out);
        return static_cast<int>(out.size());
    };
    auto agree = [&](const char* when, int na, int nb, int nc) {
        EXPECT_EQ(r.count(a), na) << when;
        EXPECT_EQ(r.count(b), nb) << when;
        EXPECT_EQ(r.count(c), nc) << when;
        for (int t : {a, b, c}) EXPECT_EQ(r.count(t), listed(t)) << when;
    };
    agree("placed: a counts its child b", 5, 2, 0);
    std::vector<Instance*> as;
    r.collect(a, as);
    r.destroy(*as[0]);
    agree("destroyed, before the frame tidies", 4, 2, 0);
    r.destroy(*as[0]);
    agree("destroyed twice", 4, 2, 0);
    r.set_active(*as[3], false);
    agree("one b asleep", 3, 1, 0);
    r.set_active(*as[3], false);
    agree("put to sleep twice", 3, 1, 0);
    r.change(*as[1], c, false);
    agree("an a became a c", 2, 1, 1);
    r.destroy(*as[3]);
    agree("the sleeping b destroyed", 2, 1, 1);
    r.set_active(*as[3], true);
    agree("a destroyed one woken", 2, 1, 1);
    r.create(0, 0, b);
    ASSERT_TRUE(r.frame()) << r.error();
    agree("after a frame", 3, 2, 1);

    r.set_room_persistent(true);
    r.room_goto(1);
    ASSERT_TRUE(r.frame()) << r.error();
    agree("in an empty room", 0, 0, 0);
    r.create(0, 0, c).persistent = true;
    r.room_goto(0);
    ASSERT_TRUE(r.frame()) << r.error();
    agree("back in the kept room, with a traveller", 3, 2, 2);
}

}  // namespace

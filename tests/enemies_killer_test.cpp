// The hunter of enemies: his own values, his quarry (the oldest enemy of the
// room, himself when alone), his sweeping look and shot, his hearing, contact
// that wears him down, his words when he is the last, and his death, after
// which he and his body leave the room once it has fallen.
#include <algorithm>
#include <set>
#include <string>

#include "enemies/death_vars.h"
#include "enemies/enemy_vars.h"
#include "game_room.h"
#include "shared/game_vars.h"
#include "shared/speed_factor.h"

using eng::Instance;
using game_room::Level;
using namespace enemy_vars;

namespace {

// Hero and hunter stand on one line, 700 px apart.
constexpr double kHeroX = 600, kHeroY = 1000;
// In view of the hero, so that a body there runs its steps.
constexpr double kX = 1300, kY = 1000;

// Seven fixed lines; the one that tells his age is the eighth and is recognised by is_age_line
// because its number changes.
const std::set<std::string> kTaunts = {
    "Нравится смотреть как мы убиваем друг-друга?!", "По твоему мы просто картинки?!", "Не насмотрелся...?",
    "Всё равно когда ты начнёшь игру - я умру..",    "Ты мог бы быть одним из нас..",
    "Может быть это мы играем в тебя? Не думал?",    "Я бы мог помочь тебе...но не стану."};
const std::string kAgeStart = "Я прожил всего ", kAgeEnd = " а ты?";
// Lines for a death that leaves other enemies standing. The last one's death gives kAllGone
// instead, which differs from the line a bandit's death leaves.
const std::set<std::string> kDeathLines = {"Сдохни", "отправлйся в ад", "Отдохни"};
const char* const kAllGone = "Кажись всех.. Пора убираться отсюда";

bool is_age_line(const std::string& s) {
    // The length is tested first, so the subtraction in the suffix comparison cannot wrap below
    // zero, and at least one character must stand between the two parts. Searching backwards from
    // position 0 can match only at the start, which makes it a prefix test.
    if (s.size() <= kAgeStart.size() + kAgeEnd.size() || s.rfind(kAgeStart, 0) != 0 ||
        s.compare(s.size() - kAgeEnd.size(), kAgeEnd.size(), kAgeEnd) != 0)
        return false;
    // Both fixed parts carry their own space, so what remains is the bare number: a line with 5230
    // in it yields "5230". A sign or a decimal point makes the digit check fail.
    const std::string age = s.substr(kAgeStart.size(), s.size() - kAgeStart.size() - kAgeEnd.size());
    return std::all_of(age.begin(), age.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Every test gets a fresh room, but the cases looped inside one test share it. They therefore
// destroy what they create, or a leftover enemy would become the quarry of the next case.
struct Killer : ::testing::Test {
    Level L{game_room::room_with_hero(kHeroX, kHeroY)};

    // A hunter made here is newer than whatever the test has already created, so an enemy created
    // before him is the older one.
    Instance& hunter(double x = kX, double y = kY) { return L.r().create(x, y, o_enemy_killer); }
    // Runs his decision event at once, without a frame, so nothing else in the room moves between
    // the set-up and the checks.
    void tick(Instance& k) { ASSERT_TRUE(L.r().perform(k, eng::ev_alarm(1))) << L.r().error(); }
    // May give null, since his gun goes with him when he dies among others.
    Instance* gun(Instance& k) { return L.r().find_id(k[self_gun].r()); }
    double factor() { return game::speed_factor(); }
};

TEST_F(Killer, HisCreateSetsHisOwnValuesAndNoWalkingBody) {
    // Counted before he is made, so the later comparison shows that his creation added none.
    const int bodies = L.count(o_body);
    Instance& k = hunter();
    EXPECT_EQ(k[gv::hp].r(), 70);
    EXPECT_EQ(k[gv::Hear_zone].r(), 250);
    EXPECT_EQ(k[Perception].r(), 200);
    EXPECT_EQ(k[Reaction].r(), 1);
    EXPECT_GE(k[gv::spd].r(), 4 * factor());
    EXPECT_LT(k[gv::spd].r(), 6 * factor());
    // Speed is multiplied by the factor and the wait between shots divided by it, so a factor of 2
    // would give 8 to 12 for the speed and 15 for the wait.
    EXPECT_DOUBLE_EQ(k[att_speed].r(), 30 / factor());
    EXPECT_EQ(k[gv::weake].r(), 1);
    EXPECT_EQ(k[body].r(), 8000);
    EXPECT_EQ(k[patrolling_path].r(), 999);
    // His target starts as his own position, which is why a hunter who hears nothing has nowhere
    // to go.
    EXPECT_EQ(k[gv::current_target_x].r(), kX);
    ASSERT_TRUE(gun(k));
    EXPECT_EQ((*gun(k))[en].r(), k.id);
    EXPECT_EQ((*L.r().find_id(k[talk_controller].r()))[talking_emitter].r(), k.id);
    EXPECT_EQ(k[talking].r(), 0);
    // The alarms are read before any frame runs, as each frame would count them down.
    EXPECT_EQ(k.alarm[1], 12);
    EXPECT_EQ(k.alarm[2], 120);
    EXPECT_EQ(k.alarm[9], 1);
    EXPECT_EQ(L.count(o_body), bodies);
    L.frames(3);  // his patrol start finds no path and starts nothing
    EXPECT_EQ(k.path_index, -1);
}

TEST_F(Killer, HisLineIsOneOfEightAndOneTellsHisAgeInMilliseconds) {
    std::set<std::string> seen;
    for (int i = 0; i < 80; ++i) {
        L.frames(1);  // the clock moves on
        Instance& k = hunter();
        const std::string line = k[talking_text].str();
        EXPECT_TRUE(kTaunts.count(line) || is_age_line(line)) << line;
        // Age lines differ in their number from hunter to hunter, so they are folded into one
        // entry; otherwise the set would grow past eight.
        seen.insert(is_age_line(line) ? "age" : line);
        eng::instance_destroy(k);
    }
    EXPECT_EQ(seen.size(), 8u);
}

TEST_F(Killer, HisQuarryIsTheOldestEnemyDeadOrAliveAndHimselfWhenAlone) {
    struct Case {
        const char* what;
        bool other, other_dead;
        double other_dx;  // from him
    } cases[] = {
        {"alone: himself", false, false, 0},
        {"an older enemy close by", true, false, 150},
        {"an older enemy, dead", true, true, 150},
        {"an older enemy beyond his hearing", true, false, -600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Instance* older = c.other ? &L.r().create(kX + c.other_dx, kY + 100, o_enemy) : nullptr;
        // The frame lets his own step carry out the death, so the case has a real dead enemy and
        // not just one with low health.
        if (older && c.other_dead) {
            (*older)[gv::hp] = -1;
            L.frames(1);
        }
        Instance& k = hunter();
        // Turned away from every heading the cases lead to, so the angle checked below must have
        // been set by the tick.
        k.image_angle = 77;
        tick(k);
        // The quarry's place is read after that frame, because a dead enemy is moved along with
        // his body.
        const double qx = older ? older->x : kX, qy = older ? older->y : kY;
        // The close enemy is about 180 px away (150 across, 100 down), inside the 250 he hears and
        // the 200 within which he stands still. The far one is about 608 px away: he turns towards
        // it but his target stays at his own spot.
        const bool heard = eng::point_distance(kX, kY, qx, qy) <= 250;
        EXPECT_EQ(k[gv::current_target_x].r(), heard ? qx : kX);
        EXPECT_EQ(k[current_target_y].r(), heard ? qy : kY);
        EXPECT_NEAR(k.image_angle, eng::point_direction(kX, kY, qx, qy), 1e-3) << "he always faces it";
        EXPECT_EQ(k.path_index, -1) << "within 200 px he does not walk; beyond his hearing he has no cause";
        EXPECT_EQ(k.alarm[1], 1);
        eng::instance_destroy(k);
        if (older) eng::instance_destroy(*older);
    }
}

TEST_F(Killer, HeWalksToAQuarryHeHearsFartherThanTwoHundredPixels) {
    // At 600 px the quarry is beyond the 200 px at which he stands still and within the 1200 he is
    // given to hear.
    L.r().create(kX + 600, kY, o_enemy);
    Instance& k = hunter();
    k[gv::Hear_zone] = 1200;  // a shot's noise
    k[Perception] = 0;        // his look held away from the quarry: no shot stops the walk
    k.image_angle = 180;
    tick(k);
    EXPECT_EQ(k.path_index, k[path].r());
    EXPECT_EQ(k[gv::current_target_x].r(), kX + 600);
}

// With his look held still (no sweep), along his facing at 45 degrees: it
// falls on the quarry, which stands in the middle of its ellipse.
TEST_F(Killer, HeFiresAtTheQuarryWhileHisLookFallsOnAnotherEnemy) {
    struct Case {
        const char* what;
        bool box_between;
        double can_shoot_before;
        bool seen, fires;
    } cases[] = {
        {"open ground", false, 1, true, true},
        {"no shot ready", false, 0, true, false},
        {"a box between him and the quarry", true, 1, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Up is negative y, so 45 degrees over 450 px puts the quarry about 318 px to the right
        // and 318 px above him.
        const double qx = kX + eng::lengthdir_x(450, 45), qy = kY + eng::lengthdir_y(450, 45);
        Instance& quarry = L.r().create(qx, qy, o_enemy);
        // Halfway along the line, 225 px from each of them.
        Instance* box = c.box_between ? &L.r().create((kX + qx) / 2, (kY + qy) / 2, o_box) : nullptr;
        Instance& k = hunter();
        k[Perception] = 0;
        k.image_angle = 45;
        k[can_shoot] = c.can_shoot_before;
        tick(k);
        // Seeing and firing are separate: with no shot ready he still takes the target and shows
        // his gun, but makes no request to it.
        EXPECT_EQ(k[have_target].r(), c.seen ? 1 : 0);
        EXPECT_EQ(gun(k)->visible, c.seen);
        EXPECT_EQ((*gun(k))[shoot].r(), c.fires ? 1 : 0);
        if (c.seen) {
            EXPECT_EQ(k[can_shoot].r(), 0);
            EXPECT_GE(k.alarm[3], 0);
            // The wait before the next shot is at most his att_speed, with one frame allowed for
            // rounding.
            EXPECT_LE(k.alarm[3], 30 / factor() + 1);
        }
        eng::instance_destroy(k);
        eng::instance_destroy(quarry);
        if (box) eng::instance_destroy(*box);
    }
}

// His hearing has no floor to shrink to: above 700 it sinks by up to 20 a step.
TEST_F(Killer, AfterANoiseHisHearingSinksBackToJustUnderSevenHundred) {
    struct Case {
        // The last reduction starts above 700 and takes at most 20, so the value ends between 680
        // and 700. From 2900 this needs at least 110 steps, well within the 400 run. A value of
        // 250 is under the limit from the start and must not change.
        double noise, low, high;
    } cases[] = {{1200, 680, 700}, {2900, 680, 700}, {250, 250, 250}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.noise);
        Instance& k = hunter();
        k[gv::Hear_zone] = c.noise;
        for (int i = 0; i < 400; ++i) ASSERT_TRUE(L.r().perform(k, eng::ev_step));
        EXPECT_GE(k[gv::Hear_zone].r(), c.low);
        EXPECT_LE(k[gv::Hear_zone].r(), c.high);
        eng::instance_destroy(k);
    }
}

// A bandit who never walks stands on him: 70 health, one a step, and death
// once it is below 0.
TEST_F(Killer, StandingAgainstAnotherEnemyKillsHimInSeventyOneSteps) {
    Instance& other = L.r().create(kX, kY, o_enemy);
    // Without speed he cannot walk off, so the contact lasts through every frame.
    other[gv::spd] = 0;
    Instance& k = hunter();
    L.frames(70);
    // Seventy frames of contact bring 70 down to exactly 0, which is not yet death.
    EXPECT_EQ(k[gv::hp].r(), 0);
    EXPECT_EQ(k[gv::death].r(), 0);
    L.frames(1);
    EXPECT_EQ(k[gv::hp].r(), -1);
    // The contact takes him below 0 in frame 71, and the death follows in the next frame.
    L.frames(1);
    EXPECT_EQ(k[gv::death].r(), 1);
}

TEST_F(Killer, TheHeroWalkingIntoHimIsStopped) {
    // At 20 px apart the two already overlap, so the contact acts from the first frame.
    Instance& k = hunter(kHeroX + 20, kHeroY);
    L.frames(1);
    L.hero().set_speed(5);
    // His position is noted before the frame to show that the hero is stopped without pushing him.
    const double x = k.x, y = k.y;
    L.frames(1);
    EXPECT_EQ(L.hero().speed(), 0);
    EXPECT_EQ(k.x, x);
    EXPECT_EQ(k.y, y);
}

TEST_F(Killer, AloneInTheRoomHePutsHisRevolverAwayAndSpeaks) {
    struct Case {
        const char* what;
        bool other;
        bool speaks;
    } cases[] = {{"with another enemy", true, false}, {"alone", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Instance* other = c.other ? &L.r().create(2500, 2500, o_enemy) : nullptr;
        Instance& k = hunter();
        L.frames(1);
        bool bubble = !game_room::room_draws(L.r(), eng::DrawCmd::Kind::Sprite, s_talk).empty();
        std::string said;
        // Each text drawn replaces the one before, so the last one in the frame is compared.
        for (const eng::DrawCmd* t : game_room::room_draws(L.r(), eng::DrawCmd::Kind::Text)) said = std::string(t->text);
        // The bubble breaks his line over several rows, while talking_text holds it in one piece,
        // so the breaks are turned back into spaces.
        std::replace(said.begin(), said.end(), '\n', ' ');
        EXPECT_EQ(bubble, c.speaks);
        EXPECT_EQ(said == k[talking_text].str(), c.speaks) << said;
        // A gun that is missing and a gun that is switched off both count as put away.
        EXPECT_EQ(gun(k) != nullptr && gun(k)->active, !c.speaks) << "his revolver is switched off";
        eng::instance_destroy(k);
        if (other) eng::instance_destroy(*other);
    }
}

// His body grows from his own scale by about 0.15 a step and never lands on 1
// exactly: once it has reached full length, he and the body leave the room.
TEST_F(Killer, DeadHeRidesHisBodyAndBothLeaveOnceItHasFallen) {
    struct Case {
        const char* what;
        bool others;
    } cases[] = {{"others still standing", true}, {"the last of them", false}};
    const std::set<int> kinds = {o_corpse_1, o_corpse_2, o_coprse_3, o_corpse_4, o_corpse_5};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Instance* other = c.others ? &L.r().create(2500, 2500, o_enemy) : nullptr;
        Instance& k = hunter();
        // The ids are kept because the instances themselves are gone by the time they are looked
        // up.
        const double id = k.id, gun_id = k[self_gun].r();
        L.frames(2);
        k[gv::hp] = -1;
        // Unlike the bandits' tests, which perform the death event directly, this lets his own
        // step notice the health below 0.
        L.frames(1);
        EXPECT_EQ(k[gv::death].r(), 1);
        if (c.others) {
            EXPECT_FALSE(L.r().find_id(gun_id));  // alone, he had already switched it off
        }
        Instance* body_now = L.r().find_id(k[death_vars::corpse].r());
        ASSERT_TRUE(body_now);
        EXPECT_TRUE(kinds.count(body_now->object_index));
        EXPECT_EQ((*body_now)[gv::owner].r(), id);
        // A bandit's body starts at scale 0; his starts at his own scale, so it has far less left
        // to grow.
        EXPECT_NEAR(body_now->image_yscale, k.image_yscale, 0.02) << "it starts at his scale";
        const std::string thought = L.hero()[gv::thinking_text].str();
        if (c.others) {
            EXPECT_TRUE(kDeathLines.count(thought)) << thought;
        } else {
            EXPECT_EQ(thought, kAllGone);
        }

        const double body_id = body_now->id;
        int steps = 0;
        double last_scale = 0;
        // The cap of 50 frames ends the loop if he stays, and the check after it then reports
        // that.
        while (L.r().find_id(id) && steps < 50) {
            // Read before each frame, this ends up as the scale the body had going into the frame
            // in which it left.
            if (Instance* b = L.r().find_id(body_id)) last_scale = b->image_yscale;
            L.frames(1);
            ++steps;
        }
        EXPECT_FALSE(L.r().find_id(id)) << "he stayed on after his body had fallen";
        EXPECT_FALSE(L.r().find_id(body_id));
        EXPECT_GE(last_scale, 1) << "not before it had fallen";
        // A body growing from 0 by about 0.15 a step would need seven steps to pass 1; starting at
        // his scale, four have to be enough.
        EXPECT_LE(steps, 4);
        EXPECT_EQ(L.count(o_corpse_1), 0);
        if (other) eng::instance_destroy(*other);
    }
}

}  // namespace

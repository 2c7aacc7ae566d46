// The headless runner: scripted input, dumps and the events file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/api.h"
#include "engine/path.h"
#include "fixture.h"
#include "frontend/frontend.h"
#include "frontend/script.h"

namespace fs = std::filesystem;
using frontend::ScriptEvent;

namespace {

// Checks the script parser on text alone, then plays small games built in memory through
// run_headless. Each of those games fills a catalogue, hooks handlers to its objects and starts
// the runner before the options are passed in; the files the run writes, one JSON value a line,
// are read back from the fixture's folder and compared with values worked out by hand from the
// handlers. Scripted input is applied before the step events of its step, which decides the
// positions expected in the dumps.
TEST(Script, ReadsEveryKindOfLine) {
    frontend::Script s;
    std::string err;
    // Nine lines give eight events, as the line that is only a comment adds none. The first event
    // written, at step 5, must come out last.
    ASSERT_TRUE(frontend::parse_script("# walk right, then look\n"
                                       "5 key up d\n"
                                       "1 key down D   # a letter\n"
                                       "1 key down shift\n"
                                       "2 key down 112\n"
                                       "3 mouse down right\n"
                                       "3 mouse room 600.5 -20\n"
                                       "4 mouse window 10 20\n"
                                       "4 wheel down\n",
                                       "walk.txt", s, err))
        << err;
    // Asserted, since the checks below index up to s[7].
    ASSERT_EQ(s.size(), 8u);
    EXPECT_EQ(s[0].step, 1);  // sorted by step, in file order within a step
    EXPECT_EQ(s[0].code, 'D');
    EXPECT_EQ(s[1].code, 16);
    EXPECT_EQ(s[2].code, 112);
    EXPECT_EQ(s[3].kind, ScriptEvent::Kind::ButtonDown);
    EXPECT_EQ(s[3].code, 2);
    EXPECT_EQ(s[4].kind, ScriptEvent::Kind::MouseRoom);
    EXPECT_DOUBLE_EQ(s[4].x, 600.5);
    EXPECT_DOUBLE_EQ(s[4].y, -20);
    EXPECT_EQ(s[6].kind, ScriptEvent::Kind::WheelDown);
    EXPECT_EQ(s[7].kind, ScriptEvent::Kind::KeyUp);
}

TEST(Script, MalformedLinesNameTheirPlace) {
    const std::pair<const char*, const char*> cases[] = {
        {"x key down W", "walk.txt:1: a line starts with its step number"},
        {"1 key down nosuchkey", "walk.txt:1: unknown key 'nosuchkey'"},
        {"\n1 mouse down thumb", "walk.txt:2: unknown mouse button 'thumb'"},
        {"1 mouse room 1", "walk.txt:1: cannot read '1 mouse room 1'"},
        {"1 mouse room a b", "walk.txt:1: expected two numbers after 'mouse room'"},
        {"1 jump", "walk.txt:1: expected 'STEP key|mouse|wheel ...'"},
    };
    for (auto [text, message] : cases) {
        frontend::Script s;
        std::string err;
        EXPECT_FALSE(frontend::parse_script(text, "walk.txt", s, err)) << text;
        EXPECT_EQ(err, message);
    }
}

// A single character is the key itself, so "7" gives 55, not 7. Longer digit strings are codes
// from 0 to 255 with leading zeros allowed, so "00032" is 32 while "256" is refused. The result -1
// stands for no such key, also for digits too many for an integer.
TEST(Script, KeyCodesByNameLetterOrNumber) {
    const std::pair<const char*, int> cases[] = {
        {"w", 'W'}, {"Escape", 27}, {"f12", 123}, {"7", '7'}, {"000", 0}, {"65", 65}, {"0065", 65}, {"255", 255},
        {"256", -1}, {"00032", 32}, {"12345", -1}, {"99999999999999999999", -1}, {"", -1}, {"-1", -1},
    };
    for (auto [word, code] : cases) EXPECT_EQ(frontend::key_code(word), code) << word;
}

struct Headless : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's files.
        dir = fs::temp_directory_path() / ("frontier-headless-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    // A missing file gives an empty list, so callers assert the size before indexing; a line that
    // is not JSON makes parse throw and fails the test.
    std::vector<nlohmann::json> lines(const fs::path& file) {
        std::vector<nlohmann::json> out;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
};

TEST_F(Headless, InputDrivesTheGameAndDumpsShowIt) {
    fixture::Catalogue cat;
    int walker = cat.object("walker");
    int other = cat.object("other");
    auto& rm = cat.room("field");
    cat.place(rm, walker, 100, 100);
    cat.place(rm, other, 5, 5);
    eng::Runner r(cat);
    // Static, so the handlers can use these names without capturing them.
    static const eng::Var name("name"), spd("spd");
    r.on(walker, eng::ev_create, [](eng::Instance& s) { s[name] = "Мексиканец"; });
    r.on(walker, eng::ev_step, [](eng::Instance& s) {
        // The key is down for steps 1 to 3 and up before step 4, so x goes 102, 104, 106 and stays
        // there.
        if (eng::keyboard_check('D')) s.x += 2;
        if (eng::mouse_check_button_pressed(eng::mb_left)) eng::room_goto(1);
    });
    cat.room("next");
    // The second room joined the catalogue after the runner was built, so it is handed over here
    // under index 1, the one the click goes to.
    r.set_room(1, cat.rooms[1]);
    r.global(spd) = 2.6;
    // Set before start(), because entering the first room is itself the first event expected
    // below.
    r.log_events = true;
    r.start(0);

    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the run opens it.
    std::ofstream(dir / "in.txt") << "1 key down D\n4 key up D\n5 mouse down left\n";
    frontend::Options o;
    o.headless = true;
    o.steps = 6;
    o.input_file = (dir / "in.txt").string();
    o.dump_file = (dir / "dump.jsonl").string();
    o.dump_every = 2;
    o.dump_objects = {"walker"};
    o.events_file = (dir / "events.jsonl").string();
    ASSERT_EQ(frontend::run_headless(o, r), frontend::kExitOk);

    auto dump = lines(dir / "dump.jsonl");
    ASSERT_EQ(dump.size(), 3u);  // steps 2, 4, 6
    EXPECT_EQ(dump[0]["step"], 2);
    EXPECT_EQ(dump[0]["room"], 0);
    EXPECT_EQ(dump[0]["room_name"], "field");
    EXPECT_DOUBLE_EQ(dump[0]["globals"]["spd"].get<double>(), 2.6);
    ASSERT_EQ(dump[0]["instances"].size(), 1u);  // narrowed to the walker
    const auto& w = dump[0]["instances"][0];
    EXPECT_EQ(w["object"], "walker");
    EXPECT_EQ(w["id"], 100000);
    EXPECT_EQ(w["x"], 104);
    // Text outside ASCII must survive the way from variable to file and back.
    EXPECT_EQ(w["vars"]["name"], "Мексиканец");
    for (const char* key : {"y", "depth", "visible", "sprite_index", "image_angle"}) EXPECT_TRUE(w.contains(key)) << key;
    EXPECT_EQ(dump[1]["instances"][0]["x"], 106);  // the key went up before step 4
    EXPECT_EQ(dump[2]["room_name"], "next");

    auto events = lines(dir / "events.jsonl");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0]["type"], "room");
    EXPECT_EQ(events[0]["text"], "field");
    EXPECT_EQ(events[1]["step"], 5);
    EXPECT_EQ(events[1]["text"], "next");
}

// A reader of the dump sees what moves and draws each instance, and where view 0 looks.
TEST_F(Headless, DumpCarriesMotionDrawingAlarmsPathAndView) {
    fixture::Catalogue cat;
    int walker = cat.object("walker");
    int still = cat.object("still");
    eng::PathInfo line;
    // A straight path 1000 px long, so the position along it is simply the distance travelled over
    // 1000.
    line.index = 0, line.name = "path_line", line.points = {{0, 0, 100}, {1000, 0, 100}};
    cat.paths.push_back(line);
    auto& rm = cat.room("field");
    rm.views_enabled = true;
    rm.views.resize(1);
    rm.views[0].visible = true, rm.views[0].xview = 40, rm.views[0].yview = 30, rm.views[0].angle = 5;
    cat.place(rm, walker, 100, 100);
    cat.place(rm, still, 5, 5);
    eng::Runner r(cat);
    r.on(walker, eng::ev_create, [](eng::Instance& s) {
        s.image_xscale = 2, s.image_alpha = 0.5, s.image_blend = 255;
        s.alarm[3] = 10;
        eng::path_start(0, 4, eng::path_action_stop, true);
    });
    // Does nothing and is not reached: alarm 3 starts at 10 and two steps bring it to 8.
    r.on(walker, eng::ev_alarm(3), [](eng::Instance&) {});
    r.on(still, eng::ev_create, [](eng::Instance& s) {
        s.set_speed(3);
        s.set_direction(90);
    });
    r.start(0);
    frontend::Options o;
    // With no dump interval or object list set, each of the two steps is dumped with both
    // instances, the walker first as it was placed first.
    o.steps = 2;
    o.dump_file = (dir / "dump.jsonl").string();
    ASSERT_EQ(frontend::run_headless(o, r), frontend::kExitOk);

    auto dump = lines(dir / "dump.jsonl");
    ASSERT_EQ(dump.size(), 2u);
    const auto& f = dump[1];
    EXPECT_EQ(f["view_xview"], 40);
    EXPECT_EQ(f["view_yview"], 30);
    // The test gives the view no size, so this and the height are defaults.
    EXPECT_EQ(f["view_wview"], 1920);
    EXPECT_EQ(f["view_hview"], 1080);
    EXPECT_EQ(f["view_angle"], 5);
    const auto& w = f["instances"][0];
    EXPECT_EQ(w["image_xscale"], 2);
    EXPECT_EQ(w["image_yscale"], 1);
    EXPECT_EQ(w["image_alpha"], 0.5);
    EXPECT_EQ(w["image_blend"], 255);
    EXPECT_EQ(w["alarms"], nlohmann::json({{"3", 8}}));  // only the set ones
    EXPECT_EQ(w["path"]["name"], "path_line");
    EXPECT_DOUBLE_EQ(w["path"]["position"].get<double>(), 0.008);  // 2 steps of 4 px along 1000
    const auto& s = f["instances"][1];
    EXPECT_EQ(s["speed"], 3);
    EXPECT_EQ(s["direction"], 90);
    // Direction 90 points up while y grows downwards, hence the minus; the tolerance covers
    // rounding in the sine.
    EXPECT_NEAR(s["vspeed"].get<double>(), -3, 1e-9);
    // An instance with no alarm set still carries the key with an empty object, whereas the path
    // key is left out altogether.
    EXPECT_EQ(s["alarms"], nlohmann::json::object());
    EXPECT_FALSE(s.contains("path"));
}

TEST_F(Headless, ARuntimeErrorEndsTheRunWithCodeThree) {
    fixture::Catalogue cat;
    int bad = cat.object("bad");
    auto& rm = cat.room("r");
    cat.place(rm, bad);
    eng::Runner r(cat);
    static const eng::Var label("label");
    r.on(bad, eng::ev_step, [](eng::Instance& s) {
        s[label] = "text";
        // Multiplying a text raises the runtime error; the handler runs in the first step, so the
        // run stops at 1 of its 10 steps.
        s[label] *= 2;
    });
    r.log_events = true;
    r.start(0);
    frontend::Options o;
    o.steps = 10;
    o.events_file = (dir / "events.jsonl").string();
    EXPECT_EQ(frontend::run_headless(o, r), frontend::kExitRuntime);
    EXPECT_EQ(r.steps(), 1);
    auto events = lines(dir / "events.jsonl");
    // The room entry comes first, then the error with the object and event it arose in.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1]["type"], "error");
    EXPECT_EQ(events[1]["text"], "invalid type for *= (object bad, event Step)");
}

}  // namespace

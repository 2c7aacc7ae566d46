// Sound and web links: what a handler can observe of them without a device
// (plays decided on the runner's clock, recorded for --events).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/api.h"
#include "fixture.h"

namespace {

// Each sound's index equals its place in the list, so the tests can use 0, 1 and 2 both as sound
// indexes and as positions in `cat.sounds`.
struct Sounds {
    fixture::Catalogue cat;
    Sounds() {
        const char* names[] = {"Espaniola", "shoot1", "snd_door"};
        for (int i = 0; i < 3; ++i) {
            eng::SoundInfo s;
            s.index = i;
            s.name = names[i];
            // Only index 0 is flagged as music; the placeholder test expects a long sound from it
            // and short ones from the other two.
            s.music = i == 0;
            cat.sounds.push_back(s);
        }
        cat.object("o_any");
        cat.room("rm", 640, 480, 30);
    }
};

// The audio calls take either a handle, meaning one copy, or a sound index, meaning every copy of
// that sound. Handles start at `kFirstSoundHandle`, so the two ranges cannot be confused.
TEST(EngineAudio, HandlesCopiesStopsAndEnds) {
    Sounds s;
    eng::Runner r(s.cat);
    r.log_events = true;
    r.finalise();
    r.start(0);
    EXPECT_FALSE(eng::audio_is_playing(1));
    double a = eng::audio_play_sound(1, 1, false);
    double b = eng::audio_play_sound(1, 1, false);
    // The last argument makes the door loop, so it is the one sound still playing after the 30
    // frames below.
    double door = eng::audio_play_sound(2, 1, true);
    for (double h : {a, b, door}) EXPECT_GE(h, eng::kFirstSoundHandle);  // never a sound index
    EXPECT_NE(a, b);
    EXPECT_TRUE(eng::audio_is_playing(a));
    EXPECT_TRUE(eng::audio_is_playing(1));
    eng::audio_stop_sound(a);  // one copy: the other plays on
    EXPECT_FALSE(eng::audio_is_playing(a));
    EXPECT_TRUE(eng::audio_is_playing(b));
    EXPECT_TRUE(eng::audio_is_playing(1));
    // A shot lasts a fraction of a second of the runner's clock: 30 steps later it has ended, the loop has not.
    for (int i = 0; i < 30; ++i) r.frame();
    EXPECT_FALSE(eng::audio_is_playing(b));
    // Copy `a` was stopped by hand and `b` ran out, so index 1 has no copy left.
    EXPECT_FALSE(eng::audio_is_playing(1));
    EXPECT_TRUE(eng::audio_is_playing(door));
    eng::audio_stop_sound(2);  // by sound: every copy
    EXPECT_FALSE(eng::audio_is_playing(door));

    double music = eng::audio_play_sound(0, 1, false);
    eng::audio_sound_gain(music, 0, 1);  // muted, but still playing
    EXPECT_TRUE(eng::audio_is_playing(music));
    eng::audio_stop_all();
    EXPECT_FALSE(eng::audio_is_playing(0));
    // An index with no sound plays nothing, and its handle is still no sound index.
    EXPECT_GE(eng::audio_play_sound(99, 1, false), eng::kFirstSoundHandle);

    std::vector<std::string> plays;
    // Only plays are logged as "sound", by name and in call order. Stops and the gain change add
    // nothing, and neither does index 99: the list ends with the music.
    for (const eng::LoggedEvent& e : r.event_log)
        if (e.type == "sound") plays.push_back(e.text);
    EXPECT_EQ(plays, (std::vector<std::string>{"shoot1", "shoot1", "snd_door", "Espaniola"}));
}

TEST(EngineAudio, PlaceholdersAreShortBurstsTonesAndLongMusic) {
    Sounds s;
    eng::Placeholder music = eng::make_placeholder(s.cat.sounds[0]);
    eng::Placeholder shot = eng::make_placeholder(s.cat.sounds[1]);
    eng::Placeholder door = eng::make_placeholder(s.cat.sounds[2]);
    EXPECT_GE(music.length_ms, 30000);
    EXPECT_LT(shot.length_ms, 1000);
    EXPECT_LT(door.length_ms, 1000);
    for (const auto* p : {&music, &shot, &door}) {
        // An assertion that ends the test, since with no samples the peak would stay 0 and say
        // nothing about loudness.
        ASSERT_FALSE(p->samples.empty());
        float peak = 0;
        for (float v : p->samples) peak = std::max(peak, std::abs(v));
        EXPECT_GT(peak, 0.05f);  // audible
        EXPECT_LE(peak, 1.0f);
    }
}

TEST(EngineLinks, OnlyPlainWebAddressesAreOpened) {
    struct Case {
        const char* address;
        bool ok;
    } cases[] = {{"https://example.org/x", true}, {"http://example.org", true}, {"HTTPS://example.org", true},
                 {"file:///etc/passwd", false}, {"javascript:alert(1)", false}, {"https://", false},
                 {"https://a b", false}, {"https://--help", false}, {"", false}, {"example.org", false}};
    for (const Case& c : cases) EXPECT_EQ(eng::url_is_web_address(c.address), c.ok) << c.address;
}

TEST(EngineLinks, AddressesComeFromTheSettingsFile) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / "frontier_links_test";
    fs::create_directories(dir);
    std::string err;
    {
        // Each stream is a temporary that closes at the end of its statement, so the files are
        // complete before `links_load` reads them.
        std::ofstream(dir / "good.json") << R"({"site": "https://example.org/a"})";
        std::ofstream(dir / "bad.json") << R"({"site": 5})";
        std::ofstream(dir / "broken.json") << "{";
    }
    EXPECT_TRUE(eng::links_load((dir / "good.json").string(), err)) << err;
    EXPECT_EQ(eng::link_address("site"), "https://example.org/a");
    EXPECT_EQ(eng::link_address("crowdfunding"), "");
    // A value of the wrong type, text that does not parse and an absent file all fail alike. The
    // good address loaded above must be gone after each, not linger.
    for (const char* f : {"bad.json", "broken.json", "missing.json"}) {
        // Emptied so that the message checked below comes from this load and not the one before.
        err.clear();
        EXPECT_FALSE(eng::links_load((dir / f).string(), err)) << f;
        EXPECT_FALSE(err.empty()) << f;
        EXPECT_EQ(eng::link_address("site"), "") << f;
    }
    fs::remove_all(dir);

    // Opening is off unless the window allows it: the request is only recorded.
    Sounds s;
    eng::Runner r(s.cat);
    r.log_events = true;
    r.finalise();
    r.start(0);
    testing::internal::CaptureStderr();
    eng::url_open("https://example.org/a");
    eng::url_open("file:///etc/passwd");
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("only http and https"), std::string::npos);
    std::vector<std::string> urls;
    for (const eng::LoggedEvent& e : r.event_log)
        if (e.type == "url") urls.push_back(e.text);
    // The refused address is logged too; its refusal shows only in the text captured from stderr.
    EXPECT_EQ(urls, (std::vector<std::string>{"https://example.org/a", "file:///etc/passwd"}));
}

}  // namespace

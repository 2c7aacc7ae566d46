// A program that links the game's library the ordinary way, so the linker
// drops every object file that only registers itself: start-up must refuse to
// run with no handlers rather than play an empty game.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "game.h"

namespace {

TEST(Registry, NothingRegisteredIsAnError) {
    fixture::Catalogue cat;
    cat.object("o_player");
    eng::Runner r(cat);
    try {
        game::register_all(r);
        ADD_FAILURE() << "registration with nothing to register went through";
    } catch (const eng::RuntimeError& e) {
        EXPECT_NE(std::string(e.what()).find("no handlers are registered"), std::string::npos) << e.what();
    }
}

}  // namespace

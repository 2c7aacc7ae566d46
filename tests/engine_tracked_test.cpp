// A tracked field's write tells the instance that holds it, and only that one.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>

#include "engine/instance.h"

using namespace eng;

namespace {

// Instances side by side in one block, so that a write told to a neighbour
// (a field's owner found at the wrong distance) would show as the wrong one
// marked rather than as a crash somewhere else.
TEST(Tracked, AWriteTellsTheInstanceThatHoldsTheField) {
    struct Case {
        const char* what;
        std::function<void(Instance&)> write;
        bool mask, pass, motion;
    };
    const Case cases[] = {
        {"image_index", [](Instance& i) { i.image_index = 2; }, false, true, false},
        {"x", [](Instance& i) { i.x = 5; }, true, true, false},
        {"y", [](Instance& i) { i.y = 5; }, true, true, false},
        {"xprevious", [](Instance& i) { i.xprevious = 5; }, false, true, false},
        {"yprevious", [](Instance& i) { i.yprevious = 5; }, false, true, false},
        {"image_speed", [](Instance& i) { i.image_speed = 0.5; }, false, true, false},
        {"sprite_index", [](Instance& i) { i.sprite_index = 3; }, true, true, false},
        {"image_xscale", [](Instance& i) { i.image_xscale = 2; }, true, false, false},
        {"image_yscale", [](Instance& i) { i.image_yscale = 2; }, true, false, false},
        {"image_angle", [](Instance& i) { i.image_angle = 45; }, true, false, false},
        {"mask_index", [](Instance& i) { i.mask_index = 1; }, true, false, false},
        {"gravity", [](Instance& i) { i.gravity = 0.5; }, false, false, true},
        {"path_index", [](Instance& i) { i.path_index = 0; }, false, false, true},
    };
    const auto in = [](const std::vector<Instance*>& list, const Instance* i) {
        return std::find(list.begin(), list.end(), i) != list.end();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto row = std::make_unique<std::array<Instance, 3>>();
        for (Instance& i : *row) i.geometry_dirty = false;
        c.write((*row)[1]);
        for (std::size_t k = 0; k < row->size(); ++k) {
            SCOPED_TRACE(k);
            const Instance& i = (*row)[k];
            const bool written = k == 1;
            EXPECT_EQ(i.geometry_dirty, written && c.mask);
            EXPECT_EQ(in(Instance::astir(), &i), written && c.pass);
            EXPECT_EQ(in(Instance::moving(), &i), written && c.motion);
        }
    }
}

}  // namespace

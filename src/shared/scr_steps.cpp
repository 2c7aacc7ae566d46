#include "shared/scr_steps.h"

#include "asset_ids.h"
#include "engine/api.h"
#include "shared/game_vars.h"

namespace game {

using namespace eng;
using gv::trail;
using gv::trails;

namespace {
constexpr double kStride = 100;
constexpr double kPrintScale = 0.55;
}  // namespace

void scr_steps(Instance& s) {
    s[trails] = s[trails].r() + s.speed();
    if (s[trails] > Value(kStride)) {  // the engine's compare: within 1e-10 of 100 is not past it
        Instance& print = instance_create(s.x, s.y, o_trail);
        print.image_xscale = s[trail].r() * kPrintScale;
        print.image_yscale = kPrintScale;
        print.image_angle = static_cast<float>(s.image_angle - 90);
        print.image_alpha = 1;
        // The excess is dropped; left and right prints alternate by mirroring.
        s[trails] = 0;
        s[trail] = -s[trail].r();
    }
}

}  // namespace game

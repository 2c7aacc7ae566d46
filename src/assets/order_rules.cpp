/*
 * Keeps a table of which object types must run before which others and tests a catalogue against
 * it. check_order resolves the two names of each rule to indices, widens a side to its descendants
 * through members where the rule asks for it, and compares each pair, a lower index standing for
 * an earlier run. Faults are collected as messages, so one pass shows them all.
 */
#include "assets/order_rules.h"

namespace assets {
namespace {

// Climbs the parent links from `object` until it meets `ancestor` or a negative parent. An object
// counts as its own descendant, as the comparison comes before the first climb.
bool descends_from(const eng::Catalogue& cat, int object, int ancestor) {
    // Bounded by the object count, so a damaged catalogue cannot loop.
    for (std::size_t guard = 0; object >= 0 && guard <= cat.objects.size(); ++guard) {
        if (object == ancestor) return true;
        object = cat.objects[static_cast<std::size_t>(object)].parent;
    }
    return false;
}

std::vector<int> members(const eng::Catalogue& cat, int root, bool family) {
    std::vector<int> out;
    if (!family) return {root};
    // The root is found along with its descendants. Each object's index must equal its position in
    // cat.objects, because descends_from uses it as a subscript.
    for (const eng::ObjectInfo& o : cat.objects)
        if (descends_from(cat, o.index, root)) out.push_back(o.index);
    return out;
}

}  // namespace

const std::vector<OrderRule>& order_rules() {
    // Built on the first call and kept, so the returned reference stays valid. The stage and the
    // reason serve only the messages; the test itself uses the names and the family flags.
    static const std::vector<OrderRule> rules = {
        {"global left press", "o_gun", true, "o_talker", false,
         "the weapon must see the monologue's freeze still set on the press that ends it, or that press also fires"},
        {"End Step", "o_gun", true, "o_hand", false,
         "the cocking hand places itself from the weapon's position of this step"},
        {"End Step", "o_hand", false, "o_body", false,
         "the body follows after the weapon and the hand have taken their places"},
        {"Step", "o_enemy", true, "o_player", false,
         "the hero's step reads the first enemy's current_target_x after the enemies' own step has moved it"},
        {"Step", "o_enemy", true, "o_tower", false,
         "the enemies let their Hear_zone shrink first, then the tower tests the oldest one"},
        {"Step", "o_cook", false, "o_enemy_agr_point", false,
         "the rally point acts on the trigger the cook sets in the same step"},
        {"Collision", "o_glass", false, "o_bullet", false,
         "the pane judges the bullet's power before the bullet's own handler acts on the pane"},
        {"Step", "o_joystick", false, "o_runner", false,
         "the joystick base moves before its knob follows it"},
        {"Alarm 0", "o_next_effect", false, "o_selection_room", false,
         "the exit's flash is gone before the exit changes the room, so none is left in a kept room"},
    };
    return rules;
}

std::vector<std::string> check_order(const eng::Catalogue& cat) {
    std::vector<std::string> faults;
    for (const OrderRule& r : order_rules()) {
        const int a = cat.object_named(r.first);
        const int b = cat.object_named(r.second);
        // A name the catalogue lacks is itself a fault, so renaming or removing a type means
        // changing its rule too. If both are absent, the first is the one reported.
        if (a < 0 || b < 0) {
            faults.push_back(std::string("order rule needs the object ") + (a < 0 ? r.first : r.second));
            continue;
        }
        // Each offending pair gives its own message, so one rule over a family can give several.
        // With the first type at 12 and the second at 10, 12 >= 10 is a fault. Equality is one
        // too, since a type on both sides cannot run before itself.
        for (int x : members(cat, a, r.first_family))
            for (int y : members(cat, b, r.second_family))
                if (x >= y) {
                    const auto& ox = cat.objects[static_cast<std::size_t>(x)];
                    const auto& oy = cat.objects[static_cast<std::size_t>(y)];
                    faults.push_back(std::string(r.stage) + ": " + ox.name + " (" + std::to_string(x) +
                                     ") must come before " + oy.name + " (" + std::to_string(y) + "): " + r.why);
                }
    }
    return faults;
}

}  // namespace assets

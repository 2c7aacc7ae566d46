#!/usr/bin/env python3
"""Writes data/rooms/31_rm_13_robbery.json: the hold-up of the caravan on a
desert road. The hero comes in at the south-west corner, where the hidden way
out lies, in a gully a rocky ridge hides from every bandit's eyes; the road climbs north-east to the caravan's broken cart, two bandits
quarrelling on either side of it, the others walking their rounds or watching
the road; the chest they are after stands beyond, at the room's north edge,
with the trigger that shows the way out in front of it. Rocks and cacti lie
off the road. Also writes the four rounds the bandits walk (path39, path41,
path42, path43), each from the bandit's own place and back to it so that one
round follows on from the last."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from placing import floors, inst, room_file, set_paths, wall, write  # noqa: E402

W, H = 4000, 3600
PIECE = 256
RIDGE_X, RIDGE_Y, RIDGE_GAP_Y = 1100, 2200, 3200
PATHS = {
    # The bandit on the east watching the road behind the caravan.
    "path43": [[3522, 1218], [3750, 1100], [3750, 1500], [3522, 1500], [3522, 1218]],
    # Round the cart and back, from the cart's south side.
    "path42": [[2178, 1404], [2700, 1404], [2700, 1600], [2178, 1600], [2178, 1404]],
    # Down the road to the south and back.
    "path41": [[2880, 2179], [2500, 2500], [2200, 2500], [2880, 2179]],
    # The shotgunner on the far west flank.
    "path39": [[309, 928], [700, 928], [700, 1400], [309, 1400], [309, 928]],
}


def desert():
    out = floors(W, H, 512)
    out += wall(0, 32, W, 32, PIECE)
    out += wall(0, H - 32, W, H - 32, PIECE)
    out += wall(32, 64, 32, H - 64, PIECE)
    out += wall(W - 32, 64, W - 32, H - 64, PIECE)
    # The caravan: the broken cart between the quarrelling two, its wheel off,
    # the second cart and the horses ahead of it.
    out += [inst("o_broken_trolley", 2405, 1000), inst("o_wheel", 2420, 1250),
            inst("o_cart_3", 2950, 800, angle=90), inst("o_horse", 3250, 800, angle=90),
            inst("o_horse_2", 2000, 750, angle=270), inst("o_box", 2700, 1200), inst("o_bag_1", 2250, 900)]
    # The ridge that hides the hero's gully from the whole hold-up: along its
    # north and east sides, open to the east at its southern end.
    out += wall(64, RIDGE_Y, RIDGE_X, RIDGE_Y, PIECE)
    out += wall(RIDGE_X, RIDGE_Y, RIDGE_X, RIDGE_GAP_Y, PIECE)
    # Rocks and brush off the road.
    out += [inst("o_rock_1", 1250, 2900), inst("o_rock_2", 800, 2330), inst("o_rock_3", 1800, 2000),
            inst("o_rock_4", 3400, 2800), inst("o_rocks", 1500, 1200), inst("o_rock_1", 3600, 400),
            inst("o_flora", 1000, 1800), inst("o_flora", 2600, 3100), inst("o_flora", 3700, 2300),
            inst("o_broken_tree", 400, 2000), inst("o_stump", 1400, 400), inst("o_rock_2", 3100, 3300)]
    return out


def rm_13_robbery():
    fixed = {
        1: inst("o_player", 509, 3280),
        2: inst("o_selection_room", 173, 3443, code="gml_RoomCC_rm_13_robbery_871_Create"),
        3: inst("o_enemy", 3522, 1218, code="gml_RoomCC_rm_13_robbery_872_Create"),
        4: inst("o_enemy", 2557, 1091, angle=170, code="gml_RoomCC_rm_13_robbery_873_Create"),
        6: inst("o_enemy", 2253, 1103, angle=10, code="gml_RoomCC_rm_13_robbery_874_Create"),
        7: inst("o_enemy", 2880, 2179, code="gml_RoomCC_rm_13_robbery_875_Create"),
        8: inst("o_shotgun_enemy", 3891, 1771, angle=270, code="gml_RoomCC_rm_13_robbery_876_Create"),
        17: inst("o_shotgun_enemy", 309, 928, angle=95, code="gml_RoomCC_rm_13_robbery_877_Create"),
        82: inst("o_enemy", 2178, 1404, code="gml_RoomCC_rm_13_robbery_878_Create"),
        83: inst("o_enemy", 3342, 1829, angle=350, code="gml_RoomCC_rm_13_robbery_879_Create"),
    }
    filler = desert()
    filler += [inst("o_chest", 2512, 581, 0.8, 0.8, angle=90), inst("o_transition_trigger", 2323, 591, 2, 2)]
    return room_file(31, "rm_13_robbery", W, H, fixed, filler, 1, persistent=True)


if __name__ == "__main__":
    data = sys.argv[1] if len(sys.argv) > 1 else "data"
    write(os.path.join(data, "rooms", "31_rm_13_robbery.json"), rm_13_robbery())
    set_paths(os.path.join(data, "paths.json"), PATHS)

#!/usr/bin/env python3
"""Writes data/rooms/29_rm_12_Laredo.json: the closed gate of the second town.
The road comes in from the north, where the hero arrives and the way back to
the map lies beside him; it runs south past the travellers' camp, their carts,
horses and fires, to the town's wall across the south of the room, its gate
shut, two guards before it. Sergio waits on the west side of the road, Henry on
the east, the old trader at his counter near the east edge, two sleepers on
their bedrolls by the west edge. The room's size, the hero's place and every
person, the roofs, the exit and the trigger are fixed; the rest is ours."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from placing import floors, inst, room_file, wall, write  # noqa: E402

W, H = 3000, 4700
PIECE = 256
TOWN_WALL = 4100       # the town's wall, its gate shut, across the room


def gate():
    out = floors(W, H)
    out += wall(0, 32, W, 32, PIECE)
    out += wall(32, 64, 32, H - 64, PIECE)
    out += wall(W - 32, 64, W - 32, H - 64, PIECE)
    out += wall(0, TOWN_WALL, W, TOWN_WALL, PIECE)
    # The camp along the road: carts, horses, fires, barrels; clear of the road
    # down the middle and of everyone who stands there.
    out += [inst("o_cart", 1700, 1200, angle=90), inst("o_horse", 1750, 1500, angle=90),
            inst("o_cart_2", 500, 1500), inst("o_horse_2", 450, 1800, angle=270),
            inst("o_fireplace", 1500, 2450), inst("o_firewood", 1600, 2550),
            inst("o_cart_3", 2300, 2900, angle=90), inst("o_horse", 2100, 3050, angle=90),
            inst("o_barrel_vertical", 2850, 2300), inst("o_barrel_vertical", 2850, 2380),
            inst("o_box", 2850, 2750), inst("o_box", 400, 3400), inst("o_cart", 600, 3700),
            inst("o_fireplace", 700, 2650), inst("o_bag_1", 1350, 3300), inst("o_barrel_vertical", 2700, 3800),
            inst("o_fence_1", 2500, 600), inst("o_fence_1", 2700, 600), inst("o_rock_2", 400, 400),
            inst("o_rock_3", 2600, 1200), inst("o_garbage", 2000, 3600)]
    return out


def rm_12_Laredo():
    fixed = {
        1: inst("o_player", 1410, 876),
        8: inst("o_roof_4", 1725, 4935, angle=50, code="gml_RoomCC_rm_12_Laredo_855_Create"),
        9: inst("o_roof_qadro", 3609, 3830, 1.2, 1.5, angle=300, code="gml_RoomCC_rm_12_Laredo_856_Create"),
        88: inst("o_serhio", 735, 2245, code="gml_RoomCC_rm_12_Laredo_857_Create"),
        132: inst("o_NPC", 2592, 3360, angle=110, code="gml_RoomCC_rm_12_Laredo_858_Create"),
        133: inst("o_NPC", 1845, 3805, angle=100, code="gml_RoomCC_rm_12_Laredo_859_Create"),
        158: inst("o_NPC", 1482, 3138, angle=500, code="gml_RoomCC_rm_12_Laredo_860_Create"),
        161: inst("o_NPC", 1130, 2724, angle=100, code="gml_RoomCC_rm_12_Laredo_861_Create"),
        162: inst("o_NPC", 1199, 2106, angle=350, code="gml_RoomCC_rm_12_Laredo_862_Create"),
        163: inst("o_NPC", 925, 898, angle=350, code="gml_RoomCC_rm_12_Laredo_863_Create"),
        164: inst("o_selection_room", 1286, 635, code="gml_RoomCC_rm_12_Laredo_864_Create"),
        262: inst("o_sleep_2", 149, 1844, angle=100, code="gml_RoomCC_rm_12_Laredo_865_Create"),
        266: inst("o_sleep_1", 134, 1230, code="gml_RoomCC_rm_12_Laredo_866_Create"),
        315: inst("o_NPC", 2728, 2550, angle=500, code="gml_RoomCC_rm_12_Laredo_867_Create"),
    }
    filler = gate()
    filler += [inst("o_henry", 2393, 1983, angle=100), inst("o_demo_carpett", 2480, 2350, angle=140),
               inst("o_transition_trigger", 992, 2475, 3, 3)]
    return room_file(29, "rm_12_Laredo", W, H, fixed, filler, 1, persistent=True)


if __name__ == "__main__":
    data = sys.argv[1] if len(sys.argv) > 1 else "data"
    write(os.path.join(data, "rooms", "29_rm_12_Laredo.json"), rm_12_Laredo())

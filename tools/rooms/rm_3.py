#!/usr/bin/env python3
"""Writes data/rooms/15_rm_3.json: the stables.

The hero comes in on the north lane. West of him the lane is walled off; east
of him a fence closes off the gang's yard but for one gate, through which a
lookout can be seen. The way on is through the stable in front of him: in by
its north door, out by its west door into the back yard, down past the pigsty
and along the south fence to the way out in the south-east corner, below the
yard where the gang stands arguing."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from town import Room  # noqa: E402

R = Room(15, "rm_3", 2995, 3250, hero_place=74, seed=1501)

R.enclose(200)

# The stable: four horses in their stalls along the west wall, hay and tack in
# the aisle, a door north onto the lane and one west onto the back yard.
R.building(1000, 400, 2000, 1500, gaps=[("n", 1700, 1820), ("w", 1300, 1420), ("e", 700, 1076)], roof="o_roof_3")
R.door("n", 1700, 384, "o_wood_door")
R.door("w", 984, 1300, "o_wood_door")
R.put("o_glass", 2016, 890)
for y in (550, 780, 1010, 1200):
    R.put("o_horse", 1200, y, angle=90)
for y in (665, 895, 1105):
    R.put("o_fence_2", 1110, y)
R.put("o_bucket", 1450, 560)
R.put("o_bucket", 1450, 1010)
R.put("o_boards_1", 1900, 1450)
R.put("o_barrel_vertical", 1940, 460)
R.put("o_box", 1930, 620)
R.put("o_firewood", 1600, 1440)
# The lane west of the hero is walled off; the back yard lies behind the stable.
R.wall(-200, 368, 1000, 400)
R.wall(950, -200, 990, 368)

# The fence that closes the gang's yard off the lane, with its one gate.
for x in range(2032, 3000, 200):
    if x != 2232:
        R.put("o_fence_1", x + 100, 615)
R.put("o_fence_1", 2332, 615, 0.34, 1)  # the short piece beside the gate

# The gang's yard: a cart of dynamite crates, barrels, a trough.
R.put("o_cart", 2800, 1500, angle=90)
R.put("o_tnt_box", 2700, 1250)
R.put("o_tnt_box", 2820, 1250)
R.put("o_barrel_vertical", 2200, 1800)
R.put("o_barrel_vertical", 2200, 1920)
R.put("o_b_barrel_landscape", 2700, 1750)
R.put("o_bench", 2400, 2380)

# The hay barn between the yard and the pigsty, so the gang cannot see the back way.
R.building(1500, 1900, 2100, 2500, gaps=[("w", 2300, 2420)], roof="o_roof_2")
R.door("w", 1484, 2300)
R.put("o_boards_2", 1700, 2000)
R.put("o_box", 2030, 1970)
R.put("o_box", 2030, 2100)
R.put("o_set_tools", 1800, 2420)

# The pigsty: a fenced pen with its gate on the north side, the trough inside.
for x in (650, 850, 1050):
    R.put("o_fence_3", x + 100, 2900)
    if x != 850:
        R.put("o_fence_3", x + 100, 2500)
for y in (2500, 2700):
    R.put("o_fence_3", 650, y + 100, angle=90)
    R.put("o_fence_3", 1250, y + 100, angle=90)
R.door("n", 850, 2500, "o_door")
R.put("o_bath", 1150, 2800, 0.6, 0.6)

# The back yard and the south lane.
R.put("o_well", 400, 700)
R.put("o_WC", 100, 1900)
R.put("o_broken_trolley", 600, 1700)
R.put("o_stump", 300, 2300)
R.put("o_garbage", 400, 1500)
R.put("o_box", 1900, 3180)
R.put("o_barrel_vertical", 2050, 3190)
R.put("o_fence_1", 2300, 2700)
R.put("o_fence_1", 2300, 2700, angle=90)
R.ground(500, 650)  # the dirt of the streets and yards

# Patrols: the lookout leaves the gate and stops by the cart; the one by the
# pigsty walks round it; the one in the south-east walks his corner.
R.path("path4", [(2406, 1072), (2406, 1250), (2500, 1250), (2500, 1600)])
R.path("path7", [(484, 2920), (484, 2400), (1350, 2400), (1350, 3100), (484, 3100), (484, 2920)])
R.path("path8", [(2846, 2612), (2550, 2612), (2550, 2850), (2846, 2850), (2846, 2612)])

# Two of the gang stand before the hero in the room's order: their routines
# read the stored 90 steps a second.
R.fixed("o_enemy", 2830, 2085, angle=165, code="gml_RoomCC_rm_3_760_Create", before_hero=True)
R.fixed("o_enemy", 484, 2920, angle=95, code="gml_RoomCC_rm_3_761_Create", before_hero=True)
R.place_hero(1946, 142)
R.fixed("o_enemy", 2809, 1835, angle=195, code="gml_RoomCC_rm_3_762_Create")
R.fixed("o_enemy", 2462, 2140, angle=10, code="gml_RoomCC_rm_3_763_Create")
R.fixed("o_enemy", 2568, 1960, code="gml_RoomCC_rm_3_764_Create")
R.fixed("o_enemy", 2406, 1072, angle=100, code="gml_RoomCC_rm_3_765_Create")
R.fixed("o_enemy", 2278, 1428, angle=280, code="gml_RoomCC_rm_3_766_Create")
R.fixed("o_enemy", 2476, 1770, code="gml_RoomCC_rm_3_767_Create")
R.fixed("o_enemy", 2846, 2612, angle=10, code="gml_RoomCC_rm_3_768_Create")
R.fixed("o_thinkring", 1094, 144, code="gml_RoomCC_rm_3_769_Create")
R.fixed("o_thinkring", 2324, 162, code="gml_RoomCC_rm_3_770_Create")
R.fixed("o_thinkring", 144, 1122, code="gml_RoomCC_rm_3_771_Create")
R.fixed("o_selection_room", 2876, 3068)
R.fixed("o_sleep_1", 1800, 1300, angle=90)

R.scatter("o_pig", 7, (700, 2550, 1200, 2850), 0.7, 0.7)
R.scatter("o_fly", 81, (100, 450, 2900, 3150))
R.scatter("o_rat", 4, (100, 1600, 1400, 3100))
R.scatter("o_bird", 3, (100, 500, 900, 1300))
R.animal("o_underwear", 1300, 1460, 0.7, 1, 5)
R.animal("o_underwear", 200, 2600, 1, 1, 80)

R.write()

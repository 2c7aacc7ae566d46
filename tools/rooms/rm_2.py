#!/usr/bin/env python3
"""Writes data/rooms/13_rm_2.json: the slums with the poker table.

The hero comes in on the north street, right behind the card house: three
bandits play at its table, within earshot but out of sight behind its north
wall. The way on runs down the east side, past a whistling bandit in the yard,
to the stable gate in the south-east, watched by the fat man with the coach
gun. Shacks and an outhouse fill the west."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from town import Room  # noqa: E402

R = Room(13, "rm_2", 2600, 3000, hero_place=0, seed=1301)

R.enclose(200)

# The card house: the table in the middle, its one door in the west wall and
# a window onto the east lane.
R.building(1350, 300, 2100, 900, gaps=[("w", 740, 860), ("e", 400, 776)], roof="o_roof_3")
R.door("w", 1334, 740, "o_wood_door")
R.put("o_glass", 2116, 590)
R.put("o_table", 1690, 560, 0.8, 0.8)
R.put("o_bar_cards", 1690, 560)
R.put("o_bar_cup", 1650, 530)
R.put("o_bar_cup", 1740, 600)
R.put("o_cupboard", 1450, 345)
R.put("o_barrel_vertical", 2040, 360)
R.put("o_box", 2030, 820)
R.put("o_chair_2", 1420, 620, angle=30)
R.put("o_broken_chair", 1500, 800)

# North-west shack on the street, a sleeper inside.
R.building(850, 100, 1250, 450, gaps=[("s", 1000, 1120)], roof="o_roof_2")
R.door("s", 1000, 466)
R.put("o_table_2", 1170, 200, 0.6, 0.6)
R.put("o_barrel_vertical", 1190, 390)

# The middle shack: it hides the west from the street.
R.building(750, 1150, 1250, 1550, gaps=[("n", 950, 1070)], roof="o_roof")
R.door("n", 950, 1134)
R.put("o_table", 1100, 1400)
R.put("o_chair_1", 980, 1420)
R.put("o_cupboard", 850, 1500)

# The smoker's shack, with the outhouse he stands downwind of.
R.building(200, 1750, 550, 2050, gaps=[("e", 1850, 1970)], roof="o_roof_4")
R.door("e", 566, 1850)
R.put("o_bed_1", 300, 1900)
R.put("o_WC", 760, 1990)

# The drunk's yard in the west: crates and barrels he hides his tequila among.
R.put("o_box", 120, 420)
R.put("o_barrel_vertical", 720, 470)
R.put("o_b_barrel_landscape", 420, 1080)
R.put("o_tnt_box", 700, 1000)

# The yard in the middle: a cart and the well.
R.put("o_well", 1600, 1250)
R.put("o_cart", 1500, 1900, angle=90)
R.put("o_boards_1", 1700, 2100)
R.put("o_firewood", 1300, 2200)

# The stable gate: fences round the hitching post, the horse tied there, the
# way through in the south-east.
for x in range(1500, 2700, 200):
    if x not in (1900, 2100):  # the gap to the gate
        R.put("o_fence_1", x + 100, 2560)
R.put("o_fence_3", 1490, 2700, angle=90)
R.put("o_fence_3", 1490, 2900, angle=90)
R.put("o_horse", 2450, 2780)
R.put("o_bucket", 2330, 2700)
R.put("o_box", 2580, 2250)
R.put("o_barrel_vertical", 2580, 2390)
R.put("o_trolley", 1200, 2700)
R.ground(520, 600)  # the dirt of the streets and yards

R.path("path38", [(223, 595), (223, 900), (600, 900), (600, 595), (223, 595)])
R.path("path9", [(1891, 1394), (2300, 1394), (2300, 1700), (1891, 1700), (1891, 1394)])

R.place_hero(1753, 124)
R.fixed("o_shotgun_enemy", 2204, 2404, code="gml_RoomCC_rm_2_740_Create")
R.fixed("o_enemy", 605, 2132, code="gml_RoomCC_rm_2_741_Create")
R.fixed("o_enemy", 1729, 707, angle=115, code="gml_RoomCC_rm_2_742_Create")
R.fixed("o_enemy", 1536, 424, angle=270, code="gml_RoomCC_rm_2_743_Create")
R.fixed("o_enemy", 1819, 444, angle=250, code="gml_RoomCC_rm_2_744_Create")
R.fixed("o_enemy", 223, 595, code="gml_RoomCC_rm_2_745_Create")
R.fixed("o_enemy", 1891, 1394, code="gml_RoomCC_rm_2_746_Create")
R.fixed("o_thinkring", 1945, -59, code="gml_RoomCC_rm_2_747_Create")
R.fixed("o_thinkring", -25, 1373, code="gml_RoomCC_rm_2_748_Create")
R.fixed("o_thinkring", 2061, 2623, code="gml_RoomCC_rm_2_749_Create")
R.fixed("o_selection_room", 2044, 2738)
R.fixed("o_sleep_2", 960, 280)

R.scatter("o_fly", 17, (100, 100, 2500, 2900))
R.scatter("o_rat", 10, (100, 1000, 2500, 2900))
R.scatter("o_bird", 6, (100, 2300, 1400, 2900))
R.animal("o_underwear", 380, 1710, 0.9, 1, 350)

R.write()

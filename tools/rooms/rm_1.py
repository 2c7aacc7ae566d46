#!/usr/bin/env python3
"""Writes data/rooms/11_rm_1.json: the slums with the cartridge trader.

The hero comes in on the north street. West of him stands the trader's shed,
the bag inside and the fat drunk with his coach gun walking round it; south of
him the trader's store, front door on the street, back door on the yard behind;
the yard leads south to the way out. Shacks fill the west."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from town import Room  # noqa: E402

R = Room(11, "rm_1", 3000, 2600, hero_place=106, seed=1101)

R.enclose(100)

# The trader's shed: the bag lies inside; its door opens south onto the yard
# the fat man walks.
R.building(640, 230, 1060, 520, gaps=[("s", 780, 900)], roof="o_roof_2")
R.door("s", 780, 536)
R.put("o_box", 710, 300)
R.put("o_box", 990, 300)
R.put("o_barrel_vertical", 700, 460)
R.put("o_bag_1", 990, 460)

# The trader's store: counter facing the front door, shelves behind him, the
# back door to the yard in the south wall.
R.building(1560, 760, 2160, 1240, gaps=[("n", 1790, 1910), ("s", 1980, 2100), ("e", 810, 1186)], roof="o_roof_3")
R.door("n", 1790, 744, "o_wood_door")
R.door("s", 1980, 1256, "o_wood_door")
R.put("o_bar", 1850, 890, 0.4, 0.5)
R.put("o_shelf", 1660, 1195)
R.put("o_shelf", 1840, 1195)
R.put("o_cupboard", 1600, 1000, angle=270)
R.put("o_barrel_vertical", 2100, 820)
R.put("o_box", 2090, 960)
R.put("o_tnt_box", 2090, 1090)
R.put("o_glass", 2176, 1000)  # the east window, onto the lane

# East shack across the lane from the store, a revolver left on its floor.
R.building(2450, 400, 2850, 850, gaps=[("w", 560, 680)], roof="o_roof")
R.door("w", 2434, 560)
R.put("o_table", 2700, 560)
R.put("o_chair_1", 2700, 690)
R.put("o_bed_1", 2780, 760, angle=90)
R.put("o_cupboard", 2650, 430)

# The slums in the west: three shacks, two of them with a sleeper.
R.building(150, 1250, 550, 1650, gaps=[("n", 300, 420)], roof="o_roof_2")
R.door("n", 300, 1234)
R.put("o_table_2", 450, 1570, 0.6, 0.6)
R.put("o_chair_2", 330, 1560)
R.building(700, 1350, 1150, 1750, gaps=[("e", 1500, 1620)], roof="o_roof_4")
R.door("e", 1166, 1500)
R.put("o_barrel_vertical", 760, 1410)
R.put("o_box", 1080, 1410)
R.building(250, 1950, 650, 2350, gaps=[("n", 400, 520)], roof="o_roof")
R.door("n", 400, 1934)
R.put("o_table", 500, 2220)
R.put("o_chair_1", 380, 2220)
R.put("o_bench", 450, 2020)

# The back yard behind the store: fenced off from the slums but for one gap,
# crates and a cart by the fence, the way out in its south-east.
for y in range(1300, 2600, 200):
    if y != 1900:  # the gap to the slums
        R.put("o_fence_1", 1460, y + 100, angle=90)
R.put("o_cart", 2800, 1500)
R.put("o_box", 2850, 2000)
R.put("o_box", 2850, 2140)
R.put("o_b_barrel_landscape", 1600, 2300)
R.put("o_trolley", 2700, 2300, angle=90)
R.put("o_boards_1", 1700, 1500)
R.put("o_firewood", 2500, 1400)

# The street in the north: a well, barrels and a bench by the houses.
R.put("o_well", 2600, 200)
R.put("o_barrel_vertical", 1300, 60)
R.put("o_barrel_vertical", 1410, 60)
R.put("o_bench", 2450, 40)
# A woodshed between the street and the shed yard.
R.building(1200, 330, 1450, 520, gaps=[("s", 1260, 1380)], roof="o_roof_4")
R.door("s", 1260, 536)
R.put("o_firewood", 1300, 400)
R.put("o_WC", 300, 600)
R.put("o_garbage", 1250, 300)
R.put("o_bucket", 1530, 450)
R.put("o_boards_2", 430, 900)
R.ground(500, 650)  # the dirt of the streets and yards

# Patrols: the fat man round his shed, the bandit round the back yard.
R.path("path21", [(564, 590), (564, 800), (1100, 800), (1100, 590), (564, 590)])
R.path("path37", [(2106, 1765), (2106, 2100), (2600, 2100), (2600, 1765), (2106, 1765)])

# The hero and what the routines configure, in their order.
R.place_hero(1654, 148, "gml_RoomCC_rm_1_721_Create")
R.fixed("o_shotgun_enemy", 564, 590, code="gml_RoomCC_rm_1_722_Create")
R.fixed("o_enemy", 2106, 1765, angle=250, code="gml_RoomCC_rm_1_723_Create")
R.fixed("o_trader", 1850, 998, code="gml_RoomCC_rm_1_724_Create")
R.fixed("o_quest_NPC", 2188, 126, code="gml_RoomCC_rm_1_725_Create")
R.fixed("o_quest_thing", 833, 369, code="gml_RoomCC_rm_1_726_Create")
R.fixed("o_thinkring", 1654, 10, code="gml_RoomCC_rm_1_727_Create")
R.fixed("o_thinkring", 1614, 410, code="gml_RoomCC_rm_1_728_Create")
R.fixed("o_thinkring", 183, 1060, code="gml_RoomCC_rm_1_729_Create")
R.fixed("o_thinkring", 2219, 2480, code="gml_RoomCC_rm_1_730_Create")
R.fixed("o_selection_room", 2214, 2450)
R.fixed("o_sleep_2", 330, 1450, angle=90)
R.fixed("o_sleep_1", 950, 1620, angle=90)
R.fixed("o_ammo_pistol", 2560, 780, angle=30)

# Life and litter.
R.scatter("o_fly", 14, (100, 100, 2900, 2500))
R.scatter("o_rat", 6, (100, 900, 2900, 2500))
R.scatter("o_bird", 4, (1200, 300, 2900, 700))
R.animal("o_underwear", 2300, 420, 0.8, 1, 15)
for x, y in ((470, 1180), (500, 1200), (455, 1215)):  # a bottle smashed by the shack door
    R.animal("o_bottle_part", x, y)
for y in range(700, 940, 30):  # a window once smashed at the edge of town
    R.animal("o_glass_part", R.rng.choice((-6, 0, 5)), y)
for x, y in ((2190, 1010), (2205, 960), (2230, 1040), (2195, 1080)):
    R.animal("o_glass_part", x, y)

R.write()

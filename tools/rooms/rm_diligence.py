#!/usr/bin/env python3
"""Writes data/rooms/32_rm_diligence.json: the arena, an open field fenced by
rock. A ranch stands in the middle with its barn and corral, a wagon camp in the
north-west round the bedroll sleeper, a burnt-out homestead in the south-west,
a quarry in the north-east and a graveyard in the south-east; carts, barrels,
rocks and fences give cover between them. The corners, where the hero starts,
are left open, and nobody stands within 1200 px of one but the man in the
south-west, who looks away from it.

The room's order is fixed in places: five enemies and the bedroll before the
hero, the hero at 147, seventeen enemies from 176 to 487, the last one at 487."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from town import Room  # noqa: E402

W = H = 8000
HERO = 147


class Arena(Room):
    """The town builder with the cast at fixed orders of the room."""

    def __init__(self):
        super().__init__(32, "rm_diligence", W, H, hero_place=HERO, seed=3201)
        self.at = {}

    def at_order(self, order, obj, x, y, angle=0, code=None):
        assert order not in self.at, order
        self.at[order] = self.inst(obj, x, y, angle=angle, code=code)
        self.checked.append((f"{obj} ({x}, {y}) at {order}", x, y))

    def order(self):
        self.at[HERO] = self.hero
        rest = self.scenery + self.life
        total = len(self.at) + len(rest)
        assert total > max(self.at), (total, max(self.at))
        return [self.at[i] if i in self.at else rest.pop(0) for i in range(total)]


A = Arena()
rng = A.rng

A.ground(1000, 1000)
A.enclose(150)

# The ranch in the middle: the house, the barn east of it, the corral south.
A.building(3300, 3300, 3900, 3800, gaps=[("s", 3500, 3620), ("n", 3700, 3820)], roof="o_roof_2")
A.door("s", 3500, 3816, "o_wood_door")
A.door("n", 3700, 3284, "o_wood_door")
A.put("o_table", 3450, 3450)
A.put("o_chair_1", 3450, 3560)
A.put("o_bed_1", 3800, 3400)
A.put("o_cupboard", 3360, 3700, angle=270)
A.put("o_fireplace", 3820, 3720)
A.building(4600, 3200, 5300, 3900, gaps=[("w", 3480, 3620), ("e", 3480, 3620)], roof="o_roof_3")
A.put("o_firewood", 4700, 3300)
A.put("o_boards_1", 5150, 3300)
A.put("o_box", 4700, 3800)
A.put("o_box", 4840, 3800)
A.put("o_b_barrel_landscape", 5180, 3780)
A.put("o_horse", 5000, 3350)
# The corral: a fence square with a gate gap in the north, horses inside.
for x in range(3200, 4400, 200):
    if x != 3800:
        A.put("o_fence_1", x + 100, 4500)
    A.put("o_fence_1", x + 100, 5300)
for y in range(4500, 5300, 200):
    A.put("o_fence_1", 3200, y + 100, angle=90)
    A.put("o_fence_1", 4400, y + 100, angle=90)
A.put("o_horse_2", 3500, 4900, angle=30)
A.put("o_horse", 4050, 4800, angle=300)
A.put("o_trolley", 3700, 5150, angle=90)
A.put("o_well", 4100, 4100)

# The wagon camp in the north-west: three wagons in a half ring, the fire, crates.
A.put("o_cart", 2500, 2200, angle=60)
A.put("o_cart_2", 3000, 2050, angle=0)
A.put("o_cart", 3450, 2300, angle=300)
A.put("o_firewood", 2950, 2750)
A.put("o_box", 2650, 2700)
A.put("o_box", 2520, 2800)
A.put("o_barrel_vertical", 3300, 2650)
A.put("o_bucket", 3150, 2780)

# The burnt-out homestead in the south-west: broken walls, a toppled trolley.
A.wall(1300, 5700, 1700, 5732)
A.wall(1900, 5700, 2100, 5732)
A.wall(1300, 5732, 1332, 6200)
A.wall(2068, 5900, 2100, 6300)
A.wall(1500, 6268, 2100, 6300)
A.put("o_broken_table", 1600, 5950)
A.put("o_broken_chair", 1750, 6050)
A.put("o_broken_trolley", 1100, 6400, angle=20)
A.put("o_broken_tree", 850, 5600)
A.put("o_b_barrel_landscape", 1900, 6500, angle=45)

# The quarry in the north-east: rock walls and loose rocks, the cart of stone.
A.put("o_rock_wall", 6300, 1300)
A.put("o_rock_wall", 6900, 1700, angle=90)
A.put("o_rock_wall_2", 5900, 1900)
A.put("o_cart_2", 6300, 2300, angle=90)
A.put("o_pick", 6450, 2100)
A.put("o_shovel", 6100, 2150)
for x, y, k in ((5700, 1300, 1), (6000, 2500, 2), (7000, 2400, 3), (6600, 2700, 4), (5500, 2200, 2)):
    A.put(f"o_rock_{k}", x, y)

# The graveyard in the south-east: a fence, graves in rows, the gallows.
for x in range(5600, 6800, 200):
    A.put("o_fence_2", x + 100, 5600)
    if x != 6000:
        A.put("o_fence_2", x + 100, 6600)
for y in range(5600, 6600, 200):
    A.put("o_fence_2", 5600, y + 100, angle=90)
    A.put("o_fence_2", 6800, y + 100, angle=90)
for i, x in enumerate(range(5800, 6700, 180)):
    A.put(("o_grave", "o_grave_2", "o_grave_3", "o_grave_4")[i % 4], x, 5850)
    A.put(("o_grave_3", "o_grave_4", "o_grave", "o_grave_2")[i % 4], x, 6250)
A.put("o_gallows", 6200, 7100)

# A shack on the west side and a shed on the east, each a place to hide.
A.building(900, 3300, 1300, 3700, gaps=[("e", 3440, 3560)], roof="o_roof_4")
A.door("e", 1316, 3440)
A.put("o_bed_2", 980, 3400)
A.put("o_table_2", 1150, 3620, 0.6, 0.6)
A.building(6800, 3300, 7200, 3700, gaps=[("w", 3440, 3560)], roof="o_roof")
A.door("w", 6784, 3440)
A.put("o_chest", 7100, 3400)
A.put("o_tnt_box", 7100, 3620)

# Cover over the open field between the places: barrels, crates, carts, stumps, rocks.
cover = [
    ("o_cart", 2000, 1200, 30), ("o_barrel_vertical", 4500, 1100, 0), ("o_barrel_vertical", 4620, 1130, 0),
    ("o_box", 4300, 2600, 0), ("o_box", 4430, 2640, 15), ("o_stump", 1700, 2700, 0), ("o_rock_1", 1100, 1800, 0),
    ("o_rock_3", 2900, 1300, 0), ("o_cart_2", 5600, 2900, 80), ("o_stump", 5400, 4700, 0),
    ("o_rock_2", 6200, 4800, 0), ("o_b_barrel_landscape", 7100, 5000, 0), ("o_box", 2500, 4600, 0),
    ("o_box", 2630, 4620, 0), ("o_rock_4", 2700, 5300, 0), ("o_cart", 3000, 6300, 120),
    ("o_barrel_vertical", 4300, 6300, 0), ("o_barrel_vertical", 4420, 6330, 0), ("o_rock_1", 4800, 7000, 0),
    ("o_stump", 3600, 7100, 0), ("o_broken_tree", 2200, 7000, 0), ("o_rock_3", 5300, 6000, 0),
    ("o_trolley", 5100, 5200, 45), ("o_box", 1500, 4600, 0), ("o_rock_2", 800, 4600, 0),
    ("o_stump", 7300, 2600, 0), ("o_broken_tree", 4200, 1900, 0), ("o_rock_4", 3000, 900, 0),
    ("o_cart_2", 5200, 800, 100), ("o_rock_1", 6800, 6000, 0), ("o_b_barrel_landscape", 2100, 3300, 90),
]
for obj, x, y, a in cover:
    A.put(obj, x, y, angle=a)

# Grass, stones and wheels left lying about: flat, nothing to stop at.
for _ in range(180):
    x, y = rng.uniform(300, 7700), rng.uniform(300, 7700)
    A.put(rng.choice(("o_rocks", "o_rocks", "o_flora", "o_wheel", "o_boards_2")), round(x), round(y),
          angle=rng.randrange(360))

# The cast, in the room's order. Before the hero: five awake enemies and the bedroll.
A.at_order(28, "o_enemy", 4610, 2347)
A.at_order(37, "o_enemy", 4321, 4293)
A.at_order(39, "o_enemy", 447, 5998)
A.at_order(47, "o_enemy", 2263, 3856)
A.at_order(107, "o_sleep_1", 2903, 2517, angle=300, code="gml_RoomCC_rm_diligence_880_Create")
A.at_order(113, "o_enemy", 6927, 4373)
A.place_hero(800, 566, "gml_RoomCC_rm_diligence_881_Create")
# After him: sixteen more at the places, by their cover, then the last one.
later = [
    (3600, 3550), (3560, 4000), (4800, 3550), (5450, 3600), (3800, 4850),   # the ranch and its corral
    (2750, 2450), (3150, 2550),                                              # the camp's fire
    (1800, 6150), (2350, 6100),                                              # the homestead
    (6400, 1700), (5800, 2400),                                              # the quarry
    (6200, 6050), (6000, 6900),                                              # the graveyard and gallows
    (1100, 3500), (7000, 3500),                                              # the shack and the shed
    (4400, 5800),                                                            # the barrels south
]
for k, (x, y) in enumerate(later):
    A.at_order(176 + 19 * k, "o_enemy", x, y)
A.at_order(487, "o_enemy", 307, 7559, angle=195, code="gml_RoomCC_rm_diligence_882_Create")

# Life: flies over the field, birds, rats round the ranch, pigs by the barn.
A.scatter("o_fly", 50, (300, 300, 7700, 7700))
A.scatter("o_bird", 12, (300, 300, 7700, 7700))
A.scatter("o_rat", 8, (3000, 3000, 5500, 5500))
A.animal("o_pig", 5500, 3300, angle=200)
A.animal("o_pig", 5600, 3450, angle=170)

# The four corners the set-up may put the hero in.
for cx in (588, 7490):
    for cy in (588, 7490):
        A.checked.append((f"the corner ({cx}, {cy})", cx, cy))

A.write()

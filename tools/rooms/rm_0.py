#!/usr/bin/env python3
"""Writes data/rooms/09_rm_0.json, the back yards behind the saloon, and the
four patrol paths its bandits walk (path1, path2, path5, path6 in
data/paths.json).

The hero comes out of the saloon's back door in a corner walled off from the
yard where a bandit is off to the outhouse. An alley runs down the left, behind
two houses, lined with crates; between the houses a yard where two bandits
look for their drunk friend, who lies by the far house. Round the far house's
corner a wicket in the wall lets onto the street, where a sober bandit walks
among drunks and the exit waits. Everything solid comes before the hero, so
that his grid holds it; the rest comes after."""
import json
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from room_json import room, thing, wall, write  # noqa: E402

W, H = 2000, 4300
DIRT = 0x2E4A66  # BGR: dry earth
r = "gml_RoomCC_rm_0_{}_Create".format

HOUSE_1 = (560, 700, 1460, 2000)
HOUSE_2 = (560, 2950, 1460, 3720)
FENCE_Y = 3875          # the wall before the street
WICKET = (700, 820)     # its gap, the wicket standing in it


def crate(x, y, angle=0):
    return thing("o_box", x, y, angle)


def barrel(x, y):
    return thing("o_barrel_vertical", x, y)


solid = [
    wall(0, 0, W, 30), wall(0, 30, 32, H), wall(W - 32, 30, W, H), wall(32, 4290, W - 32, 4322),  # the yards' bounds
    wall(*HOUSE_1), wall(*HOUSE_2),
    # Low stone walls, not fences: far from the hero's view only walls stay
    # active, and these must hide him from the bandits at any distance.
    wall(685, 30, 715, 700),                          # between the hero's corner and the outhouse yard
    wall(32, FENCE_Y - 15, WICKET[0], FENCE_Y + 15), wall(WICKET[1], FENCE_Y - 15, W - 32, FENCE_Y + 15),
    # the hero's corner by the back door
    barrel(250, 70), barrel(520, 80), crate(120, 560),
    # the outhouse yard
    thing("o_WC", 1850, 130), thing("o_bench", 1300, 90), crate(900, 560), crate(1350, 610, 10), barrel(1600, 620),
    # crates behind the first house, along its back wall and the yard's edge
    crate(490, 800), crate(490, 924, 4), crate(100, 1100), crate(490, 1250), crate(100, 1400, 8),
    crate(490, 1450), crate(490, 1700), crate(490, 1824, 3), crate(100, 1900),
    # and across the gap between the houses, with room between them to slip through
    crate(630, 2080), crate(630, 2330), crate(630, 2454, 5), crate(630, 2720), crate(630, 2860, 2),
    barrel(420, 2200), crate(100, 2600),
    # behind the second house
    crate(490, 3100), crate(100, 3300), crate(490, 3620, 6),
    # the yard between the houses
    thing("o_well", 1500, 2500), barrel(1880, 2080), barrel(1880, 2900),
    # the lane down the east side
    thing("o_b_barrel_landscape", 1560, 1000), crate(1900, 1100), thing("o_cart_2", 1800, 1400),
    thing("o_trolley", 1600, 1800), barrel(1900, 3600), crate(1560, 3520),
    # the street
    crate(300, 3960), barrel(1900, 4230), barrel(240, 4240), barrel(420, 3950),
]
assert len(solid) <= 51, len(solid)
decor_before = [thing("o_flora", 200 + 60 * i, 300 + 40 * i) for i in range(51 - len(solid))]

hero_and_routines = [
    thing("o_player", 435, 98),
    thing("o_enemy", 1009, 262, 200, code=r(709)),
    thing("o_enemy", 626, 4132, 180, code=r(710)),
    thing("o_enemy", 971, 2626, code=r(711)),
    thing("o_enemy", 987, 2415, code=r(712)),
    thing("o_roof_qadro", 1217, -548, code=r(713)),
    thing("o_roof_qadro", 2396, -555, code=r(714)),
    thing("o_thinkring", 367, 119, code=r(715)),
    thing("o_thinkring", 633, 54, code=r(716)),
    thing("o_thinkring", 151, 1582, code=r(717)),
    thing("o_thinkring", 335, 3510, code=r(718)),
    thing("o_selection_room", 1496, 4258, code=r(719)),
]

after = [
    # six drunks asleep where they fell: Jimmy by the outhouse yard, Ron by the far house
    thing("o_sleep_1", 1180, 420, 80), thing("o_sleep_1", 1750, 880), thing("o_sleep_1", 1650, 2150, 95),
    thing("o_sleep_3", 1760, 3300), thing("o_sleep_1", 400, 4150, 90), thing("o_sleep_2", 1700, 3990, 270),
    thing("o_WC_door", 1850, 215), thing("o_WC_roof", 1850, 130),
    thing("o_fence_door", (WICKET[0] + WICKET[1]) / 2, FENCE_Y),
    # roofs over the houses, fading as the hero comes near
    thing("o_roof_2", 1010, 1350, xscale=900 / 512) | {"yscale": 1300 / 512},
    thing("o_roof_3", 1010, 3335, xscale=900 / 512) | {"yscale": 770 / 512},
    thing("o_bucket", 1430, 2560), thing("o_firewood", 1700, 620), thing("o_underwear", 1700, 2020),
    thing("o_garbage", 820, 4060), thing("o_broken_bucket", 260, 1250), thing("o_boards_1", 1250, 4120, 15),
]
rng = random.Random(9)
for _ in range(40):  # tufts of dry grass
    after.append(thing("o_flora", rng.randrange(60, W - 60), rng.randrange(60, H - 60), rng.randrange(360)))

instances = solid + decor_before + hero_and_routines + after
root = sys.argv[1] if len(sys.argv) > 1 else "."
write(root + "/data/rooms/09_rm_0.json", room(9, "rm_0", W, H, instances, 51, DIRT))

# The bandits' walks: each starts where its walker stands.
PATHS = {
    "path1": [(1009, 262), (1400, 300), (1700, 330), (1850, 300)],                            # to the outhouse, once
    "path2": [(987, 2415), (1350, 2200), (1800, 2330), (1750, 2750), (1300, 2800), (987, 2415)],  # round the yard
    "path5": [(971, 2626), (1250, 2870), (1600, 2890), (1660, 3150)],                          # to Ron, once
    "path6": [(626, 4132), (1000, 4010), (1450, 4060), (1800, 4150), (1300, 4200), (626, 4132)],  # up and down the street
}
paths_file = root + "/data/paths.json"
lines = open(paths_file, encoding="utf-8").read().split("\n")
for n, line in enumerate(lines):
    s = line.strip().rstrip(",")
    if not s.startswith("{"):
        continue
    entry = json.loads(s)
    if entry["name"] in PATHS:
        entry["points"] = [[x, y, 100] for x, y in PATHS[entry["name"]]]
        lines[n] = " " + json.dumps(entry, ensure_ascii=False) + ("," if line.rstrip().endswith(",") else "")
open(paths_file, "w", encoding="utf-8").write("\n".join(lines))

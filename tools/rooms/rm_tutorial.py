#!/usr/bin/env python3
"""Writes data/rooms/03_rm_tutorial.json: the tutorial, 3400 x 9500, walked from
the top left down to the horse at the bottom right.

The way: the start yard with the first revolver and the shooting range, shut
in on the east by a wall whose gate opens to three broken bottles; the room
beyond, whose way south is a window pane; the east lane with the second
revolver and the sleeper's house; west to an empty shed and down the lane of
the unaware enemy; the room of cupboards; the quest giver's yard; the yard
the patrolling enemy walks, with an outhouse to hide behind; the house, with
fallen furniture for cover; and the last yard, the dynamite, the still enemy,
the horse and the exit.

Every fixed position and routine stays where the game puts it: the hero is
at place 757 of 949, the gate at 766, and the routines are numbered in the
room's order from 648 (the tutorial's first) to 686 (the gate's). Walls, floors,
props and pebbles are ours; nothing random, so the file is the same each time.
The gate and the window pane come after the hero, so the grid his Create makes
(the enemies' routes) leaves both out: each opens in play."""
import json
import os

W, H = 3400, 9500
HERO_PLACE, GATE_PLACE, TOTAL = 757, 766, 949
FIRST_ROUTINE = 648
HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "data", "rooms", "03_rm_tutorial.json")

routine_number = [FIRST_ROUTINE]


def inst(obj, x, y, xscale=1, yscale=1, angle=0, routine=False):
    code = None
    if routine:
        code = "gml_RoomCC_rm_tutorial_%d_Create" % routine_number[0]
        routine_number[0] += 1
    return {"object": obj, "x": x, "y": y, "xscale": xscale, "yscale": yscale, "angle": angle,
            "blend": 16777215, "code": code}


def wall(x1, y1, x2, y2):
    """A wall piece along one axis from (x1, y1) to (x2, y2), 64 px thick."""
    if y1 == y2:
        return inst("o_wall", (x1 + x2) / 2, y1, round(abs(x2 - x1) / 64, 4), 1)
    return inst("o_wall", x1, (y1 + y2) / 2, 1, round(abs(y2 - y1) / 64, 4))


def hwall_with_gap(y, x1, x2, gap1, gap2):
    return [wall(x1, y, gap1, y), wall(gap2, y, x2, y)]


# --- what the game fixes, in the order of its routines --------------------------------
talkers = [(588, 234), (1332, 1148), (1658, 542), (2834, 465), (2578, 1367), (2590, 2343), (564, 2896),
           (1059, 3883), (1344, 4676), (1738, 5794), (1660, 7134), (813, 9248)]
rings = [(336, 1022), (634, 1430), (208, 2518), (208, 2518), (2831, 9135)]
pointers = [(2078, -125), (2762, 327), (2750, 1205), (3042, 2137), (647, 3346), (1364, 3604), (1868, 4111),
            (2963, 4230), (1114, 6091), (1874, 7667), (1706, 8287), (1104, 8806), (3000, 8883)]

fixed = []
fixed += [inst("o_talker", x, y, routine=True) for x, y in talkers]
fixed += [inst("o_thinkring", x, y, routine=True) for x, y in rings]
fixed += [inst("o_pointer", x, y, routine=True) for x, y in pointers]
fixed.append(inst("o_enemy", 1001, 6432, routine=True))  # the patrol
fixed.append(inst("o_enemy", 546, 3665, routine=True))   # the stealth kill
fixed.append(inst("o_enemy", 2450, 9212, routine=True))  # the dynamite's
fixed.append(inst("o_sleep_1", 2924, 2434, angle=350, routine=True))
fixed.append(inst("o_quest_NPC", 1792, 4425, angle=180, routine=True))
fixed.append(inst("o_quest_thing", 2825, 4565, routine=True))
fixed.append(inst("o_selection_room", 2744, 9178, routine=True))
fixed.append(inst("o_rocks", 1680, 6881, routine=True))
fixed.append(inst("o_pointer", 1580, 979))  # number 0: no routine, the first shown
fixed.append(inst("o_ammo_pistol", 1468, 1238))
fixed.append(inst("o_ammo_pistol", 2633, 1514))
fixed.append(inst("o_cupboard", 1241, 3365))
fixed.append(inst("o_cupboard", 1239, 3931))
fixed.append(inst("o_TNT", 987, 9071))
fixed.append(inst("o_tutor_object", 200, 200))

# --- walls -------------------------------------------------------------------------------
walls = [
    wall(0, 32, W, 32), wall(0, H - 32, W, H - 32), wall(32, 64, 32, H - 64), wall(W - 32, 64, W - 32, H - 64),
    # the start yard's east wall, open only at the gate, and its south wall
    wall(2424, 64, 2424, 268), wall(2424, 524, 2424, 1650), wall(64, 1650, 2392, 1650),
    # the window wall: the way south of the room beyond the gate is its pane
    wall(2456, 720, 2630, 720), wall(2970, 720, 3336, 720),
    # the sleeper's house, its door on the west
    wall(2700, 2250, 3336, 2250), wall(2700, 2700, 3336, 2700), wall(2700, 2282, 2700, 2380), wall(2700, 2560, 2700, 2668),
    # the empty shed in the west
    wall(64, 2350, 450, 2350), wall(64, 2700, 450, 2700), wall(450, 2350, 450, 2420),
    # the cupboards' room: in from the west, out to the east
    wall(950, 3280, 1500, 3280), wall(950, 3312, 950, 3500), wall(950, 3750, 950, 3978),
    wall(1500, 3312, 1500, 3700), wall(1500, 3900, 1500, 3978),
    # the house, its door on the east
    wall(600, 7000, 1300, 7000), wall(600, 7600, 1300, 7600), wall(600, 7032, 600, 7568),
    wall(1300, 7032, 1300, 7200), wall(1300, 7400, 1300, 7568),
]
walls += hwall_with_gap(4010, 64, W - 64, 1550, 2050)
walls += hwall_with_gap(5050, 64, W - 64, 1500, 2000)
walls += hwall_with_gap(8000, 64, W - 64, 1500, 2100)

# --- props and bottles ---------------------------------------------------------------------
props = [
    inst("o_bench", 1700, 120),  # the range's bench, bottles before it
    inst("o_box", 700, 700), inst("o_barrel_vertical", 900, 1250), inst("o_table", 2000, 1300),
    inst("o_chair_1", 2000, 1160), inst("o_cart", 3150, 1000),
    inst("o_table", 3100, 2550), inst("o_chair_1", 3200, 2440),
    inst("o_shelf", 1350, 3930),
    inst("o_well", 2600, 4600), inst("o_stump", 700, 4500),
    inst("o_WC", 1400, 6150), inst("o_fence_1", 2300, 5800),
    inst("o_table", 900, 7300), inst("o_chair_1", 760, 7300), inst("o_cupboard", 1100, 7070),
    inst("o_broken_table", 1750, 7350), inst("o_box", 1950, 7300), inst("o_barrel_vertical", 2150, 7350),
    inst("o_b_barrel_landscape", 2300, 7200),
    inst("o_horse", 2960, 9250), inst("o_tnt_box", 600, 9200), inst("o_rock_1", 1900, 8700),
]
bottles = [(2300, 330), (2300, 400), (2300, 470)]                                       # within reach of the gate
bottles += [(1450, 200), (1550, 200), (1650, 200), (1750, 200), (1850, 200), (1950, 200)]  # the range
bottles += [(3150, 2350), (3230, 2620), (1400, 3480), (1420, 3560), (2100, 4700), (2150, 4740),
            (2500, 5500), (600, 8600), (880, 7450), (960, 7470)]
props += [inst("o_bottle_1", x, y) for x, y in bottles]

roofs = [inst("o_roof", 3018, 2475, 1.24, 0.88), inst("o_roof", 950, 7300, 1.37, 1.17), inst("o_roof", 257, 2525, 0.75, 0.68)]

floors = [inst("o_floor", 128 + 256 * i, 128 + 256 * j) for j in range(38) for i in range(14)]

def pebble(k):
    """Loose stones on the open ground, spread by a fixed pattern, kept off walls and props."""
    x = 100 + (k * 613) % (W - 200)
    y = 100 + (k * 2477) % (H - 200)
    return inst("o_rocks", x, y, 1 + (k % 3) * 0.5, 1 + (k % 3) * 0.5, (k * 37) % 360)


gate = inst("o_special_invisible_wall", 2424, 396, 1, 4, routine=True)
glass = inst("o_glass", 2800, 720, 1, 1, 90)
assert routine_number[0] == FIRST_ROUTINE + 39

before = fixed + walls + props + roofs + floors[:343]
after = floors[343:351] + [gate, glass] + floors[351:]
pebbles_needed = HERO_PLACE - len(before)
assert pebbles_needed >= 0, pebbles_needed
before += [pebble(k) for k in range(pebbles_needed)]
hero = inst("o_player", 354, 142)
instances = before + [hero] + after
rest = TOTAL - len(instances)
assert rest >= 0, rest
instances += [pebble(1000 + k) for k in range(rest)]
assert instances[HERO_PLACE]["object"] == "o_player"
assert instances[GATE_PLACE]["object"] == "o_special_invisible_wall"
assert len(instances) == TOTAL
assert sum(i["object"] == "o_bottle_1" for i in instances) == 19

room = {
    "index": 3, "name": "rm_tutorial", "width": W, "height": H, "speed": 90, "persistent": False, "colour": 0,
    "views_enabled": True,
    "views": [{"visible": True, "xview": 0, "yview": 0, "wview": 1920, "hview": 1080, "xport": 0, "yport": 0,
               "wport": 1920, "hport": 1080}],
}
with open(OUT, "w", encoding="utf-8") as f:
    f.write("{\n")
    for k, v in room.items():
        f.write(" %s: %s,\n" % (json.dumps(k), json.dumps(v, ensure_ascii=False)))
    f.write(' "instances": [\n')
    f.write(",\n".join("  " + json.dumps(i, ensure_ascii=False) for i in instances))
    f.write("\n ],\n")
    f.write(' "code": null,\n "hero_place": %d\n}\n' % HERO_PLACE)

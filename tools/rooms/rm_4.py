#!/usr/bin/env python3
"""Writes data/rooms/17_rm_4.json and 18_rm_4_0.json: the town square before
and after the confessional scene. Houses line the north and west, the square
with its gallows lies in the middle, the church stands in the south with the
graveyard east of it, and the street leaves east past the house whose roof
never fades. The road from the stables comes in from the west along y 2260;
from there the way to the church door (x 1900 to 2100) and down its aisle is
kept clear. Places in the instance order the rooms fix are kept; walls,
floors and props fill the rest."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from placing import floors, inst, roof, room_file, wall, write  # noqa: E402

W, H = 3400, 4000


def town(after):
    """Floors, walls, roofs and props shared by both rooms."""
    out = floors(W, H)
    # The room's edges; in the west the road back to the stables stays open,
    # closed by an unseen wall just outside the room.
    out += wall(0, 32, W, 32)
    out += wall(0, H - 32, W, H - 32)
    out += wall(W - 32, 64, W - 32, H - 64)
    out += wall(32, 64, 32, 2080)
    out += wall(32, 2440, 32, H - 64)
    out += [inst("o_invisible_wall", -32, 2260, 1, 360 / 64)]
    # North-west house, the townsmen in the street before it.
    out += box_house(100, 100, 900, 500)
    # West house above the road.
    out += box_house(100, 1200, 700, 1600)
    # Undertaker's, by the coffins.
    out += box_house(2850, 2400, 3300, 2900)
    # The house at the east edge, the street's end before it; its roof is placed with the routines.
    out += wall(3216, 973, 3216, 1573)
    out += wall(3248, 1005, W - 64, 1005)
    out += wall(3248, 1541, W - 64, 1541)
    # The church: the door in the middle of its north wall.
    out += wall(1500, 3032, 1900, 3032)
    out += wall(2100, 3032, 2500, 3032)
    out += wall(1532, 3064, 1532, H - 64)
    out += wall(2468, 3064, 2468, H - 64)
    out += [roof("o_church", 1500, 3000, 2500, 3950, 900, 1100)]
    for y in (3150, 3280, 3410):  # pews either side of the aisle
        out += [inst("o_bench", 1740, y), inst("o_bench", 2260, y)]
    out += [inst("o_altar", 2330, 3800)]
    out += [inst("o_book_1", 2330, 3790)] if not after else []
    # The square: the gallows, a well, a cart, barrels, a horse at its post.
    gallows = "o_gallows" if not after else "o_gallows_up"
    out += [inst(gallows, 1522 if not after else 1486, 760)]
    out += [inst("o_well", 1250, 1800), inst("o_cart_2", 2450, 1650, angle=90),
            inst("o_barrel_vertical", 880, 1680), inst("o_barrel_vertical", 960, 1720),
            inst("o_b_barrel_landscape", 2700, 2000), inst("o_horse", 620, 900, angle=90),
            inst("o_box", 2650, 1900), inst("o_fence_1", 1200, 1200), inst("o_fence_1", 1800, 1200)]
    # Coffins by the undertaker's; graves behind the church.
    out += [inst("o_casket", 2450, 2600), inst("o_casket_2", 2760, 2640), inst("o_casket", 2500, 2850, angle=90)]
    graves = ["o_grave", "o_grave_2", "o_grave_3", "o_grave_4"]
    k = 0
    for gy in (3250, 3500, 3750):
        for gx in (2850, 3030, 3210):
            out.append(inst(graves[k % 4], gx, gy))
            k += 1
    out += [inst("o_fence_1", 2700, 3100), inst("o_fence_1", 3100, 3100)]
    return out


def box_house(x1, y1, x2, y2):
    """A closed house: four walls and a roof that fades as the hero comes near."""
    out = wall(x1, y1 + 32, x2, y1 + 32)
    out += wall(x1, y2 - 32, x2, y2 - 32)
    out += wall(x1 + 32, y1 + 64, x1 + 32, y2 - 64)
    out += wall(x2 - 32, y1 + 64, x2 - 32, y2 - 64)
    out += [inst("o_table", (x1 + x2) / 2, (y1 + y2) / 2, 0.8, 0.8)]
    out += [roof("o_roof", x1, y1, x2, y2, 512, 512)]
    return out


def rm_4():
    fixed = {
        10: inst("o_player", 320, 2260),
        104: inst("o_confessional", 2009, 3738, angle=90, code="rm_4_confessional"),
        134: inst("o_thinkring", 2709, 1187, code="rm_4_ring_church_cries"),
        137: inst("o_thinkring", 2597, 2664, code="rm_4_ring_coffins"),
        138: inst("o_thinkring", 606, 2342, code="rm_4_ring_church_south"),
        139: inst("o_thinkring", -2, 2259, code="rm_4_ring_stables"),
        142: inst("o_thinkring", 1522, 951, code="rm_4_ring_gallows"),
        172: inst("o_NPC", 335, 707, angle=270, code="rm_4_smoker"),
        173: inst("o_NPC", 234, 1699, angle=270, code="rm_4_idler"),
        174: inst("o_NPC", 780, 641, angle=200, code="rm_4_drinker"),
        286: roof("o_roof_qadro", 3184, 973, 3784, 1573, 600, 600, code="rm_4_roof"),
        296: inst("o_quest_thing", 2585, 3690, code="rm_4_banjo"),
        307: inst("o_banjo_man", 1287, 218, angle=270, code="rm_4_banjo_man"),
    }
    filler = town(False)
    filler.insert(len(filler) // 2, inst("o_selection_room", 2877, 1204))
    filler += [inst("o_bench", 1287, 110)]
    return room_file(17, "rm_4", W, H, fixed, filler, 10)


def rm_4_0():
    fixed = {
        10: inst("o_player", 1803, 3636),
        131: inst("o_thinkring", 2597, 2664, code="rm_4_0_ring_coffins"),
        133: inst("o_thinkring", -2, 2259, code="rm_4_0_ring_stables"),
        135: inst("o_thinkring", 1486, 955, code="rm_4_0_ring_gallows"),
        146: roof("o_roof_qadro", 3175, 965, 3775, 1565, 600, 600, code="rm_4_0_roof"),
        149: inst("o_enemy", 1432, 2282, code="rm_4_0_gunman_1"),
        151: inst("o_enemy", 1664, 2352, code="rm_4_0_gunman_2"),
        247: inst("o_box", 2010, 3662, code="rm_4_0_confessional_box"),
        265: inst("o_sheriff", 2400, 1441, angle=215, code="rm_4_0_sheriff"),
    }
    filler = town(True)
    filler.insert(len(filler) // 2, inst("o_selection_room", 2831, 1189))
    # The gunmen who stand their ground, and what the morning's dead left lying.
    filler += [inst("o_stand_enemy", 1794, 2075, angle=270), inst("o_stand_enemy", 1433, 2081, angle=270),
               inst("o_ammo_pistol", 1700, 2700), inst("o_ammo_pistol", 900, 2500, angle=40),
               inst("o_ammo_bullet", 1760, 2740), inst("o_ammo_bullet", 2300, 2900)]
    return room_file(18, "rm_4_0", W, H, fixed, filler, 10)


if __name__ == "__main__":
    root = sys.argv[1] if len(sys.argv) > 1 else "data/rooms"
    write(os.path.join(root, "17_rm_4.json"), rm_4())
    write(os.path.join(root, "18_rm_4_0.json"), rm_4_0())

#!/usr/bin/env python3
"""Writes data/rooms/20_rm_5.json: the jail and its yard, held by bandits.
The hero comes in at the yard's north-west corner, hidden from the jail's
door by the stable; the dynamite lies in the
shed in the north-east, a bandit standing before its door; the jail fills
the south, its door in the north wall, Pitt's cell behind the grate in the
middle of its south side. Places in the instance order the room fixes are
kept; walls, floors and props fill the rest. Also writes path20, the walk of
the bandit who looks for Miguel: out of the jail door, across the yard and
back, ending where it starts so that each round follows on."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from placing import floors, inst, roof, room_file, set_paths, wall, write  # noqa: E402

W, H = 2800, 2600
PIECE = 128
PATH20 = [[1091, 1855], [900, 1770], [900, 1450], [1600, 1300], [1600, 1500], [1000, 1520], [900, 1770],
          [1091, 1855]]


def jail():
    out = floors(W, H)
    out += floors(1650, 800, 128, 300, 1650)  # the jail's boards, laid over the yard's sand
    # The room's edges.
    out += wall(0, 32, W, 32, PIECE)
    out += wall(0, H - 32, W, H - 32, PIECE)
    out += wall(32, 64, 32, H - 64, PIECE)
    out += wall(W - 32, 64, W - 32, H - 64, PIECE)
    # The jail: its door in the north wall between x 800 and 1000.
    out += wall(300, 1682, 800, 1682, PIECE)
    out += wall(1000, 1682, 1950, 1682, PIECE)
    out += wall(300, 2418, 1950, 2418, PIECE)
    out += wall(332, 1714, 332, 2386, PIECE)
    out += wall(1918, 1714, 1918, 2386, PIECE)
    # Pitt's cell: the grate (placed with the routines) fills the gap of its north wall.
    out += wall(1220, 1984, 1220, 2386, PIECE)
    out += wall(1792, 1984, 1792, 2386, PIECE)
    out += wall(1565, 2016, 1760, 2016, PIECE)
    out += [roof("o_roof", 300, 1650, 1950, 2450, 512, 512)]
    # Inside: the drinkers' table, a desk, bunks, a cupboard; Pitt's bed and bucket.
    out += [inst("o_table", 585, 1955, 0.5, 0.5), inst("o_chair_1", 520, 2040, 0.8, 0.8),
            inst("o_table_4", 1700, 1770, 0.8, 0.8), inst("o_cupboard", 500, 1760),
            inst("o_bed_1", 520, 2300, angle=90), inst("o_bed_1", 850, 2300, angle=90),
            inst("o_bed_1", 1680, 2280), inst("o_bucket", 1330, 2330), inst("o_barrel_vertical", 1100, 2330)]
    # The shed with the dynamite, its door in the west wall between y 380 and 560.
    out += wall(2250, 232, 2750, 232, PIECE)
    out += wall(2250, 668, 2750, 668, PIECE)
    out += wall(2282, 264, 2282, 380, PIECE)
    out += wall(2282, 560, 2282, 636, PIECE)
    out += [roof("o_roof_2", 2250, 200, 2750, 700, 512, 512)]
    out += [inst("o_tnt_box", 2650, 300), inst("o_tnt_box", 2650, 580)]
    # The stable between the jail's door and the corner the hero comes in at:
    # nobody walking out of the jail sees him arrive.
    out += wall(300, 732, 900, 732, PIECE)
    out += wall(300, 1068, 900, 1068, PIECE)
    out += wall(332, 764, 332, 1036, PIECE)
    out += wall(868, 764, 868, 1036, PIECE)
    out += [inst("o_horse", 600, 900, angle=90), roof("o_roof_3", 300, 700, 900, 1100, 512, 512)]
    # The yard: a cart, barrels, a well, a fence along the shed.
    out += [inst("o_cart_2", 1800, 900), inst("o_well", 400, 1300),
            inst("o_barrel_vertical", 2100, 1200), inst("o_barrel_vertical", 2180, 1260),
            inst("o_box", 1300, 800), inst("o_fence_1", 2350, 900), inst("o_fence_1", 2550, 900),
            inst("o_b_barrel_landscape", 2400, 1900), inst("o_box", 2200, 2200)]
    return out


def rm_5():
    fixed = {
        9: inst("o_player", 200, 200),
        68: inst("o_enemy", 694, 2033, code="rm_5_drinker_1"),
        71: inst("o_enemy", 471, 1875, code="rm_5_drinker_2"),
        122: inst("o_grille", 1409, 2016, 1.3, 1, code="rm_5_grille"),
        141: inst("o_enemy", 1462, 1903, code="rm_5_storyteller"),
        142: inst("o_enemy", 1091, 1855, code="rm_5_searcher"),
        277: inst("o_pitt", 1502, 2171, angle=155, code="rm_5_pitt"),
        283: inst("o_enemy", 1736, 1917, code="rm_5_answerer"),
    }
    filler = jail()
    filler += [inst("o_enemy", 1929, 333), inst("o_TNT", 2486, 450)]
    return room_file(20, "rm_5", W, H, fixed, filler, 9)


if __name__ == "__main__":
    data = sys.argv[1] if len(sys.argv) > 1 else "data"
    write(os.path.join(data, "rooms", "20_rm_5.json"), rm_5())
    set_paths(os.path.join(data, "paths.json"), {"path20": PATH20})

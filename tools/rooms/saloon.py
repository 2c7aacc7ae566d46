#!/usr/bin/env python3
"""Writes the two saloon rooms: data/rooms/06_room_bar_0.json (the saloon at
peace) and data/rooms/07_rm_bar.json (the same saloon in the shoot-out).

One building for both: the hall, its street door on the right opening on a
porch, its back door on the left (locked at peace, the way out in the
shoot-out), the counter with the barman's corner behind it. The walls and the
counter come before the hero, so his grid holds them; tables, chairs and the
floor come after. The fixed places and settings are the rooms' own."""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from room_json import room, thing, wall, write  # noqa: E402

W, H = 3200, 2000

DOOR_TOP, DOOR_BOTTOM = 820, 1080      # the street door, in the right wall at x 2534
BACK_TOP, BACK_BOTTOM = 1620, 1840     # the back door, in the left wall

shell = [
    wall(0, 0, 2566, 64), wall(0, 1936, 2566, 2000),                  # top, bottom
    wall(0, 64, 64, BACK_TOP), wall(0, BACK_BOTTOM, 64, 1936),        # left, round the back door
    wall(2502, 64, 2566, DOOR_TOP), wall(2502, DOOR_BOTTOM, 2566, 1936),  # right, round the street door
    wall(2566, 700, W, 764), wall(2566, 1136, W, 1200), wall(3136, 764, W, 1136),  # the porch
    thing("o_bar", 1142, 1380),                                       # the counter, the barman behind it
    thing("o_piano", 2300, 150),
    thing("o_barrel_vertical", 1000, 1880), thing("o_barrel_vertical", 1300, 1880),
]
locked_back_door = wall(0, BACK_TOP, 64, BACK_BOTTOM)

# Wooden boards over the hall and the porch, 512 px a tile; one of them is the
# tile with a routine.
FLOOR_X = [110 + 512 * i for i in range(7)]
FLOOR_Y = [304 + 512 * j for j in range(4)]


def floors(code_at=None, code=None):
    out = []
    for y in FLOOR_Y:
        for x in FLOOR_X:
            out.append(thing("o_floor", x, y, scale=2, code=code if (x, y) == code_at else None))
    return out


def bar_0():
    r = "gml_RoomCC_room_bar_0_{}_Create".format
    before = shell + [locked_back_door]
    assert len(before) == 14
    return before + [
        thing("o_player", 2732, 986),
        thing("o_barmen", 1142, 1522, code=r(689)),
        thing("o_NPC", 1238, 724, 39, code=r(690)),
        thing("o_NPC", 442, 318, 180, code=r(691)),
        thing("o_NPC", 1470, 598, 300, code=r(692)),
        thing("o_NPC", 616, 1376, 55, code=r(693)),
        thing("o_NPC", 330, 514, 55, code=r(694)),
        thing("o_thinkring", 2974, 1002, code=r(695)),
        thing("o_thinkring", 946, 204, code=r(696)),
    ] + floors((1646, 304), r(697)) + [
        # the card players' table, its cards and a spare chair
        thing("o_table", 470, 450), thing("o_bar_cards", 470, 450), thing("o_chair_1", 560, 560, 45),
        # the drinkers' table with their cups
        thing("o_table_2", 1350, 690, scale=0.8), thing("o_bar_cup", 1330, 670), thing("o_bar_cup", 1380, 700),
        thing("o_chair_2", 1350, 820, 180),
        # empty tables with their chairs
        thing("o_table_4", 1900, 560), thing("o_chair_3", 1900, 420), thing("o_chair_4", 1900, 700, 180),
        thing("o_table", 1900, 1400), thing("o_chair_1", 1760, 1400, 90), thing("o_chair_2", 2040, 1400, 270),
        thing("o_table_3", 700, 900), thing("o_chair_3", 700, 1020, 180),
        # on the counter
        thing("o_bottle_1", 900, 1370), thing("o_bottle_2", 940, 1380), thing("o_bar_cup", 1250, 1370),
        thing("o_bar_cup", 1420, 1390),
        thing("o_carpet", 2700, 950),
    ]


def bar():
    r = "gml_RoomCC_rm_bar_{}_Create".format
    before = shell + [thing("o_stand_enemy", 1522, 572, code=r(698))]
    assert len(before) == 14
    return before + [
        thing("o_player", 2044, 1554),
        thing("o_stand_enemy", 1188, 928, 90, code=r(699)),
        thing("o_stand_enemy", 498, 202, code=r(700)),
        thing("o_stand_enemy", 490, 552, code=r(701)),
        thing("o_barmen", 684, 1656, code=r(702)),
        thing("o_barmen", 558, 1358, 55, code=r(703)),
        # the street door, shut for good; it fills the doorway
        dict(wall(2502, DOOR_TOP, 2566, DOOR_BOTTOM, "o_invisible_wall"), code=r(704)),
        thing("o_thinkring", 2482, 1680, code=r(705)),
        thing("o_thinkring", 892, 1714, code=r(706)),
        thing("o_talker", 162, 1532, code=r(707)),
        thing("o_selection_room", 66, 1730),
    ] + floors() + [
        # what the shooting left of the tables
        thing("o_broken_table_2", 300, 340, 20), thing("o_broken_chair", 600, 420, 70),
        thing("o_broken_table", 1350, 700, 200, scale=0.8), thing("o_broken_bar_chair", 1150, 800, 130),
        thing("o_table_4", 1900, 560, 95), thing("o_broken_chair", 1780, 420, 200),
        thing("o_broken_table", 1890, 1390, 340), thing("o_chair_1", 2250, 1350, 120),  # the hero starts in its cover
        thing("o_table_3", 700, 900, 15), thing("o_broken_bar_chair", 820, 1060, 10),
        thing("o_bench", 1630, 1530, 3),  # knocked over: with the counter it covers the way behind the bar
        thing("o_broken_beer_cup", 1330, 600), thing("o_broken_beer_cup", 1450, 820),
        thing("o_broken_beer_cup", 430, 460), thing("o_bar_cards", 520, 300, 40), thing("o_bar_cards_2", 380, 470, 300),
        thing("o_bottle_1", 900, 1370), thing("o_bar_cup", 1250, 1370),
        thing("o_carpet", 2700, 950),
    ]


root = sys.argv[1] if len(sys.argv) > 1 else "."
write(root + "/data/rooms/06_room_bar_0.json", room(6, "room_bar_0", W, H, bar_0(), 14))
write(root + "/data/rooms/07_rm_bar.json", room(7, "rm_bar", W, H, bar(), 14))

#!/usr/bin/env python3
"""Writes data/rooms/27_rm_11_asylum_.json: the refuge in an old mine. A long
gallery runs from the mine's mouth in the west, where the way out is, to the
hall in the east where the hero wakes on a bunk with Pitt standing over him;
the hall holds the pipe smoker by his fire, the tables and the cupboards of
the refuge. The room's size, the hero's place, the exit and Pitt are fixed;
the rest is ours."""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from placing import floors, inst, room_file, wall, write  # noqa: E402

W, H = 3150, 2500
PIECE = 128
TOP, GALLERY_FLOOR = 800, 1160     # the gallery between these wall lines
HALL_X0, HALL_X1, HALL_Y1 = 1500, 3000, 2350


def mine():
    out = floors(W, H)
    # The gallery and the hall share the north wall.
    out += wall(64, TOP, HALL_X1, TOP, PIECE)
    out += wall(64, GALLERY_FLOOR, HALL_X0, GALLERY_FLOOR, PIECE)
    out += wall(32, TOP, 32, GALLERY_FLOOR, PIECE)
    out += wall(HALL_X0, GALLERY_FLOOR, HALL_X0, HALL_Y1, PIECE)
    out += wall(HALL_X0, HALL_Y1, HALL_X1, HALL_Y1, PIECE)
    out += wall(HALL_X1, TOP, HALL_X1, HALL_Y1, PIECE)
    # The hall: the hero's bunk, the tables and cupboards along the north and
    # east walls, the smoker's fire in the south-east.
    out += [inst("o_bed_2", 2420, 1880, angle=90), inst("o_bed_1", 1700, 2250),
            inst("o_demo_table", 2050, 930), inst("o_demo_table_2", 2450, 930),
            inst("o_demo_book", 2800, 900), inst("o_demo_cast_cupboard", 2915, 1250, angle=270),
            inst("o_demo_cast_sg_cupboard", 2915, 1500, angle=270),
            inst("o_fireplace", 2560, 2210), inst("o_firewood", 2850, 2250),
            inst("o_barrel_vertical", 1580, 2050), inst("o_box", 1600, 2150), inst("o_trolley", 2900, 1950), inst("o_broken_trolley", 1700, 2000),
            inst("o_lamp", 2200, 1300), inst("o_bucket", 2300, 2250)]
    return out


def rm_11_asylum_():
    fixed = {
        18: inst("o_selection_room", 175, 980, code="gml_RoomCC_rm_11_asylum__850_Create"),
        31: inst("o_player", 2134, 1850),
        65: inst("o_pitt_asylum", 2143, 1527, code="gml_RoomCC_rm_11_asylum__851_Create"),
    }
    filler = mine()
    filler += [inst("o_redskin", 2700, 2080, angle=160)]
    return room_file(27, "rm_11_asylum_", W, H, fixed, filler, 31, persistent=True)


if __name__ == "__main__":
    data = sys.argv[1] if len(sys.argv) > 1 else "data"
    write(os.path.join(data, "rooms", "27_rm_11_asylum_.json"), rm_11_asylum_())

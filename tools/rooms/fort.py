#!/usr/bin/env python3
"""Writes the fort's five rooms, data/rooms/21_rm_6.json to 25_rm_10.json, and
the patrol paths their soldiers walk (path26 to path35 in data/paths.json).

The instances that carry a creation routine, and the few placed ones the game
relies on (watch towers, riflemen, rally points, the remover, the live
cannons, the exit without a routine), stand where the game has them and at
their places in the instance order; everything else (walls, floors, roofs,
furniture) is ours. Before writing, every room is checked on the enemies'
32 px grid: nothing fixed stands in a prop, every patrol path runs over free
cells, the hero reaches every exit, start point, character and soldier from
where he starts, and every soldier has a route to his room's rally point.
Deterministic: the same files every time.

Run from the repository's root: python3 tools/rooms/fort.py"""
import json
import math
import random
import sys
from collections import deque

DATA = "data"
CELL = 32
HERO_CLEARANCE = 2   # cells kept free around the hero's way: he is wider than a cell
PROP_MARGIN = 48     # px between a fixed position and the nearest prop

objects = {o["name"]: o for o in json.load(open(f"{DATA}/objects.json"))}
sprites = {s["name"]: s for s in json.load(open(f"{DATA}/sprites.json"))}


def descends(name, ancestor):
    while name:
        if name == ancestor:
            return True
        name = objects[name].get("parent")
    return False


def bbox(inst):
    """The axis-aligned box of an instance's sprite, scaled and turned."""
    obj = objects[inst["object"]]
    spr = sprites.get(obj.get("mask") or obj.get("sprite"))
    if not spr:
        return None
    sx, sy = inst.get("xscale", 1), inst.get("yscale", 1)
    a = math.radians(inst.get("angle", 0))
    corners = []
    for px in (-spr["xorigin"], spr["width"] - spr["xorigin"]):
        for py in (-spr["yorigin"], spr["height"] - spr["yorigin"]):
            x, y = px * sx, py * sy
            # counter-clockwise on screen, with y growing down
            corners.append((inst["x"] + x * math.cos(a) + y * math.sin(a), inst["y"] - x * math.sin(a) + y * math.cos(a)))
    xs, ys = [c[0] for c in corners], [c[1] for c in corners]
    return min(xs), min(ys), max(xs), max(ys)


class Room:
    def __init__(self, file, index, name, w, h, hero, hero_place):
        self.file, self.index, self.name, self.w, self.h = file, index, name, w, h
        self.hero, self.hero_place = hero, hero_place
        self.fixed = {}          # place in the order -> instance
        self.free = []           # our own instances, in the order they fill the gaps
        self.loose = []          # placed instances the game relies on, at no fixed place
        self.starts = []         # start points other rooms' exits put the hero at
        self.paths = {}          # name -> points
        self.rally = None
        self.ways = []           # doorways and passages no loose prop may stand in

    # --- placing -----------------------------------------------------------
    def at(self, place, obj, x, y, code=None, **kw):
        assert place not in self.fixed, (self.name, place)
        self.fixed[place] = dict(object=obj, x=x, y=y, code=code, **kw)

    def add(self, obj, x, y, **kw):
        inst = dict(object=obj, x=round(x, 2), y=round(y, 2), **kw)
        self.free.append(inst)
        return inst

    def keep(self, obj, x, y, **kw):
        inst = dict(object=obj, x=x, y=y, **kw)
        self.loose.append(inst)
        return inst

    def block(self, x0, y0, x1, y1, roof=None):
        """A solid building (or a stretch of wall): one o_wall scaled over it."""
        self.add("o_wall", (x0 + x1) / 2, (y0 + y1) / 2, xscale=(x1 - x0) / 64, yscale=(y1 - y0) / 64)
        if roof:
            self.add(roof, (x0 + x1) / 2, (y0 + y1) / 2, xscale=(x1 - x0) / 512, yscale=(y1 - y0) / 512)

    def bounds(self):
        """Invisible walls just beyond the edges, so exits at the edge stay touchable."""
        t = 128
        self.add("o_invisible_wall", self.w / 2, -t / 2, xscale=(self.w + 2 * t) / 64, yscale=t / 64)
        self.add("o_invisible_wall", self.w / 2, self.h + t / 2, xscale=(self.w + 2 * t) / 64, yscale=t / 64)
        self.add("o_invisible_wall", -t / 2, self.h / 2, xscale=t / 64, yscale=self.h / 64)
        self.add("o_invisible_wall", self.w + t / 2, self.h / 2, xscale=t / 64, yscale=self.h / 64)

    def floors(self, scale=1.0):
        step = 256 * scale
        y = step / 2
        while y - step / 2 < self.h:
            x = step / 2
            while x - step / 2 < self.w:
                self.add("o_floor", x, y, xscale=scale, yscale=scale)
                x += step
            y += step

    # --- the order ---------------------------------------------------------
    def order(self):
        rest = self.free + self.loose
        last = max(max(self.fixed), self.hero_place)
        assert len(rest) + len(self.fixed) + 1 >= last + 1, (self.name, "too few instances to reach place", last)
        fixed = dict(self.fixed)
        fixed[self.hero_place] = dict(object="o_player", x=self.hero[0], y=self.hero[1], code=None)
        out, it = [], iter(rest)
        for place in range(len(rest) + len(fixed)):
            out.append(fixed[place] if place in fixed else next(it))
        return out

    # --- checks ------------------------------------------------------------
    def grid(self):
        cols, rows = self.w // CELL, self.h // CELL
        blocked = [[False] * cols for _ in range(rows)]
        for inst in self.order():
            if not descends(inst["object"], "o_box"):
                continue
            b = bbox(inst)
            if b[2] <= 0 or b[3] <= 0 or b[0] >= self.w or b[1] >= self.h:
                continue  # beyond the edges: on no cell
            c0, c1 = max(0, int(b[0] // CELL)), min(cols - 1, int(b[2] // CELL))
            r0, r1 = max(0, int(b[1] // CELL)), min(rows - 1, int(b[3] // CELL))
            for r in range(r0, r1 + 1):
                for c in range(c0, c1 + 1):
                    blocked[r][c] = True
        return blocked

    def check(self):
        order = self.order()
        blocked = self.grid()
        rows, cols = len(blocked), len(blocked[0])

        def cell(x, y):
            return min(rows - 1, max(0, int(y // CELL))), min(cols - 1, max(0, int(x // CELL)))

        def clear(r, c, k):
            for rr in range(r - k, r + k + 1):
                for cc in range(c - k, c + k + 1):
                    if 0 <= rr < rows and 0 <= cc < cols and blocked[rr][cc]:
                        return False
            return True

        def reach(start, k):
            seen = {start}
            todo = deque([start])
            while todo:
                r, c = todo.popleft()
                for dr, dc in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                    n = (r + dr, c + dc)
                    if 0 <= n[0] < rows and 0 <= n[1] < cols and n not in seen and clear(n[0], n[1], k):
                        seen.add(n)
                        todo.append(n)
            return seen

        props = [(i, bbox(i)) for i in order if descends(i["object"], "o_box")]
        wanted = [i for i in order if i.get("code") or i["object"] in (
            "o_player", "o_enemy", "o_rifleman", "o_selection_room", "o_enemy_agr_point", "o_talker", "o_thinkring")]
        for inst in wanted:
            for other, b in props:
                if other is inst:
                    continue
                m = 0 if other["object"] == "o_invisible_wall" else PROP_MARGIN
                if b[0] - m < inst["x"] < b[2] + m and b[1] - m < inst["y"] < b[3] + m:
                    sys.exit(f"{self.name}: {inst['object']} at ({inst['x']}, {inst['y']}) stands in {other['object']} at ({other['x']}, {other['y']})")
        hero = reach(cell(*self.hero), HERO_CLEARANCE)
        goals = [(i["object"], i["x"], i["y"]) for i in order if i["object"] in (
            "o_selection_room", "o_enemy", "o_enemy_agr_point", "o_talker", "o_blind_oficer", "o_cook", "o_governor",
            "o_thinkring", "o_sleep_2")] + [("start point", x, y) for x, y in self.starts]
        for name, x, y in goals:
            if cell(x, y) not in hero:
                sys.exit(f"{self.name}: the hero cannot reach {name} at ({x}, {y})")
        for i in order:
            if i["object"] == "o_big_gun" and not i.get("code"):
                near = [(r, c) for r, c in hero if math.hypot(c * CELL + 16 - i["x"], r * CELL + 16 - i["y"]) < 330]
                if not near:
                    sys.exit(f"{self.name}: the hero cannot come near the live cannon")
        for name, pts in self.paths.items():
            for (x0, y0, _), (x1, y1, _) in zip(pts, pts[1:]):
                n = max(1, int(math.hypot(x1 - x0, y1 - y0) // 8))
                for s in range(n + 1):
                    r, c = cell(x0 + (x1 - x0) * s / n, y0 + (y1 - y0) * s / n)
                    if not clear(r, c, 1):
                        sys.exit(f"{self.name}: {name} runs through a prop near ({c * CELL}, {r * CELL})")
        if self.rally:
            rally = reach(cell(*self.rally), 0)
            for i in order:
                if descends(i["object"], "o_enemy") and cell(i["x"], i["y"]) not in rally:
                    sys.exit(f"{self.name}: no route from the soldier at ({i['x']}, {i['y']}) to the rally point")

    def write(self):
        self.check()
        room = {"index": self.index, "name": self.name, "width": self.w, "height": self.h, "speed": 90,
                "persistent": True, "colour": 0, "views_enabled": True,
                "views": [{"visible": True, "xview": 0, "yview": 0, "wview": 1920, "hview": 1080,
                           "xport": 0, "yport": 0, "wport": 1920, "hport": 1080}]}
        lines = []
        for inst in self.order():
            i = {"object": inst["object"], "x": inst["x"], "y": inst["y"]}
            for k in ("xscale", "yscale", "angle", "alpha"):
                if k in inst:
                    i[k] = inst[k]
            i["code"] = inst.get("code")
            lines.append("  " + json.dumps(i, ensure_ascii=False, separators=(", ", ": ")))
        body = json.dumps(room, indent=1, ensure_ascii=False)[:-2]
        with open(f"{DATA}/rooms/{self.file}", "w") as f:
            f.write(body + ',\n "instances": [\n' + ",\n".join(lines) + '\n ],\n "code": null,\n "hero_place": '
                    + str(self.hero_place) + "\n}\n")


def scatter(room, rng, kinds, n, area, keep_off, gap=170):
    """Loose props in an area, each at least `gap` px from every point in keep_off
    and far enough from every solid thing placed so far that the hero passes between."""
    x0, y0, x1, y1 = area
    solid = [bbox(i) for i in room.free + room.loose if descends(i["object"], "o_box")]
    lane = 180
    placed = 0
    tries = 0
    while placed < n and tries < 5000:
        tries += 1
        x, y = rng.uniform(x0, x1), rng.uniform(y0, y1)
        inst = dict(object=kinds[placed % len(kinds)], x=round(x), y=round(y), angle=rng.choice([0, 0, 90, 15, 345]))
        b = bbox(inst)
        if any(b[0] - lane < s[2] and s[0] < b[2] + lane and b[1] - lane < s[3] and s[1] < b[3] + lane for s in solid):
            continue
        if any(b[0] - 150 < px < b[2] + 150 and b[1] - 150 < py < b[3] + 150 for px, py in keep_off):
            continue
        if all(math.hypot(x - px, y - py) >= gap for px, py in keep_off):
            room.free.append(inst)
            solid.append(b)
            keep_off.append((x, y))
            placed += 1


def pebbles(room, rng, n, keep_off):
    """Pebbles on the ground; at least n, and enough that every fixed place is reached."""
    last = max(max(room.fixed), room.hero_place)
    while n > 0 or len(room.free) + len(room.loose) + len(room.fixed) + 1 < last + 1:
        n -= 1
        x, y = rng.uniform(60, room.w - 60), rng.uniform(60, room.h - 60)
        room.add("o_rocks", round(x), round(y), angle=rng.randrange(360))


def points_of(room):
    """Every position a prop must keep away from: what is fixed, the starts, the paths."""
    pts = [(i["x"], i["y"]) for i in room.fixed.values()] + list(room.starts) + [room.hero] + list(room.ways)
    pts += [(i["x"], i["y"]) for i in room.loose]
    for p in room.paths.values():
        for (x0, y0, _), (x1, y1, _) in zip(p, p[1:]):
            n = max(1, int(math.hypot(x1 - x0, y1 - y0) // 60))
            pts += [(x0 + (x1 - x0) * s / n, y0 + (y1 - y0) * s / n) for s in range(n + 1)]
    return pts


# --- rm_6: outside the fort ------------------------------------------------------

def rm_6():
    r = Room("21_rm_6.json", 21, "rm_6", 3000, 3000, (127, 2820), 14)
    rng = random.Random(21)
    r.at(37, "o_selection_room", 2978, 124, "gml_RoomCC_rm_6_784_Create")
    r.at(38, "o_selection_room", 773, 20, "gml_RoomCC_rm_6_785_Create")
    r.at(138, "o_thinkring", 2792, 2030, "gml_RoomCC_rm_6_786_Create")
    r.at(180, "o_enemy", 913, 1675, "gml_RoomCC_rm_6_787_Create")
    r.at(181, "o_enemy", 1218, 1429, "gml_RoomCC_rm_6_788_Create")
    r.at(189, "o_enemy", 1021, 1071, "gml_RoomCC_rm_6_789_Create")
    r.at(229, "o_enemy", 1688, 2439, "gml_RoomCC_rm_6_790_Create")
    r.at(239, "o_talker", 500, 2696, "gml_RoomCC_rm_6_791_Create")
    r.at(255, "o_enemy", 298, 227, "gml_RoomCC_rm_6_792_Create")
    r.at(256, "o_enemy", 1846, 2260, "gml_RoomCC_rm_6_793_Create")
    r.keep("o_selection_room", 2971, 2441)          # into the barracks, no start point
    r.keep("o_tower", 214, 2250)
    r.keep("o_tower_roof", 214, 2250)
    r.keep("o_rifleman", 214, 2429)
    r.starts = [(2710, 134), (2786, 2407), (780, 130)]
    r.paths["path27"] = [[1021, 1071, 100], [1321, 1071, 100], [1321, 1271, 100], [1021, 1271, 100], [1021, 1071, 100]]
    r.paths["path26"] = [[298, 227, 100], [460, 227, 100], [460, 487, 100], [298, 487, 100], [298, 227, 100]]

    r.floors(1)
    r.bounds()
    # The fort's palisade along the top and the right, open at its three gates.
    r.block(0, 0, 560, 48)
    r.block(990, 0, 2790, 48)
    r.block(2952, 330, 3000, 2230)
    r.block(2952, 2650, 3000, 3000)
    # The soldiers' camp in front of it: huts, a store, a stable.
    r.block(1450, 500, 1900, 850, "o_roof")
    r.block(2150, 420, 2650, 760, "o_roof_2")
    r.block(2050, 1150, 2550, 1600, "o_roof_4")
    r.block(250, 1250, 620, 1650, "o_roof")
    r.block(1250, 1850, 1550, 2100, "o_roof_2")
    r.block(850, 2250, 1200, 2550, "o_roof")
    r.block(2250, 2600, 2700, 2860, "o_roof_4")
    # Cover at the three gates, so that no one standing in the camp sees the
    # hero come out of the fort.
    r.block(680, 280, 1100, 480, "o_roof_2")
    r.block(1300, 90, 1500, 300)
    r.block(580, 120, 660, 330)
    r.block(2200, 2300, 2400, 2520)
    # And the woodshed that hides where the hero comes from.
    r.block(400, 2300, 620, 2480, "o_roof_2")
    keep = points_of(r)
    scatter(r, rng, ["o_barrel_vertical", "o_box", "o_tnt_box", "o_cart", "o_stump", "o_firewood", "o_bench",
                     "o_fence_1", "o_broken_trolley", "o_b_barrel_landscape"], 26, (150, 150, 2850, 2850), keep, 320)
    pebbles(r, rng, 60, keep)
    return r


# --- rm_7: the barracks ----------------------------------------------------------

def rm_7():
    r = Room("22_rm_7.json", 22, "rm_7", 3000, 3000, (229, 2387), 13)
    rng = random.Random(22)
    r.at(47, "o_sleep_2", 1821, 2420, "gml_RoomCC_rm_7_794_Create", angle=95)
    r.at(57, "o_enemy", 1763, 2145, "gml_RoomCC_rm_7_795_Create")
    r.at(58, "o_selection_room", 106, 173, "gml_RoomCC_rm_7_796_Create")
    r.at(59, "o_blind_oficer", 2266, 1214, "gml_RoomCC_rm_7_797_Create")
    r.at(60, "o_enemy", 257, 165, "gml_RoomCC_rm_7_798_Create")
    r.at(142, "o_sleep_2", 1919, 894, "gml_RoomCC_rm_7_799_Create", angle=180)
    r.at(168, "o_enemy", 634, 2293, "gml_RoomCC_rm_7_800_Create")
    r.at(169, "o_enemy", 510, 1208, "gml_RoomCC_rm_7_801_Create")
    r.at(246, "o_sleep_2", 1328, 845, "gml_RoomCC_rm_7_802_Create", angle=90)
    r.at(248, "o_enemy", 932, 518, "gml_RoomCC_rm_7_803_Create")
    r.at(249, "o_enemy", 2193, 2191, "gml_RoomCC_rm_7_804_Create")
    r.at(250, "o_thinkring", 2470, 577, "gml_RoomCC_rm_7_805_Create", xscale=2, yscale=2)
    r.at(251, "o_selection_room", 125, 2640, "gml_RoomCC_rm_7_806_Create")
    r.at(318, "o_sleep_2", 226, 440, "gml_RoomCC_rm_7_807_Create")
    r.keep("o_tower", 2700, 2700)
    r.keep("o_rifleman", 2700, 2560)
    # The three dynamite crates by the soldier who wonders at them.
    for y in (1110, 1230, 1350):
        r.keep("o_tnt_box", 340, y)
    r.starts = [(391, 168)]
    r.paths["path30"] = [[257, 165, 100], [600, 165, 100], [600, 330, 100], [257, 330, 100], [257, 165, 100]]
    r.paths["path28"] = [[634, 2293, 100], [634, 2100, 100], [1100, 2100, 100], [1300, 2300, 100]]
    r.paths["path29"] = [[510, 1208, 100], [800, 1208, 100], [1088, 1104, 100]]
    r.paths["path31"] = [[912, 592, 100], [1500, 592, 100], [2045, 600, 100]]

    r.floors(1)
    r.bounds()
    # Two long walls split the barracks into three wings, with wide doorways.
    r.block(0, 968, 720, 1032)
    r.block(1020, 968, 1720, 1032)
    r.block(2120, 968, 3000, 1032)
    r.block(0, 1768, 380, 1832)
    r.block(820, 1768, 1380, 1832)
    r.block(1720, 1768, 3000, 1832)
    # The lower wing's store behind a wall, open in its middle.
    r.block(1468, 1832, 1532, 2280)
    r.block(1468, 2620, 1532, 3000)
    # Columns holding the roof.
    for x in (800, 1600, 2400):
        for y in (400, 1400):
            r.add("o_collum", x, y)
    r.ways = [(870, 1000), (1920, 1000), (600, 1800), (1550, 1800), (1500, 2450), (600, 1650), (1550, 1650),
              (600, 1950), (1550, 1950), (870, 1150), (870, 850), (1920, 1150)]
    keep = points_of(r)
    # Beds of the men on watch, tables, benches, chests and the armoury's crates.
    for x, y, a in ((1100, 250, 0), (1350, 250, 0), (1600, 250, 0), (2200, 1300, 90), (2700, 1450, 0), (2700, 2200, 0)):
        if all(math.hypot(x - px, y - py) > 200 for px, py in keep):
            r.add("o_bed_1", x, y, angle=a)
    scatter(r, rng, ["o_table", "o_bench", "o_chair_1", "o_cupboard", "o_box", "o_barrel_vertical", "o_shelf",
                     "o_chest_roof", "o_tnt_box", "o_casket"], 26, (150, 120, 2880, 2880), keep, 320)
    pebbles(r, rng, 40, keep)
    return r


# --- rm_8: the yard ---------------------------------------------------------------

def rm_8():
    r = Room("23_rm_8.json", 23, "rm_8", 3100, 3000, (382, 2139), 65)
    rng = random.Random(23)
    r.at(25, "o_selection_room", 153, 744, "gml_RoomCC_rm_8_808_Create")
    r.at(31, "o_selection_room", 163, 2051, "gml_RoomCC_rm_8_809_Create")
    r.at(51, "o_enemy", 2633, 2292, "gml_RoomCC_rm_8_810_Create")
    r.at(53, "o_enemy", 1386, 547, "gml_RoomCC_rm_8_811_Create")
    r.at(79, "o_roof_3", 2297, 283, "gml_RoomCC_rm_8_812_Create")
    r.at(84, "o_thinkring", 487, 2208, "gml_RoomCC_rm_8_813_Create", xscale=4, yscale=4)
    r.at(96, "o_thinkring", 2762, 1963, "gml_RoomCC_rm_8_814_Create", xscale=4, yscale=4)
    r.at(97, "o_thinkring", 341, 1793, "gml_RoomCC_rm_8_815_Create", xscale=2, yscale=2)
    r.at(108, "o_thinkring", 2740, 968, "gml_RoomCC_rm_8_816_Create", xscale=4, yscale=4)
    r.at(135, "o_enemy", 1109, 2739, "gml_RoomCC_rm_8_817_Create")
    r.at(137, "o_enemy", 901, 683, "gml_RoomCC_rm_8_818_Create")
    r.at(172, "o_cook", 1629, 1140, "gml_RoomCC_rm_8_819_Create")
    r.at(332, "o_thinkring", 1521, 504, "gml_RoomCC_rm_8_820_Create", xscale=4, yscale=4)
    r.keep("o_enemy_agr_point", 2148, 279)
    r.keep("o_enemy_terminator", 2126, 314)
    r.keep("o_tower", 2850, 2750)
    r.keep("o_rifleman", 2850, 2600)
    r.rally = (2148, 279)
    r.starts = [(132, 766), (166, 2206)]
    r.paths["path32"] = [[2631, 2299, 100], [2300, 2420, 100], [1275, 2734, 100]]
    r.paths["path33"] = [[1107, 2746, 100], [1900, 2600, 100], [2560, 2464, 100]]

    r.floors(1)
    r.bounds()
    # The store under the roof that never fades: the cook's crates are there, and
    # a soldier who goes in for them leaves the game. Its door faces the yard.
    r.block(1980, 0, 2600, 40)
    r.block(1980, 40, 2020, 580)
    r.block(2560, 40, 2600, 580)
    r.block(2020, 540, 2180, 580)
    r.block(2420, 540, 2560, 580)
    for x, y in ((2440, 150), (2470, 400)):
        r.add("o_box", x, y)
    # Barracks blocks round the yard.
    # The long barracks: its end hides the hero's start from the soldier by the stores.
    r.block(0, 880, 880, 1640, "o_roof_4")
    r.block(300, 150, 750, 480, "o_roof")
    r.block(880, 1480, 1300, 1980, "o_roof_2")
    r.block(1900, 1350, 2400, 1900, "o_roof")
    r.block(2850, 1200, 3100, 1750)
    r.block(2850, 300, 3100, 700)
    # The blind alley under the barracks, closed by a fence wall on its right.
    r.block(560, 1640, 620, 1850)
    # Sheds between the yard and the ways in from the quarters: the guards do not
    # see the hero come in.
    r.block(600, 2350, 850, 2600, "o_roof")
    r.block(1400, 2050, 1650, 2350)
    r.block(500, 560, 700, 800)
    # The kitchen: the cook's stove and his cauldron.
    r.add("o_cooker", 1629, 930)
    r.add("o_cook_chan", 1450, 930)
    r.ways = [(2148, 279), (2126, 314), (2300, 150), (2300, 300), (2300, 450), (2300, 560), (2300, 680), (2450, 300),
              (420, 1800)]
    keep = points_of(r)
    scatter(r, rng, ["o_box", "o_barrel_vertical", "o_tnt_box", "o_cart_2", "o_firewood", "o_bench", "o_fence_1",
                     "o_b_barrel_landscape", "o_trolley", "o_stump"], 26, (150, 150, 2950, 2850), keep, 320)
    pebbles(r, rng, 60, keep)
    return r


# --- rm_9 and rm_10: the governor's quarters -----------------------------------

def quarters(r, rng, live_cannon):
    """What both versions share: the gates, the residence, the stables, the guns."""
    r.keep("o_big_gun", *live_cannon)
    r.keep("o_enemy_agr_point", 640, 3096)
    r.keep("o_tower", 2700, 3500)
    r.keep("o_rifleman", 2700, 3350)
    r.rally = (640, 3096)
    r.floors(1)
    r.bounds()
    # The gates at the left edge, shut.
    r.add("o_gate", 20, 2820, angle=90)
    r.add("o_gate", 20, 3140, angle=90)
    r.block(0, 2500, 64, 2660)
    r.block(0, 3300, 64, 3800)
    # The residence behind the governor, its wings and the store by the cart.
    r.block(150, 350, 1450, 800, "o_roof_qadro")
    r.block(150, 800, 420, 900)
    r.block(2150, 150, 2900, 600, "o_roof_4")
    # The guard houses on the right and the stables at the bottom.
    r.block(2350, 1250, 2850, 2150, "o_roof")
    r.block(1650, 2950, 2100, 3350, "o_roof_2")
    r.block(2350, 3100, 2900, 3250)
    r.block(200, 1650, 550, 2350, "o_roof")
    # The officers' mess and the armoury: they keep the line of soldiers before the
    # governor from seeing the cannons' side of the square and the way in from the yard.
    r.block(1000, 1400, 1250, 2500, "o_roof_2")
    r.block(2150, 850, 2300, 1450)
    # The gatehouse by the way in from outside the fort.
    r.block(830, 2950, 1130, 3250, "o_roof")
    # The stables' fence, between the square and the way in from the yard.
    r.block(1480, 2810, 1540, 2940)
    # The cart by the way out.
    r.add("o_cart", 1560, 230, angle=90)
    for x, y in ((1750, 3450), (1950, 3450)):
        r.add("o_horse", x, y)


def quarter_props(r, rng):
    keep = points_of(r) + [(2044, 1749), (1911, 1627), (1365, 1862), (1645, 1948)]
    scatter(r, rng, ["o_box", "o_barrel_vertical", "o_tnt_box", "o_firewood", "o_bench", "o_fence_1", "o_stump",
                     "o_b_barrel_landscape", "o_trolley", "o_cart_2"], 26, (150, 150, 2850, 3650), keep, 320)
    pebbles(r, rng, 70, keep)


def rm_9():
    r = Room("24_rm_9.json", 24, "rm_9", 3000, 3800, (1042, 3548), 252)
    rng = random.Random(24)
    r.at(18, "o_selection_room", 2976, 1012, "gml_RoomCC_rm_9_821_Create")
    r.at(48, "o_selection_room", 1018, 3743, "gml_RoomCC_rm_9_822_Create")
    r.at(121, "o_big_gun", 1365, 1862, "gml_RoomCC_rm_9_823_Create", angle=185)
    r.at(122, "o_thinkring", 206, 3007, "gml_RoomCC_rm_9_824_Create", xscale=5, yscale=10)
    r.at(126, "o_selection_room", 2445, 2890, "gml_RoomCC_rm_9_825_Create")
    r.at(133, "o_governor", 944, 1205, "gml_RoomCC_rm_9_826_Create")
    r.at(134, "o_enemy", 1192, 2800, "gml_RoomCC_rm_9_827_Create")
    r.at(269, "o_big_gun", 1645, 1948, "gml_RoomCC_rm_9_828_Create", angle=175)
    r.at(272, "o_selection_room", 1834, 412, "gml_RoomCC_rm_9_829_Create")
    r.at(304, "o_thinkring", 741, 2750, "gml_RoomCC_rm_9_830_Create", xscale=4, yscale=3)
    r.at(334, "o_thinkring", 1237, 3093, "gml_RoomCC_rm_9_831_Create", xscale=4, yscale=3)
    r.at(342, "o_enemy", 691, 1359, "gml_RoomCC_rm_9_832_Create")
    r.at(343, "o_enemy", 684, 1196, "gml_RoomCC_rm_9_833_Create")
    r.at(344, "o_enemy", 694, 1033, "gml_RoomCC_rm_9_834_Create")
    r.paths["path35"] = [[1168, 2800, 100], [1600, 2700, 100], [2096, 2496, 100]]
    quarters(r, rng, (2044, 1749))
    r.loose[0]["angle"] = 65
    r.starts = [(1025, 3625), (2238, 2895)]
    quarter_props(r, rng)
    return r


def rm_10():
    r = Room("25_rm_10.json", 25, "rm_10", 3000, 3800, (2632, 1115), 206)
    rng = random.Random(25)
    r.at(17, "o_selection_room", 2976, 1012, "gml_RoomCC_rm_10_835_Create")
    r.at(44, "o_selection_room", 1018, 3743, "gml_RoomCC_rm_10_836_Create")
    r.at(90, "o_big_gun", 1365, 1862, "gml_RoomCC_rm_10_837_Create", angle=185)
    r.at(91, "o_thinkring", 206, 3007, "gml_RoomCC_rm_10_838_Create", xscale=5, yscale=10)
    r.at(92, "o_selection_room", 2445, 2890, "gml_RoomCC_rm_10_839_Create")
    r.at(99, "o_governor", 918, 1295, "gml_RoomCC_rm_10_840_Create")
    r.at(100, "o_selection_room", 1824, 403, "gml_RoomCC_rm_10_841_Create")
    r.at(221, "o_big_gun", 1645, 1948, "gml_RoomCC_rm_10_842_Create", angle=175)
    r.at(246, "o_thinkring", 741, 2750, "gml_RoomCC_rm_10_843_Create", xscale=4, yscale=3)
    r.at(266, "o_thinkring", 1237, 3093, "gml_RoomCC_rm_10_844_Create", xscale=4, yscale=3)
    r.at(271, "o_enemy", 704, 1532, "gml_RoomCC_rm_10_845_Create")
    r.at(272, "o_enemy", 691, 1359, "gml_RoomCC_rm_10_846_Create")
    r.at(273, "o_enemy", 684, 1196, "gml_RoomCC_rm_10_847_Create")
    quarters(r, rng, (1911, 1627))
    r.loose[0]["angle"] = 70
    r.starts = [(2831, 1009)]
    quarter_props(r, rng)
    return r


def write_paths(rooms):
    with open(f"{DATA}/paths.json") as f:
        lines = f.read().split("\n")
    drawn = {}
    for room in rooms:
        drawn.update(room.paths)
    out = []
    for line in lines:
        s = line.strip().rstrip(",")
        if s.startswith("{") and '"name"' in s:
            entry = json.loads(s)
            if entry["name"] in drawn:
                entry["points"] = drawn.pop(entry["name"])
                line = " " + json.dumps(entry, ensure_ascii=False) + ("," if line.rstrip().endswith(",") else "")
        out.append(line)
    assert not drawn, drawn
    with open(f"{DATA}/paths.json", "w") as f:
        f.write("\n".join(out))


if __name__ == "__main__":
    rooms = [rm_6(), rm_7(), rm_8(), rm_9(), rm_10()]
    for room in rooms:
        room.write()
        print(room.file, len(room.order()), "instances")
    write_paths(rooms)

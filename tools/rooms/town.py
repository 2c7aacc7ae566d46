"""Shared builder for the town's level rooms (rm_1, rm_2, rm_3): walls and
buildings, the room's instance order with the hero at his fixed place, the
patrol paths written into data/paths.json, and a check run before writing:
every fixed position and every patrol point lies outside the solid props and
is reachable from the hero's start over a 32 px grid, as the pathfinding grid
sees the room. Deterministic: each room seeds its own generator."""
import json
import math
import os
import random
import sys
from collections import deque

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
DATA = os.path.join(ROOT, "data")

_objects = {o["name"]: o for o in json.load(open(os.path.join(DATA, "objects.json")))}
_sprites = {s["name"]: s for s in json.load(open(os.path.join(DATA, "sprites.json")))}

CELL = 32          # the hero's pathfinding grid
HERO_CLEARANCE = 20  # px kept free around the hero's centre when walking the grid


def _descends(name, ancestor):
    while name:
        if name == ancestor:
            return True
        name = _objects[name].get("parent")
    return False


def _mask_sprite(name):
    o = _objects[name]
    while o is not None:
        if o.get("mask"):
            return _sprites[o["mask"]]
        if o.get("sprite"):
            return _sprites[o["sprite"]]
        o = _objects.get(o.get("parent")) if o.get("parent") else None
    return None


def _solid_box(p):
    """The axis-aligned box a solid prop covers (x1, y1, x2, y2), or None."""
    if not _descends(p["object"], "o_box"):
        return None
    s = _mask_sprite(p["object"])
    if s is None:
        return None
    l, t, r, b = s.get("mask_box", [0, 0, s["width"] - 1, s["height"] - 1])
    xs, ys = p.get("xscale", 1), p.get("yscale", 1)
    corners = []
    a = math.radians(p.get("angle", 0))
    for cx, cy in ((l, t), (r + 1, t), (l, b + 1), (r + 1, b + 1)):
        dx, dy = (cx - s["xorigin"]) * xs, (cy - s["yorigin"]) * ys
        # y grows downward and angles count counter-clockwise on screen
        corners.append((p["x"] + dx * math.cos(a) + dy * math.sin(a), p["y"] - dx * math.sin(a) + dy * math.cos(a)))
    xs_ = [c[0] for c in corners]
    ys_ = [c[1] for c in corners]
    return (min(xs_), min(ys_), max(xs_), max(ys_))


def _segment_hits(ax, ay, bx, by, box):
    """Whether the segment crosses the box (Liang-Barsky)."""
    t0, t1 = 0.0, 1.0
    dx, dy = bx - ax, by - ay
    for p, q in ((-dx, ax - box[0]), (dx, box[2] - ax), (-dy, ay - box[1]), (dy, box[3] - ay)):
        if p == 0:
            if q < 0:
                return False
        else:
            t = q / p
            if p < 0:
                t0 = max(t0, t)
            else:
                t1 = min(t1, t)
            if t0 > t1:
                return False
    return True


class Room:
    def __init__(self, index, name, width, height, hero_place, seed):
        self.index, self.name, self.width, self.height = index, name, width, height
        self.hero_place = hero_place
        self.rng = random.Random(seed)
        self.scenery = []      # walls, floors, roofs, furniture: fill the places before the hero
        self.cast = []         # instances with routines, enemies, characters, rings, exits: in order
        self.life = []         # animals and small things, after the hero
        self.hero = None
        self.paths = {}
        self.checked = []      # (label, x, y) that must be reachable and free

    # -- placing ------------------------------------------------------------
    @staticmethod
    def inst(obj, x, y, xs=1, ys=1, angle=0, code=None):
        assert obj in _objects, obj
        p = {"object": obj, "x": round(x, 2), "y": round(y, 2)}
        if xs != 1:
            p["xscale"] = round(xs, 4)
        if ys != 1:
            p["yscale"] = round(ys, 4)
        if angle:
            p["angle"] = angle
        p["code"] = code
        return p

    def put(self, obj, x, y, xs=1, ys=1, angle=0, code=None):
        self.scenery.append(self.inst(obj, x, y, xs, ys, angle, code))

    def animal(self, obj, x, y, xs=1, ys=1, angle=0):
        self.life.append(self.inst(obj, x, y, xs, ys, angle))

    def fixed(self, obj, x, y, angle=0, code=None, before_hero=False, check=True):
        p = self.inst(obj, x, y, angle=angle, code=code)
        p["_before"] = before_hero
        self.cast.append(p)
        if check:
            self.checked.append((f"{obj} ({x}, {y})", x, y))

    def place_hero(self, x, y, code=None):
        self.hero = self.inst("o_player", x, y, code=code)

    def wall(self, x1, y1, x2, y2, obj="o_wall"):
        """A wall piece covering the rectangle: the 64 px sprite, centred, scaled."""
        self.put(obj, (x1 + x2) / 2, (y1 + y2) / 2, (x2 - x1) / 64, (y2 - y1) / 64)

    def enclose(self, gap):
        """Walls round the room, `gap` px outside its edges: nobody leaves but by an
        exit, and the rings at the very edge stay touchable."""
        w, h, t = self.width, self.height, 64
        self.wall(-gap - t, -gap - t, w + gap + t, -gap)
        self.wall(-gap - t, h + gap, w + gap + t, h + gap + t)
        self.wall(-gap - t, -gap, -gap, h + gap)
        self.wall(w + gap, -gap, w + gap + t, h + gap)

    def ground(self, tile_w, tile_h):
        """The dirt of streets and yards: floor tiles over the whole room."""
        for x in range(0, self.width, tile_w):
            for y in range(0, self.height, tile_h):
                self.floor(x, y, x + tile_w, y + tile_h)

    def floor(self, x1, y1, x2, y2):
        self.put("o_floor", (x1 + x2) / 2, (y1 + y2) / 2, (x2 - x1) / 256, (y2 - y1) / 256)

    def roof(self, x1, y1, x2, y2, obj="o_roof"):
        self.put(obj, (x1 + x2) / 2, (y1 + y2) / 2, (x2 - x1) / 512, (y2 - y1) / 512)

    def building(self, x1, y1, x2, y2, gaps=(), t=32, roof="o_roof", floor=True):
        """Four walls of thickness t round (x1, y1)-(x2, y2), outside edges, with
        door gaps given as (side, from, to) on 'n', 's', 'w' or 'e'."""
        if floor:
            self.floor(x1, y1, x2, y2)
        for side in "nswe":
            spans = sorted((a, b) for s, a, b in gaps if s == side)
            lo, hi = (x1 - t, x2 + t) if side in "ns" else (y1, y2)
            cur = lo
            for a, b in spans + [(hi, hi)]:
                if a > cur:
                    if side == "n":
                        self.wall(cur, y1 - t, a, y1)
                    elif side == "s":
                        self.wall(cur, y2, a, y2 + t)
                    elif side == "w":
                        self.wall(x1 - t, cur, x1, a)
                    else:
                        self.wall(x2, cur, x2 + t, a)
                cur = b
        if roof:
            self.roof(x1 - t, y1 - t, x2 + t, y2 + t, roof)

    def door(self, side, x, y, obj="o_fence_door"):
        """A door hung in a 120 px gap: its hinge (the sprite's origin) at (x, y)."""
        self.put(obj, x, y, angle=0 if side in "ns" else 270)

    def path(self, name, points):
        self.paths[name] = points
        for i, (x, y) in enumerate(points):
            self.checked.append((f"{name} point {i}", x, y))

    def scatter(self, obj, n, area, xs=1, ys=1, turn=True):
        """n animals or small things at free spots of area (x1, y1, x2, y2)."""
        boxes = self._boxes()
        x1, y1, x2, y2 = area
        placed = 0
        while placed < n:
            x, y = self.rng.uniform(x1, x2), self.rng.uniform(y1, y2)
            if any(b[0] - 40 <= x <= b[2] + 40 and b[1] - 40 <= y <= b[3] + 40 for b in boxes):
                continue
            self.animal(obj, round(x), round(y), xs, ys, self.rng.randrange(360) if turn else 0)
            placed += 1

    # -- checking -----------------------------------------------------------
    def _all(self):
        return self.scenery + self.cast + self.life + ([self.hero] if self.hero else [])

    def _boxes(self):
        return [b for b in (_solid_box(p) for p in self._all()) if b]

    def check(self):
        boxes = self._boxes()
        # The grid reaches a little past the edges: some rings stand partly outside the room.
        ox, oy = -6 * CELL, -6 * CELL
        cols, rows = (self.width - ox) // CELL + 12, (self.height - oy) // CELL + 12
        blocked = [[False] * cols for _ in range(rows)]
        for (bx1, by1, bx2, by2) in boxes:
            c1 = max(0, int((bx1 - HERO_CLEARANCE - ox) // CELL))
            c2 = min(cols - 1, int((bx2 + HERO_CLEARANCE - ox) // CELL))
            r1 = max(0, int((by1 - HERO_CLEARANCE - oy) // CELL))
            r2 = min(rows - 1, int((by2 + HERO_CLEARANCE - oy) // CELL))
            for r in range(r1, r2 + 1):
                for c in range(c1, c2 + 1):
                    blocked[r][c] = True

        def cell(x, y):
            return int((y - oy) // CELL), int((x - ox) // CELL)

        start = cell(self.hero["x"], self.hero["y"])
        assert not blocked[start[0]][start[1]], "the hero stands in a prop"
        seen = {start}
        todo = deque([start])
        while todo:
            r, c = todo.popleft()
            for dr, dc in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                n = (r + dr, c + dc)
                if 0 <= n[0] < rows and 0 <= n[1] < cols and n not in seen and not blocked[n[0]][n[1]]:
                    seen.add(n)
                    todo.append(n)
        bad = []
        for label, x, y in self.checked:
            inside = [b for b in boxes if b[0] < x < b[2] and b[1] < y < b[3]]
            if inside:
                bad.append(f"{label} lies inside a solid prop {inside[0]}")
            elif cell(x, y) not in seen:
                bad.append(f"{label} is not reachable from the hero's start")
        for name, pts in self.paths.items():
            for (ax, ay), (bx, by) in zip(pts, pts[1:]):
                steps = int(math.hypot(bx - ax, by - ay) // 16) + 1
                for k in range(steps + 1):
                    x, y = ax + (bx - ax) * k / steps, ay + (by - ay) * k / steps
                    if any(b[0] < x < b[2] and b[1] < y < b[3] for b in boxes):
                        bad.append(f"{name} runs through a prop near ({x:.0f}, {y:.0f})")
                        break
        # Nobody awake sees the hero's start, from where he stands or from any
        # point of his patrol: the room lets the hero look round first.
        hx, hy = self.hero["x"], self.hero["y"]
        watchers = [(f"{p['object']} ({p['x']}, {p['y']})", p["x"], p["y"]) for p in self.cast
                    if p["object"] in ("o_enemy", "o_shotgun_enemy")]
        watchers += [(f"{n} point {i}", x, y) for n, pts in self.paths.items() for i, (x, y) in enumerate(pts)]
        for label, x, y in watchers:
            if not any(_segment_hits(x, y, hx, hy, b) for b in boxes):
                bad.append(f"{label} sees the hero's start")
        if bad:
            sys.exit(f"{self.name}:\n  " + "\n  ".join(bad))

    # -- writing ------------------------------------------------------------
    def order(self):
        before = [p for p in self.cast if p["_before"]]
        after = [p for p in self.cast if not p["_before"]]
        need = self.hero_place - len(before)
        assert 0 <= need <= len(self.scenery), (self.name, need, len(self.scenery))
        placed = self.scenery[:need] + before + [self.hero] + after + self.scenery[need:] + self.life
        for p in placed:
            p.pop("_before", None)
        assert placed.index(self.hero) == self.hero_place
        return placed

    def write(self):
        self.check()
        placed = self.order()
        room_file = os.path.join(DATA, "rooms", f"{self.index:02d}_{self.name}.json")
        head = {
            "index": self.index, "name": self.name, "width": self.width, "height": self.height,
            "speed": 90, "persistent": False, "colour": 0, "views_enabled": True,
        }
        with open(room_file, "w") as f:
            f.write("{\n" + ",\n".join(f" {json.dumps(k)}: {json.dumps(v, ensure_ascii=False)}" for k, v in head.items()))
            f.write(',\n "views": [\n  {"visible": true, "xview": 0, "yview": 0, "wview": 1920, "hview": 1080, '
                    '"xport": 0, "yport": 0, "wport": 1920, "hport": 1080}\n ],\n "instances": [\n')
            f.write(",\n".join("  " + json.dumps(p, ensure_ascii=False, separators=(", ", ": ")) for p in placed))
            f.write(f'\n ],\n "code": null,\n "hero_place": {self.hero_place}\n}}\n')
        self._write_paths()
        print(room_file, len(placed), "instances")

    def _write_paths(self):
        if not self.paths:
            return
        name = os.path.join(DATA, "paths.json")
        lines = open(name).read().split("\n")
        for i, line in enumerate(lines):
            s = line.strip().rstrip(",")
            if not s.startswith("{"):
                continue
            entry = json.loads(s)
            if entry["name"] in self.paths:
                entry["points"] = [[x, y, 100] for x, y in self.paths[entry["name"]]]
                entry["given"] = False
                comma = "," if line.rstrip().endswith(",") else ""
                lines[i] = " " + json.dumps(entry, ensure_ascii=False) + comma
        open(name, "w").write("\n".join(lines))

"""Shared pieces of the room generators: floors, walls split into blocks,
roofs over a rectangle, and the room file itself with its fixed places kept.
A wall is o_wall (a 64 px sprite, centred) scaled along its length."""
import json
import math

WALL = 64


def inst(obj, x, y, xs=1, ys=1, angle=0, code=None):
    return {"object": obj, "x": round(x, 2), "y": round(y, 2), "xscale": round(xs, 4), "yscale": round(ys, 4),
            "angle": angle, "blend": 16777215, "code": code}


def floors(w, h, tile=256, x0=0, y0=0):
    """o_floor tiles (a 256 px sprite) over a w x h rectangle from (x0, y0)."""
    out = []
    for j in range(math.ceil(h / tile)):
        for i in range(math.ceil(w / tile)):
            out.append(inst("o_floor", x0 + i * tile + tile / 2, y0 + j * tile + tile / 2, tile / 256, tile / 256))
    return out


def wall(x1, y1, x2, y2, piece=256, obj="o_wall"):
    """A wall along one axis, from end to end (centre line), 64 px thick, in blocks of at most `piece` px."""
    out = []
    if y1 == y2:
        length = abs(x2 - x1)
        n = max(1, math.ceil(length / piece))
        step = length / n
        for k in range(n):
            out.append(inst(obj, min(x1, x2) + step * (k + 0.5), y1, step / WALL, 1))
    else:
        length = abs(y2 - y1)
        n = max(1, math.ceil(length / piece))
        step = length / n
        for k in range(n):
            out.append(inst(obj, x1, min(y1, y2) + step * (k + 0.5), 1, step / WALL))
    return out


def roof(obj, x1, y1, x2, y2, w, h, code=None):
    return inst(obj, (x1 + x2) / 2, (y1 + y2) / 2, (x2 - x1) / w, (y2 - y1) / h, code=code)


def room_file(index, name, w, h, fixed, filler, hero_place, persistent=False):
    """The instances in order: each fixed one at its place, the filler in the gaps and after."""
    total = len(fixed) + len(filler)
    assert max(fixed) < total, f"{name}: {total} instances cannot reach place {max(fixed)}"
    filler = list(filler)
    order = [fixed[i] if i in fixed else filler.pop(0) for i in range(total)]
    assert order[hero_place]["object"] == "o_player"
    return {
        "index": index, "name": name, "width": w, "height": h, "speed": 90, "persistent": persistent,
        "colour": 0, "views_enabled": True,
        "views": [{"visible": True, "xview": 0, "yview": 0, "wview": 1920, "hview": 1080,
                   "xport": 0, "yport": 0, "wport": 1920, "hport": 1080}],
        "instances": order, "code": None, "hero_place": hero_place,
    }


def write(path, room):
    with open(path, "w", encoding="utf-8") as f:
        f.write("{\n")
        keys = [k for k in room if k != "instances"]
        for k in keys:
            if k == "views":
                continue
            f.write(f' {json.dumps(k)}: {json.dumps(room[k], ensure_ascii=False)},\n')
        f.write(' "views": [\n  ' + json.dumps(room["views"][0]) + '\n ],\n')
        f.write(' "instances": [\n')
        f.write(",\n".join("  " + json.dumps(i, ensure_ascii=False) for i in room["instances"]))
        f.write("\n ]\n}\n")


def set_paths(paths_file, paths):
    """Rewrites the points of the named entries of data/paths.json (name: [[x, y], ...], each at full speed),
    one entry a line as the file keeps them."""
    with open(paths_file, encoding="utf-8") as f:
        lines = f.read().split("\n")
    for n, line in enumerate(lines):
        for name, points in paths.items():
            if f'"name": "{name}"' in line:
                entry = json.loads(line.rstrip(","))
                entry["points"] = [[x, y, 100] for x, y in points]
                lines[n] = " " + json.dumps(entry, ensure_ascii=False) + ("," if line.rstrip().endswith(",") else "")
    with open(paths_file, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))

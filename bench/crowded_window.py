#!/usr/bin/env python3
"""Writes bench/crowded_window.json: a room as crowded as the largest level
(3400 x 9500; the hero, 30 enemies, 240 walls, 40 invisible walls, 20 doors,
620 props of six kinds, every other one turned), the same every run.
    python3 bench/crowded_window.py > bench/crowded_window.json"""
import json
import random

W, H = 3400, 9500
rnd = random.Random(1879)
HERO = (1700, 700)


def spot(margin=150):
    # Nothing placed on the hero himself, so he starts free to walk.
    while True:
        x, y = rnd.randrange(margin, W - margin), rnd.randrange(margin, H - margin)
        if abs(x - HERO[0]) > 220 or abs(y - HERO[1]) > 220:
            return x, y


def place(obj, x, y, **extra):
    p = {"object": obj, "x": x, "y": y}
    p.update(extra)
    return p


items = []
for i in range(240):
    x, y = spot()
    long_side = rnd.randrange(3, 12)
    items.append(place("o_wall", x, y, **({"xscale": long_side} if i % 2 else {"yscale": long_side})))
for i in range(40):
    x, y = spot()
    items.append(place("o_invisible_wall", x, y, xscale=rnd.randrange(2, 8)))
for i in range(20):
    x, y = spot()
    items.append(place("o_door", x, y, angle=90 * (i % 4)))
props = ["o_box", "o_fence_1", "o_chair_1", "o_table_3", "o_b_barrel_landscape", "o_cart"]
for i in range(620):
    x, y = spot()
    extra = {"angle": rnd.randrange(1, 360)} if i % 2 else {}
    items.append(place(props[i % len(props)], x, y, **extra))
for i in range(30):
    x, y = spot()
    items.append(place("o_enemy", x, y, angle=rnd.randrange(0, 360)))
items.append(place("o_player", *HERO))

room = {
    "index": 40,
    "name": "rm_crowded_window",
    "width": W,
    "height": H,
    "speed": 90,
    "persistent": False,
    "colour": 0,
    "views_enabled": True,
    "views": [{"visible": True, "xview": 0, "yview": 0, "wview": 1920, "hview": 1080,
               "xport": 0, "yport": 0, "wport": 1920, "hport": 1080}],
    "instances": items,
    "code": None,
}
print("{")
keys = list(room)
for k in keys:
    v = room[k]
    if k == "instances":
        body = ",\n".join("  " + json.dumps(p, ensure_ascii=False) for p in v)
        print(f' "instances": [\n{body}\n ]' + ("," if k != keys[-1] else ""))
    else:
        print(f" {json.dumps(k)}: {json.dumps(v)}" + ("," if k != keys[-1] else ""))
print("}")

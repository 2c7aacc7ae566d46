#!/usr/bin/env python3
"""Writes tests/fixtures/crowded.json: a room as crowded as the largest level,
3400 x 9500 with about 950 placed instances, for the golden run and the
benchmarks. A corridor down the middle stays clear so the hero can walk the
room's length; doors stand in it and enemies and props line it, so his shots
land. Seeded, so the file is the same every time it is written."""
import json
import random
import sys

W, H = 3400, 9500
CORRIDOR = (1450, 1950)  # x range kept free of walls and props
rng = random.Random(1881)


def outside_corridor(margin):
    while True:
        x = rng.uniform(100, W - 100)
        if x < CORRIDOR[0] - margin or x > CORRIDOR[1] + margin:
            return round(x)


placed = [{"object": "o_player", "x": 1700, "y": 300}]
for i in range(30):  # walking enemies along both sides of the corridor, facing it: gunmen at posts would shoot the hero before he is far in
    left = i % 2 == 0
    placed.append({"object": "o_enemy", "x": 1300 if left else 2100, "y": 600 + i * 290,
                   "angle": 0 if left else 180})
for i in range(240):  # wall pieces, some long, some tall
    wide = i % 3 != 0
    placed.append({"object": "o_wall", "x": outside_corridor(300), "y": round(rng.uniform(150, H - 150)),
                   "xscale": 4 if wide else 1, "yscale": 1 if wide else 4})
for i in range(40):  # invisible walls closing the edges
    side = i % 4
    n = i // 4
    if side < 2:
        placed.append({"object": "o_invisible_wall", "x": n * 340, "y": 0 if side == 0 else H - 64,
                       "xscale": 340 / 64, "yscale": 1})
    else:
        placed.append({"object": "o_invisible_wall", "x": 0 if side == 2 else W - 64, "y": n * 950,
                       "xscale": 1, "yscale": 950 / 64})
for i in range(20):  # doors: half across the corridor, half among the props
    if i % 2 == 0:
        placed.append({"object": "o_door", "x": 1700, "y": 1000 + i * 420, "angle": 90})
    else:
        placed.append({"object": "o_door", "x": outside_corridor(100), "y": round(rng.uniform(200, H - 200))})
kinds = ["o_box", "o_fence_1", "o_chair_1", "o_table", "o_bench", "o_barrel_vertical"]
for i in range(620):  # props of six kinds, every other one turned
    p = {"object": kinds[i % len(kinds)], "x": outside_corridor(120), "y": round(rng.uniform(150, H - 150))}
    if i % 2 == 1:
        p["angle"] = rng.randrange(1, 360)
    placed.append(p)

room = {
    "index": 34, "name": "rm_fixture_crowded", "width": W, "height": H, "speed": 90, "persistent": False,
    "colour": 0, "views_enabled": True,
    "views": [{"visible": True, "xview": 0, "yview": 0, "wview": 1920, "hview": 1080,
               "xport": 0, "yport": 0, "wport": 1920, "hport": 1080}],
    "code": None,
}
out = sys.argv[1] if len(sys.argv) > 1 else "tests/fixtures/crowded.json"
with open(out, "w") as f:
    body = json.dumps(room, indent=1)[:-2]
    f.write(body + ',\n "instances": [\n')
    f.write(",\n".join("  " + json.dumps(p, separators=(",", ":")) for p in placed))
    f.write("\n ]\n}\n")
print(out, len(placed), "instances")

# The scripted walk: down the room's length and back, twice, firing every 12
# steps: the right button released and pressed again to cock the hammer, the
# left pressed ten steps later. The pointer leans left and right of the way ahead.
LEG = 440  # steps to walk the corridor's length at the new game's speed
lines = ["# the crowded room walked down and back twice, a shot every 12 steps (made by tools/make_crowded_room.py)"]
for leg in range(4):
    start = 1 + leg * LEG
    down = leg % 2 == 0
    key = "S" if down else "W"
    if leg:
        lines.append(f"{start} key up {'W' if down else 'S'}")
    lines.append(f"{start} key down {key}")
for n, step in enumerate(range(1, 4 * LEG, 12)):
    down = (step - 1) // LEG % 2 == 0
    x = 560 if n % 2 else 1360
    y = 1000 if down else 80
    lines.append(f"{step} mouse window {x} {y}")
    lines.append(f"{step} mouse up right")
    lines.append(f"{step + 1} mouse down right")
    lines.append(f"{step + 10} mouse down left")
    lines.append(f"{step + 11} mouse up left")
lines.sort(key=lambda l: int(l.split()[0]) if l[0].isdigit() else -1)
script = out.replace(".json", "_walk.txt")
with open(script, "w") as f:
    f.write("\n".join(lines) + "\n")
print(script, 4 * LEG, "steps")

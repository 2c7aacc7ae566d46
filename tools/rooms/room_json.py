"""What the room generators share: placing things and writing a room file in
the layout of data/rooms (one instance a line)."""
import json


def wall(x1, y1, x2, y2, obj="o_wall"):
    """A 64 px wall sprite, centred, stretched over a rectangle."""
    return {"object": obj, "x": (x1 + x2) / 2, "y": (y1 + y2) / 2,
            "xscale": round((x2 - x1) / 64, 6), "yscale": round((y2 - y1) / 64, 6)}


def thing(obj, x, y, angle=0, scale=1, code=None, xscale=None):
    p = {"object": obj, "x": x, "y": y}
    if scale != 1:
        p["xscale"] = p["yscale"] = scale
    if xscale is not None:
        p["xscale"] = xscale
    if angle:
        p["angle"] = angle
    if code:
        p["code"] = code
    return p


def room(index, name, width, height, instances, hero_place, colour=0):
    hero = [i for i, p in enumerate(instances) if p["object"] == "o_player"]
    assert hero == [hero_place], (name, hero)
    return {"index": index, "name": name, "width": width, "height": height, "speed": 90, "persistent": False,
            "colour": colour, "instances": instances, "hero_place": hero_place}


def write(path, r):
    head = {k: r[k] for k in ("index", "name", "width", "height", "speed", "persistent", "colour")}
    with open(path, "w") as f:
        f.write(json.dumps(head, indent=1, ensure_ascii=False)[:-2] + ',\n "views_enabled": true,\n "views": [\n')
        f.write('  {"visible": true, "xview": 0, "yview": 0, "wview": 1920, "hview": 1080, '
                '"xport": 0, "yport": 0, "wport": 1920, "hport": 1080}\n ],\n "instances": [\n')
        f.write(",\n".join("  " + json.dumps(p, separators=(",", ":"), ensure_ascii=False) for p in r["instances"]))
        f.write('\n ],\n "code": null,\n "hero_place": %d\n}\n' % r["hero_place"])

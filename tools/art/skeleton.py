"""Skeleton data files (docs/skeleton-format.md) for the cats and the summoning stone."""

import json

from cats import CANVAS, GROUND_Y, accessory_anchor, part_box
from scenes import STONE_PARTS

# Setup positions of the bones in skeleton space (y up, origin under the paws), parent first.
CAT_BONES = [
    ("root", None, 0, 0),
    ("body", "root", 0, 60),
    ("tail", "body", 74, -20),
    ("paws", "body", 0, -38),
    ("head", "body", 0, 130),
    ("ear_l", "head", -86, 162),
    ("ear_r", "head", 86, 162),
    ("eyes", "head", 0, 78),
]

# slot, bone, setup attachment, attachments
CAT_SLOTS = [
    ("tail", "tail", "tail", ["tail"]),
    ("body", "body", "body", ["body"]),
    ("paws", "paws", "paws", ["paws"]),
    ("ear_l", "ear_l", "ear_l", ["ear_l"]),
    ("ear_r", "ear_r", "ear_r", ["ear_r"]),
    ("head", "head", "head", ["head"]),
    ("eyes", "eyes", "eyes_open", ["eyes_open", "eyes_closed", "eyes_happy"]),
    ("accessory", "accessory", "accessory", ["accessory"]),
    ("zzz", "head", None, ["zzz"]),
]

CAT_PART_IMAGES = ["tail", "body", "paws", "ear_l", "ear_r", "head", "eyes_open", "eyes_closed", "eyes_happy",
                   "accessory", "zzz"]


def cat_dir(name):
    return f"Rigging_Animations/Cats/Cats_AssetBundle/{name}"


def cat_skeleton_path(name):
    return f"{cat_dir(name)}/{name}_SkeletonData.asset"


def cat_part_path(name, part):
    return f"{cat_dir(name)}/parts/{part}"


def _world(bones):
    pos = {}
    for name, parent, x, y in bones:
        px, py = pos.get(parent, (0, 0))
        pos[name] = (px + x, py + y)
    return pos


def _attachment(image, box, bone_pos):
    bx, by, bw, bh = box
    cx = bx + bw / 2 - CANVAS / 2
    cy = GROUND_Y - (by + bh / 2)
    return {"image": image + ".png", "width": bw, "height": bh,
            "x": round(cx - bone_pos[0], 2), "y": round(cy - bone_pos[1], 2), "rotation": 0}


def _keys(kind, *keys):
    if kind == "rotate":
        return [{"time": t, "value": v} for t, v in keys]
    return [{"time": t, "x": x, "y": y} for t, x, y in keys]


def _cat_animations():
    idle = {"duration": 2.4, "bones": {
        "body": {"scale": _keys("scale", (0, 1, 1), (1.2, 1.015, 1.025), (2.4, 1, 1))},
        "head": {"rotate": _keys("rotate", (0, 0), (1.2, 3), (2.4, 0)),
                 "translate": _keys("translate", (0, 0, 0), (1.2, 0, 3), (2.4, 0, 0))},
        "tail": {"rotate": _keys("rotate", (0, 0), (0.6, 8), (1.8, -8), (2.4, 0))},
        "ear_l": {"rotate": _keys("rotate", (0, 0), (1.0, 0), (1.1, 8), (1.25, 0), (2.4, 0))},
    }, "slots": {"eyes": {"attachment": [{"time": 0, "name": "eyes_open"}, {"time": 1.9, "name": "eyes_closed"},
                                         {"time": 2.02, "name": "eyes_open"}]}}}
    tickle = {"duration": 0.9, "bones": {
        "head": {"rotate": _keys("rotate", (0, 0), (0.15, -8), (0.3, 8), (0.45, -6), (0.6, 4), (0.9, 0))},
        "body": {"scale": _keys("scale", (0, 1, 1), (0.12, 1.06, 0.93), (0.32, 0.97, 1.04), (0.6, 1, 1))},
        "ear_l": {"rotate": _keys("rotate", (0, 0), (0.15, 16), (0.3, -6), (0.5, 0))},
        "ear_r": {"rotate": _keys("rotate", (0, 0), (0.15, -16), (0.3, 6), (0.5, 0))},
        "tail": {"rotate": _keys("rotate", (0, 0), (0.2, 18), (0.45, -10), (0.9, 0))},
    }, "slots": {"eyes": {"attachment": [{"time": 0, "name": "eyes_happy"}, {"time": 0.8, "name": "eyes_open"}]}}}
    pet = {"duration": 1.8, "bones": {
        "head": {"rotate": _keys("rotate", (0, 0), (0.6, 7), (1.2, 4), (1.8, 8)),
                 "translate": _keys("translate", (0, 0, 0), (0.6, 0, -6), (1.8, 0, -10))},
        "body": {"scale": _keys("scale", (0, 1, 1), (0.9, 1.03, 0.97), (1.8, 1.03, 0.96))},
        "tail": {"rotate": _keys("rotate", (0, 0), (0.9, 12), (1.8, 4))},
        "ear_l": {"rotate": _keys("rotate", (0, 0), (0.6, 10), (1.8, 8))},
        "ear_r": {"rotate": _keys("rotate", (0, 0), (0.6, -10), (1.8, -8))},
    }, "slots": {"eyes": {"attachment": [{"time": 0, "name": "eyes_open"}, {"time": 0.25, "name": "eyes_closed"}]}}}
    pet_failed = {"duration": 1.0, "bones": {
        "head": {"rotate": _keys("rotate", (0, 0), (0.2, -12), (0.6, -12), (1.0, 0)),
                 "translate": _keys("translate", (0, 0, 0), (0.2, -10, 0), (0.6, -10, 0), (1.0, 0, 0))},
        "ear_l": {"rotate": _keys("rotate", (0, 0), (0.2, 14), (0.7, 14), (1.0, 0))},
        "ear_r": {"rotate": _keys("rotate", (0, 0), (0.2, -14), (0.7, -14), (1.0, 0))},
        "tail": {"rotate": _keys("rotate", (0, 0), (0.1, -14), (0.2, 14), (0.3, -14), (0.4, 14), (0.6, 0))},
        "body": {"scale": _keys("scale", (0, 1, 1), (0.2, 0.96, 1.03), (1.0, 1, 1))},
    }}
    sleep = {"duration": 3.0, "bones": {
        "body": {"scale": _keys("scale", (0, 1.03, 0.94), (1.5, 1.05, 0.97), (3.0, 1.03, 0.94))},
        "head": {"rotate": _keys("rotate", (0, 8), (1.5, 6), (3.0, 8)),
                 "translate": _keys("translate", (0, 0, -20), (1.5, 0, -16), (3.0, 0, -20))},
        "ear_l": {"rotate": _keys("rotate", (0, 10), (3.0, 10))},
        "ear_r": {"rotate": _keys("rotate", (0, -10), (3.0, -10))},
        "tail": {"rotate": _keys("rotate", (0, -24), (1.5, -20), (3.0, -24))},
    }, "slots": {"eyes": {"attachment": [{"time": 0, "name": "eyes_closed"}]},
                 "zzz": {"attachment": [{"time": 0, "name": "zzz"}]}}}
    happy = {"duration": 1.2, "bones": {
        "root": {"translate": _keys("translate", (0, 0, 0), (0.2, 0, 0), (0.45, 0, 46), (0.7, 0, 0), (1.2, 0, 0))},
        "body": {"scale": _keys("scale", (0, 1, 1), (0.2, 1.08, 0.9), (0.45, 0.95, 1.07), (0.7, 1.08, 0.92), (0.9, 1, 1))},
        "head": {"rotate": _keys("rotate", (0, 0), (0.45, -5), (0.8, 5), (1.2, 0))},
        "tail": {"rotate": _keys("rotate", (0, 0), (0.45, 24), (0.8, 10), (1.2, 0))},
        "ear_l": {"rotate": _keys("rotate", (0, 0), (0.45, -10), (0.8, 0))},
        "ear_r": {"rotate": _keys("rotate", (0, 0), (0.45, 10), (0.8, 0))},
    }, "slots": {"eyes": {"attachment": [{"time": 0, "name": "eyes_happy"}, {"time": 1.1, "name": "eyes_open"}]}}}
    return {"idle": idle, "Idle": idle, "tickle": tickle, "pet": pet, "pet_failed": pet_failed, "sleep": sleep,
            "happy": happy}


def cat_skeleton(name, look):
    anchor = accessory_anchor(look["accessory"])
    bones_spec = CAT_BONES + [("accessory", anchor, 0, 0)]
    pos = _world(bones_spec)
    bones = []
    for bname, parent, x, y in bones_spec:
        b = {"name": bname}
        if parent:
            b["parent"] = parent
        b["x"], b["y"] = x, y
        bones.append(b)
    slots = [{"name": n, "bone": bone, "attachment": setup} for n, bone, setup, _ in CAT_SLOTS]
    base = {}
    for slot, bone, _, attachments in CAT_SLOTS:
        if slot == "accessory":
            continue
        base[slot] = {a: _attachment(cat_part_path(name, a), part_box(look, a), pos[bone]) for a in attachments}
    yes = dict(base)
    yes["accessory"] = {"accessory": _attachment(cat_part_path(name, "accessory"), part_box(look, "accessory"),
                                                 pos["accessory"])}
    doc = {"skeleton": {"name": name, "version": 1, "width": 512, "height": 512, "pixelsPerUnit": 100},
           "bones": bones, "slots": slots, "skins": {"no": base, "yes": yes}, "animations": _cat_animations()}
    return json.dumps(doc, ensure_ascii=False, indent=1) + "\n"


# ---------------------------------------------------------------- the summoning stone

STONE_DIR = "Resources_moved/Tutorial/TeleStone"
STONE_SKELETON = f"{STONE_DIR}/TeleStone_SkeletonData.asset"


def stone_part_path(part):
    return f"{STONE_DIR}/parts/{part}"


def stone_skeleton():
    bones_spec = [("root", None, 0, 0), ("stone", "root", 0, 190), ("glow", "root", 0, 234)]
    pos = _world(bones_spec)
    bones = []
    for n, parent, x, y in bones_spec:
        b = {"name": n, "x": x, "y": y}
        if parent:
            b["parent"] = parent
        bones.append(b)
    slots = [{"name": "glow", "bone": "glow", "attachment": None},
             {"name": "stone", "bone": "stone", "attachment": "stone"},
             {"name": "rune", "bone": "stone", "attachment": None}]
    skin = {n: {n: _attachment(stone_part_path(n), STONE_PARTS[n], pos[bone])}
            for n, bone in (("glow", "glow"), ("stone", "stone"), ("rune", "stone"))}
    shake = [(0.8 + i * 0.1, (-4 if i % 2 else 4)) for i in range(9)]
    summon = {"duration": 2.6, "bones": {
        "stone": {"translate": _keys("translate", (0, 0, 0), (0.6, 0, 40), (2.2, 0, 40), (2.6, 0, 30)),
                  "rotate": _keys("rotate", (0, 0), (0.7, 0), *shake, (1.8, 0))},
        "glow": {"scale": _keys("scale", (0, 0.2, 0.2), (0.6, 0.6, 0.6), (1.7, 1.0, 1.0), (2.05, 1.9, 1.9), (2.6, 2.2, 2.2))},
    }, "slots": {"glow": {"attachment": [{"time": 0, "name": None}, {"time": 0.4, "name": "glow"}, {"time": 2.45, "name": None}]},
                 "rune": {"attachment": [{"time": 0, "name": None}, {"time": 0.6, "name": "rune"}]}}}
    doc = {"skeleton": {"name": "TeleStone", "version": 1, "width": 512, "height": 512, "pixelsPerUnit": 100},
           "bones": bones, "slots": slots, "skins": {"default": skin}, "animations": {"1": summon}}
    return json.dumps(doc, ensure_ascii=False, indent=1) + "\n"

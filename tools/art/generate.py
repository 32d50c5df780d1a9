#!/usr/bin/env python3
"""Writes the SVG source of every picture the game loads, and the skeleton data files.

    generate.py --assets DIR --list
        prints one line per output: "svg<TAB>path" for a picture (rasterised to path by the
        build) or "file<TAB>path" for a file written as is; paths are relative to the
        generated asset root.
    generate.py --assets DIR --svg-dir DIR --out DIR
        writes the pictures' sources to <svg-dir>/<path>.svg and the other files to <out>/<path>.
        A file whose content has not changed is left untouched, so the build only redoes what
        changed.

The data assets under DIR (cats, gifts, maps) decide which pictures exist; tools/art/cat_looks.json
gives every cat its look.
"""

import argparse
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import care_art  # noqa: E402
import cat_pictures  # noqa: E402
import cats  # noqa: E402
import home_art  # noqa: E402
import items  # noqa: E402
import scenes  # noqa: E402
import shop_art  # noqa: E402
import skeleton  # noqa: E402
import quests_art  # noqa: E402
import adventure_art  # noqa: E402
import summon_art  # noqa: E402
from svgkit import document  # noqa: E402

CATS_JSON = "Resources_moved/Rigging_Animations/Cats/cats_database.json"
GIFTS_JSON = "Resources_moved/禮物/gift_database.json"
MAPS_JSON = "Resources_moved/探索/adventure_maps.json"
SHOP_ICONS = "Resources_moved/寶石商城/點擊購買-資源不足"
UI = "Resources_moved/UI"

FRIENDSHIP_TITLES = ["戳戳喵喵", "收集掉落物", "購買禮物", "送禮物", "把喵摸到睡著", "叫醒喵喵"]
CURRENCIES = ["cookie", "gem", "summonTicket", "adventureTicket", "generalFragment"]
TIERS = ["S", "A", "B", "C", "D"]


def _load(assets, rel):
    with open(os.path.join(assets, rel), encoding="utf-8") as f:
        return json.load(f)


def _looks():
    with open(os.path.join(HERE, "cat_looks.json"), encoding="utf-8") as f:
        return json.load(f)


def default_look(name):
    """A look for a cat that cat_looks.json does not know yet, derived from its name."""
    import hashlib
    h = int(hashlib.sha1(name.encode()).hexdigest(), 16)
    coats = ["#f6c37a", "#c9ccd6", "#fff4e6", "#a9795a", "#ffd9e4", "#bfd9ef", "#4a4a58"]
    patterns = ["solid", "tabby", "calico", "socks", "spots", "points"]
    eyes = ["#7bbf5a", "#f2c94c", "#6fb7e8", "#c77dff", "#f0a040"]
    accs = list(cats.ACCESSORY_BOXES)
    return {"coat": coats[h % 7], "pattern": patterns[(h >> 4) % 6], "patternColor": "#8a5a3c",
            "ear": ["pointy", "round", "folded"][(h >> 8) % 3], "eye": eyes[(h >> 12) % 5],
            "tail": ["long", "fluffy", "bob"][(h >> 16) % 3], "accessory": accs[(h >> 20) % len(accs)],
            "dropItem": "star", "region": "kingdom"}


def build(assets):
    """Returns (pictures, files): maps from output path to SVG text and to file text."""
    pictures, files = {}, {}
    looks = _looks()
    cat_list = _load(assets, CATS_JSON)["collections"]
    for c in cat_list:
        name, tier = c["name"], c["tier"]
        look = looks.get(name) or default_look(name)
        pictures[f"Resources_moved/頭貼/{name}.png"] = cat_pictures.portrait(look)
        pictures[f"Resources_moved/頭貼/{name}★.png"] = cat_pictures.portrait(look, starred=True)
        pictures[f"Cat/{name}.png"] = cat_pictures.full_picture(look)
        pictures[f"Cat/x{name}.png"] = cat_pictures.star_picture(look)
        pictures[f"喵喵收藏冊/圖鑑(新)/{tier} {name}.png"] = cat_pictures.card(look, name, tier)
        pictures[f"Item/CatDropItem/{name}_道具.png"] = cat_pictures.drop_picture(look)
        for part in skeleton.CAT_PART_IMAGES:
            x, y, w, h = cats.part_box(look, part)
            pictures[skeleton.cat_part_path(name, part) + ".png"] = document(
                (x, y, w, h), w, h, cats.part(look, part, gid="k"))
        files[skeleton.cat_skeleton_path(name)] = skeleton.cat_skeleton(name, look)

    for g in _load(assets, GIFTS_JSON)["data"]:
        pictures[f"Resources_moved/禮物/{g['name']}.png"] = items.gift(g)

    for kind in CURRENCIES:
        pictures[f"{SHOP_ICONS}/{kind}.png"] = items.currency_icon(kind)
    # The buy panel writes its own caption ("確認購買", "前往點擊", "前往購買") over these.
    pictures[f"{SHOP_ICONS}/購買.png"] = items.pill_button("", "#8ed98a")
    pictures[f"{SHOP_ICONS}/前往.png"] = items.pill_button("", "#ffb38a")
    for display_name in items.REWARD_CARD_NAMES:
        pictures[f"Resources/獎勵卡/{display_name}.png"] = items.reward_card(display_name)

    for tier in TIERS:
        pictures[f"Resources/喵喵收藏冊/喵喵介紹/{tier}_icon.png"] = scenes.tier_icon(tier)
        pictures[f"Resources/喵喵收藏冊/喵喵介紹/{tier}_bg.png"] = scenes.tier_background(tier)
        pictures[f"Resources/喵喵收藏冊/{tier}.png"] = scenes.unknown_card(tier)

    for m in _load(assets, MAPS_JSON)["data"]:
        name = m["name"]
        pictures[f"Resources_moved/探索/{name}/{name}.png"] = scenes.building(name)
        pictures[f"Resources_moved/探索/{name}/{name}背景.png"] = scenes.map_background(name)
    for key in scenes.REGION_THEMES:
        pictures[f"Resources/玩家資訊/{key}.png"] = scenes.region(key)

    for title in FRIENDSHIP_TITLES:
        pictures[f"Resources_moved/親密度任務/{title}.png"] = scenes.friendship_quest(title)
    pictures["Resources_moved/親密度任務/friendship_quest_clear.png"] = scenes.friendship_quest_clear()
    pictures["任務系統/完成按鈕.png"] = items.pill_button("", "#8ed98a", 240, 96)
    pictures["任務系統/前往按鈕.png"] = items.pill_button("", "#ffb38a", 240, 96)

    pictures["Resources_moved/Tutorial/teacher.png"] = scenes.teacher()
    for part in scenes.STONE_PARTS:
        pictures[skeleton.stone_part_path(part) + ".png"] = scenes.stone_part(part)
    files[skeleton.STONE_SKELETON] = skeleton.stone_skeleton()
    pictures["Resources_moved/召喚/召喚石.png"] = scenes.stone_still()
    pictures["Resources_moved/Tutorial/cursor.png"] = scenes.cursor()
    pictures["Resources_moved/召喚/summon_hall.png"] = scenes.summon_hall()
    pictures[f"{UI}/title_logo.png"] = scenes.title_logo()
    for i in range(11):  # one per trigger-task milestone
        pictures[f"Resources_moved/EasterEggs/notice_{i}.png"] = scenes.notice(i)
    for i in range(len(scenes.STORY)):
        pictures[f"Resources_moved/Backstory/story_{i + 1}.png"] = scenes.story_panel(i)

    pictures[f"{UI}/button_primary.png"] = items.pill_button("", "#ffb38a")
    pictures[f"{UI}/button_secondary.png"] = items.pill_button("", "#8fd3ff")
    pictures[f"{UI}/button_disabled.png"] = items.pill_button("", "#cfc6cc")
    pictures[f"{UI}/panel_frame.png"] = items.frame()
    pictures[f"{UI}/speech_bubble.png"] = items.frame(480, 200, "#ffffff", "#ffd0dc")
    pictures[f"{UI}/button_close.png"] = items.square_button(
        '<path d="M52,48 L108,104 M108,48 L52,104" stroke="#4b3b47" stroke-width="22" stroke-linecap="round"/>'
        '<path d="M52,48 L108,104 M108,48 L52,104" stroke="#ffffff" stroke-width="10" stroke-linecap="round"/>', "#ff8a80")
    for name, d in (("arrow_left", "M100,40 L56,76 L100,112"), ("arrow_right", "M60,40 L104,76 L60,112")):
        pictures[f"{UI}/{name}.png"] = items.square_button(
            f'<path d="{d}" fill="none" stroke="#4b3b47" stroke-width="24" stroke-linecap="round" stroke-linejoin="round"/>'
            f'<path d="{d}" fill="none" stroke="#ffffff" stroke-width="11" stroke-linecap="round" stroke-linejoin="round"/>',
            "#ffd34e")
    pictures.update(care_art.pictures())
    for nav, (colour, kind) in scenes.NAV.items():
        pictures[f"{UI}/nav_{nav}.png"] = items.square_button(scenes.nav_symbol(kind), colour)
    summon_art.add_pictures(pictures)
    home_art.add(pictures)
    quests_art.add_pictures(pictures)
    pictures.update(shop_art.build())
    adventure_art.add_pictures(pictures)
    return pictures, files


def _write_if_changed(path, content):
    data = content.encode("utf-8")
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return False
    except FileNotFoundError:
        pass
    os.makedirs(os.path.dirname(path), exist_ok=True)
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)
    return True


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--assets", required=True)
    ap.add_argument("--list", action="store_true")
    ap.add_argument("--svg-dir")
    ap.add_argument("--out")
    args = ap.parse_args()
    pictures, files = build(args.assets)
    if args.list:
        out = sys.stdout.buffer
        for p in sorted(pictures):
            out.write(f"svg\t{p}\n".encode("utf-8"))
        for p in sorted(files):
            out.write(f"file\t{p}\n".encode("utf-8"))
        return 0
    if not args.svg_dir or not args.out:
        ap.error("--svg-dir and --out are needed to write")
    changed = 0
    for p, svg in pictures.items():
        changed += _write_if_changed(os.path.join(args.svg_dir, p[:-len(".png")] + ".svg"), svg)
    for p, text in files.items():
        changed += _write_if_changed(os.path.join(args.out, p), text)
    print(f"art: {len(pictures)} pictures and {len(files)} files, {changed} changed")
    return 0


if __name__ == "__main__":
    sys.exit(main())

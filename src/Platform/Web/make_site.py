#!/usr/bin/env python3
"""Puts the page around the browser build of the game (run by the build after each link):

    make_site.py --page DIR --site DIR --art DIR --assets DIR --rsvg PROGRAM --version V

copies the page's files into the site folder next to vellum.js, vellum.wasm and vellum.data,
draws the manifest's icons from the game's art (tools/art/app_icon.py, rasterised with
rsvg-convert), writes the service worker with this build's file list and a version taken
from the files' content (a new build replaces the cached one), and a gzip copy of every file
for servers that send them compressed.
"""

import argparse
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys


def write_if_changed(path, data):
    if os.path.exists(path):
        with open(path, "rb") as f:
            if f.read() == data:
                return
    tmp = path + ".tmp"
    with open(tmp, "wb") as f:
        f.write(data)
    os.replace(tmp, path)


def main():
    parser = argparse.ArgumentParser()
    for name in ("--page", "--site", "--art", "--assets", "--rsvg", "--version"):
        parser.add_argument(name, required=True)
    args = parser.parse_args()
    site = args.site
    os.makedirs(os.path.join(site, "icons"), exist_ok=True)

    for name in os.listdir(args.page):
        if name == "sw.js":
            continue
        with open(os.path.join(args.page, name), "rb") as f:
            write_if_changed(os.path.join(site, name), f.read())

    icon_tool = os.path.join(args.art, "app_icon.py")
    for maskable, sizes in ((False, (192, 512)), (True, (512,))):
        svg = os.path.join(site, "icons", "icon-maskable.svg" if maskable else "icon.svg")
        subprocess.run([sys.executable, icon_tool, "--out", svg] + (["--maskable"] if maskable else []), check=True)
        for size in sizes:
            png = os.path.join(site, "icons", f"icon-{'maskable-' if maskable else ''}{size}.png")
            subprocess.run([args.rsvg, "-w", str(size), "-h", str(size), "-o", png, svg], check=True)
        os.remove(svg)

    files = ["./", "index.html", "page.js", "vellum.js", "vellum.wasm", "vellum.data", "manifest.webmanifest",
             "icons/icon-192.png", "icons/icon-512.png", "icons/icon-maskable-512.png"]
    digest = hashlib.sha256(args.version.encode())
    for name in files[1:]:
        with open(os.path.join(site, name), "rb") as f:
            digest.update(f.read())
    version = f"{args.version}-{digest.hexdigest()[:16]}"
    with open(os.path.join(args.page, "sw.js"), encoding="utf-8") as f:
        worker = f.read().replace("@VERSION@", version).replace("@FILES@", json.dumps(files))
    write_if_changed(os.path.join(site, "sw.js"), worker.encode())

    for name in files[1:] + ["sw.js"]:
        path = os.path.join(site, name)
        with open(path, "rb") as f:
            write_if_changed(path + ".gz", gzip.compress(f.read(), 9, mtime=0))
    print(f"web: the page of version {version} is in {site}")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Puts the browser build together as a folder any static host can serve (tools/web.sh).

    tools/web-site.py BUILD_DIR PAGE_DIR ICONS_DIR OUT_DIR

BUILD_DIR holds what emscripten made (threadlock.js, .wasm, .data), PAGE_DIR the page's own
files (Program/web: index.html, sw.js, manifest.webmanifest), ICONS_DIR the icons that
threadlock-icons drew. OUT_DIR is emptied and gets all of them, with:

  - the build's version (a digest of every file) and each file's list filled in where the page
    and the service worker say /*@build*/.../*@end*/: the page's download sizes for its
    progress bar, the worker's list of what to keep for offline play;
  - beside each file that compresses, its gzip (.gz, level 9) and brotli (.br, quality 11)
    copies, kept only when smaller, for a server to send by Accept-Encoding.

Exits 1 with a message naming the file when something is missing.
"""

import gzip
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

# What the page downloads before the game starts (its progress bar follows these bytes).
STARTUP = ["threadlock.js", "threadlock.wasm", "threadlock.data"]
PAGE = ["index.html", "sw.js", "manifest.webmanifest"]
ICONS = ["icon-192.png", "icon-512.png", "icon-maskable-192.png", "icon-maskable-512.png",
         "apple-touch-icon.png", "favicon.ico"]
# Already compressed: nothing to gain.
STORED_AS_IS = (".png",)
BUILD_MARK = re.compile(r"/\*@build\*/.*?/\*@end\*/", re.S)


def fail(text):
    print("web-site: " + text, file=sys.stderr)
    sys.exit(1)


def fill(path, build):
    text = open(path, encoding="utf-8").read()
    filled, count = BUILD_MARK.subn(lambda _: "/*@build*/" + json.dumps(build) + "/*@end*/", text, 1)
    if count != 1:
        fail(f"{path}: no /*@build*/.../*@end*/ to fill in")
    open(path, "w", encoding="utf-8").write(filled)


def compress(path):
    raw = open(path, "rb").read()
    packed = gzip.compress(raw, compresslevel=9, mtime=0)
    if len(packed) < len(raw):
        open(path + ".gz", "wb").write(packed)
    try:
        subprocess.run(["brotli", "--force", "--quality=11", "--output=" + path + ".br", path],
                       check=True)
    except (OSError, subprocess.CalledProcessError) as e:
        fail(f"{path}: brotli failed ({e}); tools/setup.sh installs it")
    if os.path.getsize(path + ".br") >= len(raw):
        os.remove(path + ".br")


def main():
    if len(sys.argv) != 5:
        fail("usage: tools/web-site.py BUILD_DIR PAGE_DIR ICONS_DIR OUT_DIR")
    build_dir, page_dir, icons_dir, out = sys.argv[1:]
    sources = [(build_dir, f) for f in STARTUP] + [(page_dir, f) for f in PAGE] + \
              [(icons_dir, f) for f in ICONS]
    for folder, name in sources:
        if not os.path.isfile(os.path.join(folder, name)):
            fail(f"{os.path.join(folder, name)} is missing")
    if os.path.isdir(out):
        shutil.rmtree(out)
    os.makedirs(out)
    digest = hashlib.sha256()
    for folder, name in sources:
        shutil.copyfile(os.path.join(folder, name), os.path.join(out, name))
        digest.update(name.encode() + b"\0" + open(os.path.join(out, name), "rb").read())
    version = digest.hexdigest()[:16]

    fill(os.path.join(out, "index.html"),
         {"version": version, "bytes": {f: os.path.getsize(os.path.join(out, f)) for f in STARTUP}})
    # The worker keeps everything but itself (the browser keeps that one).
    fill(os.path.join(out, "sw.js"),
         {"version": version, "files": [name for _, name in sources if name != "sw.js"]})

    for _, name in sources:
        if not name.endswith(STORED_AS_IS):
            compress(os.path.join(out, name))
    size = sum(os.path.getsize(os.path.join(out, f)) for f in os.listdir(out))
    print(f"web-site: {out}: build {version}, {len(sources)} files, {size} bytes with their compressed copies")


if __name__ == "__main__":
    main()

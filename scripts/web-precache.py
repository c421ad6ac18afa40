#!/usr/bin/env python3
"""Writes the browser build's service worker (sw.js) into the build folder: web/sw.js with the
build's file list, each file's SHA-256 and the build's id (a hash of them all) in front. Run by
the build after the page's files are in place; run it again after changing any of them.
Usage: web-precache.py BUILD_DIR"""
import hashlib
import json
import os
import sys

FILES = ["index.html", "varnik.js", "varnik.wasm", "varnik.data", "manifest.webmanifest", "icon-192.png",
         "icon-512.png"]


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: web-precache.py BUILD_DIR")
    build = sys.argv[1]
    files = {}
    for name in FILES:
        path = os.path.join(build, name)
        try:
            with open(path, "rb") as f:
                files[name] = hashlib.sha256(f.read()).hexdigest()
        except OSError as error:
            sys.exit(f"web-precache: cannot read {path}: {error.strerror}")
    whole = hashlib.sha256("".join(f"{n} {h}\n" for n, h in files.items()).encode()).hexdigest()[:16]
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "web", "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    header = "self.varnikBuild = " + json.dumps({"id": whole, "files": files}, indent=1) + ";\n"
    with open(os.path.join(build, "sw.js"), "w", encoding="utf-8") as f:
        f.write(header + worker)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Copies the data folder for the browser's package with the JSON files' layout whitespace taken
out: the game reads the same values (every string and number is kept as written, character for
character), and the page downloads less. Files that are not JSON are copied as they are. A JSON
file that does not parse stops the build with its name, line and column.

Usage: web-data.py DATA_DIR OUT_DIR"""
import json
import os
import shutil
import sys


def compact(text):
    """The JSON text without the whitespace between its tokens."""
    out = []
    in_string = escaped = False
    start = 0
    for i, c in enumerate(text):
        if in_string:
            if escaped:
                escaped = False
            elif c == "\\":
                escaped = True
            elif c == '"':
                in_string = False
        elif c == '"':
            in_string = True
        elif c in " \t\r\n":
            out.append(text[start:i])
            start = i + 1
    out.append(text[start:])
    return "".join(out)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: web-data.py DATA_DIR OUT_DIR")
    source, out = sys.argv[1:]
    if os.path.isdir(out):
        shutil.rmtree(out)
    for top, _, files in os.walk(source):
        target = os.path.join(out, os.path.relpath(top, source))
        os.makedirs(target, exist_ok=True)
        for name in sorted(files):
            path = os.path.join(top, name)
            if not name.endswith(".json"):
                shutil.copy2(path, target)
                continue
            with open(path, encoding="utf-8") as f:
                text = f.read()
            try:
                json.loads(text)
            except json.JSONDecodeError as error:
                sys.exit(f"web-data: {path}:{error.lineno}:{error.colno}: {error.msg}")
            small = compact(text)
            if json.loads(small) != json.loads(text):
                sys.exit(f"web-data: {path}: compacting changed its values")
            with open(os.path.join(target, name), "w", encoding="utf-8") as f:
                f.write(small)


if __name__ == "__main__":
    main()

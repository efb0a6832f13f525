#!/usr/bin/env python3
"""Refreshes the size and hash of every packaged bundle in LiveFeatures/config.json.

A bundle is a folder under LiveFeatures; its size is the sum of its files and its hash the MD5 of their contents in
path order, so that a changed bundle is loaded again instead of being taken from the cache.

    tools/bake/bundle_config.py content
    tools/bake/bundle_config.py --check content   # fails, naming them, when bundles changed since the last refresh
"""
import hashlib
import json
import os
import sys

PREFIX = "Assets/StreamingAssets/"


def measure(folder):
    digest = hashlib.md5()
    size = 0
    files = []
    for root, _, names in os.walk(folder):
        files += [os.path.join(root, name) for name in names]
    for path in sorted(files, key=lambda p: os.path.relpath(p, folder)):
        data = open(path, "rb").read()
        digest.update(data)
        size += len(data)
    return size, digest.hexdigest()


def main():
    args = sys.argv[1:]
    check = "--check" in args
    content = [a for a in args if a != "--check"][0]
    path = os.path.join(content, "LiveFeatures", "config.json")
    config = json.load(open(path))
    stale = []
    for feature in config["features"]:
        for bundle in feature["assets"]:
            url = bundle["assetUrl"]
            if not url.startswith(PREFIX):
                continue
            folder = os.path.join(content, url[len(PREFIX):])
            if not os.path.isdir(folder):
                sys.exit(f"{path}: the bundle {bundle['key']} has no folder {folder}")
            measured = measure(folder)
            if check and (bundle["bytes"], bundle["assetHash"]) != measured:
                stale.append(bundle["key"])
            bundle["bytes"], bundle["assetHash"] = measured
    if check:
        if stale:
            sys.exit(f"{path}: changed since its sizes and hashes were measured: {', '.join(stale)}; "
                     f"run tools/bake/bundle_config.py {content}")
        return
    with open(path, "w") as out:
        json.dump(config, out, indent=1, ensure_ascii=False)
        out.write("\n")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes a folder's images.json: name, file, size and nine-slice borders of each baked image."""
import json
import sys
from pathlib import Path

from manifest import load_manifest, ManifestError


def main() -> int:
    manifest_path, out = Path(sys.argv[1]), Path(sys.argv[2])
    try:
        entries = load_manifest(manifest_path)
    except ManifestError as error:
        print(error, file=sys.stderr)
        return 1
    images = []
    for entry in entries:
        record = {"name": entry.name, "file": entry.output, "size": [entry.width, entry.height]}
        if entry.slice:
            record["slice"] = entry.slice
        if entry.pivot:
            record["pivot"] = entry.pivot
        images.append(record)
    out.parent.mkdir(parents=True, exist_ok=True)
    lines = ",\n".join("  " + json.dumps(record) for record in images)
    out.write_text("{\"images\": [\n" + lines + "\n]}\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())

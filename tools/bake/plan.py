#!/usr/bin/env python3
"""Reads the art manifests and writes the CMake calls that bake each image.

Run at configure time; CMake re-runs it when a manifest changes.
"""
import sys
from pathlib import Path

from manifest import load_manifest, ManifestError


def main() -> int:
    art_root = Path(sys.argv[1])
    out = Path(sys.argv[2])
    lines = ["# Generated from the art manifests; do not edit.\n"]
    for manifest_path in sorted(art_root.glob("*/manifest.yaml")):
        folder = manifest_path.parent.name
        try:
            entries = load_manifest(manifest_path)
        except ManifestError as error:
            print(error, file=sys.stderr)
            return 1
        lines.append(f'harrowdel_bake_manifest("{folder}")\n')
        for entry in entries:
            lines.append(
                f'harrowdel_bake_image("{folder}" "{entry.file}" "{entry.output}" '
                f"{entry.width} {entry.height} {entry.blur:g})\n")
    text = "".join(lines)
    if not out.exists() or out.read_text() != text:
        out.write_text(text)
    return 0


if __name__ == "__main__":
    sys.exit(main())

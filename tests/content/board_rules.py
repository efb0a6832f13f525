#!/usr/bin/env python3
"""Boards that can always end: board_rules.py CONTENT-FOLDER

The dice strike only monsters on the front row, and nothing on the board breaks a rock, bushes or another obstacle.
A monster or an item that stands behind an obstacle in its column therefore never comes down to the front, and the
level can be neither won nor lost. Two ways lead there, and each layout is read for both:
- it is placed behind an obstacle or a trap in its column;
- it leaps backwards (the toads' leap keeps to the toad's columns and lands behind what stands there, obstacles
  too), in a column that holds an obstacle anywhere.
Prints each offending cell as FILE: column X: WHAT and exits 1 when there is any.
"""
import sys
from pathlib import Path

import yaml


def occupant_kinds(features: Path):
    """The kind (Monster, Item, Trap, Obstacle) of each occupant, and the occupants whose skill is a leap."""
    kinds, leapers = {}, set()
    skills = {}
    for path in features.parent.glob("occupants/skills/*.yaml"):
        record = yaml.safe_load(path.read_text())
        if isinstance(record, dict):
            skills[f"occupants/skills/{path.stem}"] = record.get("type")
    for path in (features / "occupants").glob("*.yaml"):
        record = yaml.safe_load(path.read_text())
        if not isinstance(record, dict) or "occupantType" not in record:
            continue
        kinds[path.stem] = record["occupantType"]
        if skills.get(record.get("skillHandle")) == "ToadJump":
            leapers.add(path.stem)
    return kinds, leapers


def problems_of(path: Path, kinds: dict, leapers: set):
    record = yaml.safe_load(path.read_text())
    placements = record.get("occupants") if isinstance(record, dict) else None
    if not isinstance(placements, dict) or "rows" not in placements:
        return []
    legend = {key: entry["settingsHandle"]["handle"] for key, entry in placements["legend"].items()
              if isinstance(entry, dict) and "settingsHandle" in entry}
    # The first row is the back of the board; the board falls towards the last.
    rows = [row.split() for row in placements["rows"]]
    found = []
    for x in range(max((len(row) for row in rows), default=0)):
        column = [legend.get(row[x]) if x < len(row) else None for row in rows]
        walls = [y for y, name in enumerate(column) if kinds.get(name) in ("Obstacle", "Trap")]
        if not walls:
            continue
        for y, name in enumerate(column):
            if kinds.get(name) not in ("Monster", "Item"):
                continue
            if y < max(walls):
                found.append(f"{path}: column {x}: {name} stands behind {column[max(walls)]}")
            elif name in leapers and any(kinds.get(other) == "Obstacle" for other in column):
                found.append(f"{path}: column {x}: {name} leaps back behind the obstacle in its column")
    return found


def main() -> int:
    features = Path(sys.argv[1]) / "LiveFeatures"
    kinds, leapers = occupant_kinds(features)
    if not kinds or not leapers:
        print(f"board_rules: no occupants or no leaping occupant under {features}")
        return 1
    found = []
    layouts = sorted(features.glob("*/layouts/*.yaml"))
    for path in layouts:
        found += problems_of(path, kinds, leapers)
    for line in found:
        print(line)
    print(f"board_rules: {len(layouts)} layouts, {len(found)} problems")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())

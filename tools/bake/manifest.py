"""Reading and checking of an art folder's manifest.yaml.

A manifest lists the folder's images:

    images:
      - file: panel_parchment.svg   # SVG beside the manifest
        size: [192, 192]            # baked width and height in pixels
        slice: [48, 48, 48, 48]     # optional nine-slice borders: left, top, right, bottom
        name: panel_parchment       # optional; defaults to the file's stem
        blur: 18                    # optional; a Gaussian blur of that radius in baked pixels, for soft backgrounds
"""
import re
from dataclasses import dataclass, field
from pathlib import Path

import yaml

NAME_RULE = re.compile(r"^[a-z][a-z0-9_]*$")
KNOWN_KEYS = {"file", "size", "slice", "name", "pivot", "blur"}


class ManifestError(Exception):
    pass


@dataclass
class Entry:
    file: str
    name: str
    width: int
    height: int
    slice: list = field(default_factory=list)
    pivot: list = field(default_factory=list)
    blur: float = 0.0

    @property
    def output(self) -> str:
        return self.name + ".png"


def _line_of(node) -> int:
    return node.start_mark.line + 1


def _fail(path: Path, node, message: str):
    raise ManifestError(f"{path}:{_line_of(node)}: {message}")


def _int_list(path, node, key, count):
    value_node = node
    if not isinstance(value_node, yaml.SequenceNode) or len(value_node.value) != count:
        _fail(path, node, f"'{key}' must be a list of {count} numbers")
    values = []
    for item in value_node.value:
        try:
            values.append(int(item.value))
        except ValueError:
            _fail(path, item, f"'{key}' holds '{item.value}', expected a whole number")
    return values


def load_manifest(path: Path) -> list:
    root = yaml.compose(path.read_text())
    if root is None:
        return []
    if not isinstance(root, yaml.MappingNode):
        _fail(path, root, "expected a mapping with 'images'")
    images = None
    for key, value in root.value:
        if key.value != "images":
            _fail(path, key, f"unknown key '{key.value}', expected 'images'")
        images = value
    if images is None or not isinstance(images, yaml.SequenceNode):
        _fail(path, root, "'images' must be a list")
    entries = []
    names = set()
    for item in images.value:
        if not isinstance(item, yaml.MappingNode):
            _fail(path, item, "each image is a mapping")
        fields = {}
        for key, value in item.value:
            if key.value not in KNOWN_KEYS:
                _fail(path, key, f"unknown key '{key.value}'")
            fields[key.value] = value
        if "file" not in fields or "size" not in fields:
            _fail(path, item, "an image needs 'file' and 'size'")
        file = fields["file"].value
        if not (path.parent / file).is_file():
            _fail(path, fields["file"], f"missing file '{file}'")
        name = fields["name"].value if "name" in fields else Path(file).stem
        if not NAME_RULE.match(name):
            _fail(path, fields.get("name", fields["file"]),
                  f"name '{name}' must be lower_snake_case")
        if name in names:
            _fail(path, item, f"name '{name}' is listed twice")
        names.add(name)
        width, height = _int_list(path, fields["size"], "size", 2)
        if width <= 0 or height <= 0:
            _fail(path, fields["size"], "size must be positive")
        entry = Entry(file=file, name=name, width=width, height=height)
        if "slice" in fields:
            entry.slice = _int_list(path, fields["slice"], "slice", 4)
            left, top, right, bottom = entry.slice
            if min(entry.slice) < 0 or left + right >= width or top + bottom >= height:
                _fail(path, fields["slice"], "slice borders must leave a middle")
        if "blur" in fields:
            try:
                entry.blur = float(fields["blur"].value)
            except ValueError:
                _fail(path, fields["blur"], f"'blur' holds '{fields['blur'].value}', expected a number")
            if entry.blur <= 0:
                _fail(path, fields["blur"], "blur must be positive")
        if "pivot" in fields:
            entry.pivot = [float(v.value) for v in fields["pivot"].value]
        entries.append(entry)
    return entries

#!/usr/bin/env python3
"""Draws the dice portraits: each element's die as a solid, bevelled cube seen from above and to the left, its
element's emblem inlaid on a parchment roundel on the lit face, a sword on the shaded face and a star on top.

The portraits are what the dice box, the pre-level slots, the Wyrdlot's haul and its odds show for a die, so they
stand apart from the flat face tiles that the 3D dice are textured with. A die that wears a tile of its own
(tools/art/dice_tiles.py) gets a portrait of its own too, `portrait_<name>`: its own tone, its roundel ringed in its
trim and its creature's mark on the top face in place of the star. The emblems and face symbols are read from
their own files in the same folder, so a redrawn emblem is picked up by running this again:

    python3 tools/art/dice_portraits.py content/art/dice
"""
import re
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from dice_tiles import DICE  # noqa: E402
from ink import INK, NIGHT, RIM, blur, defs  # noqa: E402

# Base tones of the elements (the art direction's), and the neutral die's weathered bone.
ELEMENTS = {
    "neutral": "#BFA77A",
    "fire": "#B1411B",
    "water": "#578ECC",
    "earth": "#88BF5C",
    "air": "#E4E79A",
    "chaos": "#873ABD",
}

DEFS = defs(grain=1.286, speck=(1.1, -0.6), drop=(2.4, 2.1, 3.5), shade=(2.4, 2.8, 3.2, 2.0, 2.4),
            extra=[blur("soft", 4)])


def mix(colour, other, amount):
    a = [int(colour[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(other[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * amount):02X}" for x, y in zip(a, b))


def body(path):
    """The drawing of a symbol file: what follows its defs."""
    text = path.read_text()
    inner = text.split("</defs>", 1)[1]
    return inner.rsplit("</svg>", 1)[0].strip()


def face(points, fill, extra=""):
    d = "M" + " L".join(f"{x},{y}" for x, y in points) + " Z"
    return (f'<path d="{d}" fill="{fill}" {extra}/>\n'
            f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="6" stroke-linejoin="round"/>')


def portrait(folder, element, base, trim=None, mark=None):
    top_tone = mix(base, "#FFFFFF", 0.30)
    lit_tone = base
    dark_tone = mix(base, INK, 0.42)
    # The cube's corners on a 192 box: the top face, the lit left face and the shaded right face.
    top = [(96, 16), (172, 50), (96, 84), (20, 50)]
    left = [(20, 50), (96, 84), (96, 178), (20, 144)]
    right = [(96, 84), (172, 50), (172, 144), (96, 178)]
    emblem = body(folder / f"emblem_{element}.svg")
    sword = body(folder / "face_sword.svg")
    star = body(folder / "face_star.svg")
    parts = [
        f'<ellipse cx="100" cy="178" rx="70" ry="10" fill="{NIGHT}" opacity="0.35" filter="url(#soft)"/>',
        '<g filter="url(#drop)"><g filter="url(#grain)">',
        face(top, top_tone, 'filter="url(#shade)"'),
        face(left, lit_tone, 'filter="url(#shade)"'),
        face(right, dark_tone, 'filter="url(#shade)"'),
        # Rim light along the edges that face the light, and a bevel line on the near corner.
        f'<path d="M28,52 L96,22 L164,52" fill="none" stroke="{RIM}" stroke-width="4" stroke-linecap="round" '
        'opacity="0.7"/>',
        f'<path d="M27,60 V138" stroke="{RIM}" stroke-width="4" stroke-linecap="round" opacity="0.45"/>',
        f'<path d="M96,90 V170" stroke="{mix(base, "#FFFFFF", 0.5)}" stroke-width="3" opacity="0.5"/>',
        # The lit face: the element's emblem on a parchment roundel, skewed onto the face.
        '<g transform="matrix(0.771,0.354,0,0.979,20,50)">',
        f'<ellipse cx="48" cy="48" rx="38" ry="38" fill="#EAD9B0" filter="url(#shade)"/>',
        f'<ellipse cx="48" cy="48" rx="38" ry="38" fill="none" stroke="{INK}" stroke-width="5"/>',
        (f'<ellipse cx="48" cy="48" rx="42" ry="42" fill="none" stroke="{INK}" stroke-width="11"/>'
         f'<ellipse cx="48" cy="48" rx="42" ry="42" fill="none" stroke="{trim}" stroke-width="6"/>') if trim else "",
        f'<g transform="translate(48,48) scale(0.62) translate(-48,-48)">{emblem}</g>',
        '</g>',
        # The shaded face carries a sword, the top a star, both as on the die's own faces.
        '<g transform="matrix(0.578,-0.266,0,0.734,96,84)" opacity="0.9">',
        f'<g transform="translate(64,64) scale(0.78) translate(-64,-64)">{sword}</g>',
        '</g>',
        '<g transform="matrix(0.594,-0.266,0.594,0.266,20,50)">',
        (f'<g transform="translate(64,64) scale(2.2) translate(-20,-20)">{mark.format(ink=INK, trim=trim)}</g>'
         if mark else f'<g transform="translate(64,64) scale(0.72) translate(-64,-64)">{star}</g>'),
        '</g>',
        '</g></g>',
    ]
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="192" height="192" viewBox="0 0 192 192">\n'
            + DEFS + "\n\n" + "\n".join(p for p in parts if p) + "\n</svg>\n")


def main():
    folder = Path(sys.argv[1] if len(sys.argv) > 1 else "content/art/dice")
    for element, base in ELEMENTS.items():
        (folder / f"portrait_{element}.svg").write_text(portrait(folder, element, base))
    for name, (element, _outer, panel, _light, trim, mark) in DICE.items():
        (folder / f"portrait_{name}.svg").write_text(portrait(folder, element, panel, trim, mark))


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Draws the monsters of the mine's deeper workings, one cell each at 256, standing on the board's floor line:

- the mole sapper, a tall thin mole stood upright on its shovel like a crutch, a red miner's kerchief on its head,
  huge pink digging hands, blind slit eyes and a long snout twitching out to one side;
- the gem beetle, a flat, wide beetle seen from the front, a cut violet gem set in its shell, legs splayed low,
  mandibles open and two small bead eyes under the gem.

    python3 tools/art/mine_monsters.py content/art/monsters
"""
import os
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from ink import INK, blur, defs  # noqa: E402

GLOW = blur("glow", 6.4)




def part(d, fill, width=6):
    """A shape in its base tone with the inner shadow and rim, then its one warm outline."""
    return (f'<path d="{d}" fill="{fill}" filter="url(#shade)" />\n'
            f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="{width}" stroke-linejoin="round" '
            f'stroke-linecap="round"/>\n')


def limb(d, fill, width):
    """A thin limb: the outline drawn wide under a narrower stroke of its colour."""
    return (f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="{width + 8}" stroke-linecap="round" '
            f'stroke-linejoin="round"/>\n'
            f'<path d="{d}" fill="none" stroke="{fill}" stroke-width="{width}" stroke-linecap="round" '
            f'stroke-linejoin="round"/>\n')


def svg(comment, body, seed):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 256 256">\n'
            f'{defs(seed=seed, extra=[GLOW])}\n<!-- {comment} -->\n'
            f'<g filter="url(#drop)"><g filter="url(#grain)">'
            f'<ellipse cx="128" cy="236" rx="80" ry="12" fill="#171321" opacity="0.5"/>\n{body}</g></g>\n</svg>\n')


def mole_sapper():
    fur, belly, pink, cloth = "#5E4E58", "#8C7A84", "#E8A0A0", "#B1411B"
    b = ''
    # The shovel it leans on: a long haft planted blade down, the grip under its right hand.
    b += part("M188,52 H214 A6,6 0 0 1 214,64 H188 A6,6 0 0 1 188,52 Z", "#8A6038", 5)
    b += part("M196,62 H206 L206,196 H196 Z", "#8A6038", 5)
    b += part("M180,194 H222 L218,222 C214,234 188,234 184,222 Z", "#B8C0C6", 5)
    # Short pink feet under a long thin body.
    b += part("M84,222 C84,212 96,208 106,212 C114,216 112,230 100,232 C90,233 84,230 84,222 Z", pink, 5)
    b += part("M132,222 C132,212 144,208 154,212 C162,216 160,230 148,232 C138,233 132,230 132,222 Z", pink, 5)
    b += part("M92,218 C80,176 82,120 100,92 C112,76 136,76 148,92 C166,120 166,176 152,218 C134,226 110,226 92,218 Z",
              fur, 7)
    b += '<path d="M106,206 C98,176 100,140 112,122 C120,112 130,112 136,124 C146,144 146,180 138,206 Z" fill="' \
         + belly + '" opacity="0.85"/>\n'
    # The right arm climbs to the shovel's grip; the hand wraps it.
    b += limb("M150,122 C166,116 178,96 190,74", fur, 14)
    b += part("M180,56 C196,50 212,58 210,72 C208,84 190,88 180,80 C172,74 172,62 180,56 Z", pink, 5)
    b += '<path d="M186,62 L200,60 M186,70 L204,68 M188,78 L200,78" stroke="' + INK + '" stroke-width="3" stroke-linecap="round"/>\n'
    # The left arm hangs to a huge digging hand with its claws splayed.
    b += limb("M96,124 C80,140 70,158 68,172", fur, 14)
    b += part("M44,170 C40,152 60,144 76,150 C92,156 96,176 86,188 C74,200 50,194 44,170 Z", pink, 5)
    for x0, y0, x1, y1 in ((48, 180, 28, 196), (56, 190, 40, 210), (68, 194, 60, 216), (80, 190, 82, 212)):
        b += part(f"M{x0-4},{y0} L{x1},{y1} L{x0+5},{y0+2} Z", "#F4EEE0", 4)
    # The head, and the long snout that twitches out to its left, ending in a pink nose.
    b += part("M94,86 C92,62 106,48 124,48 C142,48 156,62 154,86 C152,104 138,114 124,114 C108,114 96,104 94,86 Z",
              fur, 7)
    b += part("M100,94 C84,92 64,94 46,102 C42,104 42,110 46,112 C64,114 86,110 104,106 Z", belly, 5)
    b += part("M36,106 A9,9 0 1 1 54,106 A9,9 0 1 1 36,106 Z", pink, 5)
    b += '<path d="M40,100 L30,94 M40,112 L28,116 M44,98 L38,88" stroke="' + INK + '" stroke-width="2.5" stroke-linecap="round"/>\n'
    # Blind slit eyes, and the miner's kerchief knotted over its head, its tails flying.
    b += '<path d="M110,82 Q116,86 122,82 M132,80 Q138,84 144,80" stroke="' + INK + '" stroke-width="5" fill="none" stroke-linecap="round"/>\n'
    b += part("M94,72 C94,46 110,36 126,36 C144,36 158,48 156,72 C140,64 110,64 94,72 Z", cloth, 6)
    b += part("M154,60 C168,56 178,62 182,72 C172,72 164,70 156,68 Z", cloth, 5)
    b += part("M154,64 C166,70 170,82 166,92 C160,84 156,76 152,70 Z", cloth, 5)
    b += '<circle cx="116" cy="50" r="4" fill="#F4EEE0"/><circle cx="136" cy="46" r="4" fill="#F4EEE0"/>' \
         '<circle cx="128" cy="58" r="3.5" fill="#F4EEE0"/>\n'
    return svg("A mole sapper: tall and thin, stood on its shovel like a crutch, a kerchief on its head, huge pink "
               "digging hands, blind slit eyes and a long snout.", b, 13)


def gem_beetle():
    shell, shell_lo, body, leg = "#3E5C58", "#2E4642", "#2F2A38", "#4A3A44"
    b = ''
    # Three legs on each side, splayed low and bent at the knee.
    for s in (1, -1):
        for (x0, y0), (x1, y1), (x2, y2) in (((70, 184), (34, 176), (16, 228)), ((80, 196), (48, 206), (40, 234)),
                                             ((92, 204), (76, 220), (74, 236))):
            f = lambda x: 128 + s * (x - 128)
            b += limb(f"M{f(x0)},{y0} L{f(x1)},{y1} L{f(x2)},{y2}", leg, 7)
    # The shell: a wide low dome with its seam, the gem set at its crown.
    b += part("M30,192 C28,130 74,86 128,86 C182,86 228,130 226,192 C200,204 56,204 30,192 Z", shell, 7)
    b += '<path d="M56,170 C60,130 90,108 128,104" stroke="#6E948C" stroke-width="6" fill="none" stroke-linecap="round" opacity="0.8"/>\n'
    b += '<path d="M128,150 L128,198" stroke="' + INK + '" stroke-width="5"/>\n'
    b += f'<path d="M40,188 C70,196 186,196 216,188" stroke="{shell_lo}" stroke-width="6" fill="none"/>\n'
    b += '<circle cx="128" cy="118" r="40" fill="#B07AD8" opacity="0.5" filter="url(#glow)"/>\n'
    b += part("M128,88 L156,102 L160,130 L128,150 L96,130 L100,102 Z", "#873ABD", 6)
    b += '<path d="M128,88 L128,112 L156,102 M128,112 L100,102 M128,112 L112,132 L128,150 M128,112 L144,132 L128,150" ' \
         'stroke="#4E1E70" stroke-width="2.5" fill="none"/>\n'
    b += '<path d="M106,104 L124,94 L124,108 Z" fill="#D8B0F0"/><circle cx="112" cy="100" r="3" fill="#FFFFFF"/>\n'
    # A small wide head under the shell, two bead eyes and the open mandibles.
    b += part("M84,196 C84,180 104,172 128,172 C152,172 172,180 172,196 C172,212 152,220 128,220 C104,220 84,212 84,196 Z",
              body, 6)
    b += part("M104,208 C92,216 84,228 88,240 C94,232 102,226 114,222 Z", "#7A5A3A", 5)
    b += part("M152,208 C164,216 172,228 168,240 C162,232 154,226 142,222 Z", "#7A5A3A", 5)
    for x in (110, 146):
        b += f'<circle cx="{x}" cy="190" r="7" fill="#E8E0A0" stroke="{INK}" stroke-width="3.5"/>' \
             f'<circle cx="{x - 2}" cy="188" r="2.5" fill="#FFFFFF"/>\n'
    return svg("A gem beetle: flat and wide, seen from the front, a cut violet gem in its shell, legs splayed low, "
               "mandibles open, bead eyes under the gem.", b, 17)


def main():
    out = sys.argv[1]
    for name, text in (("mole_sapper", mole_sapper()), ("gem_beetle", gem_beetle())):
        with open(os.path.join(out, name + ".svg"), "w", encoding="utf-8") as f:
            f.write(text)


if __name__ == "__main__":
    main()

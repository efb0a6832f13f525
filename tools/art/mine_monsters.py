#!/usr/bin/env python3
"""Draws the monsters of the mine's deeper workings, one cell each at 256, standing on the board's floor line:

- the mole sapper, a tall thin mole stood upright on its shovel like a crutch, a red miner's kerchief on its head,
  huge pink digging hands, blind slit eyes and a long snout twitching out to one side;
- the gem beetle, a flat, wide beetle seen from the front, a cut violet gem set in its shell, legs splayed low,
  mandibles open and two small bead eyes under the gem;
- the spore cap, a squat toadstool whose cap is wider than it is tall, pale spots on a rust cap, a curtain of gills
  over a fat stalk that holds a sleepy face with drooping lids, a puff of spores rising from the cap's rim;
- the King Under the Hill, two cells by two: a stone dwarf broad as a door, seated on a cart-wheel throne, a crown
  of crossed pickaxes, a beard of hanging crystals, and under his heavy brow two eyes that burn like lamps.

    python3 tools/art/mine_monsters.py content/art/monsters
"""
import math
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


def svg(comment, body, seed, size=256):
    """A figure drawn on the 256 cell; a boss of two by two cells is the same drawing at twice the size."""
    scale = '' if size == 256 else f'<g transform="scale({size / 256:g})">'
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" viewBox="0 0 {size} {size}">\n'
            f'{defs(seed=seed, extra=[GLOW])}\n<!-- {comment} -->\n{scale}'
            f'<g filter="url(#drop)"><g filter="url(#grain)">'
            f'<ellipse cx="128" cy="236" rx="80" ry="12" fill="#171321" opacity="0.5"/>\n{body}</g></g>\n'
            f'{"</g>" if scale else ""}</svg>\n')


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


def spore_cap():
    cap, cap_lo, spot, stalk, gill = "#B5562E", "#8A3E22", "#F1E6C8", "#E2D4B0", "#B89A78"
    b = ''
    # A puff of spores drifting up from the cap's left rim, lit from within.
    b += '<circle cx="54" cy="52" r="34" fill="#D8E07A" opacity="0.6" filter="url(#glow)"/>\n'
    for x, y, r in ((44, 72, 9), (62, 52, 7), (32, 48, 6), (72, 30, 5), (48, 26, 4.5), (24, 24, 3.5)):
        b += f'<circle cx="{x}" cy="{y}" r="{r}" fill="#E8EC9A" stroke="{INK}" stroke-width="2.5"/>\n'
    # Two stubby roots splayed at the foot.
    b += part("M84,226 C80,210 94,204 106,210 L112,228 C102,234 90,234 84,226 Z", stalk, 5)
    b += part("M172,226 C176,210 162,204 150,210 L144,228 C154,234 166,234 172,226 Z", stalk, 5)
    # The fat stalk, wider at the foot, with the sleepy face in it.
    b += part("M92,224 C84,196 90,150 100,128 H156 C166,150 172,196 164,224 C142,234 114,234 92,224 Z", stalk, 7)
    b += '<path d="M104,210 C100,186 104,156 112,138" stroke="#FFF6E0" stroke-width="6" fill="none" ' \
         'stroke-linecap="round" opacity="0.7"/>\n'
    # Drooping lids half over the eyes, a small round yawn.
    for x in (112, 146):
        b += f'<circle cx="{x}" cy="170" r="9" fill="#F4EEE0" stroke="{INK}" stroke-width="3.5"/>' \
             f'<circle cx="{x + 1}" cy="174" r="4" fill="{INK}"/>\n'
        b += part(f"M{x - 11},170 C{x - 10},158 {x + 10},158 {x + 11},170 C{x + 4},166 {x - 4},166 {x - 11},170 Z",
                  "#CDBD96", 3.5)
    b += part("M122,196 C122,188 136,188 136,196 C136,204 122,204 122,196 Z", "#6A2A1E", 4)
    b += '<path d="M100,182 Q104,186 108,182 M150,182 Q154,186 158,182" stroke="#D88A78" stroke-width="4" ' \
         'fill="none" stroke-linecap="round"/>\n'
    # The curtain of gills under the cap's rim.
    b += part("M30,122 C60,140 196,140 226,122 C200,150 56,150 30,122 Z", gill, 5)
    for k in range(11):
        x = 44 + k * 16.8
        b += f'<path d="M{x:.0f},{132 + abs(5 - k) * 0.6:.0f} L{x + 2:.0f},{142 - abs(5 - k) * 1.2:.0f}" ' \
             f'stroke="#6E523A" stroke-width="3" stroke-linecap="round"/>\n'
    # The cap, twice as wide as it is tall, its lower edge in shade and its pale spots.
    b += part("M18,124 C18,70 70,44 128,44 C186,44 238,70 238,124 C200,136 56,136 18,124 Z", cap, 7)
    b += f'<path d="M30,118 C70,128 186,128 226,118" stroke="{cap_lo}" stroke-width="8" fill="none"/>\n'
    b += '<path d="M52,90 C66,66 94,56 120,54" stroke="#E08A5A" stroke-width="7" fill="none" stroke-linecap="round" ' \
         'opacity="0.8"/>\n'
    for x, y, rx, ry in ((88, 80, 13, 9), (136, 66, 11, 8), (178, 86, 14, 10), (120, 104, 9, 6), (206, 110, 8, 5),
                         (52, 108, 8, 5)):
        b += part(f"M{x - rx},{y} A{rx},{ry} 0 1 1 {x + rx},{y} A{rx},{ry} 0 1 1 {x - rx},{y} Z", spot, 3.5)
    return svg("A spore cap: a squat toadstool, its rust cap twice as wide as it is tall with pale spots, a curtain "
               "of gills, a sleepy face with drooping lids in its stalk and a puff of spores at its rim.", b, 19)


def hill_king():
    stone, stone_lo, crystal, wood, iron = "#8A8478", "#6A655C", "#9AD0DA", "#7A5434", "#5A5A62"
    b = ''
    # The cart-wheel throne behind him: the rim, its spokes and the hub over his head.
    b += limb("M36,120 A92,92 0 1 1 220,120 A92,92 0 1 1 36,120 Z", wood, 20)
    for k in range(8):
        a = math.pi * k / 4
        x0, y0 = 128 + 22 * math.cos(a), 120 + 22 * math.sin(a)
        x1, y1 = 128 + 82 * math.cos(a), 120 + 82 * math.sin(a)
        b += limb(f"M{x0:.0f},{y0:.0f} L{x1:.0f},{y1:.0f}", "#9A6E40", 6)
    b += '<path d="M52,66 A92,92 0 0 1 128,28" stroke="#B08A5A" stroke-width="5" fill="none" opacity="0.8"/>\n'
    # The seat's plank and the short, wide legs planted on it, iron-shod boots.
    b += part("M20,206 H236 L230,224 H26 Z", "#5A3E26", 6)
    b += part("M62,176 H112 V212 H58 Z", stone_lo, 6) + part("M144,176 H194 L198,212 H144 Z", stone_lo, 6)
    b += part("M46,206 C46,196 62,192 82,194 H116 V222 H48 Z", iron, 5)
    b += part("M140,194 H174 C194,192 210,196 210,206 L208,222 H140 Z", iron, 5)
    # The body, broad as a door: a block of stone with its seams.
    b += part("M40,104 C40,84 60,72 84,72 H172 C196,72 216,84 216,104 L208,186 C170,196 86,196 48,186 Z", stone, 8)
    b += '<path d="M58,112 C62,94 76,86 96,84" stroke="#B4AEA0" stroke-width="7" fill="none" stroke-linecap="round"/>\n'
    b += f'<path d="M86,150 L104,160 L98,182 M170,140 L158,156 L168,178 M128,176 L136,188" stroke="{stone_lo}" ' \
         'stroke-width="4" fill="none" stroke-linecap="round"/>\n'
    # Fists like boulders on his knees.
    b += part("M18,150 C14,130 36,120 54,126 C72,132 74,156 62,168 C48,180 22,172 18,150 Z", stone, 6)
    b += part("M238,150 C242,130 220,120 202,126 C184,132 182,156 194,168 C208,180 234,172 238,150 Z", stone, 6)
    b += f'<path d="M30,140 L44,146 M28,154 L44,158 M226,140 L212,146 M228,154 L212,158" stroke="{INK}" ' \
         'stroke-width="3.5" stroke-linecap="round"/>\n'
    # The head, sunk between the shoulders, a heavy brow over two lamp eyes.
    b += part("M84,70 C82,42 102,28 128,28 C154,28 174,42 172,70 C172,92 154,104 128,104 C102,104 84,92 84,70 Z",
              stone, 7)
    b += part("M82,60 C96,50 160,50 174,60 L170,72 C150,64 106,64 86,72 Z", stone_lo, 6)
    b += '<circle cx="106" cy="78" r="16" fill="#F2C230" opacity="0.7" filter="url(#glow)"/>' \
         '<circle cx="150" cy="78" r="16" fill="#F2C230" opacity="0.7" filter="url(#glow)"/>\n'
    for x in (106, 150):
        b += f'<circle cx="{x}" cy="78" r="8" fill="#FFE27A" stroke="{INK}" stroke-width="4"/>' \
             f'<circle cx="{x - 2}" cy="76" r="3" fill="#FFFFFF"/>\n'
    b += part("M120,82 L136,82 L132,94 L124,94 Z", stone_lo, 4)
    # A frown cut deep over the eyes, and a moustache of stone over the beard.
    b += f'<path d="M92,64 L118,72 M164,64 L138,72" stroke="{INK}" stroke-width="6" stroke-linecap="round"/>\n'
    b += part("M96,104 C104,94 120,94 128,100 C136,94 152,94 160,104 C150,108 138,106 128,104 C118,106 106,108 96,104 Z",
              stone_lo, 5)
    # The beard of hanging crystals, longest in the middle, over his chest.
    for x, ln, w in ((92, 40, 14), (106, 58, 15), (120, 72, 16), (136, 72, 16), (150, 58, 15), (164, 40, 14)):
        b += part(f"M{x - w / 2:.0f},106 L{x + w / 2:.0f},106 L{x + 1:.0f},{106 + ln} L{x - 1:.0f},{106 + ln} Z",
                  crystal if x % 4 else "#B8A8E0", 4)
    b += '<circle cx="128" cy="140" r="30" fill="#9AD0DA" opacity="0.35" filter="url(#glow)"/>\n'
    # The crown of two crossed pickaxes on a band of iron.
    b += part("M88,40 C100,34 156,34 168,40 L166,52 C150,46 106,46 90,52 Z", "#C8962E", 5)
    b += limb("M86,8 L170,48", "#9A6E40", 6) + limb("M170,8 L86,48", "#9A6E40", 6)
    b += part("M72,4 C80,-2 98,0 104,10 C96,10 88,14 82,20 Z", iron, 4)
    b += part("M184,4 C176,-2 158,0 152,10 C160,10 168,14 174,20 Z", iron, 4)
    b += '<circle cx="128" cy="28" r="6" fill="#E3AD00" stroke="' + INK + '" stroke-width="3"/>\n'
    return svg("The King Under the Hill: a stone dwarf broad as a door on a cart-wheel throne, a crown of crossed "
               "pickaxes, a beard of hanging crystals and two lamp eyes under his heavy brow.", b, 29, size=512)


def main():
    out = sys.argv[1]
    for name, text in (("mole_sapper", mole_sapper()), ("gem_beetle", gem_beetle()), ("spore_cap", spore_cap()),
                       ("hill_king", hill_king())):
        with open(os.path.join(out, name + ".svg"), "w", encoding="utf-8") as f:
            f.write(text)


if __name__ == "__main__":
    main()

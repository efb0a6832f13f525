#!/usr/bin/env python3
"""Draws the face tiles of the dice that wear their own instead of their element's: the same bevelled tile and
element emblem in the lower right corner, in the die's own shade of its element, with a trim of its own colour
round the inner panel and its creature's mark in the upper right corner, so that dice of one element tell apart.

    python3 tools/art/dice_tiles.py content/art/dice

writes `die_<name>.svg` for every die below, taking the filters and the emblem from `die_<element>.svg`.
"""
import re
import sys
from pathlib import Path

INK = "#2B1D14"

# Marks shared by several dice, in the same 40 x 40 box, filled with the die's trim.
SPARK = ('<path d="M20,2 L24,14 L36,10 L28,20 L38,30 L24,26 L20,38 L16,26 L2,30 L12,20 L4,10 L16,14 Z" '
         'fill="{trim}" stroke="{ink}" stroke-width="3.5" stroke-linejoin="round"/>')
HORNS = ('<g fill="{trim}" stroke="{ink}" stroke-width="3.5" stroke-linejoin="round"><path d="M6,36 C4,20 8,8 16,4 '
         'C12,14 14,26 16,36 Z"/><path d="M34,36 C36,20 32,8 24,4 C28,14 26,26 24,36 Z"/></g>')
FANGS = ('<g fill="{trim}" stroke="{ink}" stroke-width="3.5" stroke-linejoin="round"><path d="M4,6 H36 L30,12 L24,36 '
         'L18,12 L14,28 L10,12 Z"/></g>')
FEATHER = ('<path d="M34,4 C14,8 4,24 6,36 C20,34 34,20 34,4 Z" fill="{trim}" stroke="{ink}" stroke-width="3.5" '
           'stroke-linejoin="round"/><path d="M6,36 L28,12" stroke="{ink}" stroke-width="2.5"/>')
WING = ('<path d="M2,34 C6,14 20,4 38,4 C32,10 34,16 28,18 C32,22 26,28 22,26 C22,32 14,32 12,30 Z" fill="{trim}" '
        'stroke="{ink}" stroke-width="3.5" stroke-linejoin="round"/>')
SPOTS = ('<g fill="{trim}" stroke="{ink}" stroke-width="3"><circle cx="10" cy="12" r="6"/><circle cx="28" cy="10" '
         'r="4"/><circle cx="30" cy="28" r="6"/><circle cx="12" cy="30" r="4"/></g>')
EYE = ('<path d="M2,20 C10,6 30,6 38,20 C30,34 10,34 2,20 Z" fill="{trim}" stroke="{ink}" stroke-width="3.5"/>'
       '<circle cx="20" cy="20" r="6" fill="{ink}"/>')
DRIP = ('<path d="M4,4 H36 V12 C32,12 32,22 28,22 C24,22 26,14 22,14 C18,14 20,30 14,30 C8,30 12,12 4,12 Z" '
        'fill="{trim}" stroke="{ink}" stroke-width="3.5" stroke-linejoin="round"/>')
HELM = ('<path d="M6,36 V18 A14,14 0 0 1 34,18 V36 Z" fill="{trim}" stroke="{ink}" stroke-width="3.5" '
        'stroke-linejoin="round"/><path d="M12,22 H28 M20,8 V36" stroke="{ink}" stroke-width="3"/>')
TUSKS = ('<g fill="{trim}" stroke="{ink}" stroke-width="3.5" stroke-linejoin="round"><path d="M6,4 C4,20 10,32 '
         '18,36 C14,26 14,14 14,4 Z"/><path d="M34,4 C36,20 30,32 22,36 C26,26 26,14 26,4 Z"/></g>')
LEAF = ('<path d="M4,36 C4,16 16,4 36,4 C36,24 24,36 4,36 Z" fill="{trim}" stroke="{ink}" stroke-width="3.5" '
        'stroke-linejoin="round"/><path d="M4,36 L26,14" stroke="{ink}" stroke-width="2.5"/>')
CLAW = ('<g fill="{trim}" stroke="{ink}" stroke-width="3" stroke-linejoin="round"><path d="M4,36 C8,20 10,10 8,2 '
        'C16,12 16,26 12,36 Z"/><path d="M16,36 C20,20 22,10 20,2 C28,12 28,26 24,36 Z"/><path d="M28,36 C32,22 '
        '34,14 32,6 C40,16 38,28 36,36 Z"/></g>')
SKULL = ('<path d="M6,18 A14,14 0 0 1 34,18 V26 H28 V34 H12 V26 H6 Z" fill="{trim}" stroke="{ink}" '
         'stroke-width="3.5" stroke-linejoin="round"/><circle cx="14" cy="18" r="4" fill="{ink}"/>'
         '<circle cx="26" cy="18" r="4" fill="{ink}"/>')
WEB = ('<g fill="none" stroke="{ink}" stroke-width="6" stroke-linecap="round"><path d="M2,2 L38,38 M20,2 V38 M2,20 '
       'H38"/><path d="M8,20 Q14,14 20,8 Q26,14 32,20 Q26,26 20,32 Q14,26 8,20 Z"/></g><g fill="none" '
       'stroke="{trim}" stroke-width="2.5" stroke-linecap="round"><path d="M2,2 L38,38 M20,2 V38 M2,20 H38"/>'
       '<path d="M8,20 Q14,14 20,8 Q26,14 32,20 Q26,26 20,32 Q14,26 8,20 Z"/></g>')
BAT = ('<path d="M20,30 C16,22 8,20 2,22 C6,16 4,10 2,6 C10,8 16,12 20,18 C24,12 30,8 38,6 C36,10 34,16 38,22 '
       'C32,20 24,22 20,30 Z" fill="{trim}" stroke="{ink}" stroke-width="3.5" stroke-linejoin="round"/>')
HAT = ('<path d="M2,34 H38 L28,28 L24,4 L10,28 Z" fill="{trim}" stroke="{ink}" stroke-width="3.5" '
       'stroke-linejoin="round"/>')
MOON = ('<path d="M26,2 A18,18 0 1 0 38,30 A14,14 0 1 1 26,2 Z" fill="{trim}" stroke="{ink}" stroke-width="3.5" '
        'stroke-linejoin="round"/>')

# The air dice's marks.
BUTTERFLY = ('<g fill="{trim}" stroke="{ink}" stroke-width="3.5" stroke-linejoin="round"><path d="M20,20 C14,6 4,2 '
             '3,10 C2,18 10,21 20,20 Z"/><path d="M20,20 C26,6 36,2 37,10 C38,18 30,21 20,20 Z"/><path d="M20,21 '
             'C12,22 6,28 9,34 C12,38 18,30 20,21 Z"/><path d="M20,21 C28,22 34,28 31,34 C28,38 22,30 20,21 Z"/>'
             '</g><path d="M20,12 V32" stroke="{ink}" stroke-width="4" stroke-linecap="round"/>')
BEAK = ('<path d="M4,30 C4,14 14,4 26,6 C34,7 38,14 38,22 C38,28 34,30 32,26 C31,22 28,20 24,22 C18,25 14,32 '
        '12,38 Z" fill="{trim}" stroke="{ink}" stroke-width="3.5" stroke-linejoin="round"/>'
        '<circle cx="23" cy="13" r="3.2" fill="{ink}"/>')
TALONS = ('<g fill="{trim}" stroke="{ink}" stroke-width="3.5" stroke-linejoin="round"><path d="M14,2 H26 V16 '
          'C32,20 38,28 34,38 C32,30 28,26 24,24 L22,38 C20,32 18,30 18,24 C14,26 10,30 6,38 C2,28 8,20 14,16 Z"/>'
          '</g>')
HORN = ('<path d="M12,38 L30,2 L28,38 Z" fill="{trim}" stroke="{ink}" stroke-width="3.5" stroke-linejoin="round"/>'
        '<path d="M14,32 L28,28 M17,24 L29,20 M21,16 L29,12" stroke="{ink}" stroke-width="2.5"/>')
GUST = ('<g fill="none" stroke-linecap="round"><path d="M2,12 H24 C32,12 32,2 25,3 M2,22 H32 C40,22 40,34 32,33 '
        'M6,32 H18" stroke="{ink}" stroke-width="9"/><path d="M2,12 H24 C32,12 32,2 25,3 M2,22 H32 C40,22 40,34 '
        '32,33 M6,32 H18" stroke="{trim}" stroke-width="4"/></g>')
STAFF = ('<path d="M10,38 L24,16" stroke="{ink}" stroke-width="8" stroke-linecap="round"/><path d="M10,38 L24,16" '
         'stroke="{trim}" stroke-width="3.5" stroke-linecap="round"/><path d="M28,1 L31,9 L39,12 L31,15 L28,23 '
         'L25,15 L17,12 L25,9 Z" fill="{trim}" stroke="{ink}" stroke-width="3.2" stroke-linejoin="round"/>')

# name: element, outer band, panel, rim light, trim, and the mark: SVG drawn in a 40 x 40 box.
DICE = {
    # The kraken: deep indigo water, a violet trim and a curled tentacle with its suckers.
    "kraken": ("water", "#26336E", "#4A5FC0", "#A9B8F5", "#9A6CE0",
               '<path d="M8,36 C8,18 18,6 30,8 C38,10 38,22 30,24 C24,25 22,18 27,16" fill="none" stroke="{ink}" '
               'stroke-width="10" stroke-linecap="round"/><path d="M8,36 C8,18 18,6 30,8 C38,10 38,22 30,24 C24,25 '
               '22,18 27,16" fill="none" stroke="{trim}" stroke-width="5" stroke-linecap="round"/>'
               '<circle cx="12" cy="24" r="1.8" fill="{ink}"/><circle cx="18" cy="14" r="1.8" fill="{ink}"/>'),
    # The hydra: sea green, an acid trim and three fanged heads on one neck.
    "hydra": ("water", "#1A5866", "#2A8FA0", "#A4E2EC", "#A6DC4E",
              '<g stroke="{ink}" stroke-width="9" stroke-linecap="round" fill="none"><path d="M20,38 V22 L8,8"/>'
              '<path d="M20,22 V6"/><path d="M20,22 L32,8"/></g><g stroke="{trim}" stroke-width="4" '
              'stroke-linecap="round" fill="none"><path d="M20,38 V22 L8,8"/><path d="M20,22 V6"/>'
              '<path d="M20,22 L32,8"/></g>'),
    # The mermaid: bright azure, a coral trim and a scallop shell.
    "mermaid": ("water", "#2A6A9C", "#5DB6EC", "#D4F0FF", "#F49A9A",
                '<path d="M20,36 L4,16 A17,17 0 0 1 36,16 Z" fill="{trim}" stroke="{ink}" stroke-width="4" '
                'stroke-linejoin="round"/><path d="M20,36 L12,10 M20,36 L20,4 M20,36 L28,10" stroke="{ink}" '
                'stroke-width="2.5" fill="none"/>'),
    # The naga: steel blue, a gold trim and a row of gold scales.
    "naga": ("water", "#1F4C68", "#3A86AE", "#B4DCEE", "#E3AD00",
             '<g fill="{trim}" stroke="{ink}" stroke-width="3"><path d="M4,22 A8,8 0 0 1 20,22 A8,8 0 0 1 4,22 Z" '
             'transform="translate(0,-4)"/><path d="M20,18 A8,8 0 0 1 36,18 A8,8 0 0 1 20,18 Z"/>'
             '<path d="M12,32 A8,8 0 0 1 28,32 A8,8 0 0 1 12,32 Z"/></g>'),
    # The sea serpent: pale frost blue, an ice-white trim and a spiked fin.
    "seaserpent": ("water", "#3F6F9E", "#86BEEC", "#EEF8FF", "#F2FAFF",
                   '<path d="M4,34 L10,10 L16,26 L22,4 L28,24 L36,12 L36,34 Z" fill="{trim}" stroke="{ink}" '
                   'stroke-width="4" stroke-linejoin="round"/>'),
    # The giant toad: pond teal, a mossy trim and a warty back.
    "gianttoad": ("water", "#2E5E48", "#4F9A78", "#C4E8C8", "#B9C44A",
                  '<g fill="{trim}" stroke="{ink}" stroke-width="3"><circle cx="12" cy="14" r="7"/>'
                  '<circle cx="28" cy="12" r="5"/><circle cx="24" cy="29" r="8"/></g>'),
    # Fire: each a shade of flame, with a trim and a mark of its own.
    "fireelemental": ("fire", "#8A2A10", "#E36A2A", "#FFD9A0", "#FFE08A", SPARK),
    "hellhound": ("fire", "#4E1610", "#94301F", "#E8A090", "#B8B0A8", FANGS),
    "imp": ("fire", "#5E1A14", "#B8342C", "#F2A08A", "#F2C08A", HORNS),
    "phoenix": ("fire", "#8A4A12", "#F09A3A", "#FFE6B0", "#E3AD00", FEATHER),
    "reddragon": ("fire", "#5E1810", "#C63E28", "#F4B090", "#E8D8B0", WING),
    "salamander": ("fire", "#7A3A14", "#E0843C", "#FFD6A8", "#3FA9A0", SPOTS),
    # Earth: moss, bark, stone and snow, each with its own trim and mark.
    "cyclops": ("earth", "#4A3A24", "#8C7048", "#E0CCA4", "#E3AD00", EYE),
    "greenslime": ("earth", "#2E5E1C", "#66B040", "#D4F0A8", "#C8F06A", DRIP),
    "knight": ("earth", "#4E3A1E", "#94743E", "#E8D4A8", "#C8CCD4", HELM),
    "orc": ("earth", "#3A4218", "#74803A", "#D8E0A8", "#F0E4C8", TUSKS),
    "panda": ("earth", "#2E4A22", "#5E9A48", "#C8E8B0", "#F4F0E6", LEAF),
    "yeti": ("earth", "#4E5A5E", "#A8B4B8", "#F4FAFC", "#6FA8D8", CLAW),
    # Chaos: bruise, bone, night and wine, each with its own trim and mark.
    "evileye": ("chaos", "#3E1438", "#8A3478", "#E8A8D8", "#E04A3A", EYE),
    "skeletonarcher": ("chaos", "#4A3E5A", "#8C7EA8", "#E4DCF0", "#EDE4CC", SKULL),
    "spider": ("chaos", "#1E1826", "#4A3E58", "#B4A8C8", "#D8D8E4", WEB),
    "vampire": ("chaos", "#3A0E22", "#7A2448", "#E4A0B8", "#D02038", BAT),
    "witch": ("chaos", "#2A1A3E", "#6A44A0", "#CCB4F0", "#9BE07A", HAT),
    "zadozeva": ("chaos", "#2A0E36", "#5A2474", "#D0A8E8", "#E3AD00", MOON),
    # Air: blossom, tawny, storm, pearl, sky and night, each with its own trim and mark.
    "fairy": ("air", "#9A5E8E", "#EDBCE4", "#FFF0FA", "#F3F6AD", BUTTERFLY),
    "griffin": ("air", "#7A6026", "#C9A85C", "#F8E8B8", "#FFFFF0", BEAK),
    "harpy": ("air", "#45386E", "#8E80C8", "#DCD4F6", "#E3AD00", TALONS),
    "unicorn": ("air", "#8A7EA4", "#EEE8F6", "#FFFFFF", "#E3AD00", HORN),
    "windspirit": ("air", "#3E7490", "#9CCDE4", "#EAF8FF", "#F3F6AD", GUST),
    "wizard": ("air", "#262A5E", "#4F58B0", "#B8C0F4", "#F3F6AD", STAFF),
}

PANEL = "M48,16 H144 A30,30 0 0 1 174,46 V142 A30,30 0 0 1 144,172 H48 A30,30 0 0 1 18,142 V46 A30,30 0 0 1 48,16 Z"
OUTER = "M46,6 H146 A40,40 0 0 1 186,46 V146 A40,40 0 0 1 146,186 H46 A40,40 0 0 1 6,146 V46 A40,40 0 0 1 46,6 Z"


def tile(source: str, outer: str, panel: str, light: str, trim: str, mark: str) -> str:
    defs = source[: source.index("</defs>") + len("</defs>")]
    # The element's emblem, as its tile places it in the corner.
    emblem = re.search(r'<g transform="translate\(138,138\).*?</g>', source, re.S).group(0)
    return f"""{defs}
<g filter="url(#drop)"><g filter="url(#grain)">
<path d="{OUTER}" fill="{outer}"/>
<path d="{OUTER}" fill="none" stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>
<path d="{PANEL}" fill="{panel}" filter="url(#shade)"/>
<path d="{PANEL}" fill="none" stroke="{INK}" stroke-width="9"/>
<path d="{PANEL}" fill="none" stroke="{trim}" stroke-width="4.5"/>
<path d="M30,150 V48 Q30,30 48,30 H150" stroke="{light}" stroke-width="6" fill="none" stroke-linecap="round" opacity="0.8"/>
<g transform="translate(124,26) scale(1.15)">{mark.format(ink=INK, trim=trim)}</g>
{emblem}
</g></g>
</svg>
"""


def main(folder: str) -> None:
    root = Path(folder)
    for name, (element, outer, panel, light, trim, mark) in DICE.items():
        source = (root / f"die_{element}.svg").read_text()
        (root / f"die_{name}.svg").write_text(tile(source, outer, panel, light, trim, mark))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "content/art/dice")

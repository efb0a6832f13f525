#!/usr/bin/env python3
"""Draws the armour icon of a monster's bar row: the full shield on the left half of the picture and its empty
background on the right, as the heart beside it is laid out.

The icon is drawn at about a dozen pixels on a phone, over the monster's own body, which may be any colour (the
blue-green slimes, the grey golems). So it does not lean on its fill alone: a pale halo outside a thick ink rim cuts
it out of whatever lies behind, and its face is warm bronze with a steel boss, as the shield face of a die is, a
shade that no monster and neither the heart's red nor the board's stone shares.

    python3 tools/art/bar_shield.py content/art/occupant
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ink import INK, RIM, blur, defs  # noqa: E402

DEFS = defs(seed=3, grain=2.598, drop=(1.2, 1.0, 1.7), shade=(2.1, 2.4, 2.8, 1.7, 2.1),
            extra=[blur("glow", 2.8), blur("soft", 0.9)])

# A heater shield a little inside its 48-pixel cell, so that the halo round it stays within the cell.
SHAPE = "M24,5 L40,10 C40,24 35,34 24,41 C13,34 8,24 8,10 Z"
FACE = "#D8923A"
LIGHT = "#FFE2A8"
STEEL = "#E6E2DA"
HOLLOW = "#3A2E26"


def outline():
    """The halo and the ink rim every half shares."""
    return (f'<path d="{SHAPE}" fill="none" stroke="{RIM}" stroke-width="10" stroke-linejoin="round" opacity="0.9"/>\n'
            f'<path d="{SHAPE}" fill="none" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>')


def full():
    return "\n".join([
        outline(),
        f'<path d="{SHAPE}" fill="{FACE}" filter="url(#shade)"/>',
        f'<path d="{SHAPE}" fill="none" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>',
        f'<path d="M13,13 L13,24" stroke="{LIGHT}" stroke-width="3" fill="none" stroke-linecap="round" opacity="0.9"/>',
        f'<circle cx="24" cy="21" r="5" fill="{STEEL}" stroke="{INK}" stroke-width="2.5"/>',
    ])


def empty():
    return "\n".join([
        outline(),
        f'<path d="{SHAPE}" fill="{HOLLOW}"/>',
        f'<path d="{SHAPE}" fill="none" stroke="{INK}" stroke-width="5" stroke-linejoin="round"/>',
        f'<path d="{SHAPE}" fill="#000000" opacity="0.25"/>',
    ])


def svg():
    return "\n".join([
        '<svg xmlns="http://www.w3.org/2000/svg" width="96" height="48" viewBox="0 0 96 48">',
        DEFS,
        '',
        f'<g transform="translate(0,1)">{full()}',
        f'<g transform="translate(48,0)">{empty()}',
        '</g></g>',
        '</svg>',
    ]) + "\n"


os.chdir(sys.argv[1] if len(sys.argv) > 1 else '.')
open("bar_shield.svg", "w").write(svg())

#!/usr/bin/env python3
"""Draws the rosettes behind the die on a dice offer's banner in the shop menu, one per element: a scalloped seal in
the element's colour with a gold ring and two ribbon tails, lit from the upper left; and writes the folder's manifest:

    python3 tools/art/offer_banners.py content/art/offers
"""
import math
import os
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from ink import badge  # noqa: E402

DEFS = '''<defs>
''' + badge() + '''
  <filter id="grain" x="-10%" y="-10%" width="120%" height="120%" color-interpolation-filters="sRGB">
    <feTurbulence type="fractalNoise" baseFrequency="0.7" numOctaves="2" seed="9" result="noise"/>
    <feColorMatrix in="noise" type="matrix" values="0 0 0 0 0.17  0 0 0 0 0.11  0 0 0 0 0.08  0.9 0 0 0 -0.55" result="speck"/>
    <feComposite in="speck" in2="SourceAlpha" operator="in" result="specks"/>
    <feMerge><feMergeNode in="SourceGraphic"/><feMergeNode in="specks"/></feMerge>
  </filter>
  <radialGradient id="face" cx="0.36" cy="0.32" r="0.8"><stop offset="0" stop-color="{hi}"/><stop offset="0.6" stop-color="{base}"/><stop offset="1" stop-color="{lo}"/></radialGradient>
  <linearGradient id="gold" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#FFE58A"/><stop offset="0.55" stop-color="#E3AD00"/><stop offset="1" stop-color="#8A5E00"/></linearGradient>
</defs>'''

# name, highlight, base, shadow: the palette's element colours with their light and dark.
ELEMENTS = [
    ("earth", "#C4E49A", "#88BF5C", "#4C7A2C"),
    ("fire", "#F08A5A", "#B1411B", "#6A230C"),
    ("water", "#A9CBF0", "#578ECC", "#2D5A8C"),
    ("air", "#FFFFE0", "#F3F6AD", "#B7BA6A"),
    ("chaos", "#C790EE", "#873ABD", "#4E1D72"),
]


def scallops(cx, cy, r, bumps, depth):
    # A closed path of round bumps around a circle: the rosette's edge.
    points = []
    for i in range(bumps * 8):
        a = 2 * math.pi * i / (bumps * 8)
        rr = r + depth * math.cos(a * bumps)
        points.append(f"{cx + rr * math.cos(a):.1f},{cy + rr * math.sin(a):.1f}")
    return "M" + " L".join(points) + " Z"


def rosette(element):
    name, hi, base, lo = element
    body = ""
    # The ribbon tails, behind the seal, hanging down left and right.
    for side in (-1, 1):
        x0 = 64 + side * 14
        x1 = 64 + side * 34
        body += (f'<path d="M{x0},80 L{x1},122 L{64 + side * 26},112 L{64 + side * 16},124 L{64 + side * 4},86 Z" '
                 f'fill="url(#face)" stroke="#2B1D14" stroke-width="4" stroke-linejoin="round" filter="url(#shade)"/>')
    edge = scallops(64, 58, 48, 14, 4)
    body += f'<path d="{edge}" fill="url(#face)" stroke="#2B1D14" stroke-width="5" stroke-linejoin="round" filter="url(#shade)"/>'
    body += '<circle cx="64" cy="58" r="36" fill="none" stroke="#2B1D14" stroke-width="9"/>'
    body += '<circle cx="64" cy="58" r="36" fill="none" stroke="url(#gold)" stroke-width="5"/>'
    body += f'<circle cx="64" cy="58" r="31" fill="{lo}" fill-opacity="0.35" filter="url(#grain)"/>'
    # The rim light on the upper left of the ring.
    body += '<path d="M38,40 A31,31 0 0 1 58,27" fill="none" stroke="#FFF4D6" stroke-opacity="0.8" stroke-width="3" stroke-linecap="round"/>'
    return svg(128, 128, body, hi, base, lo)


def svg(w, h, body, hi, base, lo):
    defs = DEFS.replace("{hi}", hi).replace("{base}", base).replace("{lo}", lo)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">{defs}'
            f'<g filter="url(#drop)">{body}</g></svg>\n')


os.chdir(sys.argv[1] if len(sys.argv) > 1 else ".")
lines = []
for element in ELEMENTS:
    f = f"rosette_{element[0]}.svg"
    open(f, "w").write(rosette(element))
    lines.append(f"  - {{file: {f}, size: [128, 128]}}")
hdr = ("# The rosettes behind the die on a dice offer's banner in the shop menu, one per element.\nimages:\n")
open("manifest.yaml", "w").write(hdr + "\n".join(lines) + "\n")

#!/usr/bin/env python3
"""Draws the tournaments' tier pictures, best tier first: for each tier its ornament (a crowned shield in laurels,
the better the tier the more points on its crown), the band of its leaderboard header, the plate of a ranked row,
the medal of its rank (stars for its place) and the plate of the player's own row on a board, each in the tier's
metal; then the week strip's mark of a day without a rank and its frame of today; and writes the folder's manifest:

    python3 tools/art/tournament_tiers.py content/art/tournaments
"""
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from ink import badge  # noqa: E402

DEFS = '''<defs>
  <filter id="grain" x="-10%" y="-10%" width="120%" height="120%" color-interpolation-filters="sRGB">
    <feTurbulence type="fractalNoise" baseFrequency="0.7" numOctaves="2" seed="5" result="noise"/>
    <feColorMatrix in="noise" type="matrix" values="0 0 0 0 0.17  0 0 0 0 0.11  0 0 0 0 0.08  0.9 0 0 0 -0.55" result="speck"/>
    <feComposite in="speck" in2="SourceAlpha" operator="in" result="specks"/>
    <feMerge><feMergeNode in="SourceGraphic"/><feMergeNode in="specks"/></feMerge>
  </filter>
''' + badge() + '''
  <linearGradient id="metal" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="{hi}"/><stop offset="0.55" stop-color="{base}"/><stop offset="1" stop-color="{lo}"/></linearGradient>
  <linearGradient id="band" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{bandhi}"/><stop offset="1" stop-color="{band}"/></linearGradient>
</defs>'''
# best first: the crown of the gilded, then silver, bronze, copper and the woodcut of the rest.
TIERS = [
    ("gold", "#FFE27A", "#E3AD00", "#8F5F0A", "#F6E7BE", "#E9D08A", 5),
    ("silver", "#F4F6F8", "#AEB7C0", "#59636E", "#EEF0EE", "#CDD3D6", 4),
    ("bronze", "#F2C08A", "#C07A3A", "#6A3A16", "#F3E2C8", "#E0BE94", 3),
    ("copper", "#E6A27A", "#A9583A", "#5A2A18", "#EFDCC6", "#D4AE90", 2),
    ("wood", "#C89A64", "#8A5A34", "#4A2F1E", "#EAD9B0", "#D2BC8C", 1),
]
def svg(w, h, body, t):
    d = DEFS.format(hi=t[1], base=t[2], lo=t[3], bandhi=t[4], band=t[5])
    return f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">{d}\n<g filter="url(#drop)">{body}</g></svg>\n'
def gem(cx, cy, r, fill):
    return (f'<path d="M{cx},{cy-r} L{cx+r},{cy} L{cx},{cy+r} L{cx-r},{cy} Z" fill="{fill}" stroke="#2B1D14" stroke-width="4" stroke-linejoin="round" filter="url(#shade)"/>'
            f'<path d="M{cx-r*0.45},{cy-r*0.1} L{cx-r*0.1},{cy-r*0.5}" stroke="#FFF4D6" stroke-width="3" stroke-linecap="round"/>')
def ornament(t):
    n = t[6]
    # A shield with laurel sprigs; the better the tier, the more spikes on its crown.
    body = ''
    body += '<g fill="#88BF5C" stroke="#2B1D14" stroke-width="4" stroke-linejoin="round" filter="url(#shade)">'
    for s in (1, -1):
        for i, (y, l) in enumerate(((150, 34), (120, 32), (90, 30), (62, 26))):
            x0 = 96 + s * 62
            body += f'<path d="M{96+s*52},{y+14} C{x0+s*l*0.2},{y-8} {x0+s*l*0.9},{y-6} {x0+s*l*0.7},{y+10} C{x0+s*l*0.4},{y+22} {96+s*60},{y+22} {96+s*52},{y+14} Z"/>'
    body += '</g>'
    body += '<path d="M52,52 L140,52 L140,112 C140,146 118,168 96,178 C74,168 52,146 52,112 Z" fill="url(#metal)" filter="url(#shade)"/>'
    body += '<path d="M52,52 L140,52 L140,112 C140,146 118,168 96,178 C74,168 52,146 52,112 Z" fill="none" stroke="#2B1D14" stroke-width="6" stroke-linejoin="round"/>'
    body += '<path d="M64,64 L128,64 L128,110 C128,136 112,152 96,160 C80,152 64,136 64,110 Z" fill="none" stroke="#FFF4D6" stroke-opacity="0.5" stroke-width="3"/>'
    # the crown
    pts = []
    for i in range(n * 2 + 1):
        x = 56 + 80 * i / (n * 2)
        y = 48 if i % 2 == 0 else 18
        pts.append(f'{x:.1f},{y}')
    if n > 1:
        body += f'<path d="M56,52 L{" L".join(pts)} L136,52 Z" fill="url(#metal)" stroke="#2B1D14" stroke-width="5" stroke-linejoin="round" filter="url(#shade)"/>'
    body += gem(96, 108, 22, "#B1411B" if n >= 4 else ("#578ECC" if n >= 2 else "#88BF5C"))
    return svg(192, 192, body, t)
def band(w, h, t, r, rich):
    body = f'<rect x="6" y="6" width="{w-12}" height="{h-12}" rx="{r}" fill="url(#band)" filter="url(#shade)"/>'
    body += f'<g filter="url(#grain)"><rect x="6" y="6" width="{w-12}" height="{h-12}" rx="{r}" fill="#000" fill-opacity="0.01"/></g>'
    body += f'<rect x="6" y="6" width="{w-12}" height="{h-12}" rx="{r}" fill="none" stroke="url(#metal)" stroke-width="{10 if rich else 7}"/>'
    body += f'<rect x="3" y="3" width="{w-6}" height="{h-6}" rx="{r+2}" fill="none" stroke="#2B1D14" stroke-width="5"/>'
    body += f'<rect x="{14 if rich else 12}" y="{14 if rich else 12}" width="{w-(28 if rich else 24)}" height="{h-(28 if rich else 24)}" rx="{max(r-8,4)}" fill="none" stroke="#2B1D14" stroke-width="2.5" stroke-opacity="0.6"/>'
    if rich:
        for x in (22, w - 22):
            body += f'<circle cx="{x}" cy="{h/2}" r="7" fill="url(#metal)" stroke="#2B1D14" stroke-width="3"/>'
    body += f'<path d="M{r+8},12 L{w*0.45},12" stroke="#FFF4D6" stroke-opacity="0.7" stroke-width="3" stroke-linecap="round"/>'
    return svg(w, h, body, t)
def numeral(t):
    n = t[6]
    body = '<circle cx="64" cy="64" r="54" fill="url(#metal)" filter="url(#shade)"/>'
    body += '<circle cx="64" cy="64" r="54" fill="none" stroke="#2B1D14" stroke-width="6"/>'
    body += '<circle cx="64" cy="64" r="42" fill="none" stroke="#2B1D14" stroke-width="2.5" stroke-opacity="0.6"/>'
    # pips for the tier's rank: five for the best
    import math
    for i in range(n):
        a = -math.pi / 2 + (2 * math.pi * i / n if n > 1 else 0)
        rr = 0 if n == 1 else 24
        cx, cy = 64 + rr * math.cos(a), 64 + rr * math.sin(a)
        body += f'<path d="M{cx:.1f},{cy-12:.1f} L{cx+5:.1f},{cy-4:.1f} L{cx+13:.1f},{cy-3:.1f} L{cx+7:.1f},{cy+4:.1f} L{cx+8:.1f},{cy+13:.1f} L{cx:.1f},{cy+8:.1f} L{cx-8:.1f},{cy+13:.1f} L{cx-7:.1f},{cy+4:.1f} L{cx-13:.1f},{cy-3:.1f} L{cx-5:.1f},{cy-4:.1f} Z" fill="#FFF4D6" stroke="#2B1D14" stroke-width="3" stroke-linejoin="round"/>'
    body += '<path d="M24,48 A44,44 0 0 1 52,20" fill="none" stroke="#FFF4D6" stroke-opacity="0.6" stroke-width="4" stroke-linecap="round"/>'
    return svg(128, 128, body, t)
def no_rank():
    # An empty medal of dull wood with a dash: a day that ranked nothing.
    t = ("none", "#9C8A70", "#6E5C46", "#3A2C20", "#EAD9B0", "#D2BC8C", 0)
    body = '<circle cx="64" cy="64" r="50" fill="url(#metal)" fill-opacity="0.55" filter="url(#shade)"/>'
    body += '<circle cx="64" cy="64" r="50" fill="none" stroke="#2B1D14" stroke-width="6" stroke-opacity="0.8"/>'
    body += '<path d="M44,64 L84,64" stroke="#2B1D14" stroke-width="9" stroke-linecap="round" stroke-opacity="0.8"/>'
    return svg(128, 128, body, t)
def today_marker():
    # A gold frame with corner studs around the slot of the current day.
    t = TIERS[0]
    body = '<rect x="8" y="8" width="112" height="112" rx="22" fill="none" stroke="#2B1D14" stroke-width="14"/>'
    body += '<rect x="8" y="8" width="112" height="112" rx="22" fill="none" stroke="url(#metal)" stroke-width="8" filter="url(#shade)"/>'
    for x, y in ((16, 16), (112, 16), (16, 112), (112, 112)):
        body += f'<circle cx="{x}" cy="{y}" r="7" fill="url(#metal)" stroke="#2B1D14" stroke-width="3"/>'
    body += '<path d="M30,12 L70,12" stroke="#FFF4D6" stroke-opacity="0.8" stroke-width="3" stroke-linecap="round"/>'
    return svg(128, 128, body, t)
import os
os.chdir(sys.argv[1] if len(sys.argv) > 1 else '.')
lines = []
for t in TIERS:
    name = t[0]
    files = {
        f"tier_{name}_ornament.svg": (ornament(t), "[192, 192]", None),
        f"tier_{name}_background.svg": (band(640, 160, t, 26, True), "[640, 160]", "[64, 56, 64, 56]"),
        f"tier_{name}_list_item.svg": (band(512, 128, t, 20, False), "[512, 128]", "[48, 44, 48, 44]"),
        f"tier_{name}_numeral.svg": (numeral(t), "[128, 128]", None),
        f"tier_{name}_button.svg": (band(640, 180, t, 40, True), "[640, 180]", "[72, 64, 72, 64]"),
    }
    lines.append(f"  # {name}")
    for f, (text, size, sl) in files.items():
        open(f, "w").write(text)
        lines.append(f"  - {{file: {f}, size: {size}" + (f", slice: {sl}" if sl else "") + "}")
lines.append("  # the week strip")
for f, text, size, sl in (("tier_no_rank.svg", no_rank(), "[128, 128]", None),
                          ("today_marker.svg", today_marker(), "[128, 128]", "[40, 40, 40, 40]")):
    open(f, "w").write(text)
    lines.append(f"  - {{file: {f}, size: {size}" + (f", slice: {sl}" if sl else "") + "}")
hdr = ("# The tournaments' tiers, best first: each has its ornament (the crest over its section of a leaderboard), the\n"
       "# background of that section's header, the row of a ranked player in a list, the medal of its rank and the\n"
       "# plate of the player's own row on a status board; and the week strip's marks.\nimages:\n")
open("manifest.yaml", "w").write(hdr + "\n".join(lines) + "\n")

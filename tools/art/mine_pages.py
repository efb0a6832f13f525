#!/usr/bin/env python3
"""Draws the mine's second map page, the Lampless Halls: the boarded gate of the first page broken open at the
foot, and a plank road winding up through halls cut in the rock, past timber props, dead lamps, an overturned
cart, a ladder and a rock column, to the first violet glints of the crystal deep at the top. The road runs through
the page's eight levels; the script prints each node's place as the page template's anchors (x from the left,
y from the bottom), so that template and picture agree:

    python3 tools/art/mine_pages.py content/art/map
"""
import math
import os
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from ink import INK, defs  # noqa: E402

W, H = 1080, 1920
# The eight levels, as fractions of the page (x from the left, y from the bottom), and the road's start below them.
LEVELS = [(0.30, 0.225), (0.60, 0.262), (0.73, 0.330), (0.48, 0.375), (0.26, 0.435), (0.42, 0.505), (0.70, 0.548),
          (0.55, 0.625)]
START = (0.20, 0.150)
DEFS = defs(seed=23, grain=0.55, drop=(6.4, 5.6, 8.8), shade=(10.4, 12.0, 13.6, 8.8, 10.4), places=2, extra=[
    '<filter id="glow" x="-60%" y="-60%" width="220%" height="220%"><feGaussianBlur stdDeviation="24.00"/></filter>',
    '<radialGradient id="vignette" cx="50%" cy="45%" r="75%"><stop offset="55%" stop-color="#2B1D14" stop-opacity="0"/><stop offset="100%" stop-color="#2B1D14" stop-opacity="0.6"/></radialGradient>'])


def px(p):
    return p[0] * W, (1 - p[1]) * H


def part(d, fill, width=9):
    return (f'<path d="{d}" fill="{fill}" filter="url(#shade)"/>'
            f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="{width}" stroke-linejoin="round" '
            f'stroke-linecap="round"/>\n')


def road(points):
    """A smooth path through the points (Catmull-Rom as cubic curves)."""
    pts = [points[0]] + points + [points[-1]]
    d = f"M{pts[1][0]:.1f},{pts[1][1]:.1f}"
    for i in range(1, len(pts) - 2):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[i + 1], pts[i + 2]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        d += f" C{c1[0]:.1f},{c1[1]:.1f} {c2[0]:.1f},{c2[1]:.1f} {p2[0]:.1f},{p2[1]:.1f}"
    return d


def prop(x, y, w, h):
    """A timber frame holding up the rock: two posts and a cap."""
    return (part(f"M{x},{y} h18 v{h} h-18 Z", "#8A6038", 7) + part(f"M{x + w - 18},{y} h18 v{h} h-18 Z", "#8A6038", 7)
            + part(f"M{x - 14},{y - 20} h{w + 28} v24 h-{w + 28} Z", "#9A6E40", 7))


def lamp(x, y):
    """A dead miner's lamp on its hook: no glow."""
    return (f'<path d="M{x},{y - 40} v26" stroke="{INK}" stroke-width="5"/>'
            + part(f"M{x - 14},{y - 14} h28 l-4,34 h-20 Z", "#5A5048", 6)
            + part(f"M{x - 18},{y - 18} h36 v8 h-36 Z", "#3A302A", 5))


def stalactites(x0, x1, y, n, length):
    d = f"M{x0},{y}"
    step = (x1 - x0) / n
    for i in range(n):
        a = x0 + i * step
        ln = length * (0.6 + 0.4 * math.sin(i * 2.3) ** 2)
        d += f" L{a + step / 2:.0f},{y + ln:.0f} L{a + step:.0f},{y}"
    return part(d + " Z", "#7E746A", 7)


def crystal(x, y, s, fill="#873ABD"):
    return (f'<circle cx="{x}" cy="{y - s}" r="{s * 1.4:.0f}" fill="#B07AD8" opacity="0.35" filter="url(#glow)"/>'
            + part(f"M{x - s * 0.5:.0f},{y} L{x - s * 0.6:.0f},{y - s * 1.3:.0f} L{x:.0f},{y - s * 2.1:.0f} "
                   f"L{x + s * 0.6:.0f},{y - s * 1.3:.0f} L{x + s * 0.5:.0f},{y} Z", fill, 6))


def page():
    b = ['<g filter="url(#grain)"><rect width="1080" height="1920" fill="#C4B08A"/>'
         '<ellipse cx="540" cy="1000" rx="460" ry="700" fill="#D6C49C" opacity="0.5"/></g>\n']
    # The rock the halls are cut in: a heavy mass down each side, a ceiling of rock over the top.
    b.append('<g filter="url(#drop)">')
    b.append(part("M-40,-40 H1120 V300 C980,360 860,300 760,340 C640,390 460,320 340,360 C220,400 120,330 -40,380 Z",
                  "#8E8478"))
    b.append(part("M-40,360 C60,420 110,620 70,820 C40,1000 120,1180 80,1380 C50,1560 110,1760 60,1960 H-40 Z",
                  "#8E8478"))
    b.append(part("M1120,320 C1010,400 980,600 1020,780 C1060,960 960,1160 1010,1340 C1050,1520 980,1740 1030,1960 "
                  "H1120 Z", "#8E8478"))
    b.append(stalactites(120, 980, 330, 12, 90))
    # The rock column left standing in the middle hall, and a fallen slab at its foot.
    b.append(part("M600,1170 C586,1110 604,1050 596,990 C626,982 676,982 706,990 C698,1050 712,1110 700,1170 Z",
                  "#9A9084"))
    b.append(part("M700,1176 L770,1150 L806,1184 L736,1210 Z", "#7E746A", 7))
    b.append('</g>\n')
    # The darkness of the halls: washes of shadow that the road climbs through.
    for cx, cy, rx, ry in ((300, 1500, 300, 200), (760, 1180, 300, 220), (320, 980, 260, 200), (640, 700, 320, 200)):
        b.append(f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="#2E2634" opacity="0.24"/>')
    # Timber props along the road, the dead lamps, a ladder and the overturned cart.
    b.append('<g filter="url(#drop)">')
    b.append(prop(140, 1240, 150, 150))
    b.append(prop(840, 1440, 150, 150))
    b.append(prop(820, 1020, 140, 140))
    b.append(prop(150, 700, 140, 130))
    for x, y in ((215, 1280), (915, 1480), (890, 1060), (220, 740)):
        b.append(lamp(x, y))
    b.append(part("M930,430 h16 v360 h-16 Z M990,430 h16 v360 h-16 Z", "#8A6038", 6))
    for y in range(460, 790, 44):
        b.append(f'<path d="M944,{y} h48" stroke="{INK}" stroke-width="14" stroke-linecap="round"/>'
                 f'<path d="M944,{y} h48" stroke="#9A6E40" stroke-width="7" stroke-linecap="round"/>')
    b.append(part("M700,1690 L820,1660 L850,1740 L730,1770 Z", "#6A5E54", 8))
    b.append(f'<circle cx="746" cy="1650" r="20" fill="#3A302A" stroke="{INK}" stroke-width="6"/>'
             f'<circle cx="812" cy="1634" r="20" fill="#3A302A" stroke="{INK}" stroke-width="6"/>')
    for x, y, s in ((670, 1778, 16), (794, 1786, 12), (880, 1770, 10)):
        b.append(part(f"M{x - s},{y} a{s},{s * 0.7} 0 1 1 {2 * s},0 Z", "#5A5048", 5))
    # Rails that run off into a side drift.
    b.append(f'<path d="M600,1800 C720,1780 860,1820 1040,1800" stroke="{INK}" stroke-width="10" fill="none"/>'
             f'<path d="M600,1840 C720,1820 860,1860 1040,1840" stroke="{INK}" stroke-width="10" fill="none"/>')
    for x in range(620, 1040, 40):
        b.append(f'<path d="M{x},{1792 + (x % 80) // 20} v56" stroke="#6A4A2A" stroke-width="12"/>')
    # The crystal deep's first glints under the ceiling, where the road leads on.
    for x, y, s in ((560, 420, 34), (610, 440, 24), (510, 446, 20), (300, 470, 18), (780, 450, 22)):
        b.append(crystal(x, y, s))
    # At the foot, the first page's boarded gate, its boards broken and hanging.
    b.append(part("M20,1960 L20,1760 C20,1700 60,1680 120,1680 H300 C360,1680 400,1700 400,1760 V1960 Z", "#5A4638", 9))
    b.append(part("M40,1720 L380,1700 L384,1730 L44,1752 Z", "#9A6E40", 7))
    b.append(part("M60,1800 L200,1900 L186,1920 L48,1822 Z", "#9A6E40", 7))
    b.append(part("M300,1790 L360,1880 L340,1892 L284,1800 Z", "#9A6E40", 7))
    b.append('</g>\n')
    return finish(b, START, LEVELS, (0.55 * W, 470),
                  'The Lampless Halls: a plank road up through the dark halls of the mine, from the broken gate to the '
                  'glints of the crystal deep.')


def finish(b, start, levels, end, comment):
    """A page's last layers over its scenery `b`: the plank road from the page's foot through its start and levels to
    `end`, where it leaves the page, then the vignette; the whole picture with `comment` at its head."""
    pts = [(start[0] * W, 1960)] + [px(start)] + [px(p) for p in levels] + [end]
    d = road(pts)
    b.append(f'<path d="{d}" stroke="{INK}" stroke-width="66" fill="none" stroke-linecap="round" stroke-linejoin="round"/>'
             f'<path d="{d}" stroke="#B08850" stroke-width="52" fill="none" stroke-linecap="round" stroke-linejoin="round"/>'
             f'<path d="{d}" stroke="#6E4E2E" stroke-width="52" fill="none" stroke-dasharray="5 26" opacity="0.8"/>\n')
    b.append('<rect width="1080" height="1920" fill="url(#vignette)"/>\n')
    return (f'<!-- {comment} -->\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">\n{DEFS}\n'
            + ''.join(b) + '</svg>\n')


def nodes(levels, start, closed=None):
    """The path's nodes: a step before each level, half way from the one before, and the closed level's last."""
    out, prev = [], start
    for i, p in enumerate(levels + ([closed] if closed else [])):
        step = ((prev[0] + p[0]) / 2, (prev[1] + p[1]) / 2) if i else start
        out.append((f"Step{i}", step))
        out.append((f"Level{i}", p))
        prev = p
    return out


def river(y, amp):
    """The underground river across the page, a band of dark water with its banks."""
    d = f"M-40,{y} C240,{y - amp} 420,{y + amp} 620,{y} C800,{y - amp} 960,{y + amp} 1120,{y}"
    return (f'<path d="{d}" stroke="{INK}" stroke-width="120" fill="none"/>'
            f'<path d="{d}" stroke="#3E5E7E" stroke-width="104" fill="none"/>'
            f'<path d="{d}" stroke="#578ECC" stroke-width="40" fill="none" opacity="0.45" stroke-dasharray="60 90"/>\n')


def web(cx, cy, r):
    """A spider's web in a corner of the rock: spokes and the rings between them."""
    out = ""
    for k in range(7):
        a = math.pi * (0.5 + k / 6.0)
        out += f'<path d="M{cx},{cy} L{cx + r * math.cos(a):.0f},{cy + r * math.sin(a):.0f}" stroke="#F4EEE0" stroke-width="3" opacity="0.8"/>'
    for ring in (0.35, 0.6, 0.85):
        pts = [(cx + r * ring * math.cos(math.pi * (0.5 + k / 6.0)), cy + r * ring * math.sin(math.pi * (0.5 + k / 6.0)))
               for k in range(7)]
        out += '<path d="M' + ' L'.join(f"{x:.0f},{y:.0f}" for x, y in pts) + '" stroke="#F4EEE0" stroke-width="2.5" fill="none" opacity="0.7"/>'
    return out + "\n"


# The third page, the Crystal Deep: seven levels from the halls' stair down past the river, the miners' rest, the
# gemcutter's clusters and the spiders' larder, to the closed shore of the black lake at the top.
DEEP_LEVELS = [(0.34, 0.225), (0.66, 0.270), (0.56, 0.355), (0.28, 0.410), (0.46, 0.485), (0.74, 0.530),
               (0.50, 0.600)]
DEEP_START = (0.24, 0.150)
DEEP_CLOSED = (0.36, 0.680)


def deep_page():
    b = ['<g filter="url(#grain)"><rect width="1080" height="1920" fill="#BBA98A"/>'
         '<ellipse cx="540" cy="1050" rx="460" ry="700" fill="#CDBE9E" opacity="0.5"/></g>\n']
    b.append('<g filter="url(#drop)">')
    # The black lake under the ceiling, where the next page begins.
    b.append(part("M-40,-40 H1120 V420 C940,470 760,400 560,450 C360,500 160,420 -40,470 Z", "#8E8478"))
    b.append(part("M60,470 C200,400 860,400 1020,470 C980,560 120,560 60,470 Z", "#2E2A3E", 8))
    b.append('<path d="M200,470 C320,450 420,490 520,470 M600,480 C700,460 800,490 900,474" stroke="#578ECC" '
             'stroke-width="6" fill="none" opacity="0.6"/>')
    b.append(part("M-40,470 C60,560 90,760 50,960 C20,1160 100,1360 60,1560 C30,1760 90,1860 60,1960 H-40 Z", "#8E8478"))
    b.append(part("M1120,470 C1020,560 990,760 1030,960 C1060,1160 980,1360 1020,1560 C1050,1760 990,1860 1030,1960 "
                  "H1120 Z", "#8E8478"))
    b.append('</g>\n')
    b.append(river(1300, 40))
    for cx, cy, rx, ry in ((320, 1600, 300, 200), (760, 1120, 300, 220), (300, 900, 260, 200), (620, 700, 320, 180)):
        b.append(f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="#2E2634" opacity="0.22"/>')
    b.append('<g filter="url(#drop)">')
    # Crystal clusters, the gemcutter's seams.
    for x, y, s in ((130, 1100, 40), (170, 1120, 28), (90, 1124, 24), (900, 900, 44), (950, 920, 30), (860, 926, 24),
                    (860, 1560, 36), (910, 1580, 24), (200, 640, 30), (240, 660, 22)):
        b.append(crystal(x, y, s, "#873ABD" if (x // 10) % 2 else "#4E8E9A"))
    # The miners' rest: a lean-to of planks, a bench and a cold brazier.
    b.append(part("M760,1740 L900,1640 L1000,1740 Z", "#9A6E40", 8))
    b.append(part("M780,1740 h200 v18 h-200 Z", "#6A4A2A", 6))
    b.append(part("M640,1760 h90 v16 h-90 Z", "#8A6038", 6))
    b.append(part("M120,1720 h60 l-8,40 h-44 Z", "#5A5048", 6))
    b.append('</g>\n')
    b.append(web(60, 760, 150))
    b.append(web(1030, 1220, 130))
    pts = [(DEEP_START[0] * W, 1960)] + [px(DEEP_START)] + [px(p) for p in DEEP_LEVELS] + [px(DEEP_CLOSED)] + \
          [(0.36 * W, 500)]
    d = road(pts)
    b.append(f'<path d="{d}" stroke="{INK}" stroke-width="66" fill="none" stroke-linecap="round" stroke-linejoin="round"/>'
             f'<path d="{d}" stroke="#B08850" stroke-width="52" fill="none" stroke-linecap="round" stroke-linejoin="round"/>'
             f'<path d="{d}" stroke="#6E4E2E" stroke-width="52" fill="none" stroke-dasharray="5 26" opacity="0.8"/>\n')
    b.append('<rect width="1080" height="1920" fill="url(#vignette)"/>\n')
    return ('<!-- The Crystal Deep: a plank road down past the underground river, the miners\' rest, the crystal seams and '
            'the spiders\' webs, to the shore of the black lake. -->\n'
            f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">\n{DEFS}\n'
            + ''.join(b) + '</svg>\n')


# The fourth page, Under the Hill: seven levels from the black lake's shore at the foot, over a causeway of stones,
# past the mushroom forest, the cold forge, the deepstone gate and the hall of pillars, up the bottomless stair to
# the King Under the Hill on his cart-wheel throne at the top.
HILL_LEVELS = [(0.34, 0.225), (0.64, 0.280), (0.72, 0.370), (0.44, 0.420), (0.26, 0.500), (0.48, 0.575),
               (0.60, 0.655)]
HILL_START = (0.24, 0.150)


def mushroom(x, y, s, cap="#B5562E"):
    """A toadstool of the mushroom forest, its cap lit by its own faint glow."""
    return (f'<circle cx="{x}" cy="{y - s * 1.6:.0f}" r="{s * 1.6:.0f}" fill="#D8E07A" opacity="0.3" filter="url(#glow)"/>'
            + part(f"M{x - s * 0.3:.0f},{y} L{x - s * 0.25:.0f},{y - s * 1.2:.0f} L{x + s * 0.25:.0f},{y - s * 1.2:.0f} "
                   f"L{x + s * 0.3:.0f},{y} Z", "#E2D4B0", 5)
            + part(f"M{x - s:.0f},{y - s * 1.1:.0f} C{x - s:.0f},{y - s * 2:.0f} {x + s:.0f},{y - s * 2:.0f} "
                   f"{x + s:.0f},{y - s * 1.1:.0f} Z", cap, 6)
            + f'<circle cx="{x - s * 0.35:.0f}" cy="{y - s * 1.5:.0f}" r="{s * 0.16:.0f}" fill="#F1E6C8"/>'
            + f'<circle cx="{x + s * 0.3:.0f}" cy="{y - s * 1.65:.0f}" r="{s * 0.13:.0f}" fill="#F1E6C8"/>\n')


def pillar(x, y, w, h):
    """A pillar of the king's hall, cut square, with its capital and base."""
    return (part(f"M{x - w / 2},{y} V{y - h} H{x + w / 2} V{y} Z", "#9A9084", 7)
            + part(f"M{x - w / 2 - 14},{y - h} h{w + 28} v-26 h-{w + 28} Z", "#A89E90", 6)
            + part(f"M{x - w / 2 - 10},{y} h{w + 20} v22 h-{w + 20} Z", "#7E746A", 6)
            + f'<path d="M{x - w / 4},{y - h + 20} V{y - 20}" stroke="#B8B0A2" stroke-width="6" opacity="0.6"/>\n')


def hill_page():
    b = ['<g filter="url(#grain)"><rect width="1080" height="1920" fill="#B3A68C"/>'
         '<ellipse cx="540" cy="1000" rx="460" ry="720" fill="#C7BA9C" opacity="0.5"/></g>\n']
    b.append('<g filter="url(#drop)">')
    # The rock over the hall, and the rock down each side.
    b.append(part("M-40,-40 H1120 V260 C940,320 760,250 560,300 C360,350 160,270 -40,320 Z", "#8E8478"))
    b.append(part("M-40,320 C60,420 100,620 60,820 C30,1020 110,1220 70,1420 C40,1600 80,1760 40,1960 H-40 Z", "#8E8478"))
    b.append(part("M1120,300 C1020,400 990,600 1030,800 C1060,1000 980,1200 1020,1400 C1050,1600 1000,1760 1040,1960 "
                  "H1120 Z", "#8E8478"))
    b.append(stalactites(160, 920, 290, 10, 80))
    b.append('</g>\n')
    # The black lake across the foot, where the crystal deep's road comes up, and the causeway's stones over it.
    b.append('<g filter="url(#drop)">')
    b.append(part("M-40,1700 C200,1640 860,1640 1120,1700 V1830 C860,1880 200,1880 -40,1830 Z", "#2E2A3E", 8))
    b.append('<path d="M120,1730 C260,1712 400,1748 520,1726 M600,1760 C720,1740 840,1770 960,1750" '
             'stroke="#578ECC" stroke-width="6" fill="none" opacity="0.6"/>')
    for x, y in ((200, 1790), (250, 1740), (290, 1690)):
        b.append(part(f"M{x - 34},{y} C{x - 30},{y - 22} {x + 30},{y - 22} {x + 34},{y} C{x + 20},{y + 12} "
                      f"{x - 20},{y + 12} {x - 34},{y} Z", "#7E746A", 6))
    b.append('</g>\n')
    for cx, cy, rx, ry in ((320, 1500, 300, 200), (760, 1260, 300, 220), (300, 1000, 260, 200), (620, 720, 340, 200)):
        b.append(f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="#2E2634" opacity="0.22"/>')
    b.append('<g filter="url(#drop)">')
    # The mushroom forest on the left bank.
    for x, y, s in ((110, 1480, 46), (170, 1510, 30), (80, 1540, 26), (900, 1580, 34), (950, 1600, 22)):
        b.append(mushroom(x, y, s, "#B5562E" if s > 28 else "#8A6A9A"))
    # The cold forge on the right: its hearth, the anvil and a last ember's glow.
    b.append('<circle cx="930" cy="1160" r="70" fill="#E26A2C" opacity="0.35" filter="url(#glow)"/>')
    b.append(part("M860,1240 V1120 C860,1090 900,1080 930,1080 C960,1080 1000,1090 1000,1120 V1240 Z", "#6A5E54", 8))
    b.append(part("M890,1240 V1160 C890,1140 970,1140 970,1160 V1240 Z", "#2B1D14", 5))
    b.append('<circle cx="930" cy="1214" r="16" fill="#F2A03A" opacity="0.9"/>')
    b.append(part("M780,1270 h100 l-16,20 h-24 v30 h30 v14 h-80 v-14 h30 v-30 h-24 Z", "#5A5A62", 6))
    # The deepstone gate in the middle of the page: an arch of dressed stone, its doors broken in.
    b.append(part("M300,1040 V900 C300,830 360,790 440,790 C520,790 580,830 580,900 V1040 H530 V910 C530,870 490,846 "
                  "440,846 C390,846 350,870 350,910 V1040 Z", "#9A9084", 8))
    b.append(part("M352,1040 L372,930 L420,950 L404,1040 Z", "#7A5434", 6))
    b.append(part("M528,1040 L506,940 L462,956 L476,1040 Z", "#7A5434", 6))
    # The hall of pillars above it, and the bottomless stair climbing to the throne.
    b.append(pillar(170, 860, 60, 260))
    b.append(pillar(880, 820, 60, 280))
    b.append(pillar(300, 650, 50, 200))
    for k in range(6):
        y = 760 - k * 34
        b.append(part(f"M{600 + k * 18},{y} h{200 - k * 30} v-30 h-{200 - k * 30} Z", "#8E8478", 5))
    # The king's throne at the top: a great cart wheel set upright on a dais, crossed pickaxes over it.
    b.append(part("M520,520 h360 v40 h-360 Z M560,480 h280 v40 h-280 Z", "#7E746A", 7))
    b.append(f'<path d="M700,330 m-130,0 a130,130 0 1 0 260,0 a130,130 0 1 0 -260,0" stroke="{INK}" stroke-width="44" '
             'fill="none"/><path d="M700,330 m-130,0 a130,130 0 1 0 260,0 a130,130 0 1 0 -260,0" stroke="#7A5434" '
             'stroke-width="30" fill="none"/>')
    for k in range(8):
        a = math.pi * k / 4
        b.append(f'<path d="M{700 + 24 * math.cos(a):.0f},{330 + 24 * math.sin(a):.0f} L{700 + 122 * math.cos(a):.0f},'
                 f'{330 + 122 * math.sin(a):.0f}" stroke="{INK}" stroke-width="18" stroke-linecap="round"/>'
                 f'<path d="M{700 + 24 * math.cos(a):.0f},{330 + 24 * math.sin(a):.0f} L{700 + 122 * math.cos(a):.0f},'
                 f'{330 + 122 * math.sin(a):.0f}" stroke="#9A6E40" stroke-width="9" stroke-linecap="round"/>')
    b.append(part("M676,306 h48 v48 h-48 Z", "#5A5A62", 6))
    b.append(part("M580,480 V380 H820 V480 Z", "#6A655C", 7))
    for x0, x1 in ((600, 800), (800, 600)):
        b.append(f'<path d="M{x0},170 L{x1},290" stroke="{INK}" stroke-width="20" stroke-linecap="round"/>'
                 f'<path d="M{x0},170 L{x1},290" stroke="#9A6E40" stroke-width="10" stroke-linecap="round"/>')
        b.append(part(f"M{x0 - 40},{178 if x0 < x1 else 178} C{x0 - 20},150 {x0 + 20},150 {x0 + 40},{178} "
                      f"C{x0 + 10},170 {x0 - 10},170 {x0 - 40},178 Z", "#5A5A62", 5))
    for x, y, s in ((560, 470, 22), (850, 470, 26), (600, 520, 16), (820, 520, 18)):
        b.append(crystal(x, y, s, "#4E8E9A" if s % 4 else "#873ABD"))
    b.append('</g>\n')
    return finish(b, HILL_START, HILL_LEVELS, (0.62 * W, 560),
                  'Under the Hill: from the black lake over the causeway, past the mushroom forest, the cold forge, the '
                  'deepstone gate and the hall of pillars, up the stair to the king\'s cart-wheel throne.')


def main():
    for name, draw, places in (("page_lampless_halls", page, nodes(LEVELS, START)),
                               ("page_crystal_deep", deep_page, nodes(DEEP_LEVELS, DEEP_START)),
                               ("page_under_the_hill", hill_page, nodes(HILL_LEVELS, HILL_START))):
        with open(os.path.join(sys.argv[1], name + ".svg"), "w", encoding="utf-8") as f:
            f.write(draw())
        print(name)
        for node, (x, y) in places:
            print(f"  {node} {x:.4f} {y:.4f}")


if __name__ == "__main__":
    main()

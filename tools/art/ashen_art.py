#!/usr/bin/env python3
"""Draws the Ashen Mountain's pictures: the monsters of its first page, Ashfall Road, the page itself and its stage.

The shapes are drawn with the sands' hand (the same outline, shade, grain and drop shadow, from `sands_art.py`), in
the mountain's colours: ash and basalt, with lava showing where the rock is thin.

    python3 tools/art/ashen_art.py content/art
"""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from ink import INK  # noqa: E402
from sands_art import DEFS, anchors, circle, ellipse, eye, figure, line, shape, stage_start  # noqa: E402

LAVA = "#F28A2A"
EMBER = "#FFD35A"


def glow(cx, cy, r, colour=LAVA, opacity=0.55):
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{colour}" opacity="{opacity}" filter="url(#glow)"/>'


def magma_slime():
    b = ""
    # the molten blob, slumped wide on the ground, drips running down from under its crust
    b += glow(128, 170, 70, LAVA, 0.4)
    b += shape("M40,214 C30,170 52,120 92,104 C116,94 146,94 168,104 C206,120 228,168 218,214 C190,224 70,224 40,214 Z",
               "#E2572A", 7)
    for x, y, l in ((58, 204, 20), (96, 212, 26), (164, 212, 22), (202, 204, 18)):
        b += shape(f"M{x - 7},{y} C{x - 7},{y + l * 0.6} {x + 7},{y + l * 0.6} {x + 7},{y} Z", "#F07A30", 3)
    b += '<path d="M70,150 C84,130 104,122 122,122" stroke="#FFC070" stroke-width="8" fill="none" stroke-linecap="round" opacity="0.8"/>'
    # the crust of black rock on top, cracked, the fire showing through the cracks
    b += shape("M66,122 C78,92 108,78 134,80 C166,82 188,98 196,124 C170,114 150,126 128,118 C104,110 90,126 66,122 Z",
               "#2E2628", 6)
    b += line("M96,100 L108,112 L104,122", 3, EMBER) + line("M150,92 L146,106 L160,116", 3, EMBER)
    # the face: two round glowing eyes and a wide drooping mouth
    b += eye(104, 158, 13, EMBER, "#5A1A0A") + eye(156, 158, 13, EMBER, "#5A1A0A")
    b += shape("M100,188 C112,178 146,178 160,188 C148,198 112,198 100,188 Z", "#5A1A0A", 4)
    return figure(256, 256, "A magma slime: a molten blob slumped on the ground, dripping, a cracked crust of black "
                  "rock on its top, round glowing eyes over a drooping mouth.", b, 96)


def fire_salamander():
    b = ""
    # the long body curled in an S from the tail at the lower right to the head raised at the upper left
    b += shape("M212,222 C240,214 244,186 222,176 C200,166 168,186 146,190 C116,196 96,180 104,156 C112,132 146,130 150,110 "
               "C154,92 136,78 116,80 L112,96 C128,96 136,104 130,116 C120,134 82,136 80,164 C78,196 110,214 146,208 "
               "C172,204 196,188 214,192 C228,196 226,210 206,212 Z", "#C8402A", 7)
    # the pale belly along the curl
    b += '<path d="M112,96 C126,98 132,108 126,120 C114,138 90,142 90,164" stroke="#F2B070" stroke-width="8" fill="none" stroke-linecap="round"/>'
    # flames along the spine
    for x, y, a in ((200, 174, -0.3), (168, 186, -0.1), (112, 170, 0.9), (98, 146, 1.3), (140, 126, -0.6)):
        dx, dy = math.cos(a - math.pi / 2), math.sin(a - math.pi / 2)
        tx, ty = x + dx * 30, y + dy * 30
        b += shape(f"M{x - 9},{y + 2} C{x - 10},{y - 12} {tx - 6:.0f},{ty + 6:.0f} {tx:.0f},{ty:.0f} "
                   f"C{tx + 6:.0f},{ty + 8:.0f} {x + 10},{y - 10} {x + 9},{y + 2} Z", "#F2A83A", 3)
    # four short legs splayed on the ground
    for x in (100, 132, 176, 206):
        b += shape(f"M{x - 6},{200 if x < 150 else 204} L{x - 14},228 L{x + 6},228 L{x + 8},{200 if x < 150 else 204} Z",
                   "#A8321E", 4)
    # the head raised and turned to us: a flat wedge with a wide grin and two eyes on top
    b += shape("M64,80 C60,56 84,40 110,44 C132,48 142,64 138,82 C130,98 80,100 64,80 Z", "#D8482E", 7)
    b += eye(86, 58, 11, EMBER) + eye(120, 58, 11, EMBER)
    b += line("M74,84 C92,94 116,94 132,84", 4)
    b += '<path d="M136,80 C150,76 156,70 160,62" stroke="#E2572A" stroke-width="5" fill="none" stroke-linecap="round"/>'
    return figure(256, 256, "A fire salamander: a long lizard curled in an S on four short legs, a row of flames "
                  "along its spine, its flat head raised with two eyes on top and a wide grin.", b, 104)


def obsidian_golem():
    b = ""
    # the lava that holds the plates together, glowing behind them
    b += glow(128, 132, 78, LAVA, 0.45)
    # legs: two thick blocks
    b += shape("M84,174 L74,228 L112,228 L116,176 Z", "#2A2430", 6) + shape("M140,176 L144,228 L182,228 L172,174 Z", "#2A2430", 6)
    # the trunk: sharp glassy plates with lava between
    b += shape("M72,96 L128,70 L184,96 L192,150 L164,184 L92,184 L64,150 Z", "#F07A30", 6)
    for d in ("M76,100 L124,78 L120,126 L70,144 Z", "M132,78 L180,100 L186,146 L136,128 Z",
              "M72,152 L118,134 L124,180 L94,180 Z", "M132,136 L184,152 L162,180 L130,180 Z"):
        b += shape(d, "#2E2838", 5)
    b += '<path d="M86,104 L112,92" stroke="#8A84B8" stroke-width="5" stroke-linecap="round" opacity="0.8"/>'
    b += '<path d="M142,92 L168,104" stroke="#8A84B8" stroke-width="5" stroke-linecap="round" opacity="0.6"/>'
    # arms of jagged shards hanging low, fists of glass
    b += shape("M64,104 L34,140 L40,186 L60,184 L58,148 L76,126 Z", "#2E2838", 6)
    b += shape("M192,104 L222,140 L216,186 L196,184 L198,148 L180,126 Z", "#2E2838", 6)
    b += shape("M30,182 L58,178 L64,204 L36,210 Z", "#3A3448", 5) + shape("M198,178 L226,182 L220,210 L192,204 Z", "#3A3448", 5)
    # a small pointed head sunk between the shoulders, one slit of fire for its eyes
    b += shape("M100,74 L112,36 L128,24 L144,36 L156,74 L128,84 Z", "#2E2838", 6)
    b += shape("M108,56 L148,56 L144,64 L112,64 Z", EMBER, 3)
    b += glow(128, 60, 14, EMBER, 0.7)
    return figure(256, 256, "An obsidian golem: sharp-edged plates of black glass on a squat body, lava glowing "
                  "between them, arms of shards hanging low and one slit of fire for eyes.", b, 96)


def ash_cloud(x, y, s, colour="#5A4E52", opacity=0.55):
    return (f'<ellipse cx="{x}" cy="{y}" rx="{90 * s}" ry="{34 * s}" fill="{colour}" opacity="{opacity}" filter="url(#haze)"/>'
            f'<ellipse cx="{x + 50 * s}" cy="{y - 20 * s}" rx="{60 * s}" ry="{28 * s}" fill="{colour}" opacity="{opacity}" filter="url(#haze)"/>\n')


def dead_tree(x, y, s=1.0):
    d = (f"M{x - 6 * s},{y} L{x - 4 * s},{y - 80 * s} L{x - 30 * s},{y - 120 * s} L{x - 26 * s},{y - 124 * s} "
         f"L{x},{y - 96 * s} L{x + 4 * s},{y - 140 * s} L{x + 10 * s},{y - 140 * s} L{x + 8 * s},{y - 100 * s} "
         f"L{x + 32 * s},{y - 124 * s} L{x + 36 * s},{y - 118 * s} L{x + 6 * s},{y - 76 * s} L{x + 6 * s},{y} Z")
    return shape(d, "#3A2E2C", 4)


def basalt(x, y, w, h, fill="#3E3840"):
    """A basalt column: a six-sided pillar seen from the side, its top face lit."""
    s = shape(f"M{x},{y} L{x},{y - h} L{x + w / 2},{y - h - w * 0.2} L{x + w},{y - h} L{x + w},{y} Z", fill, 5)
    s += f'<path d="M{x + 4},{y - h} L{x + w / 2},{y - h - w * 0.2 + 3} L{x + w - 4},{y - h}" stroke="#8A8090" stroke-width="4" fill="none"/>'
    return s


def lava_road(nodes, start, w=1080, h=1920):
    """The road of cooled lava through the levels: a dark crust on a glowing seam."""
    pts = [(start[0] * w, h + 40)] + [(x * w, (1 - y) * h) for x, y in [start] + nodes]
    d = f"M{pts[0][0]:.0f},{pts[0][1]:.0f}"
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        d += f" Q{(x0 + x1) / 2 + (y1 - y0) * 0.15:.0f},{(y0 + y1) / 2 - (x1 - x0) * 0.05:.0f} {x1:.0f},{y1:.0f}"
    return (f'<path d="{d}" stroke="{LAVA}" stroke-width="86" fill="none" stroke-linecap="round" opacity="0.45" filter="url(#glow)"/>\n'
            f'<path d="{d}" stroke="{INK}" stroke-width="66" fill="none" stroke-linecap="round" stroke-linejoin="round"/>\n'
            f'<path d="{d}" stroke="#6A5A58" stroke-width="52" fill="none" stroke-linecap="round" stroke-linejoin="round"/>\n'
            f'<path d="{d}" stroke="#A8968A" stroke-width="6" fill="none" stroke-dasharray="6 34" stroke-linecap="round"/>\n')


def page_ashfall_road(nodes):
    w, h = 1080, 1920
    s = f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n{DEFS}\n'
    s += ('<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#2A1E2A"/>'
          '<stop offset="0.3" stop-color="#6A2E2A"/><stop offset="0.6" stop-color="#B8583A"/><stop offset="1" stop-color="#7A5A50"/></linearGradient>\n')
    s += ("<!-- Ashfall Road: from the last dune of the sands at the foot, through the smouldering woods, past the cinder "
          "camp, the hot springs, the glowing crack and the basalt columns, through imp alley and over the lava bridge, "
          "past the sulphur vents to the obsidian shore, and on up to the gate of the charred keep under the burning "
          "peak. -->\n")
    s += f'<rect width="{w}" height="{h}" fill="url(#sky)"/>\n'
    # the burning peak at the top, its ash streaming off on the wind, and the charred keep's gate below it
    s += shape("M-40,520 L300,200 L430,90 L520,60 L640,100 L760,210 L1120,520 Z", "#3A2E32", 8)
    s += shape("M430,94 L520,60 L640,104 L600,130 L540,112 L480,130 Z", "#C8402A", 5)
    s += glow(535, 80, 70, LAVA, 0.6)
    for x, y, sc in ((560, 40, 1.4), (700, 20, 1.2), (860, 60, 1.0), (300, 30, 0.9)):
        s += ash_cloud(x, y, sc)
    for d in ("M520,110 C500,200 540,260 510,340 C496,380 520,420 500,480", "M600,120 C640,220 600,300 650,400"):
        s += f'<path d="{d}" stroke="{LAVA}" stroke-width="14" fill="none" opacity="0.8" stroke-linecap="round"/>'
    s += shape("M380,470 L380,360 L420,330 L460,360 L460,300 L620,300 L620,360 L660,330 L700,360 L700,470 Z", "#2A2228", 7)
    s += shape("M500,470 L500,400 Q540,372 580,400 L580,470 Z", "#140E12", 5) + glow(540, 430, 30, EMBER, 0.5)
    # the slopes: ash fields in bands, lit from below by the lava
    for y, col in ((620, "#4A3C3E"), (880, "#554444"), (1160, "#5E4A48"), (1460, "#66524C"), (1740, "#6E5A50")):
        s += (f'<path d="M0,{y} C240,{y - 50} 420,{y + 30} 620,{y - 20} C800,{y - 60} 960,{y + 10} 1080,{y - 30} '
              f'L1080,1920 L0,1920 Z" fill="{col}"/>\n')
    # the smouldering woods at the foot: dead trees with embers
    for x, y, sc in ((90, 1760, 1.2), (200, 1700, 0.9), (900, 1720, 1.1), (1010, 1780, 1.0), (820, 1640, 0.8)):
        s += dead_tree(x, y, sc) + glow(x + 10, y - 90 * sc, 10, EMBER, 0.6)
    # the cinder camp: a ring of tents with a fire
    for x in (700, 770, 840):
        s += shape(f"M{x - 34},1500 L{x},1440 L{x + 34},1500 Z", "#7A3A2A", 5)
    s += glow(770, 1520, 26, EMBER, 0.8) + shape(ellipse(770, 1524, 16, 8), "#F2A83A", 3)
    # the hot springs: steaming pools
    for cx, cy in ((220, 1380), (320, 1420)):
        s += shape(ellipse(cx, cy, 60, 20), "#7AB8B0", 5)
        s += f'<path d="M{cx - 20},{cy - 20} C{cx - 30},{cy - 60} {cx},{cy - 70} {cx - 10},{cy - 110}" stroke="#E8E0D8" stroke-width="10" fill="none" opacity="0.45" filter="url(#haze)"/>'
    # the glowing crack across the slope
    s += f'<path d="M600,1270 L680,1240 L740,1262 L820,1230 L900,1250" stroke="{LAVA}" stroke-width="26" fill="none" opacity="0.6" filter="url(#glow)"/>'
    s += line("M600,1270 L680,1240 L740,1262 L820,1230 L900,1250", 8, EMBER)
    # the basalt columns
    for x, hh in ((120, 180), (176, 230), (232, 150), (288, 200)):
        s += basalt(x, 1200, 52, hh)
    # imp alley: two rows of crooked huts
    for x, y in ((760, 1020), (830, 1000), (900, 1030)):
        s += shape(f"M{x - 30},{y} L{x - 30},{y - 50} L{x},{y - 80} L{x + 30},{y - 50} L{x + 30},{y} Z", "#4A3430", 5)
        s += f'<rect x="{x - 8}" y="{y - 40}" width="16" height="18" fill="{EMBER}" opacity="0.85"/>'
    # the lava bridge: a stone arch over a river of fire
    s += f'<path d="M100,940 C300,900 500,980 700,930 C860,890 980,950 1080,920" stroke="{LAVA}" stroke-width="46" fill="none" opacity="0.9"/>'
    s += f'<path d="M100,940 C300,900 500,980 700,930 C860,890 980,950 1080,920" stroke="{EMBER}" stroke-width="12" fill="none" opacity="0.8"/>'
    s += shape("M190,968 C220,888 340,888 370,968 L350,968 C330,918 230,918 210,968 Z", "#4A3E40", 6)
    # the sulphur vents: yellow crusts with smoke
    for cx in (160, 260):
        s += shape(ellipse(cx, 800, 30, 12), "#D8C040", 4)
        s += f'<path d="M{cx},790 C{cx - 16},750 {cx + 16},720 {cx},680" stroke="#D8D070" stroke-width="16" fill="none" opacity="0.35" filter="url(#haze)"/>'
    # the obsidian shore: black glass by a lake of fire
    s += shape(ellipse(820, 720, 150, 40), "#E2572A", 6) + glow(820, 720, 60, LAVA, 0.5)
    for x, y in ((700, 690), (760, 670), (950, 700)):
        s += shape(f"M{x - 16},{y} L{x - 4},{y - 40} L{x + 14},{y} Z", "#1E1A26", 4)
    s += lava_road(nodes, (0.50, 0.03), w, h)
    s += "</svg>\n"
    return s


def stage_ashfall_road():
    w, h = 1080, 1920
    s = stage_start(("#2A1E2A", 0.45, "#8A3A2A", "#D8783A"), 0.45,
                    "Ashfall Road as a stage: a ledge of cooled lava between basalt columns, the burning peak behind "
                    "it and ash drifting down.")
    s += shape("M-40,900 L300,420 L420,300 L540,260 L660,300 L780,420 L1120,900 Z", "#3A2E32", 8)
    s += shape("M420,304 L540,260 L660,304 L620,340 L540,316 L460,340 Z", "#C8402A", 5) + glow(540, 290, 90, LAVA, 0.6)
    for x, y, sc in ((540, 200, 1.6), (760, 160, 1.2), (300, 180, 1.1)):
        s += ash_cloud(x, y, sc)
    s += f'<path d="M540,320 C520,460 570,560 530,700 C510,780 540,860 520,920" stroke="{LAVA}" stroke-width="18" fill="none" opacity="0.85" stroke-linecap="round"/>'
    for x, hh in ((-20, 760), (40, 900), (100, 700)):
        s += basalt(x, 1500, 64, hh)
    for x, hh in ((916, 700), (976, 880), (1036, 760)):
        s += basalt(x, 1500, 64, hh)
    for x, y in ((180, 520), (860, 600), (400, 760), (700, 420), (260, 980), (820, 1100)):
        s += f'<circle cx="{x}" cy="{y}" r="4" fill="#C8B8B0" opacity="0.7"/>'
    s += '<path d="M0,1460 C260,1420 820,1420 1080,1460 L1080,1920 L0,1920 Z" fill="#4A3C3E"/>\n'
    s += f'<path d="M0,1460 C260,1420 820,1420 1080,1460" stroke="{LAVA}" stroke-width="8" fill="none" opacity="0.6"/>\n'
    s += f'<rect width="{w}" height="{h}" fill="url(#lit)"/>\n'
    s += "</svg>\n"
    return s


# The page's ten levels and the closed gate of the charred keep, from the foot to the top.
ASHFALL_NODES = [(0.50, 0.220), (0.30, 0.280), (0.56, 0.330), (0.76, 0.390), (0.50, 0.445), (0.26, 0.505),
                 (0.42, 0.565), (0.70, 0.615), (0.76, 0.690), (0.50, 0.745), (0.44, 0.815)]


def main():
    art = Path(sys.argv[1] if len(sys.argv) > 1 else "content/art")
    for draw in (magma_slime, fire_salamander, obsidian_golem):
        (art / "monsters" / f"{draw.__name__}.svg").write_text(draw())
    (art / "map" / "page_ashfall_road.svg").write_text(page_ashfall_road(ASHFALL_NODES))
    (art / "board" / "stage_ashfall_road.svg").write_text(stage_ashfall_road())
    anchors("page_ashfall_road", ASHFALL_NODES, (0.50, 0.03))


if __name__ == "__main__":
    main()

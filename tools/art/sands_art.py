#!/usr/bin/env python3
"""Draws the Sunken Sands' pictures: the Dune Sea's monsters, its map page and its stage.

Each shape is drawn as the other monsters are: a base tone lit from the upper left by the shared shade filter, under
one thick warm outline, with grain over the whole figure and a soft drop shadow beneath it.

    python3 tools/art/sands_art.py content/art
"""
import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from ink import INK, blur, defs  # noqa: E402

DEFS = defs(extra=[blur("glow", 6.4), blur("haze", 18, margin=10)])


def shape(d, fill, width=6):
    """A lit shape under the warm outline."""
    return (f'<path d="{d}" fill="{fill}" filter="url(#shade)"/>\n'
            f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="{width}" stroke-linejoin="round" stroke-linecap="round"/>\n')


def line(d, width=5, color=INK):
    return f'<path d="{d}" stroke="{color}" stroke-width="{width}" fill="none" stroke-linecap="round" stroke-linejoin="round"/>\n'


def circle(cx, cy, r):
    return f"M{cx - r},{cy} A{r},{r} 0 1 1 {cx + r},{cy} A{r},{r} 0 1 1 {cx - r},{cy} Z"


def ellipse(cx, cy, rx, ry):
    return f"M{cx - rx},{cy} A{rx},{ry} 0 1 1 {cx + rx},{cy} A{rx},{ry} 0 1 1 {cx - rx},{cy} Z"


def eye(cx, cy, r, iris="#F2C230", pupil=INK):
    return (f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{iris}" stroke="{INK}" stroke-width="4"/>'
            f'<circle cx="{cx + r * 0.15}" cy="{cy + r * 0.1}" r="{r * 0.45}" fill="{pupil}"/>'
            f'<circle cx="{cx - r * 0.3}" cy="{cy - r * 0.35}" r="{max(2, r * 0.25)}" fill="#FFFFFF"/>\n')


def figure(w, h, comment, body, shadow_rx):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n{DEFS}\n'
            f'<!-- {comment} -->\n<g filter="url(#drop)"><g filter="url(#grain)">'
            f'<ellipse cx="{w / 2}" cy="{h - 20}" rx="{shadow_rx}" ry="13" fill="#171321" opacity="0.5"/>\n'
            f'{body}</g></g>\n</svg>\n')


def dune_scarab():
    b = ""
    # the ball of sand, bigger than the beetle, with the grains it has rolled up
    b += shape(circle(92, 152, 72), "#D9B26A", 7)
    b += line("M40,130 C62,112 96,108 122,124", 4, "#A57A3A") + line("M34,168 C64,150 110,150 146,170", 4, "#A57A3A")
    b += line("M58,206 C84,194 118,196 140,208", 4, "#A57A3A")
    for x, y in ((70, 100), (112, 96), (56, 150), (100, 186), (130, 140)):
        b += f'<circle cx="{x}" cy="{y}" r="4" fill="#8A6030"/>'
    # the hind legs braced on the ground, the forelegs pushing the ball
    b += shape("M196,200 L222,224 L232,222 L206,196 Z", "#1F3A44", 5)
    b += shape("M176,206 L184,230 L194,228 L188,204 Z", "#1F3A44", 5)
    b += shape("M150,176 L168,160 L176,166 L158,184 Z", "#1F3A44", 5)
    b += shape("M152,196 L160,182 L168,188 L160,202 Z", "#1F3A44", 5)
    # the shell, caught mid push: tilted up towards the ball
    b += shape("M150,168 C150,128 182,112 212,122 C240,132 246,170 232,196 C220,214 170,214 156,198 C150,190 150,180 150,168 Z",
               "#2F6A74", 7)
    b += line("M196,118 C192,150 194,180 204,210", 5)
    b += '<path d="M172,140 C180,128 194,124 204,126" stroke="#9FE0DA" stroke-width="6" fill="none" stroke-linecap="round" opacity="0.8"/>'
    # the head against the ball, and two eye stalks
    b += shape(ellipse(154, 186, 20, 16), "#24424C", 5)
    b += line("M150,174 C146,150 138,138 128,128", 6) + line("M160,172 C162,148 170,134 180,126", 6)
    b += eye(126, 122, 11, "#F4E27A") + eye(182, 120, 11, "#F4E27A")
    return figure(256, 256, "A dune scarab: a round beetle caught mid push against a ball of sand bigger than itself, "
                  "its two eyes up on stalks.", b, 100)


def sand_jackal():
    b = ""
    # legs, kilt and body, standing on its hind legs
    b += shape("M104,180 L96,228 L120,228 L122,184 Z", "#B8823E", 5) + shape("M140,184 L146,228 L168,228 L156,180 Z", "#B8823E", 5)
    b += shape("M96,120 C92,90 112,76 132,76 C154,76 168,92 164,124 L160,176 L100,176 Z", "#C8924A", 7)
    b += shape("M92,168 L168,168 L176,204 L128,214 L84,204 Z", "#F0E6CC", 6)
    b += line("M100,184 L156,184", 5, "#3A6EA8") + line("M96,196 L162,196", 5, "#3A6EA8")
    # the knife arm raised, a curved blade
    b += shape("M160,104 C178,104 192,96 198,80 L208,86 C202,108 184,120 162,122 Z", "#B8823E", 5)
    b += shape("M200,84 C206,60 222,42 240,40 C230,52 222,70 222,92 C218,98 210,96 208,90 C208,86 206,84 200,84 Z", "#D8DEE4", 5)
    b += shape("M194,80 L212,96 L206,104 L188,88 Z", "#6B4A22", 4)
    b += shape("M98,110 C82,124 78,146 86,164 L98,160 C94,146 98,130 106,122 Z", "#B8823E", 5)
    # the head in profile: a long pointed snout to the left, tall ears
    b += shape("M112,40 L102,0 L130,30 Z", "#B07436", 6) + shape("M136,34 L146,2 L158,40 Z", "#B07436", 6)
    b += '<path d="M112,34 L108,14 L122,30 Z M142,32 L147,14 L152,34 Z" fill="#E8A8A0"/>'
    b += shape("M150,60 C150,36 132,28 116,34 C104,40 88,54 60,66 C54,70 56,78 62,80 L110,88 C134,92 150,80 150,60 Z", "#C8924A", 7)
    b += shape("M60,66 C56,70 56,78 62,80 L70,80 C72,74 70,68 66,64 Z", INK, 3)
    b += line("M64,82 C80,86 96,86 108,84", 4)
    b += '<path d="M116,48 L136,50 L130,58 L114,56 Z" fill="#F2C230" stroke="#2B1D14" stroke-width="4" stroke-linejoin="round"/>'
    b += '<circle cx="126" cy="53" r="3.5" fill="#2B1D14"/>'
    b += line("M112,44 L138,46", 5)
    return figure(256, 256, "A sand jackal: lean and long-eared, up on its hind legs in profile, a curved knife raised, "
                  "yellow eyes over a pointed snout.", b, 80)


def sand_scorpion():
    b = ""
    # six legs splayed low
    for x0, x1 in ((96, 50), (106, 64), (118, 82)):
        b += line(f"M{x0},186 L{x1},204 L{x1 - 10},226", 8) + line(f"M{x0},186 L{x1},204 L{x1 - 10},226", 4, "#7A4420")
        b += line(f"M{256 - x0},186 L{256 - x1},204 L{256 - x1 + 10},226", 8) + line(
            f"M{256 - x0},186 L{256 - x1},204 L{256 - x1 + 10},226", 4, "#7A4420")
    # the body, low and wide
    b += shape(ellipse(128, 182, 62, 26), "#A8642C", 7)
    b += line("M92,172 C110,178 146,178 164,172", 4, "#6A3A18") + line("M98,190 C116,196 140,196 158,190", 4, "#6A3A18")
    # the tail, segment by segment from the back of the body, curled high over it to a green drop
    pts = [(128, 166), (128, 134), (140, 104), (160, 82), (178, 70), (188, 76)]
    rs = [20, 18, 16, 14, 12]
    for i in range(5):
        (x, y), r = pts[i + 1], rs[i]
        b += shape(ellipse(x, y, r, r * 0.85), "#B87236", 5)
    b += shape("M188,76 C196,84 196,100 186,108 C190,96 186,88 178,84 Z", "#3A2416", 4)
    b += f'<circle cx="184" cy="116" r="12" fill="#9CE05A" opacity="0.55" filter="url(#glow)"/>'
    b += shape("M184,104 C190,112 192,118 188,122 C184,126 178,122 180,116 C180,112 182,108 184,104 Z", "#7CCB3C", 4)
    # claws raised either side
    b += shape("M78,176 C62,164 52,148 50,132 L62,128 C66,142 74,154 86,164 Z", "#A8642C", 5)
    b += shape("M178,176 C194,164 204,148 206,132 L194,128 C190,142 182,154 170,164 Z", "#A8642C", 5)
    b += shape("M30,110 C32,92 48,84 62,90 C56,98 56,106 62,112 C72,114 76,124 70,134 C54,140 32,130 30,110 Z", "#B87236", 6)
    b += shape("M226,110 C224,92 208,84 194,90 C200,98 200,106 194,112 C184,114 180,124 186,134 C202,140 224,130 226,110 Z", "#B87236", 6)
    # the face: two small black eyes and a row of small ones
    b += '<circle cx="114" cy="172" r="6" fill="#2B1D14"/><circle cx="142" cy="172" r="6" fill="#2B1D14"/>'
    b += '<circle cx="112" cy="170" r="2" fill="#FFFFFF"/><circle cx="140" cy="170" r="2" fill="#FFFFFF"/>'
    b += line("M114,190 L120,196 L128,190 L136,196 L142,190", 4)
    return figure(256, 256, "A sand scorpion: low and wide on splayed legs, both claws raised, its tail curled high "
                  "over its back to a green drop.", b, 96)


def tomb_vulture():
    b = ""
    # the broken pillar it sits on
    b += shape("M84,170 L172,170 L168,230 L88,230 Z", "#CDBB92", 6)
    b += line("M104,176 L104,226", 4, "#9C8A64") + line("M128,176 L128,226", 4, "#9C8A64") + line("M152,176 L152,226", 4, "#9C8A64")
    b += shape("M76,156 L180,156 L184,166 L160,172 L140,164 L112,174 L72,166 Z", "#D8C8A0", 6)
    # the wings half open, ragged
    b += shape("M96,92 C60,86 28,104 14,140 L34,134 L30,152 L50,142 L50,160 L70,146 L84,156 L100,120 Z", "#4A3226", 6)
    b += shape("M160,92 C196,86 228,104 242,140 L222,134 L226,152 L206,142 L206,160 L186,146 L172,156 L156,120 Z", "#4A3226", 6)
    # the hunched body and claws gripping the stone
    b += shape("M92,110 C92,84 108,72 128,72 C148,72 164,84 164,110 C164,138 152,160 128,162 C104,160 92,138 92,110 Z", "#5A3E2C", 7)
    b += line("M110,160 L106,170", 5) + line("M120,162 L120,172", 5) + line("M136,162 L136,172", 5) + line("M146,160 L150,170", 5)
    # the white ruff, and the bald red head sunk into it
    b += shape("M86,86 C96,70 112,64 128,66 C144,64 160,70 170,86 C160,94 150,92 142,98 C136,92 120,92 114,98 C106,92 96,94 86,86 Z",
               "#EDE4D0", 6)
    b += shape("M104,60 C104,40 116,30 130,30 C146,30 156,42 154,60 C152,74 140,82 128,82 C114,82 104,74 104,60 Z", "#C8503C", 7)
    b += shape("M126,52 C112,54 100,62 98,76 C100,84 108,86 112,80 C110,72 116,66 126,64 Z", "#E8C87A", 5)
    b += eye(138, 50, 8, "#F4E27A")
    b += line("M128,40 L148,44", 5)
    return figure(256, 256, "A tomb vulture: hunched on a broken pillar, its bald red head sunk in a white ruff and "
                  "hooked beak down, wings half open.", b, 90)


def sand_sphinx():
    b = ""
    # the lying lion: haunch at the right, forepaws stretched to the left
    b += shape("M170,150 C180,110 240,92 320,96 C392,100 446,120 462,170 C470,200 456,226 430,228 L180,228 C164,214 162,180 170,150 Z",
               "#D9B878", 7)
    b += shape("M380,170 C404,156 440,164 452,196 C456,214 446,228 430,228 L372,228 C366,206 366,184 380,170 Z", "#CCA866", 6)
    b += shape("M460,170 C486,166 500,148 496,126 C504,146 500,176 470,190 Z", "#CCA866", 5)
    b += shape("M40,210 C40,198 56,192 80,192 L200,192 L204,228 L52,228 C44,228 40,220 40,210 Z", "#D9B878", 6)
    b += line("M58,200 L58,226", 4) + line("M72,200 L72,226", 4) + line("M86,200 L86,226", 4)
    b += line("M260,140 C270,170 290,182 320,186", 4, "#9C7A40") + line("M300,128 C310,158 330,168 356,170", 4, "#9C7A40")
    # the striped headdress falling to the shoulders
    b += shape("M96,90 C96,50 120,28 156,28 C192,28 216,50 216,90 L226,186 L184,186 L180,120 L132,120 L128,186 L86,186 Z", "#E2C25A", 7)
    for y in (64, 84, 104, 124, 144, 164):
        b += line(f"M{100 - (y - 64) * 0.1},{y} L{128 - (y - 64) * 0.02},{y}", 8, "#2E5A9A")
        b += line(f"M{184 + (y - 64) * 0.02},{y} L{212 + (y - 64) * 0.1},{y}", 8, "#2E5A9A")
    b += line("M112,44 C140,34 172,34 200,44", 8, "#2E5A9A")
    # the calm stone face, eyes closed
    b += shape("M124,70 C124,52 138,44 156,44 C174,44 188,52 188,70 L188,110 C188,134 172,148 156,148 C140,148 124,134 124,110 Z",
               "#E6CFA0", 7)
    b += line("M134,88 C140,94 148,94 152,88", 5) + line("M160,88 C164,94 172,94 178,88", 5)
    b += line("M136,80 L150,78", 4) + line("M162,78 L176,80", 4)
    b += line("M156,94 L154,114 L160,116", 4)
    b += line("M144,128 C152,132 160,132 168,128", 5)
    b += shape("M148,148 L164,148 L160,176 L152,176 Z", "#2E5A9A", 4)
    return figure(512, 256, "A sand sphinx: a lion lying long on the sand with a woman's calm stone face under a "
                  "striped headdress, its eyes closed.", b, 220)


def dunes(w, top, colours, seed, amp, waves):
    """Bands of dunes from the horizon down, each a soft wave lighter on its crest."""
    out = ""
    n = len(colours)
    for i, col in enumerate(colours):
        y = top + i * (1920 - top) / n
        pts = []
        for k in range(0, 23):
            x = -40 + k * (w + 80) / 22
            yy = y + amp * math.sin((x / w) * math.pi * waves + seed + i * 1.7) + amp * 0.4 * math.sin(x / 97 + i)
            pts.append(f"{x:.0f},{yy:.0f}")
        d = "M" + " L".join(pts) + f" L{w + 40},1960 L-40,1960 Z"
        out += f'<path d="{d}" fill="{col}"/>\n'
        crest = "M" + " L".join(pts)
        out += f'<path d="{crest}" stroke="#FFF0C8" stroke-width="5" fill="none" opacity="0.45"/>\n'
    return out


def palm(x, y, s=1.0):
    out = f'<path d="M{x},{y} C{x + 10 * s},{y - 60 * s} {x + 4 * s},{y - 120 * s} {x + 24 * s},{y - 170 * s}" stroke="{INK}" stroke-width="{18 * s}" fill="none" stroke-linecap="round"/>'
    out += f'<path d="M{x},{y} C{x + 10 * s},{y - 60 * s} {x + 4 * s},{y - 120 * s} {x + 24 * s},{y - 170 * s}" stroke="#8A5E34" stroke-width="{11 * s}" fill="none" stroke-linecap="round"/>'
    cx, cy = x + 24 * s, y - 170 * s
    for a in (-160, -120, -70, -20, 20, 60):
        r = math.radians(a)
        ex, ey = cx + math.cos(r) * 90 * s, cy + math.sin(r) * 40 * s + 40 * s
        mx, my = cx + math.cos(r) * 50 * s, cy - 30 * s
        d = f"M{cx},{cy} Q{mx},{my} {ex},{ey} Q{mx},{my + 24 * s} {cx},{cy} Z"
        out += shape(d, "#5E8A34", 4 * s)
    return out


def pyramid(x, y, w, h, col="#D0A460"):
    out = shape(f"M{x - w / 2},{y} L{x},{y - h} L{x + w / 2},{y} Z", col, 6)
    out += f'<path d="M{x},{y - h} L{x + w / 2},{y} L{x + w * 0.12},{y} Z" fill="#8A5E30" opacity="0.45"/>'
    return out


def obelisk(x, y, h):
    out = shape(f"M{x - 26},{y} L{x - 18},{y - h} L{x},{y - h - 30} L{x + 18},{y - h} L{x + 26},{y} Z", "#C8A468", 6)
    for k in range(1, 5):
        yy = y - h * k / 5
        out += line(f"M{x - 8},{yy} L{x + 8},{yy}", 4, "#6A4A22")
    out += f'<circle cx="{x}" cy="{y - h - 6}" r="10" fill="#7FD4E8" opacity="0.8"/>'
    return out


def page_dune_sea(nodes):
    w, h = 1080, 1920
    s = f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n{DEFS}\n'
    s += ('<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#F2B26A"/>'
          '<stop offset="0.6" stop-color="#F8D898"/><stop offset="1" stop-color="#FBE8B8"/></linearGradient>\n')
    s += "<!-- The Dune Sea: the caravan road from the mine's far gate over the dunes, past the well, the obelisk and the " \
         "sphinx, to the sealed tomb in the cliffs under the evening sun. -->\n"
    s += f'<rect width="{w}" height="{h}" fill="url(#sky)"/>\n'
    s += '<circle cx="760" cy="150" r="110" fill="#FFF2C0" opacity="0.9" filter="url(#glow)"/><circle cx="760" cy="150" r="80" fill="#FFF6D8"/>\n'
    # the tomb cliffs on the horizon, and the sealed door at the road's end
    s += shape("M-20,420 L60,300 L150,280 L240,220 L330,250 L420,200 L520,240 L560,330 L620,360 L680,420 Z", "#B27A4A", 7)
    s += shape("M250,420 L300,300 L420,296 L470,420 Z", "#8E5A36", 6)
    s += shape("M316,420 L322,320 L398,320 L404,420 Z", "#5A3620", 6)
    s += line("M360,324 L360,418", 5, "#C8A468") + '<circle cx="360" cy="370" r="16" fill="#E2C25A" stroke="#2B1D14" stroke-width="4"/>'
    s += pyramid(840, 420, 300, 190) + pyramid(990, 430, 200, 120, "#C8984E")
    s += dunes(w, 400, ["#EAC27C", "#E4B46C", "#DCA862", "#E6BA72", "#DDA960", "#E8C07A", "#DFAE66"], 0.8, 38, 2.4)
    # the ruins along the road: the sphinx's head out of the sand, the obelisk, the well under its palms
    sx, sy = 20, 230
    s += f'<g transform="translate({sx},{sy})">'
    s += shape("M760,760 C760,700 800,672 840,672 C880,672 920,700 920,760 L940,860 L740,860 Z", "#E2C25A", 7)
    for y in (716, 746, 776, 806, 836):
        s += line(f"M{752 - (y - 716) * 0.1},{y} L{790},{y}", 10, "#2E5A9A") + line(f"M{890},{y} L{928 + (y - 716) * 0.1},{y}", 10, "#2E5A9A")
    s += shape("M796,730 C796,710 816,700 840,700 C864,700 884,710 884,730 L884,790 C884,820 864,840 840,840 C816,840 796,820 796,790 Z",
               "#E6CFA0", 6)
    s += line("M810,758 C818,764 826,764 832,758", 5) + line("M848,758 C854,764 862,764 870,758", 5) + line("M824,812 C834,818 846,818 856,812", 5)
    s += '<path d="M730,860 C800,836 880,836 950,860 L950,884 L730,884 Z" fill="#E4B46C"/></g>'
    s += obelisk(230, 1330, 200)
    # a caravan crossing the far dunes, and bones half buried by the road
    for k, (cx, cy) in enumerate(((210, 610), (290, 598), (370, 606))):
        s += (f'<path d="M{cx - 30},{cy} C{cx - 30},{cy - 16} {cx - 14},{cy - 22} {cx},{cy - 18} C{cx + 8},{cy - 34} {cx + 20},{cy - 34} '
              f'{cx + 24},{cy - 18} L{cx + 34},{cy - 36} L{cx + 40},{cy - 32} L{cx + 30},{cy - 10} L{cx + 28},{cy + 18} L{cx + 22},{cy + 18} '
              f'L{cx + 20},{cy} L{cx - 20},{cy} L{cx - 22},{cy + 18} L{cx - 28},{cy + 18} Z" fill="#6E4A34" opacity="0.8"/>')
    s += line("M560,1250 C580,1240 600,1240 618,1250", 8, "#F4ECD8") + line("M570,1236 L576,1262 M590,1232 L592,1262 M606,1236 L604,1262", 5, "#F4ECD8")
    s += shape(circle(640, 1262, 16), "#F4ECD8", 4) + '<circle cx="634" cy="1260" r="4" fill="#2B1D14"/><circle cx="646" cy="1260" r="4" fill="#2B1D14"/>'
    s += palm(820, 1300, 1.1) + palm(930, 1330, 0.9)
    s += shape(ellipse(880, 1340, 110, 40), "#4AA0B8", 6)
    s += '<path d="M800,1330 C840,1318 900,1318 950,1330" stroke="#CFF4F8" stroke-width="6" fill="none" opacity="0.8"/>'
    s += shape("M60,1520 L120,1480 L200,1500 L240,1560 L40,1570 Z", "#A8845A", 5)
    s += shape("M880,1570 L960,1520 L1040,1540 L1060,1600 L860,1610 Z", "#A8845A", 5)
    # the caravan resting at the bottom: a tent and a camel, and the mine's far gate in the last rock
    s += shape("M540,1800 L640,1700 L740,1800 Z", "#C8503C", 6) + line("M640,1700 L640,1800", 5)
    s += shape("M820,1760 C820,1730 850,1716 880,1720 C900,1690 930,1690 940,1720 C960,1716 972,1690 980,1660 L1000,1664 C996,1700 984,1730 960,1746 L956,1800 L940,1800 L936,1760 L860,1760 L856,1800 L840,1800 Z",
               "#B88A50", 6)
    s += shape("M-20,1920 L-20,1700 C40,1680 120,1690 200,1740 L260,1920 Z", "#6E4A34", 7)
    s += shape("M40,1920 L40,1800 C40,1770 80,1760 110,1770 C140,1780 150,1800 150,1830 L150,1920 Z", "#2B1D14", 5)
    # the caravan road: trodden sand from node to node, and the camels' tracks along it
    pts = [(x * w, (1 - y) * h) for x, y in [(0.09, 0.07)] + nodes]
    d = f"M{pts[0][0]:.0f},{pts[0][1]:.0f}"
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        d += f" Q{(x0 + x1) / 2 + (y1 - y0) * 0.15:.0f},{(y0 + y1) / 2 - (x1 - x0) * 0.05:.0f} {x1:.0f},{y1:.0f}"
    s += f'<path d="{d}" stroke="#B88A50" stroke-width="74" fill="none" stroke-linecap="round" opacity="0.55"/>\n'
    s += f'<path d="{d}" stroke="#F4DCA8" stroke-width="50" fill="none" stroke-linecap="round"/>\n'
    s += f'<path d="{d}" stroke="#C89A5E" stroke-width="6" fill="none" stroke-dasharray="4 30" stroke-linecap="round"/>\n'
    s += "</svg>\n"
    return s


def stage_dune_sea():
    w, h = 1080, 1920
    s = f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n{DEFS}\n'
    s += ('<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#E89A58"/>'
          '<stop offset="0.5" stop-color="#F6CC88"/><stop offset="1" stop-color="#FAE2B0"/></linearGradient>\n')
    s += ('<radialGradient id="lit" cx="0.5" cy="0.55" r="0.6"><stop offset="0" stop-color="#FFF4D0" stop-opacity="0.55"/>'
          '<stop offset="1" stop-color="#FFF4D0" stop-opacity="0"/></radialGradient>\n')
    s += "<!-- The Dune Sea as a stage: a ring of sunken columns on the open sand, the sun low between them. -->\n"
    s += f'<rect width="{w}" height="{h}" fill="url(#sky)"/>\n'
    s += '<circle cx="540" cy="420" r="150" fill="#FFF0C0" opacity="0.8" filter="url(#glow)"/><circle cx="540" cy="420" r="110" fill="#FFF6DA"/>\n'
    s += pyramid(200, 620, 380, 220, "#D8A864") + pyramid(900, 640, 320, 170, "#CF9C58")
    s += dunes(w, 600, ["#E8BE78", "#E2B26A", "#EAC482", "#E0AE66", "#E6BC78"], 2.2, 30, 1.8)
    for x, top, half in ((90, 380, False), (990, 380, False), (250, 880, True), (830, 880, True)):
        hgt = 1500 - top
        s += shape(f"M{x - 60},1500 L{x - 52},{top} L{x + 52},{top} L{x + 60},1500 Z", "#D2BC8E", 7)
        for k in range(1, 4):
            s += line(f"M{x - 40 + k * 20},{top + 10} L{x - 40 + k * 20},1490", 4, "#A8926A")
        if half:
            s += shape(f"M{x - 56},{top + 6} L{x - 30},{top - 30} L{x},{top - 6} L{x + 30},{top - 40} L{x + 56},{top + 6} Z", "#D2BC8E", 6)
        else:
            s += shape(f"M{x - 80},{top} L{x + 80},{top} L{x + 70},{top - 50} L{x - 70},{top - 50} Z", "#E0CC9C", 6)
    s += '<path d="M0,1460 C260,1420 820,1420 1080,1460 L1080,1920 L0,1920 Z" fill="#E4B46C"/>\n'
    s += '<path d="M0,1460 C260,1420 820,1420 1080,1460" stroke="#FFF0C8" stroke-width="6" fill="none" opacity="0.5"/>\n'
    s += f'<rect width="{w}" height="{h}" fill="url(#lit)"/>\n'
    s += "</svg>\n"
    return s


NODES = [(0.2407, 0.2344), (0.5185, 0.2708), (0.7963, 0.3281), (0.6481, 0.4115), (0.3519, 0.4479), (0.2037, 0.5417),
         (0.4352, 0.5885), (0.7593, 0.6354), (0.6481, 0.7188), (0.4907, 0.7448), (0.3333, 0.7995)]


def main():
    art = Path(sys.argv[1] if len(sys.argv) > 1 else "content/art")
    for draw in (dune_scarab, sand_jackal, sand_scorpion, tomb_vulture, sand_sphinx):
        (art / "monsters" / f"{draw.__name__}.svg").write_text(draw())
    (art / "map" / "page_dune_sea.svg").write_text(page_dune_sea(NODES))
    (art / "board" / "stage_dune_sea.svg").write_text(stage_dune_sea())


if __name__ == "__main__":
    main()

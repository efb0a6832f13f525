#!/usr/bin/env python3
"""Draws the Sunken Sands' pictures: the monsters of its three pages, the pages themselves and their stages.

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


# The Tomb Valley and the Sunken Palace: the bandage mummy, the cracked colossus and the Lord of the Dunes.


def bandage_mummy():
    b = ""
    # the stubby legs and the loose wrapping trailing behind on the sand
    b += shape("M96,196 L92,230 L118,230 L120,198 Z", "#D8CCA8", 5) + shape("M138,198 L140,230 L166,230 L160,196 Z", "#D8CCA8", 5)
    b += shape("M176,176 C204,184 220,204 240,226 L226,234 C212,214 196,200 174,194 Z", "#E4D8B4", 5)
    b += line("M186,188 L196,204 M204,202 L214,218", 3, "#A89868")
    # the round body, wound in bands that slant across it
    b += shape("M62,150 C58,104 88,72 128,72 C168,72 198,104 194,150 C192,186 166,204 128,204 C90,204 64,186 62,150 Z", "#E2D6B0", 7)
    for k, y in enumerate((96, 118, 140, 162, 184)):
        b += line(f"M{70 + (k == 0) * 14},{y + 8} C100,{y - 4} 156,{y + 10} {186 - (k == 4) * 14},{y - 4}", 4, "#A89868")
    # the stubby arms held out, wrappings hanging from them
    b += shape("M66,128 C44,126 26,134 18,146 L30,156 C40,148 52,146 66,150 Z", "#D8CCA8", 5)
    b += shape("M190,128 C212,124 228,130 236,140 L226,152 C218,146 206,144 190,150 Z", "#D8CCA8", 5)
    b += shape("M20,150 L14,178 L24,180 L30,156 Z", "#E4D8B4", 4)
    # the head in the body's top, one wrapping slipped off a single glowing green eye; the other eye wound over
    b += f'<circle cx="102" cy="112" r="15" fill="#8CF07A" opacity="0.5" filter="url(#glow)"/>'
    b += shape(ellipse(102, 112, 13, 11), "#1E2A1A", 4)
    b += '<circle cx="104" cy="113" r="6" fill="#9CF08A"/><circle cx="99" cy="108" r="2.5" fill="#FFFFFF"/>'
    b += line("M86,98 C100,92 114,94 122,100", 5)
    b += line("M136,108 C146,104 158,104 166,110", 6, "#A89868") + line("M134,118 C146,114 160,116 168,120", 4, "#A89868")
    b += shape("M112,138 C120,134 132,134 140,138 C138,146 116,146 112,138 Z", "#3A2A1E", 4)
    return figure(256, 256, "A bandage mummy: short and round, wound in slanting bands, stubby arms held out, a loose "
                  "wrapping trailing behind it and one green eye showing.", b, 96)


def sand_colossus():
    b = ""
    # the throne block behind, and the feet on a worn plinth
    b += shape("M86,150 L426,150 L438,472 L74,472 Z", "#9C7A4C", 8)
    b += shape("M60,440 L452,440 L464,490 L48,490 Z", "#B8945E", 7)
    # the seated body: knees, shins and the two great hands on them
    b += shape("M130,300 L382,300 L396,372 L118,372 Z", "#D0AC74", 8)
    b += shape("M130,360 L210,360 L214,446 L124,446 Z", "#C8A46C", 7) + shape("M302,360 L382,360 L388,446 L298,446 Z", "#C8A46C", 7)
    b += shape("M124,286 C124,262 176,258 206,268 L214,318 C188,330 140,330 124,314 Z", "#D8B47C", 7)
    b += shape("M388,286 C388,262 336,258 306,268 L298,318 C324,330 372,330 388,314 Z", "#D8B47C", 7)
    for x in (144, 162, 180):
        b += line(f"M{x},300 L{x + 4},324", 4, "#8A6A3E")
    for x in (368, 350, 332):
        b += line(f"M{x},300 L{x - 4},324", 4, "#8A6A3E")
    # the chest and shoulders, square as the block it was cut from
    b += shape("M150,150 C150,128 190,118 256,118 C322,118 362,128 362,150 L352,290 L160,290 Z", "#DCB880", 8)
    b += shape("M196,176 L316,176 L300,236 L212,236 Z", "#C89A3A", 6)
    b += line("M206,196 L306,196 M210,216 L302,216", 5, "#2E5A9A")
    # the head: the tall crown of the old kings, a plaited beard, wide calm eyes
    b += shape("M214,30 C214,10 298,10 298,30 L288,80 L224,80 Z", "#E0C07E", 7)
    b += shape("M206,80 L306,80 L300,150 C288,166 224,166 212,150 Z", "#DCB880", 8)
    b += shape("M236,150 L276,150 L270,196 L242,196 Z", "#B8945E", 6)
    for y in (160, 172, 184):
        b += line(f"M240,{y} L272,{y}", 4, "#8A6A3E")
    b += eye(232, 108, 9, "#E8D8A8") + eye(280, 108, 9, "#E8D8A8")
    b += line("M220,94 L244,92 M268,92 L292,94", 5) + line("M256,112 L252,132 L260,134", 4) + line("M240,144 L272,144", 5)
    # the crack from the crown down through the face, the chest and the knee, with the light of the sun through it
    crack = "M262,14 L250,56 L264,92 L246,134 L262,176 L240,230 L262,286 L236,350 L254,410 L238,470"
    b += f'<path d="{crack}" stroke="#FFE6A0" stroke-width="18" fill="none" opacity="0.5" filter="url(#glow)"/>'
    b += line(crack, 9) + line(crack, 3, "#FFE6A0")
    b += line("M262,286 L292,300 M240,230 L206,246", 5)
    # a block already fallen at its foot
    b += shape("M400,452 L450,440 L466,478 L414,486 Z", "#C8A46C", 6)
    return figure(512, 512, "A cracked colossus: a seated sandstone king on his throne, hands on his knees under a tall "
                  "crown and plaited beard, split from the crown down to the knee.", b, 220)


def dune_lord():
    b = ""
    # the dune he rises from, streaming sand off his coils
    b += shape("M20,470 C80,400 170,380 256,392 C350,404 440,420 496,470 L496,492 L16,492 Z", "#E0B46A", 8)
    b += line("M70,452 C130,430 190,428 240,436 M300,440 C360,440 420,450 470,470", 5, "#B88A44")
    # a coil of the wyrm's body half out of the sand at the right
    b += shape("M356,420 C360,340 430,320 470,360 C492,384 486,420 470,440 L444,440 C456,412 450,384 430,374 C404,362 384,388 384,430 Z",
               "#7A8A3A", 7)
    for k in range(4):
        b += line(f"M{392 + k * 20},{372 - k * 4} L{402 + k * 20},{392 - k * 4}", 4, "#4E5A22")
    # the neck rising from the dune
    b += shape("M170,420 C160,340 170,280 200,230 L312,230 C336,290 340,350 330,420 Z", "#8A9A44", 8)
    for y in (262, 296, 330, 364, 398):
        b += line(f"M{188 - (y - 262) * 0.08},{y} C230,{y + 12} 282,{y + 12} {322 + (y - 262) * 0.06},{y}", 5, "#E8D890")
    # the striped headdress falling behind the head to the shoulders
    b += shape("M120,170 C110,90 170,40 256,40 C342,40 402,90 392,170 L412,300 L330,300 L320,200 L192,200 L182,300 L100,300 Z", "#E2C25A", 8)
    for y in (120, 150, 180, 210, 240, 270):
        off = (y - 120) * 0.14
        b += line(f"M{124 - off},{y} L{182 - off * 0.4},{y}", 12, "#2E5A9A")
        b += line(f"M{330 + off * 0.4},{y} L{388 + off},{y}", 12, "#2E5A9A")
    b += line("M150,80 C200,56 312,56 362,80", 12, "#2E5A9A")
    # the cobra at the brow
    b += shape("M244,62 C240,40 272,40 268,62 L264,84 L248,84 Z", "#C89A3A", 5)
    b += '<circle cx="256" cy="58" r="5" fill="#B1411B"/>'
    # the head: a wyrm's long jaw open, fangs, and red eyes under a heavy brow
    b += shape("M168,120 C168,96 206,84 256,84 C306,84 344,96 344,120 L340,184 C320,196 192,196 172,184 Z", "#9AAA4C", 8)
    b += shape("M176,178 C176,170 336,170 336,178 L318,232 C300,248 212,248 194,232 Z", "#4A1A14", 7)
    b += shape("M188,240 C200,276 230,292 256,292 C282,292 312,276 324,240 C300,256 212,256 188,240 Z", "#8A9A44", 7)
    for x in (200, 226, 286, 312):
        b += shape(f"M{x - 8},180 L{x + 8},180 L{x},{204 + (x in (226, 286)) * 8} Z", "#F4ECD8", 3)
    for x in (214, 298):
        b += shape(f"M{x - 7},246 L{x + 7},246 L{x},226 Z", "#F4ECD8", 3)
    b += '<path d="M232,232 C246,222 266,222 280,232" stroke="#C8503C" stroke-width="10" fill="none" stroke-linecap="round"/>'
    b += f'<circle cx="214" cy="138" r="20" fill="#FF6A3A" opacity="0.45" filter="url(#glow)"/>'
    b += f'<circle cx="298" cy="138" r="20" fill="#FF6A3A" opacity="0.45" filter="url(#glow)"/>'
    b += eye(214, 138, 14, "#F26A2A") + eye(298, 138, 14, "#F26A2A")
    b += line("M188,118 L236,128 M276,128 L324,118", 9)
    b += line("M244,156 L250,166 M268,156 L262,166", 5)
    return figure(512, 512, "The Lord of the Dunes: a sand wyrm's head risen out of a dune under a pharaoh's striped "
                  "headdress, its long jaw open on its fangs, red eyes under a heavy brow, a coil of its body out of the "
                  "sand beside it.", b, 230)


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


def stage_start(sky, lit, comment):
    """A stage's picture up to its scene: the sky's gradient, from its top colour through its middle one at the given
    height to its foot, the warm light over the middle of the board at the `lit` opacity, the comment that says what
    the stage shows, and the sky itself. The stage adds its scene and last lays the light over it (`url(#lit)`)."""
    w, h = 1080, 1920
    top, at, middle, foot = sky
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n{DEFS}\n'
            f'<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{top}"/>'
            f'<stop offset="{at:g}" stop-color="{middle}"/><stop offset="1" stop-color="{foot}"/></linearGradient>\n'
            f'<radialGradient id="lit" cx="0.5" cy="0.55" r="0.6"><stop offset="0" stop-color="#FFF4D0" stop-opacity="{lit:g}"/>'
            '<stop offset="1" stop-color="#FFF4D0" stop-opacity="0"/></radialGradient>\n'
            f"<!-- {comment} -->\n"
            f'<rect width="{w}" height="{h}" fill="url(#sky)"/>\n')


def stage_dune_sea():
    w, h = 1080, 1920
    s = stage_start(("#E89A58", 0.5, "#F6CC88", "#FAE2B0"), 0.55,
                    'The Dune Sea as a stage: a ring of sunken columns on the open sand, the sun low between them.')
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


def sand_road(nodes, start, w=1080, h=1920, colour="#F4DCA8", edge="#B88A50"):
    """The trodden road from the page's foot through its nodes, with the tracks along it."""
    pts = [(x * w, (1 - y) * h) for x, y in [start] + nodes]
    d = f"M{pts[0][0]:.0f},{pts[0][1]:.0f}"
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        d += f" Q{(x0 + x1) / 2 + (y1 - y0) * 0.15:.0f},{(y0 + y1) / 2 - (x1 - x0) * 0.05:.0f} {x1:.0f},{y1:.0f}"
    return (f'<path d="{d}" stroke="{edge}" stroke-width="74" fill="none" stroke-linecap="round" opacity="0.55"/>\n'
            f'<path d="{d}" stroke="{colour}" stroke-width="50" fill="none" stroke-linecap="round"/>\n'
            f'<path d="{d}" stroke="#C89A5E" stroke-width="6" fill="none" stroke-dasharray="4 30" stroke-linecap="round"/>\n')


def tomb_door(x, y, w, h, fill="#5A3620"):
    """A door cut in the cliff: its lintel, its dark opening, two painted bands."""
    out = shape(f"M{x - w / 2 - 18},{y} L{x - w / 2 - 12},{y - h - 22} L{x + w / 2 + 12},{y - h - 22} L{x + w / 2 + 18},{y} Z", "#C8985E", 6)
    out += shape(f"M{x - w / 2},{y} L{x - w / 2},{y - h + w / 2} Q{x},{y - h - w / 4} {x + w / 2},{y - h + w / 2} L{x + w / 2},{y} Z", fill, 5)
    out += line(f"M{x - w / 2 - 12},{y - h - 8} L{x + w / 2 + 12},{y - h - 8}", 6, "#2E5A9A")
    return out


def statue(x, y, s=1.0, face="#D2B07A"):
    """A jackal-headed guardian statue on its plinth, facing the road."""
    out = shape(f"M{x - 40 * s},{y} L{x - 36 * s},{y - 30 * s} L{x + 36 * s},{y - 30 * s} L{x + 40 * s},{y} Z", "#A8845A", 5)
    out += shape(f"M{x - 24 * s},{y - 30 * s} L{x - 20 * s},{y - 150 * s} L{x + 20 * s},{y - 150 * s} L{x + 24 * s},{y - 30 * s} Z", face, 5)
    out += shape(f"M{x - 18 * s},{y - 150 * s} L{x - 24 * s},{y - 200 * s} L{x - 6 * s},{y - 168 * s} L{x + 6 * s},{y - 168 * s} "
                 f"L{x + 24 * s},{y - 200 * s} L{x + 18 * s},{y - 150 * s} L{x + 34 * s},{y - 140 * s} L{x + 10 * s},{y - 132 * s} Z", "#2B2A30", 5)
    out += f'<circle cx="{x + 6 * s}" cy="{y - 156 * s}" r="{4 * s}" fill="#F2C230"/>'
    return out


def column(x, y, h, w=56, fill="#D2BC8E", broken=True):
    out = shape(f"M{x - w / 2},{y} L{x - w / 2 + 4},{y - h} L{x + w / 2 - 4},{y - h} L{x + w / 2},{y} Z", fill, 6)
    for k in range(1, 3):
        out += line(f"M{x - w / 2 + k * w / 3},{y - h + 10} L{x - w / 2 + k * w / 3},{y - 8}", 3, "#A8926A")
    if broken:
        out += shape(f"M{x - w / 2 + 4},{y - h} L{x - 8},{y - h - 24} L{x + 6},{y - h - 8} L{x + w / 2 - 4},{y - h - 30} L{x + w / 2 - 4},{y - h} Z", fill, 5)
    else:
        out += shape(f"M{x - w / 2 - 14},{y - h} L{x + w / 2 + 14},{y - h} L{x + w / 2 + 6},{y - h - 30} L{x - w / 2 - 6},{y - h - 30} Z", "#E0CC9C", 5)
    return out


def page_tomb_valley(nodes):
    w, h = 1080, 1920
    s = f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n{DEFS}\n'
    s += ('<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#C86A48"/>'
          '<stop offset="0.5" stop-color="#EFA060"/><stop offset="1" stop-color="#F8CC88"/></linearGradient>\n')
    s += ("<!-- The Tomb Valley: from the sealed tomb's inner stair at the foot, up a dry valley between cliffs cut with "
          "kings' doors, past the jackal gate, the golden sarcophagus, the sunstone steps, the dry canal and the nine "
          "kings' graves, to the pharaoh's pantry under the last cliff. -->\n")
    s += f'<rect width="{w}" height="{h}" fill="url(#sky)"/>\n'
    s += '<circle cx="300" cy="170" r="90" fill="#FFE2A8" opacity="0.85" filter="url(#glow)"/><circle cx="300" cy="170" r="64" fill="#FFEEC8"/>\n'
    # the far end of the valley, and the cliffs on either side all the way down
    s += shape("M-20,460 L120,330 L260,360 L380,250 L520,300 L660,220 L800,290 L940,240 L1100,330 L1100,520 L-20,520 Z", "#B8744A", 7)
    s += shape("M-40,1960 L-40,380 L80,420 L150,600 L120,820 L190,1040 L150,1280 L220,1520 L170,1760 L230,1960 Z", "#A8643E", 8)
    s += shape("M1120,1960 L1120,400 L1000,440 L930,640 L970,860 L900,1080 L950,1300 L880,1540 L940,1760 L880,1960 Z", "#A8643E", 8)
    s += '<path d="M-40,380 L80,420 L150,600 L120,820 L190,1040 L150,1280 L220,1520 L170,1760 L230,1960 L-40,1960 Z" fill="#7A4428" opacity="0.25"/>'
    # the valley floor: sand in soft bands between the cliffs
    s += '<path d="M120,500 C400,470 700,470 960,500 L940,1960 L150,1960 Z" fill="#E6B872"/>\n'
    for k, y in enumerate(range(620, 1900, 180)):
        s += f'<path d="M160,{y} C400,{y - 30} 700,{y + 30} 930,{y - 10}" stroke="#FFF0C8" stroke-width="5" fill="none" opacity="0.4"/>'
    # the kings' doors cut into the cliffs, and the guardian statues by the road
    for x, y, dw, dh in ((70, 700, 60, 110), (110, 1180, 70, 130), (60, 1600, 56, 100), (1010, 760, 64, 120), (980, 1220, 60, 110),
                         (1010, 1660, 70, 120), (560, 420, 70, 100)):
        s += tomb_door(x, y, dw, dh)
    s += statue(300, 1640, 0.8) + statue(800, 1180, 0.9) + statue(320, 900, 0.7)
    # the dry canal across the middle, its stones and a crocodile's back in the sand
    s += '<path d="M150,1090 C400,1060 700,1120 940,1080 L940,1140 C700,1180 400,1120 150,1150 Z" fill="#C89458"/>\n'
    s += line("M150,1090 C400,1060 700,1120 940,1080", 6, "#8A5E30") + line("M150,1150 C400,1120 700,1180 940,1140", 6, "#8A5E30")
    s += shape("M640,1120 C660,1104 700,1100 730,1108 L760,1104 L740,1120 C710,1128 670,1130 640,1120 Z", "#6E7A3A", 4)
    # the sunstone steps: three broad steps with a glowing stone on each side
    for k in range(3):
        y = 1420 - k * 26
        s += shape(f"M{560 - 150 + k * 20},{y} L{560 + 150 - k * 20},{y} L{560 + 140 - k * 20},{y - 26} L{560 - 140 + k * 20},{y - 26} Z", "#D8B27A", 5)
    for x in (400, 720):
        s += f'<circle cx="{x}" cy="1380" r="26" fill="#FFC84A" opacity="0.6" filter="url(#glow)"/>' + shape(circle(x, 1380, 16), "#F2A83A", 4)
    # the golden sarcophagus on its dais
    s += shape("M690,1560 L800,1560 L790,1510 L700,1510 Z", "#B8945E", 5)
    s += shape("M712,1514 C712,1470 724,1450 745,1450 C766,1450 778,1470 778,1514 Z", "#E3AD00", 5)
    s += line("M722,1488 L768,1488", 4, "#2E5A9A") + '<circle cx="745" cy="1470" r="6" fill="#2B1D14"/>'
    # the nine kings' graves: a row of small stones near the top
    for k in range(9):
        x = 300 + k * 56
        s += shape(f"M{x - 16},{700 - (k % 2) * 8} L{x - 16},{672 - (k % 2) * 8} Q{x},{656 - (k % 2) * 8} {x + 16},{672 - (k % 2) * 8} L{x + 16},{700 - (k % 2) * 8} Z", "#B8A488", 4)
    # the inner stair coming up from the sealed tomb at the foot
    for k in range(4):
        s += shape(f"M{420 - k * 12},{1920 - k * 30} L{660 + k * 12},{1920 - k * 30} L{650 + k * 12},{1890 - k * 30} L{430 - k * 12},{1890 - k * 30} Z", "#8E5A36", 5)
    s += sand_road(nodes, (0.50, 0.03))
    s += "</svg>\n"
    return s


def page_sunken_palace(nodes):
    w, h = 1080, 1920
    s = f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n{DEFS}\n'
    s += ('<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#2E2A5A"/>'
          '<stop offset="0.35" stop-color="#7A5A8A"/><stop offset="0.7" stop-color="#E09A6A"/><stop offset="1" stop-color="#F4C88A"/></linearGradient>\n')
    s += ("<!-- The Sunken Palace: from the cracked colossus at the foot, over the palace's drowned halls where only "
          "domes and column heads rise from the sand, past the cobra court, the salt flats and the temple of the sun, "
          "along the endless corridor to the dune where the Lord of the Dunes rises at the top, under the first stars. -->\n")
    s += f'<rect width="{w}" height="{h}" fill="url(#sky)"/>\n'
    for x, y, r in ((120, 90, 4), (260, 160, 3), (420, 70, 5), (620, 140, 3), (780, 60, 4), (980, 130, 3), (880, 220, 2),
                    (180, 260, 2), (520, 230, 2), (700, 300, 3), (60, 380, 2), (1020, 330, 2)):
        s += f'<circle cx="{x}" cy="{y}" r="{r}" fill="#FFF6D8" opacity="0.9"/>'
    s += dunes(w, 480, ["#D8A460", "#E0AE68", "#D6A05C", "#E4B470", "#DAA662", "#E2B06C", "#D8A45E", "#E6B874"], 1.4, 34, 2.0)
    # the burning mountain far off at the left, its ash on the wind: where the road goes on past the lord
    s += shape("M-20,500 L90,330 L130,300 L170,330 L300,500 Z", "#5A4A52", 6)
    s += shape("M96,336 L130,300 L164,336 L146,350 L114,350 Z", "#C8503C", 4)
    s += '<path d="M130,296 C110,250 150,220 130,170 C120,140 160,110 200,100" stroke="#4A3A40" stroke-width="34" fill="none" opacity="0.45" stroke-linecap="round" filter="url(#haze)"/>\n'
    # the lord's dune at the top: a great swell of sand with the wyrm's coils breaking out of it
    s += shape("M200,560 C320,380 760,380 880,560 Z", "#E8BC72", 7)
    s += shape("M380,520 C390,450 470,440 500,490 C520,520 500,548 480,556 L460,556 C476,536 478,506 458,494 C436,482 410,500 410,540 Z", "#7A8A3A", 6)
    s += shape("M600,540 C610,470 690,460 716,512 C730,540 716,556 700,560 L680,560 C692,540 690,520 676,512 C656,500 632,520 632,556 Z", "#7A8A3A", 6)
    s += f'<circle cx="540" cy="470" r="60" fill="#FFC84A" opacity="0.35" filter="url(#glow)"/>'
    # the palace's domes and column heads out of the sand
    s += shape("M100,900 C100,820 160,780 220,780 C280,780 340,820 340,900 Z", "#C8A070", 7) + shape("M212,780 L228,780 L222,740 Z", "#E3AD00", 4)
    s += shape("M780,760 C780,700 820,670 870,670 C920,670 960,700 960,760 Z", "#C8A070", 7) + shape("M864,670 L876,670 L870,636 Z", "#E3AD00", 4)
    for x, y, hh in ((420, 820, 90), (500, 830, 60), (640, 800, 110), (720, 820, 50), (160, 1160, 130), (900, 1120, 150),
                     (140, 1460, 90), (940, 1500, 110), (200, 1800, 70), (860, 1820, 90)):
        s += column(x, y, hh, broken=(x + y) % 3 != 0)
    # the cobra court: a ring of snake-headed posts
    for k in range(5):
        x = 700 + 60 * math.cos(k * 1.26)
        y = 1010 + 24 * math.sin(k * 1.26)
        s += line(f"M{x},{y} L{x},{y - 50}", 10, INK) + line(f"M{x},{y} L{x},{y - 50}", 6, "#6E7A3A")
        s += shape(ellipse(x, y - 58, 12, 10), "#6E7A3A", 4)
    # the salt flats: a pale crust with cracks
    s += shape(ellipse(320, 1300, 190, 60), "#F2EAD8", 5)
    for d in ("M180,1296 L240,1310 L300,1290 L360,1316 L440,1300", "M250,1270 L280,1300 M380,1280 L360,1310"):
        s += line(d, 3, "#B8A888")
    # the temple of the sun: a pylon with the sun disc over its door
    s += shape("M640,1650 L670,1500 L780,1500 L810,1650 Z", "#D2B07A", 6) + shape("M830,1650 L860,1520 L940,1520 L970,1650 Z", "#D2B07A", 6)
    s += shape("M760,1650 L760,1580 Q805,1556 850,1580 L850,1650 Z", "#5A3620", 5)
    s += f'<circle cx="805" cy="1470" r="36" fill="#FFC84A" opacity="0.6" filter="url(#glow)"/>' + shape(circle(805, 1470, 24), "#F2A83A", 5)
    # the cracked colossus at the foot, its head half sunk beside the road
    s += shape("M120,1700 C120,1620 170,1590 230,1590 C290,1590 340,1620 340,1700 L350,1760 L110,1760 Z", "#D0AC74", 7)
    s += shape("M170,1600 C170,1560 290,1560 290,1600 L280,1620 L180,1620 Z", "#E0C07E", 6)
    s += eye(196, 1660, 9, "#E8D8A8") + eye(262, 1660, 9, "#E8D8A8")
    s += line("M236,1570 L224,1620 L240,1670 L220,1720 L236,1760", 7) + line("M210,1710 L250,1710", 5)
    s += sand_road(nodes, (0.40, 0.03))
    s += "</svg>\n"
    return s


def stage_tomb_valley():
    w, h = 1080, 1920
    s = stage_start(("#C86A48", 0.5, "#EFA060", "#F8CC88"), 0.5,
                    "The Tomb Valley as a stage: the cliffs close on either side, kings' doors cut in them, two jackal guardians by the sand floor.")
    s += shape("M-40,1960 L-40,200 L140,260 L220,620 L180,1000 L260,1500 L-40,1500 Z", "#A8643E", 8)
    s += shape("M1120,1960 L1120,200 L940,260 L860,620 L900,1000 L820,1500 L1120,1500 Z", "#A8643E", 8)
    s += shape("M200,700 L540,560 L880,700 L880,760 L200,760 Z", "#B8744A", 6)
    s += tomb_door(540, 760, 110, 150)
    for x, y in ((90, 700), (990, 700), (110, 1200), (970, 1200)):
        s += tomb_door(x, y, 70, 130)
    s += statue(250, 1480, 1.3) + statue(830, 1480, 1.3)
    s += '<path d="M0,1460 C260,1420 820,1420 1080,1460 L1080,1920 L0,1920 Z" fill="#E4B46C"/>\n'
    s += '<path d="M0,1460 C260,1420 820,1420 1080,1460" stroke="#FFF0C8" stroke-width="6" fill="none" opacity="0.5"/>\n'
    s += f'<rect width="{w}" height="{h}" fill="url(#lit)"/>\n'
    s += "</svg>\n"
    return s


def stage_sunken_palace():
    w, h = 1080, 1920
    s = stage_start(("#2E2A5A", 0.45, "#8A5E84", "#F0B47A"), 0.5,
                    'The Sunken Palace as a stage: a hall half drowned in sand, its columns rising out of the dunes under the first stars.')
    for x, y, r in ((140, 120, 4), (380, 80, 3), (620, 150, 5), (860, 90, 3), (980, 240, 2), (260, 300, 2), (760, 330, 3)):
        s += f'<circle cx="{x}" cy="{y}" r="{r}" fill="#FFF6D8" opacity="0.9"/>'
    s += shape("M300,760 C300,600 420,520 540,520 C660,520 780,600 780,760 Z", "#C8A070", 8) + shape("M528,520 L552,520 L540,460 Z", "#E3AD00", 5)
    s += dunes(w, 700, ["#D8A460", "#E0AE68", "#D6A05C", "#E4B470", "#DAA662"], 3.1, 30, 1.6)
    for x, hh, broken in ((90, 1100, False), (990, 1100, False), (260, 620, True), (820, 620, True)):
        s += column(x, 1500, hh, 120, broken=broken)
    s += '<path d="M0,1460 C260,1420 820,1420 1080,1460 L1080,1920 L0,1920 Z" fill="#E4B46C"/>\n'
    s += '<path d="M0,1460 C260,1420 820,1420 1080,1460" stroke="#FFF0C8" stroke-width="6" fill="none" opacity="0.5"/>\n'
    s += f'<rect width="{w}" height="{h}" fill="url(#lit)"/>\n'
    s += "</svg>\n"
    return s


NODES = [(0.2407, 0.2344), (0.5185, 0.2708), (0.7963, 0.3281), (0.6481, 0.4115), (0.3519, 0.4479), (0.2037, 0.5417),
         (0.4352, 0.5885), (0.7593, 0.6354), (0.6481, 0.7188), (0.4907, 0.7448), (0.3333, 0.7995)]

# The Tomb Valley's and the Sunken Palace's ten levels, as fractions of the page (x from the left, y from the bottom),
# kept within the middle that a 9:21 screen shows; the palace's eleventh is the closed road on to the burning
# mountain, past the Lord of the Dunes.
VALLEY_NODES = [(0.50, 0.220), (0.64, 0.283), (0.42, 0.342), (0.30, 0.410), (0.52, 0.464), (0.70, 0.527),
                (0.50, 0.590), (0.30, 0.654), (0.46, 0.717), (0.62, 0.780)]
PALACE_NODES = [(0.40, 0.220), (0.58, 0.274), (0.72, 0.337), (0.52, 0.392), (0.30, 0.446), (0.46, 0.509),
                (0.66, 0.563), (0.52, 0.635), (0.34, 0.699), (0.50, 0.771), (0.26, 0.815)]


def anchors(name, nodes, start):
    """Prints the page template's anchors: a step half way between each level and the one before it."""
    print(name)
    prev = start
    for i, p in enumerate(nodes):
        step = ((prev[0] + p[0]) / 2, (prev[1] + p[1]) / 2)
        print(f"  Step{i} {step[0]:.4f} {step[1]:.4f}")
        print(f"  Level{i} {p[0]:.4f} {p[1]:.4f}")
        prev = p


def main():
    art = Path(sys.argv[1] if len(sys.argv) > 1 else "content/art")
    for draw in (dune_scarab, sand_jackal, sand_scorpion, tomb_vulture, sand_sphinx, bandage_mummy, sand_colossus, dune_lord):
        (art / "monsters" / f"{draw.__name__}.svg").write_text(draw())
    (art / "map" / "page_dune_sea.svg").write_text(page_dune_sea(NODES))
    (art / "board" / "stage_dune_sea.svg").write_text(stage_dune_sea())
    (art / "map" / "page_tomb_valley.svg").write_text(page_tomb_valley(VALLEY_NODES))
    (art / "map" / "page_sunken_palace.svg").write_text(page_sunken_palace(PALACE_NODES))
    (art / "board" / "stage_tomb_valley.svg").write_text(stage_tomb_valley())
    (art / "board" / "stage_sunken_palace.svg").write_text(stage_sunken_palace())
    anchors("page_tomb_valley", VALLEY_NODES, (0.50, 0.03))
    anchors("page_sunken_palace", PALACE_NODES, (0.40, 0.03))


if __name__ == "__main__":
    main()

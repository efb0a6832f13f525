#!/usr/bin/env python3
"""Draws the six titans, the guild bosses, each two cells by two at 512 and standing on the board's floor line, and
the two marks of a titan's target areas:

- the Cinder Colossus, a squat furnace on legs: black cinder plates split by glowing seams, an open grate in its
  belly full of fire, a small head sunk between huge shoulders, fists like anvils;
- the Tide Warden, a hermit giant in a whorled sea shell: a one-eyed face and two great claws out of the mouth of
  the shell, barnacles and weed on the whorl;
- the Mountain Heart, a hill that woke: a mossy mound with fir trees on its back, stone arms, a crack down its
  front that glows green, two eyes under a brow of rock;
- the Storm Herald, a great storm bird with its wings thrown up, a crest of forked feathers, a cloud for a body
  and a hooked beak;
- the Ill Omen, a hooded shape of bad luck: a tattered violet shroud, a bone mask with three eyes, long thin hands,
  a cracked mirror hanging at its chest;
- the Gilded Gambler, a fat golden toad squatting on a heap of coins, a gem on its brow, a wide grin and a coin
  held up in one hand;
- the shield mark (a round iron boss) and the critical mark (a red burst with a gold heart) of a target area.

    python3 tools/art/titans.py content/art
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from mine_monsters import DEFS, INK, limb, part  # noqa: E402  (the shared filter block and strokes)


def svg(comment, body, seed, size=512, shadow=True):
    ground = (f'<ellipse cx="{size / 2}" cy="{size * 0.92}" rx="{size * 0.36}" ry="{size * 0.045}" fill="#171321" '
              f'opacity="0.5"/>\n' if shadow else '')
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{size}" height="{size}" viewBox="0 0 {size} {size}">\n'
            f'{DEFS.format(seed=seed)}\n<!-- {comment} -->\n'
            f'<g filter="url(#drop)"><g filter="url(#grain)">{ground}{body}</g></g>\n</svg>\n')


def eye(x, y, r, iris, pupil=True):
    s = f'<circle cx="{x}" cy="{y}" r="{r}" fill="{iris}" stroke="{INK}" stroke-width="5"/>\n'
    if pupil:
        s += f'<circle cx="{x + r * 0.15}" cy="{y + r * 0.1}" r="{r * 0.45}" fill="{INK}"/>\n'
    s += f'<circle cx="{x - r * 0.3}" cy="{y - r * 0.35}" r="{max(2, r * 0.22)}" fill="#FFFFFF"/>\n'
    return s


def glow(x, y, r, color, opacity=0.6):
    return f'<circle cx="{x}" cy="{y}" r="{r}" fill="{color}" opacity="{opacity}" filter="url(#glow)"/>\n'


def cinder_colossus():
    plate, plate_lo, ember = "#3A3036", "#2A2228", "#F08A2A"
    b = ''
    # Stumpy legs, planted wide.
    b += part("M150,400 C146,430 150,460 176,468 C206,474 226,460 224,430 L222,396 Z", plate_lo, 8)
    b += part("M290,396 L288,430 C286,460 306,474 336,468 C362,460 366,430 362,400 Z", plate_lo, 8)
    # The furnace body: a wide barrel of plates, the shoulders far above the hips.
    b += part("M96,200 C84,150 140,112 256,112 C372,112 428,150 416,200 C430,290 400,380 340,410 "
              "C290,428 222,428 172,410 C112,380 82,290 96,200 Z", plate, 9)
    # Seams of fire between the plates.
    for d in ("M130,190 C160,230 150,300 176,360", "M382,190 C352,230 362,300 336,360",
              "M180,140 C200,170 230,176 256,168 C282,176 312,170 332,140"):
        b += f'<path d="{d}" stroke="{ember}" stroke-width="7" fill="none" stroke-linecap="round"/>\n'
    # The grate in the belly, fire behind its bars.
    b += glow(256, 300, 70, "#FFB040", 0.7)
    b += part("M190,258 C190,236 322,236 322,258 L318,350 C300,366 212,366 194,350 Z", "#F4B042", 7)
    b += '<path d="M214,350 C222,318 236,330 240,300 C250,322 262,298 268,280 C276,308 290,318 298,350 Z" fill="#E24A1A"/>\n'
    for x in (222, 256, 290):
        b += f'<path d="M{x},244 L{x},356" stroke="{INK}" stroke-width="9" stroke-linecap="round"/>\n'
    # The head sunk between the shoulders, two coal eyes.
    b += part("M212,140 C210,100 232,84 256,84 C280,84 302,100 300,140 C290,158 222,158 212,140 Z", plate_lo, 7)
    b += glow(238, 122, 14, ember, 0.9) + glow(274, 122, 14, ember, 0.9)
    b += f'<path d="M226,122 L248,118 M264,118 L286,122" stroke="#FFD27A" stroke-width="8" stroke-linecap="round"/>\n'
    # Fists like anvils hanging at its sides.
    b += part("M60,250 C40,262 36,330 60,352 C84,368 116,350 118,320 L112,240 C96,232 72,240 60,250 Z", plate, 8)
    b += part("M452,250 C472,262 476,330 452,352 C428,368 396,350 394,320 L400,240 C416,232 440,240 452,250 Z", plate, 8)
    b += f'<path d="M70,300 L108,300 M404,300 L442,300" stroke="{ember}" stroke-width="6" stroke-linecap="round"/>\n'
    # Smoke curling from its shoulders.
    b += '<path d="M150,118 C132,92 150,70 136,46 M362,118 C380,92 362,70 376,46" stroke="#6E6470" stroke-width="10" fill="none" stroke-linecap="round" opacity="0.7"/>\n'
    return svg("The Cinder Colossus: a squat furnace on legs, cinder plates split by glowing seams, a grate of fire "
               "in its belly, a small head sunk between its shoulders, anvil fists.", b, 31)


def tide_warden():
    shell, shell_lo, skin, claw = "#D8C7A4", "#A89270", "#4E8AA8", "#C0583E"
    b = ''
    # The whorled shell, lying on its side, mouth towards the viewer's left.
    b += part("M180,420 C110,410 70,340 84,260 C98,176 170,110 262,104 C360,98 436,160 444,252 "
              "C452,344 396,420 300,428 Z", shell, 9)
    for d in ("M262,104 C330,130 370,190 360,262 C352,316 300,344 256,326",
              "M360,262 C400,300 410,360 380,404", "M256,326 C226,300 230,260 262,248 C290,240 304,268 288,286"):
        b += f'<path d="{d}" stroke="{shell_lo}" stroke-width="10" fill="none" stroke-linecap="round"/>\n'
    # Barnacles and weed on the whorl.
    for x, y in ((330, 150), (390, 200), (410, 300), (352, 372)):
        b += f'<circle cx="{x}" cy="{y}" r="13" fill="#EFE6D0" stroke="{INK}" stroke-width="4"/>' \
             f'<circle cx="{x}" cy="{y}" r="4" fill="{INK}"/>\n'
    b += '<path d="M300,112 C290,150 318,170 300,206 M420,232 C404,250 430,276 412,300" stroke="#3E7A4E" stroke-width="9" fill="none" stroke-linecap="round"/>\n'
    # The dark mouth of the shell and the warden's face looking out of it.
    b += part("M104,250 C108,196 170,168 214,196 C246,218 246,318 214,348 C176,378 110,340 104,250 Z", "#1E3440", 7)
    b += part("M128,262 C128,226 160,208 186,222 C210,236 212,296 190,316 C162,336 128,306 128,262 Z", skin, 6)
    b += eye(168, 250, 22, "#F2E27A")
    b += f'<path d="M144,296 C158,308 180,308 192,294" stroke="{INK}" stroke-width="5" fill="none" stroke-linecap="round"/>\n'
    # Two great claws out of the mouth, one raised, one resting on the floor.
    b += limb("M150,330 C140,370 120,392 96,404", skin, 22)
    b += part("M40,386 C30,420 60,452 100,446 C124,442 140,420 132,398 C118,408 96,410 84,396 "
              "C96,386 116,380 124,366 C98,356 54,362 40,386 Z", claw, 7)
    b += limb("M200,206 C196,160 170,120 140,104", skin, 22)
    b += part("M96,30 C64,46 62,96 92,120 C112,136 144,128 152,104 C136,104 116,94 116,78 "
              "C130,80 150,78 160,66 C144,40 118,22 96,30 Z", claw, 7)
    # Spray off the raised claw.
    for x, y, r in ((178, 50, 8), (196, 72, 6), (60, 170, 7)):
        b += f'<circle cx="{x}" cy="{y}" r="{r}" fill="#A8D8F0" stroke="{INK}" stroke-width="3"/>\n'
    return svg("The Tide Warden: a hermit giant in a whorled sea shell, a one-eyed face and two great red claws out "
               "of its mouth, barnacles and weed on the whorl.", b, 37)


def mountain_heart():
    rock, rock_lo, moss, fir = "#8A8276", "#6A6258", "#6E9A3E", "#2E5A32"
    b = ''
    # Stone arms at its sides, knuckles on the floor.
    b += part("M92,300 C56,320 40,380 54,440 C70,462 108,458 118,436 L130,330 Z", rock_lo, 8)
    b += part("M420,300 C456,320 472,380 458,440 C442,462 404,458 394,436 L382,330 Z", rock_lo, 8)
    # The mound: a broad hill of rock, moss on its shoulders.
    b += part("M88,450 C70,330 110,190 210,150 C250,134 290,136 320,150 C410,190 446,330 424,450 "
              "C340,468 172,468 88,450 Z", rock, 9)
    b += part("M124,250 C150,184 216,150 270,150 C330,152 378,186 398,250 C360,226 318,218 290,234 "
              "C262,208 216,208 190,232 C168,222 144,230 124,250 Z", moss, 6)
    # Firs on its back.
    for x, h in ((186, 110), (236, 140), (300, 124), (346, 92)):
        b += part(f"M{x},{160 - h} L{x + 26},{150} L{x - 26},{150} Z", fir, 5)
        b += f'<path d="M{x},150 L{x},166" stroke="#5A3A22" stroke-width="8"/>\n'
    # The green crack glowing down its front.
    b += glow(256, 360, 44, "#9CF06A", 0.6)
    b += '<path d="M256,300 L240,334 L262,356 L244,392 L258,440" stroke="#C8FF8A" stroke-width="10" fill="none" stroke-linejoin="round"/>\n'
    b += f'<path d="M256,300 L240,334 L262,356 L244,392 L258,440" stroke="{INK}" stroke-width="3" fill="none" stroke-linejoin="round"/>\n'
    # Eyes under a brow of rock.
    b += part("M170,262 C200,244 232,246 250,262 L246,276 C220,268 196,268 174,278 Z", rock_lo, 5)
    b += part("M262,262 C280,246 312,244 342,262 L338,278 C316,268 292,268 266,276 Z", rock_lo, 5)
    b += eye(212, 292, 16, "#F2E27A") + eye(300, 292, 16, "#F2E27A")
    # Pebbles tumbling off its shoulders.
    for x, y in ((104, 236), (412, 244), (430, 280)):
        b += f'<circle cx="{x}" cy="{y}" r="10" fill="{rock_lo}" stroke="{INK}" stroke-width="4"/>\n'
    return svg("The Mountain Heart: a mossy hill that woke, firs on its back, stone arms, a green glowing crack down "
               "its front and two eyes under a brow of rock.", b, 41)


def storm_herald():
    cloud, cloud_lo, feather, beak = "#C8D2E0", "#8E9AB0", "#5E6E96", "#E3AD00"
    b = ''
    # The wings, thrown up and out, long forked flight feathers.
    for s in (1, -1):
        f = lambda x: 256 + s * (x - 256)
        b += part(f"M{f(230)},250 C{f(170)},200 {f(110)},120 {f(40)},60 C{f(60)},110 {f(56)},150 {f(30)},190 "
                  f"C{f(70)},196 {f(90)},214 {f(70)},250 C{f(110)},250 {f(140)},262 {f(150)},290 Z", feather, 8)
        for x0, y0, x1, y1 in ((200, 230, 84, 120), (180, 252, 70, 200), (170, 276, 104, 254)):
            b += f'<path d="M{f(x0)},{y0} L{f(x1)},{y1}" stroke="#3E4A6E" stroke-width="5" stroke-linecap="round"/>\n'
    # The storm-cloud body, rolling under it instead of legs.
    b += part("M120,420 C84,420 74,372 108,356 C104,318 150,300 176,320 C190,282 250,274 272,306 "
              "C300,280 356,292 356,332 C392,326 424,358 404,392 C430,410 414,452 380,450 L140,452 "
              "C110,452 100,432 120,420 Z", cloud, 8)
    b += f'<path d="M140,420 C170,404 210,410 230,430 M290,420 C320,400 360,404 380,426" stroke="{cloud_lo}" stroke-width="8" fill="none" stroke-linecap="round"/>\n'
    # Lightning out of the cloud.
    b += glow(170, 444, 24, "#FFF6A0", 0.7)
    b += part("M176,420 L152,452 L172,450 L158,474 L196,440 L176,442 L190,420 Z", "#F3F6AD", 4)
    # The breast and head, a crest of forked feathers.
    b += part("M196,330 C186,250 210,170 256,160 C302,170 326,250 316,330 C290,350 222,350 196,330 Z", feather, 8)
    b += part("M210,300 C214,260 232,236 256,232 C280,236 298,260 302,300 C282,316 230,316 210,300 Z", cloud, 5)
    for x, y in ((226, 96), (256, 72), (286, 96)):
        b += limb(f"M256,170 C{(x + 256) / 2},{y + 40} {x},{y + 20} {x},{y}", "#F3F6AD", 10)
    b += eye(232, 196, 13, "#F3F6AD") + eye(280, 196, 13, "#F3F6AD")
    b += part("M240,212 C248,206 264,206 272,212 L266,246 C262,256 250,256 246,246 Z", beak, 5)
    return svg("The Storm Herald: a great storm bird with its wings thrown up, a crest of forked feathers, a hooked "
               "gold beak and a thundercloud for a body, lightning beneath it.", b, 43)


def ill_omen():
    shroud, shroud_lo, bone, glass = "#5A3A78", "#3E2656", "#E8DCC0", "#B8C8D8"
    b = ''
    # The tattered shroud, wide at the hem, ragged points dragging on the floor.
    b += part("M120,460 L140,420 L150,462 L180,424 L196,466 L226,428 L256,470 L286,428 L316,466 L332,424 "
              "L362,462 L372,420 L392,460 C420,380 400,260 368,190 C340,126 300,96 256,96 C212,96 172,126 144,190 "
              "C112,260 92,380 120,460 Z", shroud, 9)
    b += f'<path d="M176,220 C166,300 168,380 180,424 M336,220 C346,300 344,380 332,424" stroke="{shroud_lo}" stroke-width="10" fill="none" stroke-linecap="round"/>\n'
    # The deep hood and the bone mask in it, three eyes.
    b += part("M186,200 C186,140 220,116 256,116 C292,116 326,140 326,200 C326,240 300,262 256,262 "
              "C212,262 186,240 186,200 Z", "#231630", 7)
    b += part("M212,196 C212,160 232,144 256,144 C280,144 300,160 300,196 C300,226 282,246 256,250 "
              "C230,246 212,226 212,196 Z", bone, 6)
    b += glow(256, 196, 40, "#C890F0", 0.45)
    for x, y, r in ((236, 192, 9), (276, 192, 9), (256, 166, 7)):
        b += f'<circle cx="{x}" cy="{y}" r="{r}" fill="#C890F0" stroke="{INK}" stroke-width="4"/>\n'
    b += f'<path d="M240,226 L248,232 L256,224 L264,232 L272,226" stroke="{INK}" stroke-width="4" fill="none"/>\n'
    # Long thin hands reaching out of the sleeves.
    for s in (1, -1):
        f = lambda x: 256 + s * (x - 256)
        b += limb(f"M{f(170)},280 C{f(140)},300 {f(110)},300 {f(88)},280", shroud_lo, 24)
        for dx, dy in ((-24, -28), (-32, -8), (-28, 14)):
            b += limb(f"M{f(88)},280 L{f(88 + dx)},{280 + dy}", bone, 5)
    # The cracked mirror at its chest.
    b += part("M226,290 C226,270 286,270 286,290 L286,360 C286,380 226,380 226,360 Z", "#8A6038", 6)
    b += part("M236,292 C236,282 276,282 276,292 L276,356 C276,368 236,368 236,356 Z", glass, 4)
    b += f'<path d="M246,300 L258,322 L248,336 L266,352 M258,322 L272,316" stroke="{INK}" stroke-width="3" fill="none"/>\n'
    # A black feather falling beside it.
    b += part("M420,120 C440,150 438,190 418,214 C410,190 404,160 420,120 Z", "#231630", 4)
    return svg("The Ill Omen: a hooded shape of bad luck in a tattered violet shroud, a three-eyed bone mask, long "
               "thin hands and a cracked mirror hanging at its chest.", b, 47)


def gilded_gambler():
    gold, gold_lo, belly, coin = "#E3AD00", "#B07E12", "#F6D97A", "#F2C640"
    b = ''
    # The heap of coins it squats on.
    for x, y in ((110, 440), (160, 452), (220, 458), (290, 458), (350, 452), (404, 440), (140, 424), (372, 424)):
        b += f'<ellipse cx="{x}" cy="{y}" rx="34" ry="14" fill="{coin}" stroke="{INK}" stroke-width="5"/>\n'
    # Fat legs folded at its sides.
    b += part("M96,400 C70,380 72,330 110,318 C146,310 170,346 160,392 C150,420 116,420 96,400 Z", gold_lo, 8)
    b += part("M416,400 C442,380 440,330 402,318 C366,310 342,346 352,392 C362,420 396,420 416,400 Z", gold_lo, 8)
    # The body: a wide squat toad, golden warts.
    b += part("M100,330 C90,230 160,150 256,150 C352,150 422,230 412,330 C400,410 330,436 256,436 "
              "C182,436 112,410 100,330 Z", gold, 9)
    b += part("M166,352 C170,290 210,262 256,262 C302,262 342,290 346,352 C330,400 182,400 166,352 Z", belly, 6)
    for x, y in ((140, 250), (372, 250), (120, 320), (392, 320), (170, 200), (342, 200)):
        b += f'<circle cx="{x}" cy="{y}" r="9" fill="{gold_lo}" stroke="{INK}" stroke-width="3"/>\n'
    # Bulging eyes on top and a gem on the brow.
    b += part("M150,190 C140,140 200,126 214,170 Z", gold, 6) + part("M362,190 C372,140 312,126 298,170 Z", gold, 6)
    b += eye(180, 166, 20, "#F6F0C0") + eye(332, 166, 20, "#F6F0C0")
    b += glow(256, 190, 20, "#FF6A8A", 0.7)
    b += part("M256,170 L274,190 L256,210 L238,190 Z", "#C8304A", 5)
    # A wide sly grin.
    b += f'<path d="M176,236 C214,270 298,270 336,236" stroke="{INK}" stroke-width="7" fill="none" stroke-linecap="round"/>\n'
    b += f'<path d="M176,236 L166,228 M336,236 L346,228" stroke="{INK}" stroke-width="6" stroke-linecap="round"/>\n'
    # One hand held up with a coin between its fingers.
    b += limb("M390,290 C430,260 446,220 440,180", gold_lo, 26)
    b += glow(440, 150, 28, "#FFF0A0", 0.7)
    b += f'<circle cx="440" cy="150" r="26" fill="{coin}" stroke="{INK}" stroke-width="6"/>' \
         f'<circle cx="440" cy="150" r="14" fill="none" stroke="{gold_lo}" stroke-width="4"/>\n'
    return svg("The Gilded Gambler: a fat golden toad squatting on a heap of coins, a red gem on its brow, a wide sly "
               "grin and a coin held up in one hand.", b, 53)


def shield_mark():
    b = glow(80, 80, 48, "#FFF4D6", 0.35)
    b += part("M80,18 C116,18 142,44 142,80 C142,116 116,142 80,142 C44,142 18,116 18,80 C18,44 44,18 80,18 Z",
              "#8C94A0", 7)
    b += part("M80,48 C98,48 112,62 112,80 C112,98 98,112 80,112 C62,112 48,98 48,80 C48,62 62,48 80,48 Z",
              "#B8C0C6", 5)
    for x, y in ((80, 30), (130, 80), (80, 130), (30, 80)):
        b += f'<circle cx="{x}" cy="{y}" r="6" fill="#5A6068" stroke="{INK}" stroke-width="3"/>\n'
    return svg("A titan's shield area: a round iron boss with four rivets.", b, 59, size=160, shadow=False)


def crit_mark():
    b = glow(80, 80, 60, "#FF7040", 0.55)
    pts = []
    import math
    for i in range(16):
        r = 70 if i % 2 == 0 else 42
        a = math.pi * 2 * i / 16 - math.pi / 2
        pts.append(f"{80 + r * math.cos(a):.1f},{80 + r * math.sin(a):.1f}")
    b += part("M" + " L".join(pts) + " Z", "#D8402A", 6)
    b += part("M80,118 C52,98 40,80 44,64 C48,48 70,44 80,62 C90,44 112,48 116,64 C120,80 108,98 80,118 Z",
              "#E3AD00", 5)
    return svg("A titan's critical area: a red burst with a gold heart at its centre.", b, 61, size=160,
               shadow=False)


def main():
    out = sys.argv[1]
    monsters = (("titan_fire", cinder_colossus), ("titan_water", tide_warden), ("titan_earth", mountain_heart),
                ("titan_air", storm_herald), ("titan_misfortune", ill_omen), ("titan_fortune", gilded_gambler))
    for name, draw in monsters:
        with open(os.path.join(out, "monsters", name + ".svg"), "w", encoding="utf-8") as f:
            f.write(draw())
    for name, draw in (("titan_shield", shield_mark), ("titan_crit", crit_mark)):
        with open(os.path.join(out, "occupant", name + ".svg"), "w", encoding="utf-8") as f:
            f.write(draw())


if __name__ == "__main__":
    main()

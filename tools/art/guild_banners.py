#!/usr/bin/env python3
"""Draws the parts of a guild banner: the shield, its patterns and its emblems. Every part is drawn in white and
pale greys under the one ink outline, so that the game tints it with the guild's colours: the shield and the
roundel behind the emblem take the primary colour, the pattern the secondary one and the emblem its own.

- the shield: a heater shield with a raised rim and a lit upper left;
- the patterns: a chevron, a pale, quarters, a bend and a saltire, each cut to the shield's field;
- the emblems, each on its roundel: a watchtower, a stag's head, a lantern, crossed keys and an anvil.

    python3 tools/art/guild_banners.py content/art/guilds
    python3 tools/art/guild_banners.py content/art/guilds --sheet /tmp/banners.png   (also a contact sheet)

The sheet shows banners as the game composes them, at the size of a guild list row and of the guild's header.
"""
import base64
import os
import subprocess
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from ink import INK, defs  # noqa: E402

SHIELD = "M20,18 H236 V146 C236 220 182 266 128 286 C74 266 20 220 20 146 Z"
FIELD = "M34,32 H222 V146 C222 210 176 250 128 268 C80 250 34 210 34 146 Z"
SHIELD_DEFS = defs(seed=11, grain=0.9, drop=(3.0, 2.0, 3.5), shade=(5.0, 5.0, 6.0, 4.0, 5.0))
ICON_DEFS = defs(seed=13, grain=1.1, drop=(2.2, 1.6, 2.6), shade=(3.6, 3.6, 4.2, 3.0, 3.4))
PALE, SHADOW = "#FFFFFF", "#D9D4CC"


def shield_svg(comment, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="256" height="300" viewBox="0 0 256 300">\n'
            f'{SHIELD_DEFS}\n<!-- {comment} -->\n{body}</svg>\n')


def icon_svg(comment, body, drop=True):
    inner = f'<g filter="url(#drop)">{body}</g>' if drop else body
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="160" height="160" viewBox="0 0 160 160">\n'
            f'{ICON_DEFS}\n<!-- {comment} -->\n{inner}</svg>\n')


def part(d, width=6, fill=PALE):
    return (f'<path d="{d}" fill="{fill}" filter="url(#shade)"/>\n'
            f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="{width}" stroke-linejoin="round" '
            f'stroke-linecap="round"/>\n')


def shield():
    b = '<g filter="url(#drop)"><g filter="url(#grain)">'
    b += (f'<linearGradient id="lit" x1="0" y1="0" x2="0.8" y2="1"><stop offset="0" stop-color="#FFFFFF"/>'
          f'<stop offset="1" stop-color="#CFC8BC"/></linearGradient>')
    b += f'<path d="{SHIELD}" fill="url(#lit)" filter="url(#shade)"/>\n'
    # The rim: a raised band round the field, darker on its lower right.
    b += f'<path d="{FIELD}" fill="none" stroke="{SHADOW}" stroke-width="6"/>\n'
    b += f'<path d="{FIELD}" fill="none" stroke="{INK}" stroke-opacity="0.55" stroke-width="3"/>\n'
    b += f'<path d="{SHIELD}" fill="none" stroke="{INK}" stroke-width="10" stroke-linejoin="round"/>\n'
    # Rivets on the rim and a sheen across the upper left.
    for x, y in ((27, 25), (229, 25), (27, 140), (229, 140), (128, 278)):
        b += f'<circle cx="{x}" cy="{y}" r="4" fill="{SHADOW}" stroke="{INK}" stroke-width="2.5"/>'
    b += '<path d="M46,44 H120 C90,60 66,90 54,130 H46 Z" fill="#FFFFFF" opacity="0.35"/>'
    b += '</g></g>\n'
    return shield_svg("The shield: white under its ink, it takes the guild's primary colour.", b)


PATTERNS = {
    "chevron": ("a chevron rising to the middle of the field",
                "M0,132 L128,36 L256,132 V186 L128,90 L0,186 Z"),
    "pale": ("a broad pale down the middle", "M94,0 H162 V300 H94 Z"),
    "quarters": ("the field quartered: upper left and lower right",
                 "M0,0 H128 V150 H0 Z M128,150 H256 V300 H128 Z"),
    "bend": ("a bend from the upper left to the lower right", "M0,46 L46,0 L256,210 V300 H220 L0,80 Z"),
    "saltire": ("a saltire, two bands crossed",
                "M0,20 L30,0 L128,118 L226,0 L256,20 L152,146 L256,272 L226,300 L128,176 L30,300 L0,272 L104,146 Z"),
}


def pattern(name):
    comment, d = PATTERNS[name]
    b = f'<clipPath id="field"><path d="{FIELD}"/></clipPath>'
    b += '<g clip-path="url(#field)"><g filter="url(#grain)">'
    b += f'<path d="{d}" fill="{PALE}" filter="url(#shade)"/>'
    b += f'<path d="{d}" fill="none" stroke="{INK}" stroke-opacity="0.6" stroke-width="4" stroke-linejoin="round"/>'
    b += '</g></g>\n'
    return shield_svg(f"The pattern: {comment}; it takes the guild's secondary colour.", b)


ROUNDEL = "M80,10 C119,10 150,41 150,80 C150,119 119,150 80,150 C41,150 10,119 10,80 C10,41 41,10 80,10 Z"


def roundel(comment, d=ROUNDEL):
    b = part(d, 7)
    b += '<circle cx="80" cy="80" r="58" fill="none" stroke="#FFFFFF" stroke-opacity="0.6" stroke-width="3"/>'
    return icon_svg(f"{comment}: the plate behind the emblem, in the primary colour.", b)


def emblem(comment, body):
    return icon_svg(f"{comment}: white under its ink, it takes the emblem's colour.",
                    f'<g filter="url(#grain)">{body}</g>')


def tower():
    b = part("M54,134 L58,66 H102 L106,134 Z", 6)
    b += part("M48,70 V40 H62 V52 H74 V40 H86 V52 H98 V40 H112 V70 Z", 6)
    b += part("M70,134 V112 C70,104 90,104 90,112 V134 Z", 4, fill=SHADOW)
    b += part("M75,84 C75,78 85,78 85,84 V94 H75 Z", 3.5, fill=SHADOW)
    b += f'<path d="M44,136 H116" stroke="{INK}" stroke-width="7" stroke-linecap="round"/>'
    return emblem("A watchtower with a gate and a lit window", b)


def stag():
    b = ''
    for s in (1, -1):
        x = lambda v: 80 + s * v  # noqa: E731
        b += (f'<path d="M{x(12)},70 C{x(20)},50 {x(22)},36 {x(36)},22 M{x(20)},48 L{x(38)},44 M{x(26)},36 '
              f'L{x(22)},20" fill="none" stroke="{INK}" stroke-width="14" stroke-linecap="round"/>')
        b += (f'<path d="M{x(12)},70 C{x(20)},50 {x(22)},36 {x(36)},22 M{x(20)},48 L{x(38)},44 M{x(26)},36 '
              f'L{x(22)},20" fill="none" stroke="{PALE}" stroke-width="6" stroke-linecap="round"/>')
    b += part("M80,138 C66,138 58,118 60,100 C48,98 40,88 42,78 C54,80 62,82 66,86 C70,80 76,76 80,76 "
              "C84,76 90,80 94,86 C98,82 106,80 118,78 C120,88 112,98 100,100 C102,118 94,138 80,138 Z", 6)
    b += f'<circle cx="71" cy="104" r="4.5" fill="{INK}"/><circle cx="89" cy="104" r="4.5" fill="{INK}"/>'
    b += part("M73,128 C73,122 87,122 87,128 C87,134 73,134 73,128 Z", 3, fill=SHADOW)
    return emblem("A stag's head with branching antlers", b)


def lantern():
    b = f'<path d="M80,16 V30" stroke="{INK}" stroke-width="6" stroke-linecap="round"/>'
    b += part("M72,18 C72,8 88,8 88,18", 5, fill="none")
    b += part("M58,40 L66,30 H94 L102,40 Z", 5)
    b += part("M56,40 H104 L98,118 H62 Z", 6, fill=SHADOW)
    b += part("M70,52 H90 L87,106 H73 Z", 4)
    b += part("M80,64 C88,76 88,88 80,96 C72,88 72,76 80,64 Z", 3)
    b += part("M54,118 H106 L100,134 H60 Z", 5)
    return emblem("A lantern with a flame in its glass", b)


def keys():
    b = ''
    for s in (1, -1):
        rot = 40 * s
        b += f'<g transform="rotate({rot} 80 80)">'
        b += part("M74,40 H86 V122 L96,122 V132 H86 V140 H74 Z", 5)
        b += part("M80,12 C94,12 102,22 102,32 C102,44 92,50 80,50 C68,50 58,44 58,32 C58,22 66,12 80,12 Z "
                  "M80,24 C74,24 70,28 70,32 C70,36 74,40 80,40 C86,40 90,36 90,32 C90,28 86,24 80,24 Z", 5)
        b += '</g>'
    return emblem("Two keys crossed", b)


def anvil():
    b = part("M34,58 H118 C126,58 134,52 138,46 C140,62 130,74 116,76 L106,78 C102,90 96,96 96,104 H64 "
             "C64,96 58,90 54,78 L44,76 C36,74 32,66 34,58 Z", 6)
    b += part("M58,104 H102 L112,132 H48 Z", 6, fill=SHADOW)
    b += f'<path d="M50,64 H112" stroke="#FFFFFF" stroke-opacity="0.8" stroke-width="4" stroke-linecap="round"/>'
    b += part("M78,22 L86,40 L80,38 L74,46 L76,30 L70,32 Z", 3)
    return emblem("An anvil with a spark above it", b)


ICONS = {"tower": tower, "stag": stag, "lantern": lantern, "keys": keys, "anvil": anvil}


def write(folder):
    folder = Path(folder)
    files = {"banner_base.svg": (shield(), (256, 300))}
    for name in PATTERNS:
        files[f"pattern_{name}.svg"] = (pattern(name), (256, 300))
    for name, draw in ICONS.items():
        files[f"icon_{name}.svg"] = (draw(), (160, 160))
        files[f"icon_{name}_fill.svg"] = (roundel(f"The roundel of the {name}"), (160, 160))
    manifest = ["# Guild banners, drawn by tools/art/guild_banners.py: the shield, its patterns and each emblem with",
                "# its roundel, all in white under the ink, take the guild's colours in the game.", "images:"]
    for file, (text, (w, h)) in files.items():
        (folder / file).write_text(text)
        manifest.append(f"  - {{file: {file}, size: [{w}, {h}]}}")
    (folder / "manifest.yaml").write_text("\n".join(manifest) + "\n")


def tint(href, colour, x, y, w, h):
    r, g, b = (int(colour[i:i + 2], 16) / 255 for i in (1, 3, 5))
    fid = f"t{abs(hash((href, colour))) % 10**8}"
    return (f'<filter id="{fid}" color-interpolation-filters="sRGB"><feColorMatrix type="matrix" '
            f'values="{r:.3f} 0 0 0 0  0 {g:.3f} 0 0 0  0 0 {b:.3f} 0 0  0 0 0 1 0"/></filter>'
            f'<image href="data:image/svg+xml;base64,{base64.b64encode(Path(href).read_bytes()).decode()}" x="{x}" y="{y}" width="{w}" height="{h}" filter="url(#{fid})"/>')


def sheet(folder, out):
    """The banners of the feature's first entries and of a few mixes, at a list row's and at the header's size."""
    folder = Path(folder).resolve()
    mixes = [("chevron", "#B1411B", "#EAD9B0", "tower", "#2B1D14"), ("pale", "#578ECC", "#E3AD00", "stag", "#EAD9B0"),
             ("quarters", "#88BF5C", "#4A2F1E", "lantern", "#E3AD00"), ("bend", "#873ABD", "#EAD9B0", "keys", "#E3AD00"),
             ("saltire", "#4A2F1E", "#E3AD00", "anvil", "#EAD9B0"), ("chevron", "#578ECC", "#171321", "keys", "#EAD9B0"),
             ("bend", "#B1411B", "#171321", "anvil", "#E3AD00"), ("pale", "#88BF5C", "#EAD9B0", "tower", "#2B1D14")]
    body = ''
    for row, (w, h, gap) in enumerate(((104, 120, 24), (200, 230, 30))):
        y0 = 20 + row * 150
        for i, (pat, prim, sec, icon, ic) in enumerate(mixes if row == 0 else mixes[:4]):
            x = 20 + i * (w + gap)
            body += tint(f"{folder}/banner_base.svg", prim, x, y0, w, h)
            body += tint(f"{folder}/pattern_{pat}.svg", sec, x, y0, w, h)
            iw = w * 0.56
            ix, iy = x + (w - iw) / 2, y0 + h * 0.28
            body += tint(f"{folder}/icon_{icon}_fill.svg", prim, ix, iy, iw, iw)
            body += tint(f"{folder}/icon_{icon}.svg", ic, ix, iy, iw, iw)
    doc = (f'<svg xmlns="http://www.w3.org/2000/svg" width="1080" height="420" viewBox="0 0 1080 420">'
           f'<rect width="1080" height="420" fill="#EAD9B0"/>{body}</svg>')
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False) as f:
        f.write(doc)
    subprocess.run(["rsvg-convert", "-o", out, f.name], check=True)
    os.unlink(f.name)


if __name__ == "__main__":
    write(sys.argv[1])
    if len(sys.argv) > 3 and sys.argv[2] == "--sheet":
        sheet(sys.argv[1], sys.argv[3])

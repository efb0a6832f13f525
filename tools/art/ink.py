"""The ink and light every drawing shares: the warm outline's colour and the filters that give a shape its grain,
its soft drop shadow and its inner shadow and rim lit from the upper left.

A picture's scripts differ only in the filters' sizes, which follow the size the picture is drawn at, so each passes
its own and adds its own extra filters or gradients after the shared ones:

    from ink import INK, defs
    DEFS = defs(grain=1.125, drop=(2.8, 2.4, 4.0), shade=(4.8, 5.6, 6.4, 4.0, 4.8), extra=[blur("glow", 6.4)])
"""

INK = "#2B1D14"
NIGHT = "#171321"
RIM = "#FFF4D6"


def blur(name, deviation, margin=50):
    """A plain blur filter, for glows and haze, reaching `margin` percent beyond its shape on each side."""
    return (f'<filter id="{name}" x="-{margin}%" y="-{margin}%" width="{100 + 2 * margin}%" height="{100 + 2 * margin}%">\n'
            f'    <feGaussianBlur stdDeviation="{deviation}"/>\n'
            f'  </filter>')


def drop_filter(deviation, dx, dy, opacity=0.5, number=lambda v: f"{v:g}"):
    """The soft drop shadow's filter, `drop`: the shape's blur of `deviation` moved right and down, in night blue.
    Its lines, indented for a `<defs>` block; `number` writes the sizes."""
    n = number
    return [
        '  <filter id="drop" x="-20%" y="-20%" width="150%" height="150%" color-interpolation-filters="sRGB">',
        f'    <feGaussianBlur in="SourceAlpha" stdDeviation="{n(deviation)}"/>',
        f'    <feOffset dx="{n(dx)}" dy="{n(dy)}" result="blur"/>',
        f'    <feFlood flood-color="{NIGHT}" flood-opacity="{opacity:g}"/>',
        '    <feComposite in2="blur" operator="in"/>',
        '    <feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge>',
        '  </filter>',
    ]


def shade_filter(edge, up, down, opacity=0.5, number=lambda v: f"{v:g}"):
    """The inner shadow and rim, `shade`: the edge blurred by `edge`, a shadow of ink where it is moved `up` (to the
    left and up) and a rim of light where it is moved `down` (to the right and down). Lines as `drop_filter`'s."""
    n = number
    return [
        '  <filter id="shade" x="-5%" y="-5%" width="110%" height="110%" color-interpolation-filters="sRGB">',
        f'    <feGaussianBlur in="SourceAlpha" stdDeviation="{n(edge)}" result="blur"/>',
        f'    <feOffset in="blur" dx="-{n(up[0])}" dy="-{n(up[1])}" result="up"/>',
        '    <feComposite in="SourceAlpha" in2="up" operator="out" result="lowEdge"/>',
        f'    <feFlood flood-color="{INK}" flood-opacity="{opacity:g}"/>',
        '    <feComposite in2="lowEdge" operator="in" result="shadow"/>',
        f'    <feOffset in="blur" dx="{n(down[0])}" dy="{n(down[1])}" result="down"/>',
        '    <feComposite in="SourceAlpha" in2="down" operator="out" result="highEdge"/>',
        f'    <feFlood flood-color="{RIM}" flood-opacity="0.55"/>',
        '    <feComposite in2="highEdge" operator="in" result="rim"/>',
        '    <feMerge><feMergeNode in="SourceGraphic"/><feMergeNode in="shadow"/><feMergeNode in="rim"/></feMerge>',
        '  </filter>',
    ]


def badge():
    """The drop shadow and the inner shadow and rim of the shop's and the tournaments' badges, a shade lighter than
    the board's."""
    return "\n".join(drop_filter(2.5, 2, 3, opacity=0.45) + shade_filter(3, (3, 4), (3, 3.5), opacity=0.45))


def defs(seed=7, grain=1.125, speck=(1.3, -0.62), drop=(2.8, 2.4, 4.0), shade=(4.8, 5.6, 6.4, 4.0, 4.8), places=1,
         extra=()):
    """The shared `<defs>` block.

    grain: the noise's base frequency, finer for smaller pictures; speck: the specks' alpha gain and offset;
    drop: the drop shadow's blur, then its offset right and down; shade: the edge blur, the shadow's offset up and to
    the left, then the rim's offset down and to the right; places: the decimals the sizes are written with.
    """
    n = lambda v: f"{v:.{places}f}"
    blur_d, dx, dy = drop
    edge, up_x, up_y, down_x, down_y = shade
    body = [
        '<defs>',
        '  <filter id="grain" x="-10%" y="-10%" width="120%" height="120%" color-interpolation-filters="sRGB">',
        f'    <feTurbulence type="fractalNoise" baseFrequency="{grain:.3f}" numOctaves="2" seed="{seed}" result="noise"/>',
        '    <feColorMatrix in="noise" type="matrix" values="0 0 0 0 0.17  0 0 0 0 0.11  0 0 0 0 0.08  '
        f'{speck[0]:g} 0 0 0 {speck[1]:g}" result="speck"/>',
        '    <feComposite in="speck" in2="SourceAlpha" operator="in" result="specks"/>',
        '    <feMerge><feMergeNode in="SourceGraphic"/><feMergeNode in="specks"/></feMerge>',
        '  </filter>',
    ]
    body += drop_filter(blur_d, dx, dy, number=n) + shade_filter(edge, (up_x, up_y), (down_x, down_y), number=n)
    body += [f'  {e}' for e in extra]
    body.append('</defs>')
    return '\n'.join(body)

#!/usr/bin/env python3
"""Writes the small looks of this folder that the LUT Manager demo browses.

Each look is a function from (r, g, b) in 0..1 to a graded colour; the .cube files list red
fastest, the .3dl file blue fastest with 12-bit codes. Run it from anywhere: it writes beside
itself. warm-look.cube is older and kept as it is.
"""
import math
import os

N = 17
HERE = os.path.dirname(os.path.abspath(__file__))


def clamp(v):
    return min(1.0, max(0.0, v))


def luma(r, g, b):
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def cool(r, g, b):
    return (r * 0.85, g * 0.97 + 0.02, b * 1.05 + 0.06)


def mono(r, g, b):
    y = luma(r, g, b)
    y = y * y * (3 - 2 * y)  # a gentle S-curve
    return (y * 1.02, y, y * 0.94)


def teal_orange(r, g, b):
    y = luma(r, g, b)
    t = clamp((y - 0.2) / 0.6)
    shadow, light = (0.0, 0.35, 0.42), (1.0, 0.62, 0.3)
    tint = [shadow[i] + (light[i] - shadow[i]) * t for i in range(3)]
    return tuple(0.6 * c + 0.4 * tint[i] * (0.3 + y) for i, c in enumerate((r, g, b)))


def faded(r, g, b):
    return tuple(0.08 + 0.84 * math.pow(c, 0.9) for c in (r * 1.03, g, b * 0.95))


def night(r, g, b):
    y = luma(r, g, b)
    return (y * 0.35, y * 0.55, y * 0.9 + 0.04)


def grid():
    step = 1.0 / (N - 1)
    return [i * step for i in range(N)]


def write_cube(name, title, look):
    lines = ['TITLE "%s"' % title, "LUT_3D_SIZE %d" % N, ""]
    for b in grid():
        for g in grid():
            for r in grid():
                lines.append("%.6f %.6f %.6f" % tuple(clamp(v) for v in look(r, g, b)))
    write(name, "\n".join(lines) + "\n")


def write_3dl(name, look):
    lines = [" ".join(str(i * 1023 // (N - 1)) for i in range(N))]
    for r in grid():
        for g in grid():
            for b in grid():
                lines.append("%d %d %d" % tuple(round(clamp(v) * 4095) for v in look(r, g, b)))
    write(name, "\n".join(lines) + "\n")


def write(name, text):
    path = os.path.join(HERE, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as out:
        out.write(text)


write_cube("cool-look.cube", "Huemill demo cool look", cool)
write_cube("mono-look.cube", "Huemill demo monochrome", mono)
write_cube("teal-orange.cube", "Huemill demo teal and orange", teal_orange)
write_3dl("faded-film.3dl", faded)
write_cube("night/moonlight.cube", "Huemill demo moonlight", night)

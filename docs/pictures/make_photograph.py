#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Draws the photograph of the README: three balls on a chequered floor under
a blue sky, ray traced with shadows and a mirror ball, written as a PPM
picture (ImageMagick's convert makes the JPEG the README converts).

    docs/pictures/make_photograph.py WIDTH HEIGHT > photograph.ppm
"""
import math
import sys


def normalise(v):
    length = math.sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2])
    return (v[0] / length, v[1] / length, v[2] / length)


def dot(a, b):
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]


SUN = normalise((-0.5, 0.8, -0.45))
# centre, radius, colour, mirror
BALLS = [
    ((-1.25, 0.75, 1.2), 0.75, (0.85, 0.12, 0.08), False),
    ((1.35, 0.65, 1.7), 0.65, (0.12, 0.25, 0.85), False),
    ((0.1, 0.45, 0.1), 0.45, (0.9, 0.9, 0.9), True),
]


def hit_ball(origin, direction):
    nearest = None
    for ball in BALLS:
        centre, radius = ball[0], ball[1]
        oc = (origin[0] - centre[0], origin[1] - centre[1], origin[2] - centre[2])
        b = dot(oc, direction)
        c = dot(oc, oc) - radius * radius
        disc = b * b - c
        if disc < 0:
            continue
        t = -b - math.sqrt(disc)
        if t > 1e-4 and (nearest is None or t < nearest[0]):
            nearest = (t, ball)
    return nearest


def sky(direction):
    up = max(direction[1], 0.0)
    top = (0.10, 0.30, 0.75)
    horizon = (0.75, 0.85, 0.95)
    k = up ** 0.6
    colour = [horizon[i] * (1 - k) + top[i] * k for i in range(3)]
    glow = max(dot(direction, SUN), 0.0)
    sun = glow ** 400 * 3 + glow ** 12 * 0.25
    return [min(colour[i] + sun, 1.0) for i in range(3)]


def shade(origin, direction, depth):
    ball = hit_ball(origin, direction)
    floor_t = -origin[1] / direction[1] if direction[1] < -1e-6 else None
    if ball is not None and (floor_t is None or ball[0] < floor_t):
        t, (centre, radius, colour, mirror) = ball
        point = tuple(origin[i] + direction[i] * t for i in range(3))
        normal = normalise(tuple(point[i] - centre[i] for i in range(3)))
        if mirror and depth < 3:
            reflected = normalise(tuple(direction[i] - 2 * dot(direction, normal) * normal[i] for i in range(3)))
            seen = shade(point, reflected, depth + 1)
            return [0.15 * colour[i] + 0.8 * seen[i] for i in range(3)]
        lit = max(dot(normal, SUN), 0.0)
        if hit_ball(point, SUN) is not None:
            lit = 0.0
        half = normalise(tuple(SUN[i] - direction[i] for i in range(3)))
        shine = max(dot(normal, half), 0.0) ** 60 * (1 if lit > 0 else 0)
        return [min(colour[i] * (0.18 + 0.85 * lit) + 0.6 * shine, 1.0) for i in range(3)]
    if floor_t is not None:
        point = tuple(origin[i] + direction[i] * floor_t for i in range(3))
        square = (math.floor(point[0] * 0.9) + math.floor(point[2] * 0.9)) % 2
        colour = (0.25, 0.55, 0.2) if square else (0.85, 0.82, 0.7)
        lit = 0.35 if hit_ball(point, SUN) is not None else 1.0
        fog = min(floor_t / 30.0, 1.0)
        horizon = sky((direction[0], 0.0, direction[2]))
        return [colour[i] * (0.25 + 0.7 * lit) * (1 - fog) + horizon[i] * fog for i in range(3)]
    return sky(direction)


def main():
    width, height = int(sys.argv[1]), int(sys.argv[2])
    eye = (0.0, 1.2, -2.6)
    out = sys.stdout.buffer
    out.write(b"P6 %d %d 255\n" % (width, height))
    for y in range(height):
        row = bytearray()
        for x in range(width):
            u = (x + 0.5) / width * 2 - 1
            v = 1 - (y + 0.5) / height * 2
            direction = normalise((u * 0.9, v * 0.9 * height / width - 0.12, 1.0))
            colour = shade(eye, direction, 0)
            row += bytes(int(255 * min(max(c, 0.0), 1.0) ** (1 / 1.6) + 0.5) for c in colour)
        out.write(bytes(row))


main()

#!/usr/bin/python3
"""Draws every picture of the embedded group "BinaryData" (38 PNG, 129 SVG) from one palette.

Run from anywhere (Debian's own python3, not a pyenv one):

    apt-get install python3-pil python3-fonttools librsvg2-bin
    /usr/bin/python3 tools/art/make_art.py                # writes resources/BinaryData/*.svg|*.png
    /usr/bin/python3 tools/art/make_art.py --sheet-only   # only the two sheets below

Besides the pictures it writes, outside the group and not committed:
  build/art-contact-sheet.png  every picture with its name and size, so the set can be looked at at once;
  build/art-mock-editor.png    the main pictures at their layout places on the 1000 x 1000 root.

Everything is reproducible: star fields use fixed seeds, text is turned into outlines from the
embedded Orbitron and Montserrat files, and PNGs are rasterised from SVG by rsvg-convert.

Sizes: a picture's width and height are in the units of the 1000 x 1000 editor root, taken from
the layout entry that shows it, so its aspect matches that entry. Raster pictures are drawn at one
pixel per unit, small ones at two or more. SVG files keep those units as their view box.
"""

import argparse
import io
import math
import os
import random
import subprocess
import sys
import tempfile

from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont
from PIL import Image, ImageDraw, ImageFont

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "resources", "BinaryData")
SHEET = os.path.join(ROOT, "build", "art-contact-sheet.png")
MOCK = os.path.join(ROOT, "build", "art-mock-editor.png")

# ---------------------------------------------------------------------------------------------
# Palette (the colour table of the asset scheme)

BG0 = (15, 5, 10)
BG1 = (30, 8, 40)
PANEL = (35, 20, 40)
PANEL_HI = (52, 30, 62)
PANEL_LO = (22, 10, 28)
FRAME = (120, 80, 120)
DIVIDER = (60, 40, 80)
ACCENT = (190, 50, 190)
ACCENT_HI = (222, 96, 222)
ACCENT_LO = (120, 30, 120)
TEXT = (215, 219, 246)

STROKE = 2.0  # glyph stroke width in root units, the same across the set
CORNER = 4.0  # corner radius in root units


def rgb(c):
    return "rgb(%d,%d,%d)" % tuple(c[:3])


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def f(v):
    """Short, stable number text for SVG."""
    s = ("%.2f" % v).rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


# ---------------------------------------------------------------------------------------------
# Text as outlines

class Face:
    def __init__(self, path):
        self.font = TTFont(path)
        self.glyphs = self.font.getGlyphSet()
        self.cmap = self.font.getBestCmap()
        self.upm = self.font["head"].unitsPerEm
        os2 = self.font["OS/2"]
        self.cap = getattr(os2, "sCapHeight", 0) or int(self.upm * 0.7)
        self.hmtx = self.font["hmtx"]

    def width(self, text, size, tracking=0.0):
        s = size / self.upm
        w = 0.0
        for ch in text:
            g = self.cmap.get(ord(ch))
            if g:
                w += self.hmtx[g][0] * s
        return w + tracking * max(0, len(text) - 1)

    def path(self, text, x, baseline, size, tracking=0.0, anchor="start"):
        s = size / self.upm
        if anchor == "middle":
            x -= self.width(text, size, tracking) / 2
        elif anchor == "end":
            x -= self.width(text, size, tracking)
        parts = []
        for ch in text:
            g = self.cmap.get(ord(ch))
            if not g:
                continue
            pen = SVGPathPen(self.glyphs, ntos=f)
            self.glyphs[g].draw(TransformPen(pen, (s, 0, 0, -s, x, baseline)))
            parts.append(pen.getCommands())
            x += self.hmtx[g][0] * s + tracking
        return " ".join(p for p in parts if p)

    def centred(self, text, cx, cy, size, tracking=0.0):
        """Outline of capitals centred on (cx, cy)."""
        return self.path(text, cx, cy + self.cap * size / self.upm / 2, size, tracking, "middle")


FACES = {}


def face(name):
    if name not in FACES:
        FACES[name] = Face(os.path.join(OUT, name))
    return FACES[name]


# ---------------------------------------------------------------------------------------------
# SVG building blocks

class Svg:
    """A picture in root units; defs get ids unique within the picture."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.body = []
        self.n = 0

    def uid(self, p):
        self.n += 1
        return "%s%d" % (p, self.n)

    def add(self, s):
        self.body.append(s)

    def lin(self, stops, x1, y1, x2, y2):
        i = self.uid("g")
        st = "".join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (f(o), rgb(c), f(a))
                     for o, c, a in stops)
        self.defs.append('<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%s" y1="%s" '
                         'x2="%s" y2="%s">%s</linearGradient>' % (i, f(x1), f(y1), f(x2), f(y2), st))
        return "url(#%s)" % i

    def rad(self, stops, cx, cy, r, sx=1.0, sy=1.0):
        i = self.uid("r")
        st = "".join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (f(o), rgb(c), f(a))
                     for o, c, a in stops)
        tr = ""
        if sx != 1.0 or sy != 1.0:
            tr = ' gradientTransform="translate(%s %s) scale(%s %s) translate(%s %s)"' % (
                f(cx), f(cy), f(sx), f(sy), f(-cx), f(-cy))
        self.defs.append('<radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="%s" cy="%s" r="%s"%s>'
                         '%s</radialGradient>' % (i, f(cx), f(cy), f(r), tr, st))
        return "url(#%s)" % i

    def blur(self, sd):
        """Only for pictures that become PNG: JUCE's SVG reader ignores filters."""
        i = self.uid("b")
        self.defs.append('<filter id="%s" x="-50%%" y="-50%%" width="200%%" height="200%%">'
                         '<feGaussianBlur stdDeviation="%s"/></filter>' % (i, f(sd)))
        return "url(#%s)" % i

    def text(self):
        d = "<defs>%s</defs>" % "".join(self.defs) if self.defs else ""
        return ('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s">\n'
                '%s\n%s\n</svg>\n' % (f(self.w), f(self.h), f(self.w), f(self.h), d, "\n".join(self.body)))


def paint(fill=None, stroke=None, sw=None, fo=None, so=None, extra=""):
    a = []
    a.append('fill="%s"' % (fill if isinstance(fill, str) else rgb(fill)) if fill is not None else 'fill="none"')
    if fo is not None:
        a.append('fill-opacity="%s"' % f(fo))
    if stroke is not None:
        a.append('stroke="%s"' % (stroke if isinstance(stroke, str) else rgb(stroke)))
        a.append('stroke-width="%s"' % f(sw if sw is not None else STROKE))
        if so is not None:
            a.append('stroke-opacity="%s"' % f(so))
        a.append('stroke-linecap="round" stroke-linejoin="round"')
    return " ".join(a) + (" " + extra if extra else "")


def rrect(x, y, w, h, r, **kw):
    r = max(0.0, min(r, w / 2, h / 2))
    return '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" ry="%s" %s/>' % (
        f(x), f(y), f(w), f(h), f(r), f(r), paint(**kw))


def circle(cx, cy, r, **kw):
    return '<circle cx="%s" cy="%s" r="%s" %s/>' % (f(cx), f(cy), f(r), paint(**kw))


def ellipse(cx, cy, rx, ry, **kw):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" %s/>' % (f(cx), f(cy), f(rx), f(ry), paint(**kw))


def path(d, **kw):
    return '<path d="%s" %s/>' % (d, paint(**kw))


def line(x1, y1, x2, y2, **kw):
    return path("M%s %sL%s %s" % (f(x1), f(y1), f(x2), f(y2)), **kw)


def poly(pts, close=True):
    d = "M" + "L".join("%s %s" % (f(x), f(y)) for x, y in pts)
    return d + ("Z" if close else "")


# ---------------------------------------------------------------------------------------------
# States of a button or toggle.  Each state differs from every other in fill, frame and glyph.

STATES = {
    #            body fill           fill a  frame      frame a  glyph colour  glyph a  glow  inset
    "off":      (PANEL,              0.55,   FRAME,     0.55,    TEXT,         0.40,    0.0,  0),
    "hover":    (PANEL_HI,           0.85,   TEXT,      0.80,    TEXT,         0.85,    0.0,  0),
    "pressed":  (PANEL_LO,           0.95,   FRAME,     0.90,    TEXT,         0.62,    0.0,  1),
    "on":       (ACCENT,             0.85,   ACCENT_HI, 0.90,    TEXT,         1.00,    0.35, 0),
    "onhover":  (ACCENT_HI,          0.90,   TEXT,      1.00,    (255, 255, 255), 1.00, 0.50, 0),
    "onpressed": (ACCENT_LO,         0.95,   ACCENT,    0.90,    TEXT,         0.85,    0.20, 1),
}


def glow(svg, x, y, w, h, r, amount, colour=ACCENT):
    """A soft halo from stacked translucent outlines (JUCE draws no SVG filters)."""
    if amount <= 0:
        return
    for k, a in ((3.0, 0.10), (2.0, 0.16), (1.0, 0.26)):
        svg.add(rrect(x - k, y - k, w + 2 * k, h + 2 * k, r + k, stroke=colour, sw=1.4, so=a * amount / 0.35))


def body(svg, state, x, y, w, h, r):
    """Draws the plate of a button; returns (glyph colour, glyph alpha, vertical glyph shift)."""
    fill, fa, frame, fra, gc, ga, gl, inset = STATES[state]
    glow(svg, x, y, w, h, r, gl)
    top = mix(fill, (255, 255, 255), 0.10) if not inset else mix(fill, (0, 0, 0), 0.35)
    bot = mix(fill, (0, 0, 0), 0.25) if not inset else mix(fill, (255, 255, 255), 0.06)
    g = svg.lin([(0, top, fa), (1, bot, fa)], 0, y, 0, y + h)
    svg.add(rrect(x, y, w, h, r, fill=g, stroke=frame, sw=1.2, so=fra))
    if inset:
        svg.add(path("M%s %sL%s %s" % (f(x + r), f(y + 1.3), f(x + w - r), f(y + 1.3)),
                     stroke=(0, 0, 0), sw=1.4, so=0.55))
    else:
        svg.add(path("M%s %sL%s %s" % (f(x + r), f(y + 0.9), f(x + w - r), f(y + 0.9)),
                     stroke=(255, 255, 255), sw=0.6, so=0.18))
    return gc, ga, (0.8 if inset else 0.0)


# ---------------------------------------------------------------------------------------------
# Glyphs: strokes in a unit box (0..1) scaled into (x, y, s).  Each returns path data strings.

def g_cursor(x, y, s):
    p = [(0.30, 0.14), (0.30, 0.82), (0.46, 0.67), (0.58, 0.90), (0.68, 0.85), (0.56, 0.62), (0.78, 0.62)]
    return [poly([(x + a * s, y + b * s) for a, b in p])]


def g_pencil(x, y, s):
    pts = [(0.22, 0.80), (0.26, 0.64), (0.66, 0.24), (0.78, 0.36), (0.38, 0.76)]
    d = [poly([(x + a * s, y + b * s) for a, b in pts])]
    d.append(poly([(x + 0.58 * s, y + 0.32 * s), (x + 0.70 * s, y + 0.44 * s)], False))
    return d


def g_velocity(x, y, s):
    d = []
    for i, hgt in enumerate((0.25, 0.42, 0.58, 0.72)):
        cx = x + (0.24 + i * 0.17) * s
        d.append(poly([(cx, y + 0.82 * s), (cx, y + (0.82 - hgt) * s)], False))
        d.append("M%s %sA%s %s 0 1 0 %s %sA%s %s 0 1 0 %s %sZ" % (
            f(cx - 0.035 * s), f(y + (0.82 - hgt) * s), f(0.035 * s), f(0.035 * s), f(cx + 0.035 * s),
            f(y + (0.82 - hgt) * s), f(0.035 * s), f(0.035 * s), f(cx - 0.035 * s), f(y + (0.82 - hgt) * s)))
    return d


def g_legato(x, y, s):
    """Two notes joined end to start under a slur."""
    return [rr_d(x + 0.12 * s, y + 0.56 * s, 0.38 * s, 0.16 * s, 0.03 * s),
            rr_d(x + 0.50 * s, y + 0.40 * s, 0.38 * s, 0.16 * s, 0.03 * s),
            "M%s %sQ%s %s %s %s" % (f(x + 0.18 * s), f(y + 0.40 * s), f(x + 0.40 * s), f(y + 0.14 * s),
                                   f(x + 0.64 * s), f(y + 0.26 * s))]


def g_staccato(x, y, s):
    """Three short notes with gaps between them."""
    return [rr_d(x + (0.12 + i * 0.27) * s, y + (0.62 - i * 0.14) * s, 0.16 * s, 0.14 * s, 0.03 * s)
            for i in range(3)]


def g_arrow(x, y, s, right=True):
    if right:
        return [poly([(x + 0.36 * s, y + 0.22 * s), (x + 0.66 * s, y + 0.5 * s), (x + 0.36 * s, y + 0.78 * s)], False)]
    return [poly([(x + 0.64 * s, y + 0.22 * s), (x + 0.34 * s, y + 0.5 * s), (x + 0.64 * s, y + 0.78 * s)], False)]


def g_undo(x, y, s, redo=False):
    """A U-turn arrow: back along the top, round, and home along the bottom."""
    k = -1 if redo else 1
    X = lambda u: x + (0.5 + k * (u - 0.5)) * s
    Y = lambda v: y + v * s
    d = "M%s %sL%s %sA%s %s 0 0 %d %s %sL%s %s" % (f(X(0.24)), f(Y(0.36)), f(X(0.60)), f(Y(0.36)),
                                                   f(0.2 * s), f(0.2 * s), 1 if k > 0 else 0, f(X(0.60)),
                                                   f(Y(0.76)), f(X(0.38)), f(Y(0.76)))
    head = poly([(X(0.38), Y(0.22)), (X(0.24), Y(0.36)), (X(0.38), Y(0.50))], False)
    return [d, head]


def g_cross(x, y, s, k=0.3):
    return [poly([(x + k * s, y + k * s), (x + (1 - k) * s, y + (1 - k) * s)], False),
            poly([(x + (1 - k) * s, y + k * s), (x + k * s, y + (1 - k) * s)], False)]


def g_folder(x, y, s):
    return [poly([(x + 0.16 * s, y + 0.30 * s), (x + 0.40 * s, y + 0.30 * s), (x + 0.47 * s, y + 0.38 * s),
                  (x + 0.84 * s, y + 0.38 * s), (x + 0.84 * s, y + 0.74 * s), (x + 0.16 * s, y + 0.74 * s)])]


def g_play(x, y, s):
    return [poly([(x + 0.36 * s, y + 0.24 * s), (x + 0.74 * s, y + 0.5 * s), (x + 0.36 * s, y + 0.76 * s)])]


def g_quantize(x, y, s):
    """A note block pulled onto a grid line."""
    return [poly([(x + 0.74 * s, y + 0.16 * s), (x + 0.74 * s, y + 0.84 * s)], False),
            rr_d(x + 0.16 * s, y + 0.40 * s, 0.30 * s, 0.20 * s, 0.04 * s),
            poly([(x + 0.52 * s, y + 0.50 * s), (x + 0.66 * s, y + 0.50 * s)], False),
            poly([(x + 0.59 * s, y + 0.43 * s), (x + 0.66 * s, y + 0.50 * s), (x + 0.59 * s, y + 0.57 * s)], False)]


def g_link(x, y, s):
    return [rr_d(x + 0.12 * s, y + 0.36 * s, 0.44 * s, 0.28 * s, 0.14 * s),
            rr_d(x + 0.44 * s, y + 0.36 * s, 0.44 * s, 0.28 * s, 0.14 * s)]


def g_lock(x, y, s, open_=False):
    shackle = "M%s %sL%s %sA%s %s 0 0 1 %s %sL%s %s" % (
        f(x + 0.34 * s), f(y + 0.46 * s), f(x + 0.34 * s), f(y + 0.32 * s), f(0.16 * s), f(0.16 * s),
        f(x + 0.66 * s), f(y + 0.32 * s), f(x + 0.66 * s), f(y + (0.40 if open_ else 0.46) * s))
    if open_:
        shackle = "M%s %sL%s %sA%s %s 0 0 1 %s %sL%s %s" % (
            f(x + 0.34 * s), f(y + 0.46 * s), f(x + 0.34 * s), f(y + 0.26 * s), f(0.16 * s), f(0.16 * s),
            f(x + 0.66 * s), f(y + 0.26 * s), f(x + 0.66 * s), f(y + 0.30 * s))
    return [shackle, rr_d(x + 0.26 * s, y + 0.46 * s, 0.48 * s, 0.36 * s, 0.05 * s)]


def g_power(x, y, s):
    return ["M%s %sA%s %s 0 1 0 %s %s" % (f(x + 0.34 * s), f(y + 0.32 * s), f(0.26 * s), f(0.26 * s),
                                          f(x + 0.66 * s), f(y + 0.32 * s)),
            poly([(x + 0.5 * s, y + 0.18 * s), (x + 0.5 * s, y + 0.50 * s)], False)]


def g_gear(x, y, s):
    cx, cy = x + 0.5 * s, y + 0.5 * s
    pts = []
    for i in range(16):
        a = i * math.pi / 8
        r = (0.36 if i % 2 == 0 else 0.27) * s
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return [poly(pts), circle_d(cx, cy, 0.11 * s)]


def g_overlaps(x, y, s):
    return [rr_d(x + 0.14 * s, y + 0.30 * s, 0.44 * s, 0.18 * s, 0.03 * s),
            rr_d(x + 0.40 * s, y + 0.52 * s, 0.46 * s, 0.18 * s, 0.03 * s),
            poly([(x + 0.66 * s, y + 0.14 * s), (x + 0.84 * s, y + 0.32 * s)], False),
            poly([(x + 0.84 * s, y + 0.14 * s), (x + 0.66 * s, y + 0.32 * s)], False)]


def g_division(x, y, s):
    return g_cross(x, y, s, 0.32)


def g_fork(x, y, s):
    return ["M%s %sL%s %sA%s %s 0 0 0 %s %sL%s %s" % (
        f(x + 0.36 * s), f(y + 0.14 * s), f(x + 0.36 * s), f(y + 0.46 * s), f(0.14 * s), f(0.14 * s),
        f(x + 0.64 * s), f(y + 0.46 * s), f(x + 0.64 * s), f(y + 0.14 * s)),
            poly([(x + 0.5 * s, y + 0.60 * s), (x + 0.5 * s, y + 0.88 * s)], False)]


def rr_d(x, y, w, h, r):
    return ("M%s %sL%s %sA%s %s 0 0 1 %s %sL%s %sA%s %s 0 0 1 %s %sL%s %sA%s %s 0 0 1 %s %sL%s %s"
            "A%s %s 0 0 1 %s %sZ" % (
                f(x + r), f(y), f(x + w - r), f(y), f(r), f(r), f(x + w), f(y + r), f(x + w), f(y + h - r),
                f(r), f(r), f(x + w - r), f(y + h), f(x + r), f(y + h), f(r), f(r), f(x), f(y + h - r),
                f(x), f(y + r), f(r), f(r), f(x + r), f(y)))


def circle_d(cx, cy, r):
    return "M%s %sA%s %s 0 1 0 %s %sA%s %s 0 1 0 %s %sZ" % (
        f(cx - r), f(cy), f(r), f(r), f(cx + r), f(cy), f(r), f(r), f(cx - r), f(cy))


def draw_glyph(svg, paths, colour, alpha, sw=STROKE, fill=False):
    for d in paths:
        if fill:
            svg.add(path(d, fill=colour, fo=alpha, stroke=colour, sw=sw * 0.5, so=alpha))
        else:
            svg.add(path(d, stroke=colour, sw=sw, so=alpha))


# ---------------------------------------------------------------------------------------------
# Registry of pictures: name -> (width, height in root units, pixel scale for PNG, builder)

PICTURES = {}


def picture(name, w, h, scale=1.0):
    def reg(fn):
        PICTURES[name] = (w, h, scale, fn)
        return fn
    return reg


def drawn(name, w, h, scale=1.0):
    """Registers a drawing function that paints into a fresh picture of the given size."""
    def reg(fn):
        def build():
            svg = Svg(w, h)
            fn(svg)
            return svg
        PICTURES[name] = (w, h, scale, build)
        return fn
    return reg


def icon_button(name, w, h, state, glyph, fill_glyph=False, pad=0.12, r=None):
    """A plate with a centred glyph; the plate leaves room for the glow."""
    @drawn(name, w, h)
    def build(svg):
        px, py = w * pad, h * pad
        bw, bh = w - 2 * px, h - 2 * py
        gc, ga, dy = body(svg, state, px, py, bw, bh, CORNER if r is None else r)
        s = min(bw, bh) * 0.92
        draw_glyph(svg, glyph(w / 2 - s / 2, h / 2 - s / 2 + dy, s), gc, ga, fill=fill_glyph)


# Icon buttons, one row per control: base name, size in root units, glyph, plate margin, and the
# file-name ending of each state drawn.
TOOL = {"Off": "off", "Hover": "hover", "On": "on"}
CLICK = {"Off": "off", "Hover": "hover", "Pressed": "pressed"}
lock_closed = lambda x, y, s: g_lock(x, y, s, False)
lock_open = lambda x, y, s: g_lock(x, y, s, True)
undo = lambda x, y, s: g_undo(x, y, s, False)
redo = lambda x, y, s: g_undo(x, y, s, True)
ICON_SETS = [
    # tool bar (35 x 35) and the spare tools of the same family
    ("Cursor", 35, 35, g_cursor, 0.12, TOOL),
    ("Pencil", 35, 35, g_pencil, 0.12, TOOL),
    ("VelocityBrush", 35, 35, g_velocity, 0.12, TOOL),
    ("LegatoBrush", 35, 35, g_legato, 0.12, TOOL),
    ("StaccatoBrush", 35, 35, g_staccato, 0.12, TOOL),
    ("DeleteOverlaps", 35, 35, g_overlaps, 0.12, TOOL),
    # undo and redo (22 x 21): on = a step is available, off = none, pressed = held
    ("ArpUndo", 22, 21, undo, 0.06, {"On": "on", "Off": "off", "Pressed": "pressed"}),
    ("ArpRedo", 22, 21, redo, 0.06, {"On": "on", "Off": "off", "Pressed": "pressed"}),
    # multiply switch of the length module (33 x 33)
    ("Division", 33, 33, g_division, 0.12, {"On": "on", "Off": "off", "OnHover": "onhover", "OffHover": "hover"}),
    # quantize button (25 x 25), a click button
    ("Quantize", 25, 25, g_quantize, 0.06, CLICK),
    # load button of the MIDI-file player (24.7 x 23.1): shows On while held
    ("FolderButton", 24.7, 23.1, g_folder, 0.05, {"Off": "off", "Hover": "hover", "On": "onpressed"}),
    # spare toggles
    ("Link", 30, 30, g_link, 0.12, TOOL),
    ("OscBypass", 21, 21, g_power, 0.06, TOOL),
    ("SettingsButton", 28, 26.4, g_gear, 0.06, TOOL),
]
for base, w, h, glyph, pad, states in ICON_SETS:
    for ending, state in states.items():
        icon_button(base + ending + ".svg", w, h, state, glyph, pad=pad)
for ending, state, glyph in (("Off", "off", lock_open), ("OffHover", "hover", lock_open), ("On", "on", lock_closed),
                             ("OnHover", "onhover", lock_closed)):
    icon_button("Lock" + ending + ".svg", 30, 30, state, glyph)


def word_button(name, w, h, state, word, size_k=0.42):
    @drawn(name, w, h)
    def build(svg):
        px, py = w * 0.06, h * 0.12
        gc, ga, dy = body(svg, state, px, py, w - 2 * px, h - 2 * py, CORNER)
        svg.add(path(face("Orbitron-Bold.ttf").centred(word, w / 2, h / 2 + dy, h * size_k, h * 0.04),
                     fill=gc, fo=ga))


# Clear-all (75 x 36): a click button.
word_button("ClearAllOff.svg", 75, 36, "off", "CLEAR", 0.36)
word_button("ClearAllHover.svg", 75, 36, "hover", "CLEAR", 0.36)
word_button("ClearAllPressed.svg", 75, 36, "pressed", "CLEAR", 0.36)


# Plain toggle (25 x 25): a round lamp. Off dim ring, hover lit ring, on filled with glow.
def lamp(name, state, w=25, h=25):
    @drawn(name, w, h)
    def build(svg):
        cx, cy, r = w / 2, h / 2, min(w, h) * 0.30
        fill, fa, frame, fra, gc, ga, gl, inset = STATES[state]
        if gl:
            svg.add(circle(cx, cy, r * 1.55, fill=svg.rad([(0, ACCENT, 0.55), (1, ACCENT, 0)], cx, cy, r * 1.55)))
        svg.add(circle(cx, cy, r, fill=svg.lin([(0, mix(fill, (255, 255, 255), 0.12), fa),
                                                 (1, mix(fill, (0, 0, 0), 0.3), fa)], 0, cy - r, 0, cy + r),
                       stroke=frame, sw=1.4, so=fra))
        svg.add(circle(cx, cy, r * 0.42, fill=gc, fo=ga * (1.0 if gl else 0.55)))


lamp("ToggleOff.svg", "off")
lamp("ToggleHover.svg", "hover")
lamp("ToggleOn.svg", "on")


# Slide switches: INPUT (95 x 28.5) and retrigger (95.7 x 28.5).  On: knob right on a lit track.
def slide(name, w, h, on, hover, label_on, label_off):
    @drawn(name, w, h)
    def build(svg):
        px, py = h * 0.16, h * 0.16
        tw, th = w - 2 * px, h - 2 * py
        r = th / 2
        if on:
            glow(svg, px, py, tw, th, r, 0.45 if hover else 0.3)
        track = ACCENT if on else PANEL
        if hover:
            track = mix(track, (255, 255, 255), 0.14)
        svg.add(rrect(px, py, tw, th, r, fill=svg.lin([(0, mix(track, (0, 0, 0), 0.35), 0.9),
                                                          (1, track, 0.9)], 0, py, 0, py + th),
                      stroke=TEXT if hover else (ACCENT_HI if on else FRAME), sw=1.2,
                      so=0.9 if hover else 0.7))
        kr = th / 2 - 2.2
        kx = px + tw - r if on else px + r
        svg.add(circle(kx, py + th / 2, kr, fill=svg.lin([(0, TEXT, 1), (1, mix(TEXT, PANEL, 0.45), 1)],
                                                         0, py, 0, py + th),
                       stroke=(0, 0, 0), sw=0.8, so=0.5))
        word = label_on if on else label_off
        tx = px + (tw - 2 * r) / 2 if on else px + 2 * r + (tw - 2 * r) / 2
        svg.add(path(face("Orbitron-Bold.ttf").centred(word, tx, py + th / 2, th * 0.42, th * 0.05),
                     fill=TEXT, fo=1.0 if on else (0.75 if hover else 0.42)))


# The INPUT switch is the player's: its toggle shows the "Off" pictures while the player feeds
# the arpeggiator (the live input is then off), so those are the lit ones, reading "PLAYER".
slide("InputOff.svg", 95, 28.5, True, False, "PLAYER", "MIDI IN")
slide("InputOffHover.svg", 95, 28.5, True, True, "PLAYER", "MIDI IN")
slide("InputOn.svg", 95, 28.5, False, False, "PLAYER", "MIDI IN")
slide("InputOnHover.svg", 95, 28.5, False, True, "PLAYER", "MIDI IN")
slide("RetriggerOn.svg", 95.7, 28.5, True, False, "ON", "OFF")
slide("RetriggerOnHover.svg", 95.7, 28.5, True, True, "ON", "OFF")
slide("RetriggerOff.svg", 95.7, 28.5, False, False, "ON", "OFF")
slide("RetriggerOffHover.svg", 95.7, 28.5, False, True, "ON", "OFF")


# Page switch (38 x 36.3): a vertical two-way switch; "Off" = knob up, "On" = knob down.
def page_switch(name, down, hover):
    w, h = 38, 36.3

    @drawn(name, w, h)
    def build(svg):
        tw, th = w * 0.36, h * 0.82
        tx, ty = (w - tw) / 2, (h - th) / 2
        if hover:
            glow(svg, tx, ty, tw, th, tw / 2, 0.3)
        svg.add(rrect(tx, ty, tw, th, tw / 2, fill=svg.lin([(0, PANEL_LO, 0.95), (1, PANEL, 0.95)], 0, ty, 0, ty + th),
                      stroke=TEXT if hover else FRAME, sw=1.2, so=0.85 if hover else 0.6))
        kr = tw / 2 - 1.6
        ky = ty + th - tw / 2 if down else ty + tw / 2
        kc = ACCENT_HI if hover else ACCENT
        svg.add(circle(w / 2, ky, kr, fill=svg.lin([(0, mix(kc, (255, 255, 255), 0.2), 1), (1, mix(kc, (0, 0, 0), 0.3), 1)],
                                                     0, ky - kr, 0, ky + kr), stroke=TEXT, sw=0.8, so=0.6))
        # page marks beside the track: waveform (synth page) above, sliders (amp/fx page) below
        a = 1.0 if hover else 0.55
        up_a, dn_a = (a * 0.5, a) if down else (a, a * 0.5)
        lx = w * 0.12
        svg.add(path("M%s %sQ%s %s %s %sT%s %s" % (f(lx - 3), f(h * 0.25), f(lx - 1.5), f(h * 0.25 - 3), f(lx), f(h * 0.25),
                                                   f(lx + 3), f(h * 0.25)), stroke=TEXT, sw=1.2, so=up_a))
        for i in range(3):
            yy = h * 0.70 + (i - 1) * 2.6
            svg.add(line(lx - 3, yy, lx + 3, yy, stroke=TEXT, sw=1.0, so=dn_a))
        rx = w * 0.88
        svg.add(path("M%s %sQ%s %s %s %sT%s %s" % (f(rx - 3), f(h * 0.25), f(rx - 1.5), f(h * 0.25 - 3), f(rx), f(h * 0.25),
                                                   f(rx + 3), f(h * 0.25)), stroke=TEXT, sw=1.2, so=up_a))
        for i in range(3):
            yy = h * 0.70 + (i - 1) * 2.6
            svg.add(line(rx - 3, yy, rx + 3, yy, stroke=TEXT, sw=1.0, so=dn_a))


page_switch("SynthSwitchOff.svg", False, False)
page_switch("SynthSwitchOffHover.svg", False, True)
page_switch("SynthSwitchOn.svg", True, False)
page_switch("SynthSwitchOnHover.svg", True, True)


# Delay sync/free switch (60.7 x 29.9): two halves, the chosen one lit.
def sync_free(name, free, hover):
    w, h = 60.7, 29.9

    @drawn(name, w, h)
    def build(svg):
        px, py = 2.5, 4.5
        bw, bh = w - 2 * px, h - 2 * py
        svg.add(rrect(px, py, bw, bh, CORNER, fill=PANEL_LO, fo=0.9, stroke=TEXT if hover else FRAME, sw=1.2,
                      so=0.9 if hover else 0.6))
        hx = px + (bw / 2 if free else 0)
        kc = ACCENT_HI if hover else ACCENT
        if hover:
            glow(svg, hx + 1, py + 1, bw / 2 - 2, bh - 2, CORNER - 1, 0.35)
        svg.add(rrect(hx + 1, py + 1, bw / 2 - 2, bh - 2, CORNER - 1,
                      fill=svg.lin([(0, mix(kc, (255, 255, 255), 0.12), 0.9), (1, mix(kc, (0, 0, 0), 0.25), 0.9)],
                                   0, py, 0, py + bh)))
        fo = face("Orbitron-Bold.ttf")
        svg.add(path(fo.centred("SYNC", px + bw / 4, h / 2, bh * 0.36, 0.3), fill=TEXT,
                     fo=1.0 if not free else (0.7 if hover else 0.42)))
        svg.add(path(fo.centred("FREE", px + 3 * bw / 4, h / 2, bh * 0.36, 0.3), fill=TEXT,
                     fo=1.0 if free else (0.7 if hover else 0.42)))


sync_free("DelayTimeModeFree.svg", True, False)
sync_free("DelayTimeModeHoverFree.svg", True, True)
sync_free("DelayTimeModeSync.svg", False, False)
sync_free("DelayTimeModeHoverSync.svg", False, True)

# Play button (55 x 29.7).
icon_button("PlayOff.svg", 55, 29.7, "off", g_play, fill_glyph=True, pad=0.1)
icon_button("PlayHover.svg", 55, 29.7, "hover", g_play, fill_glyph=True, pad=0.1)
icon_button("PlayOn.svg", 55, 29.7, "on", g_play, fill_glyph=True, pad=0.1)


# Delete button picture (13.5 x 17.8): a cross, drawn without a plate.
def cross_pic(name, hover):
    w, h = 13.5, 17.8

    @drawn(name, w, h)
    def build(svg):
        s = w * 0.95
        if hover:
            svg.add(circle(w / 2, h / 2, w * 0.48, fill=svg.rad([(0, ACCENT, 0.6), (1, ACCENT, 0)], w / 2, h / 2, w * 0.48)))
        draw_glyph(svg, g_cross(w / 2 - s / 2, h / 2 - s / 2, s, 0.22), TEXT if hover else TEXT,
                   1.0 if hover else 0.45)


cross_pic("DeleteButtonOff.svg", False)
cross_pic("DeleteButtonHover.svg", True)


# Rectangle buttons of the about popup and the banner (250 x 70); the label is drawn by the code.
def rect_button(name, state):
    w, h = 250, 70

    @drawn(name, w, h)
    def build(svg):
        body(svg, state, 8, 8, w - 16, h - 16, CORNER * 2)


rect_button("RectangleButtonOff.svg", "off")
rect_button("RectangleButtonHover.svg", "hover")
rect_button("RectangleButtonPressed.svg", "pressed")


# Step arrows (0.75): the product's arrows; off, hover and pressed.
def chevron(name, right, state, style="plate"):
    w, h = 30, 40

    @drawn(name, w, h)
    def build(svg):
        fill, fa, frame, fra, gc, ga, gl, inset = STATES[state]
        cx, cy = w / 2, h / 2
        if style == "plate":
            if state != "off":
                svg.add(ellipse(cx, cy, w * 0.46, h * 0.40,
                                fill=svg.rad([(0, fill, 0.7), (1, fill, 0)], cx, cy, w * 0.46, 1, h * 0.40 / (w * 0.46))))
            # the header shows these at 87 x 115 units, the pads at 18 x 26 and the MIDI-file player
            # at 11 x 52 over its screen: a bold chevron on a dark edge reads on any ground, even at
            # a few pixels. They are click buttons, so their rest picture is the one seen: near-full
            # text colour, hover brighter on its plate, pressed in the accent.
            s = w * 0.92
            arrow = g_arrow(cx - s / 2, cy - s / 2 + (0.8 if inset else 0), s, right)
            draw_glyph(svg, arrow, BG0, 0.6, sw=STROKE * 4.0)
            colour, alpha = {"off": (TEXT, 0.92), "hover": ((255, 255, 255), 1.0), "pressed": (ACCENT_HI, 1.0)}[state]
            draw_glyph(svg, arrow, colour, alpha, sw=STROKE * 2.5)
        else:  # spare set: solid triangles
            k = 1 if right else -1
            pts = [(cx - k * w * 0.22, cy - h * 0.26), (cx + k * w * 0.26, cy), (cx - k * w * 0.22, cy + h * 0.26)]
            colour = {"off": (TEXT, 0.4), "hover": (TEXT, 0.9), "pressed": (ACCENT, 1.0)}[state]
            if state == "pressed":
                svg.add(ellipse(cx, cy, w * 0.46, h * 0.40,
                                fill=svg.rad([(0, ACCENT, 0.45), (1, ACCENT, 0)], cx, cy, w * 0.46, 1, h * 0.40 / (w * 0.46))))
            svg.add(path(poly(pts), fill=colour[0], fo=colour[1], stroke=colour[0], sw=1.2, so=colour[1]))


for side, right in (("Next", True), ("Prev", False)):
    chevron("Arp%sArrowOff.svg" % side, right, "off")
    chevron("Arp%sArrowHover.svg" % side, right, "hover")
    chevron("Arp%sArrowPressed.svg" % side, right, "pressed")
chevron("NextArrowOff.svg", True, "off", "solid")
chevron("NextArrowHover.svg", True, "hover", "solid")
chevron("NextArrow.svg", True, "pressed", "solid")
chevron("PreviousArrowOff.svg", False, "off", "solid")
chevron("PreviousArrowHover.svg", False, "hover", "solid")
chevron("PreviousArrowClicked.svg", False, "pressed", "solid")


# ---------------------------------------------------------------------------------------------
# Knobs: housing, face and handle share one square; the handle points straight up.

def knob_face(svg, cx, cy, r):
    svg.add(circle(cx, cy, r, fill=svg.rad([(0, (70, 45, 82), 1), (0.7, (40, 22, 48), 1), (1, (24, 10, 30), 1)],
                                           cx - r * 0.25, cy - r * 0.3, r * 1.3),
                   stroke=FRAME, sw=1.0, so=0.8))
    svg.add(circle(cx, cy, r * 0.92, stroke=(255, 255, 255), sw=0.6, so=0.10))


@drawn("ArpKnobBack2.svg", 80, 80)
def _(svg):
    knob_face(svg, 40, 40, 39)


@drawn("ArpKnobBack.svg", 80, 80)
def _(svg):
    knob_face(svg, 40, 40, 39)
    for i in range(12):
        a = i * math.pi / 6
        svg.add(line(40 + 30 * math.sin(a), 40 - 30 * math.cos(a), 40 + 35 * math.sin(a), 40 - 35 * math.cos(a),
                     stroke=TEXT, sw=1.0, so=0.25))


def handle(name, size, inner, outer, dot=False):
    @drawn(name, size, size)
    def build(svg):
        c = size / 2
        if dot:
            svg.add(circle(c, c - outer, size * 0.045, fill=TEXT))
        else:
            svg.add(line(c, c - inner, c, c - outer, stroke=ACCENT, sw=size * 0.075, so=0.35))
            svg.add(line(c, c - inner, c, c - outer, stroke=TEXT, sw=size * 0.04))


handle("ArpKnobHandle.svg", 80, 12, 35)
handle("MiniKnobHandle.svg", 40, 4, 16)


@drawn("KnobHousing.svg", 80, 80)
def _(svg):
    c = 40
    svg.add(circle(c, c, 38, fill=svg.rad([(0, (34, 18, 40), 1), (0.82, (18, 8, 22), 1), (1, (8, 3, 10), 1)], c, c, 38),
                   stroke=FRAME, sw=1.0, so=0.7))
    # value arc marks from -120 to +120 degrees
    for i in range(25):
        a = math.radians(-120 + i * 10)
        r1, r2 = 33.5, (37 if i % 6 == 0 else 35.5)
        svg.add(line(c + r1 * math.sin(a), c - r1 * math.cos(a), c + r2 * math.sin(a), c - r2 * math.cos(a),
                     stroke=TEXT if i % 6 == 0 else FRAME, sw=0.9, so=0.55))


@drawn("KnobBackShadow.svg", 80, 80)
def _(svg):
    svg.add(circle(40, 42, 40, fill=svg.rad([(0, (0, 0, 0), 0.6), (0.75, (0, 0, 0), 0.35), (1, (0, 0, 0), 0)], 40, 42, 40)))


@picture("MiniKnobBack.svg", 37.5, 34.7)
def _():
    w, h = 37.5, 34.7
    svg = Svg(w, h)
    cx, cy = w / 2, h / 2
    r = h / 2 - 1
    svg.add(circle(cx, cy, r, fill=svg.rad([(0, (30, 14, 36), 1), (1, (10, 4, 12), 1)], cx, cy, r),
                   stroke=FRAME, sw=0.8, so=0.6))
    a0, a1 = math.radians(-120), math.radians(120)
    ra = r - 2
    svg.add(path("M%s %sA%s %s 0 1 1 %s %s" % (f(cx + ra * math.sin(a0)), f(cy - ra * math.cos(a0)), f(ra), f(ra),
                                               f(cx + ra * math.sin(a1)), f(cy - ra * math.cos(a1))),
                 stroke=ACCENT, sw=1.2, so=0.55))
    knob_face(svg, cx, cy, r * 0.72)
    return svg


# ---------------------------------------------------------------------------------------------
# Sliders

def track(svg, x, y, w, h):
    r = min(w, h) / 2
    svg.add(rrect(x, y, w, h, r, fill=svg.lin([(0, (6, 2, 8), 0.95), (1, (28, 14, 34), 0.95)],
                                              0, y, 0, y + h) if w > h else
                  svg.lin([(0, (6, 2, 8), 0.95), (1, (28, 14, 34), 0.95)], x, 0, x + w, 0),
                  stroke=DIVIDER, sw=1.0, so=0.9))


def cap(svg, x, y, w, h, vertical_grip):
    svg.add(rrect(x, y, w, h, min(w, h) * 0.25,
                  fill=svg.lin([(0, (235, 237, 252), 1), (0.5, (170, 170, 200), 1), (1, (110, 100, 140), 1)],
                               0, y, 0, y + h), stroke=(0, 0, 0), sw=0.8, so=0.6))
    svg.add(path("M%s %sL%s %s" % (f(x + 1.5), f(y + 1.2), f(x + w - 1.5), f(y + 1.2)),
                 stroke=(255, 255, 255), sw=0.8, so=0.8))
    if vertical_grip:
        svg.add(line(x + w / 2, y + h * 0.25, x + w / 2, y + h * 0.75, stroke=ACCENT, sw=1.6))
    else:
        svg.add(line(x + w * 0.2, y + h / 2, x + w * 0.8, y + h / 2, stroke=ACCENT, sw=1.6))


# Plain slider parts: a recessed track or a handle cap in a picture of the entry's size.
for name, w, h, part, args in (
    ("HorizSliderBack.svg", 105.75, 15, track, (1, 4.5, 103.75, 6)),
    ("HorizSliderHandle.svg", 11.75, 26.25, cap, (1, 4, 9.75, 18.25, True)),
    ("ArpSliderHandle.svg", 24, 24.09, cap, (1.5, 6, 21, 12, False)),
    ("ArpMiniSliderBack.svg", 12, 120, track, (3, 1, 6, 118)),
    ("ArpMiniSliderHandle.svg", 16, 16, cap, (1, 4.5, 14, 7, False)),
    ("MiniSliderBack.svg", 12, 120, track, (4, 1, 4, 118)),
    ("MiniSliderBackHoriz.svg", 120, 12, track, (1, 4, 118, 4)),
):
    drawn(name, w, h)((lambda part, args: lambda svg: part(svg, *args))(part, args))


@drawn("ArpSliderBack.svg", 18, 240.9)
def _(svg):
    track(svg, 1, 1, 16, 238.9)
    for i in range(11):
        y = 8 + i * (224.9 / 10)
        svg.add(line(2.5, y, 4.5, y, stroke=FRAME, sw=0.7, so=0.6))


@drawn("MiniSliderHandle.svg", 14, 14)
def _(svg):
    svg.add(circle(7, 7, 5.5, fill=svg.rad([(0, TEXT, 1), (1, (120, 110, 150), 1)], 5.5, 5.5, 7), stroke=(0, 0, 0),
                   sw=0.8, so=0.6))
    svg.add(circle(7, 7, 1.6, fill=ACCENT))


# ---------------------------------------------------------------------------------------------
# Panels and backs (vector)

def panel(svg, x, y, w, h, r=CORNER * 2, alpha=0.55, header=0.0):
    svg.add(rrect(x, y, w, h, r, fill=svg.lin([(0, PANEL_HI, alpha), (1, PANEL_LO, alpha)], 0, y, 0, y + h),
                  stroke=FRAME, sw=1.0, so=0.55))
    if header:
        svg.add(rrect(x + 1, y + 1, w - 2, header, r - 1, fill=svg.lin([(0, ACCENT, 0.22), (1, ACCENT, 0.0)],
                                                                        0, y, 0, y + header)))
    svg.add(path("M%s %sL%s %s" % (f(x + r), f(y + 0.8), f(x + w - r), f(y + 0.8)), stroke=(255, 255, 255),
                 sw=0.6, so=0.12))


@drawn("ModuleHeaderBack.svg", 230, 88.5)
def _(svg):
    panel(svg, 1, 1, 228, 86.5, header=20)


@drawn("ModuleBack.svg", 470, 247.5)
def _(svg):
    panel(svg, 1, 1, 468, 245.5, alpha=0.45)


@drawn("ArpParamModuleBack.svg", 1000, 330)
def _(svg):
    svg.add(rrect(0, 0, 1000, 330, 0, fill=svg.lin([(0, BG1, 1), (1, BG0, 1)], 0, 0, 0, 330)))
    panel(svg, 15, 74, 470, 247.5, alpha=0.35)
    panel(svg, 485, 74, 470, 247.5, alpha=0.35)


@drawn("SynthHeaderBack.svg", 460, 74)
def _(svg):
    panel(svg, 1, 1, 458, 72, header=22)


@drawn("ArpHeaderBack.svg", 1000, 70)
def _(svg):
    svg.add(rrect(0, 0, 1000, 70, 0, fill=svg.lin([(0, BG1, 0.85), (1, BG0, 0.85)], 0, 0, 0, 70)))
    svg.add(line(0, 69, 1000, 69, stroke=FRAME, sw=1.5, so=0.8))


@drawn("ArpBack.svg", 1000, 427)
def _(svg):
    svg.add(rrect(0, 0, 1000, 427, 0, fill=svg.lin([(0, BG1, 1), (1, BG0, 1)], 0, 0, 0, 427)))
    for i in range(12):
        y = i * 427 / 11
        svg.add(line(47, y, 1000, y, stroke=FRAME, sw=0.6, so=0.25))


def tooltip_back(name):
    @drawn(name, 76, 40)
    def build(svg):
        svg.add(rrect(1, 1, 74, 38, 8, fill=svg.lin([(0, (58, 30, 66), 0.94), (1, (28, 10, 34), 0.94)], 0, 0, 0, 40),
                      stroke=ACCENT, sw=1.2, so=0.8))
        svg.add(path("M9 2.2L67 2.2", stroke=(255, 255, 255), sw=0.7, so=0.2))


tooltip_back("ArpToolTipBack.svg")
tooltip_back("ToolTipBack.svg")


@drawn("LengthPad.svg", 40, 35)
def _(svg):
    svg.add(rrect(1, 1, 38, 33, CORNER, fill=svg.lin([(0, (8, 3, 10), 0.95), (1, (30, 14, 36), 0.95)], 0, 0, 0, 35),
                  stroke=FRAME, sw=1.0, so=0.7))


@drawn("StepPitch.svg", 45, 427)
def _(svg):
    rows = 11
    for i in range(rows):
        y = i * 427 / rows
        black = (68 - i) % 12 in (1, 3, 6, 8, 10)
        svg.add(rrect(1, y + 1, 43, 427 / rows - 2, 2, fill=(50, 40, 60) if black else (160, 150, 190),
                      fo=0.8 if black else 0.5, stroke=FRAME, sw=0.6, so=0.6))
    svg.add(rrect(1, 5 * 427 / rows + 1, 43, 427 / rows - 2, 2, fill=ACCENT, fo=0.6))


@drawn("PatternKeyswitch.svg", 900, 35)
def _(svg):
    svg.add(rrect(0.5, 0.5, 899, 34, CORNER, fill=PANEL_LO, fo=0.8, stroke=FRAME, sw=1, so=0.6))
    for i in range(16):
        x = 6 + i * 55.5
        svg.add(rrect(x, 5, 50, 25, 3, fill=ACCENT if i == 0 else PANEL_HI, fo=0.8 if i == 0 else 0.6,
                      stroke=FRAME, sw=0.8, so=0.6))


@picture("Resizer.svg", 50, 50)
def _():
    # the editor shows only the upper-left 38 x 38 of this picture; the grip sits at that corner
    svg = Svg(50, 50)
    for k in (8, 15, 22):
        svg.add(line(36 - k, 36, 36, 36 - k, stroke=TEXT, sw=STROKE, so=0.45))
    return svg


@drawn("TuneFork.svg", 30, 30)
def _(svg):
    draw_glyph(svg, g_fork(0, 0, 30), TEXT, 0.8)


# ---------------------------------------------------------------------------------------------
# Word marks and text pictures

def wordmark(svg, cx, cy, size, word="ORVEX", fill=TEXT, alpha=1.0, face_name="Orbitron-Black.ttf", tracking=0.12):
    fo = face(face_name)
    d = fo.centred(word, cx, cy, size, size * tracking)
    svg.add(path(d, fill=fill, fo=alpha))


def orbit(svg, cx, cy, rx, ry, alpha=1.0, sw=1.5):
    """The product emblem: a tilted orbit with a bright moon."""
    svg.add('<g transform="rotate(-18 %s %s)">' % (f(cx), f(cy)))
    svg.add(ellipse(cx, cy, rx, ry, stroke=ACCENT, sw=sw, so=0.9 * alpha))
    svg.add(ellipse(cx, cy, rx, ry, stroke=ACCENT_HI, sw=sw * 2.6, so=0.18 * alpha))
    svg.add('</g>')
    a = math.radians(-40)
    mx, my = cx + rx * math.cos(a), cy + ry * math.sin(a)
    c, s = math.cos(math.radians(-18)), math.sin(math.radians(-18))
    px = cx + (mx - cx) * c - (my - cy) * s
    py = cy + (mx - cx) * s + (my - cy) * c
    svg.add(circle(px, py, sw * 1.6, fill=TEXT, fo=alpha))


@drawn("OrvexLogo.svg", 400, 100)
def _(svg):
    orbit(svg, 200, 50, 190, 30, 0.8, 2.2)
    wordmark(svg, 200, 50, 58)


@drawn("OrvexLogoSmall.svg", 60, 60)
def _(svg):
    orbit(svg, 30, 30, 27, 11, 1.0, 1.4)
    svg.add(path(face("Orbitron-Black.ttf").centred("O", 30, 30, 30), fill=TEXT))


@drawn("BrinlodeLogo.svg", 160, 34.3)
def _(svg):
    fo = face("Orbitron-Bold.ttf")
    # a small diamond mark, then the name
    cx, cy = 12, 17.15
    svg.add(path(poly([(cx, cy - 9), (cx + 8, cy), (cx, cy + 9), (cx - 8, cy)]), stroke=ACCENT, sw=1.6))
    svg.add(path(poly([(cx, cy - 4), (cx + 3.6, cy), (cx, cy + 4), (cx - 3.6, cy)]), fill=TEXT))
    svg.add(path(fo.path("BRINLODE", 26, cy + fo.cap * 15 / fo.upm / 2, 15, 1.6), fill=TEXT))


@drawn("SwingRefText.svg", 120, 40)
def _(svg):
    svg.add(path(face("Orbitron-Bold.ttf").centred("SWING REF", 60, 20, 14, 1.0), fill=TEXT, fo=0.9))


@drawn("AboutText.svg", 600, 260)
def _(svg):
    mb = face("Montserrat-SemiBold.ttf")
    mr = face("Montserrat-Regular.ttf")
    lines = [
        (mb, 24, "Orvex-Arp", 1.0),
        (mr, 17, "A MIDI arpeggiator and step-pattern sequencer.", 0.9),
        (mr, 17, "Draw a pattern, play a chord, and it follows.", 0.9),
        (mr, 17, "Made by Brinlode.", 0.9),
        (mr, 14, "Free software under the GNU General Public License,", 0.65),
        (mr, 14, "version 3 or later.", 0.65),
    ]
    y = 40
    for fo, size, t, a in lines:
        svg.add(path(fo.path(t, 300, y, size, 0, "middle"), fill=TEXT, fo=a))
        y += size * 2.0


# Social links: neutral pictograms on a round plate (speech bubble, camera, person, play, chat).

def social(name, w, h, draw):
    @drawn(name, w, h)
    def build(svg):
        cx, cy = w / 2, h / 2
        r = min(w, h) / 2 - 1
        svg.add(rrect(cx - (w / 2 - 1), cy - r, w - 2, 2 * r, r, fill=svg.lin([(0, PANEL_HI, 0.9), (1, PANEL_LO, 0.9)],
                                                                           0, cy - r, 0, cy + r),
                      stroke=FRAME, sw=1.0, so=0.8))
        draw(svg, cx, cy, r * 0.62)


def s_bubble(svg, cx, cy, s):
    svg.add(path(rr_d(cx - s, cy - s * 0.75, 2 * s, s * 1.3, s * 0.35), stroke=TEXT, sw=STROKE))
    svg.add(path(poly([(cx - s * 0.4, cy + s * 0.55), (cx - s * 0.55, cy + s * 0.95), (cx, cy + s * 0.55)], False),
                 stroke=TEXT, sw=STROKE))


def s_camera(svg, cx, cy, s):
    svg.add(path(rr_d(cx - s, cy - s * 0.7, 2 * s, s * 1.5, s * 0.3), stroke=TEXT, sw=STROKE))
    svg.add(circle(cx, cy + s * 0.05, s * 0.4, stroke=TEXT, sw=STROKE))
    svg.add(circle(cx + s * 0.62, cy - s * 0.4, s * 0.08, fill=TEXT))


def s_person(svg, cx, cy, s):
    svg.add(circle(cx, cy - s * 0.42, s * 0.36, stroke=TEXT, sw=STROKE))
    svg.add(path("M%s %sA%s %s 0 0 1 %s %s" % (f(cx - s * 0.8), f(cy + s * 0.85), f(s * 0.8), f(s * 0.75),
                                               f(cx + s * 0.8), f(cy + s * 0.85)), stroke=TEXT, sw=STROKE))


def s_play(svg, cx, cy, s):
    svg.add(path(poly([(cx - s * 0.45, cy - s * 0.6), (cx + s * 0.65, cy), (cx - s * 0.45, cy + s * 0.6)]),
                 fill=TEXT, stroke=TEXT, sw=STROKE * 0.6))


def s_chat(svg, cx, cy, s):
    svg.add(path(rr_d(cx - s, cy - s * 0.8, s * 1.4, s * 1.0, s * 0.3), stroke=TEXT, sw=STROKE))
    svg.add(path(rr_d(cx - s * 0.3, cy - s * 0.05, s * 1.3, s * 0.9, s * 0.3), stroke=TEXT, sw=STROKE, fill=PANEL_LO))
    for i in range(3):
        svg.add(circle(cx + s * (0.05 + i * 0.3), cy + s * 0.4, s * 0.07, fill=TEXT))


social("Facebook.svg", 40, 40, s_bubble)
social("Instagram.svg", 40, 40, s_camera)
social("LinkedIn.svg", 40, 40, s_person)
social("Youtube.svg", 60, 40, s_play)
social("discord.svg", 50, 50, s_chat)


# ---------------------------------------------------------------------------------------------
# Vector star field (no filters: JUCE draws it)

def stars(svg, w, h, seed, count, haze=True, vector=True):
    rnd = random.Random(seed)
    if haze:
        for i in range(5):
            cx, cy = rnd.uniform(0.1, 0.9) * w, rnd.uniform(0.1, 0.9) * h
            r = rnd.uniform(0.25, 0.55) * max(w, h)
            col = ACCENT if i % 2 == 0 else (110, 60, 170)
            sy = rnd.uniform(0.35, 0.8)
            svg.add(ellipse(cx, cy, r, r * sy, fill=svg.rad([(0, col, rnd.uniform(0.08, 0.16)), (1, col, 0)], cx, cy, r,
                                                            1, sy)))
    for i in range(count):
        x, y = rnd.uniform(0, w), rnd.uniform(0, h)
        size = rnd.random() ** 3
        r = 0.35 + size * 1.5
        a = 0.25 + rnd.random() * 0.65
        col = TEXT if rnd.random() < 0.85 else ACCENT_HI
        if size > 0.55:
            svg.add(circle(x, y, r * 3.2, fill=svg.rad([(0, col, a * 0.35), (1, col, 0)], x, y, r * 3.2)))
        svg.add(circle(x, y, r, fill=col, fo=a))


@drawn("GalaxyBack.svg", 1000, 1000)
def _(svg):
    svg.add(rrect(0, 0, 1000, 1000, 0, fill=svg.rad([(0, BG1, 1), (1, BG0, 1)], 500, 420, 760)))
    stars(svg, 1000, 1000, 11, 260)


# ---------------------------------------------------------------------------------------------
# Raster pictures: drawn as SVG (with blur filters allowed) and rasterised.

def galaxy(w, h, seed, count, centre=(0.5, 0.42)):
    svg = Svg(w, h)
    svg.add(rrect(0, 0, w, h, 0, fill=svg.rad([(0, BG1, 1), (0.6, mix(BG1, BG0, 0.6), 1), (1, BG0, 1)],
                                             w * centre[0], h * centre[1], max(w, h) * 0.8)))
    rnd = random.Random(seed)
    # haze: soft elliptic clouds in violet and magenta, fading to nothing at their rim
    for i in range(7):
        cx, cy = rnd.uniform(0.1, 0.9) * w, rnd.uniform(0.15, 0.85) * h
        r = rnd.uniform(0.14, 0.32) * max(w, h)
        sy = rnd.uniform(0.3, 0.6)
        col = ACCENT if i % 2 == 0 else (100, 60, 170)
        a = rnd.uniform(0.07, 0.13)
        svg.add('<g transform="rotate(%s %s %s)">' % (f(rnd.uniform(-40, 40)), f(cx), f(cy)))
        svg.add(ellipse(cx, cy, r, r * sy, fill=svg.rad([(0, col, a), (0.45, col, a * 0.55), (1, col, 0)],
                                                        cx, cy, r, 1, sy)))
        svg.add('</g>')
    # a faint diagonal band of dust: many tiny dim points around one line
    a0 = rnd.uniform(-0.5, -0.2)
    for i in range(count):
        t = rnd.uniform(-0.1, 1.1)
        off = rnd.gauss(0, 0.08) * max(w, h)
        x = t * w + off * math.sin(a0)
        y = h * 0.5 + (t - 0.5) * w * math.tan(a0) + off * math.cos(a0)
        if 0 <= x <= w and 0 <= y <= h:
            svg.add(circle(x, y, 0.35 + rnd.random() * 0.35, fill=TEXT, fo=0.08 + rnd.random() * 0.22))
    soft = svg.blur(1.2)
    for i in range(count):
        x, y = rnd.uniform(0, w), rnd.uniform(0, h)
        size = rnd.random() ** 4
        r = 0.45 + size * 1.6
        a = 0.2 + rnd.random() * 0.6
        col = TEXT if rnd.random() < 0.85 else ACCENT_HI
        if size > 0.45:
            svg.add(circle(x, y, r * 2.6, fill=col, fo=a * 0.35, extra='filter="%s"' % soft))
        svg.add(circle(x, y, r, fill=col, fo=a))
    return svg


@picture("GalaxyBack3.png", 1000, 1000)
def _():
    return galaxy(1000, 1000, 3, 420)


@picture("GalaxyBack.png", 1000, 1000)
def _():
    return galaxy(1000, 1000, 1, 380, (0.35, 0.55))


@picture("GalaxyBack2.png", 953, 427)
def _():
    return galaxy(953, 427, 2, 220, (0.5, 0.5))


def strip(name, w, h, alpha, stroke_bottom=True, stroke_top=False, scale=1.0):
    @drawn(name, w, h, scale)
    def build(svg):
        svg.add(rrect(0, 0, w, h, 0, fill=svg.lin([(0, (42, 16, 50), alpha), (1, (18, 6, 22), alpha)], 0, 0, 0, h)))
        if stroke_top:
            svg.add(line(0, 0.75, w, 0.75, stroke=FRAME, sw=1.5, so=0.8))
        if stroke_bottom:
            svg.add(line(0, h - 0.75, w, h - 0.75, stroke=FRAME, sw=1.5, so=0.85))
            svg.add(line(0, h - 2.2, w, h - 2.2, stroke=ACCENT, sw=1.0, so=0.25))


strip("HeaderBackStroke.png", 1000, 70, 0.82)
strip("ArpHeaderBack.png", 1000, 70, 0.95, stroke_bottom=False)


@drawn("PreviewBack.png", 1000, 120)
def _(svg):
    svg.add(rrect(0, 0, 1000, 120, 0, fill=svg.lin([(0, (10, 3, 12), 0.75), (0.5, (24, 8, 30), 0.75),
                                                    (1, (10, 3, 12), 0.75)], 0, 0, 0, 120)))
    svg.add(line(0, 0.75, 1000, 0.75, stroke=DIVIDER, sw=1.5))
    svg.add(line(0, 119.25, 1000, 119.25, stroke=DIVIDER, sw=1.5))


@drawn("ToolbarShine.png", 1000, 76)
def _(svg):
    svg.add(rrect(0, 0, 1000, 38, 0, fill=svg.lin([(0, (255, 255, 255), 0.10), (1, (255, 255, 255), 0)], 0, 0, 0, 38)))
    svg.add(ellipse(500, 0, 420, 16, fill=svg.rad([(0, ACCENT, 0.22), (1, ACCENT, 0)], 500, 0, 420, 1, 16 / 420)))


@drawn("ARPBack.png", 202, 71, 2)
def _(svg):
    svg.add(rrect(1, 1, 200, 69, CORNER * 2, fill=svg.lin([(0, (48, 18, 56), 0.9), (1, (20, 6, 24), 0.9)], 0, 0, 0, 71),
                  stroke=FRAME, sw=1.2, so=0.7))


def bottom_back(svg, w, h):
    svg.add(rrect(0, 0, w, h, 0, fill=svg.lin([(0, (26, 8, 32), 1), (1, (12, 4, 14), 1)], 0, 0, 0, h)))
    rnd = random.Random(7)
    for i in range(90):
        x, y = rnd.uniform(0, w), rnd.uniform(0, h)
        svg.add(circle(x, y, 0.4 + rnd.random() ** 3, fill=TEXT, fo=0.1 + rnd.random() * 0.3))


@drawn("ArpParamModuleBack.png", 1000, 330)
def _(svg):
    bottom_back(svg, 1000, 330)


@picture("ModuleBack.png", 1000, 330)
def _():
    # the two section panels: arpeggiator settings at x 15..485, sound at 485..955, below the heading row
    svg = Svg(1000, 330)
    for x in (15, 487):
        svg.add(rrect(x, 76, 466, 246, CORNER * 2, fill=svg.lin([(0, PANEL, 0.55), (1, PANEL_LO, 0.55)], 0, 76, 0, 322),
                      stroke=DIVIDER, sw=1.5, so=0.9))
    svg.add(rrect(958, 76, 34, 246, CORNER * 2, fill=PANEL_LO, fo=0.55, stroke=DIVIDER, sw=1.5, so=0.9))
    return svg


@drawn("BottomBack2.png", 1000, 330)
def _(svg):
    svg.add(line(0, 1, 1000, 1, stroke=FRAME, sw=2, so=0.8))
    svg.add(rrect(0, 300, 1000, 30, 0, fill=svg.lin([(0, (0, 0, 0), 0), (1, (0, 0, 0), 0.45)], 0, 300, 0, 330)))


@drawn("Shine.png", 1000, 330)
def _(svg):
    blur = svg.blur(18)
    svg.add(ellipse(250, 80, 230, 26, fill=(255, 255, 255), fo=0.07, extra='filter="%s"' % blur))
    svg.add(ellipse(720, 80, 230, 26, fill=(255, 255, 255), fo=0.07, extra='filter="%s"' % blur))


def screen(svg, w, h):
    r = min(CORNER * 1.5, h * 0.25)
    svg.add(rrect(0.75, 0.75, w - 1.5, h - 1.5, r, fill=svg.lin([(0, (6, 2, 8), 0.96), (1, (26, 10, 32), 0.96)],
                                                                0, 0, 0, h), stroke=FRAME, sw=1.5, so=0.8))
    for i in range(1, int(h / 3)):
        svg.add(line(2, i * 3, w - 2, i * 3, stroke=ACCENT, sw=0.4, so=0.06))
    svg.add(path("M%s 2.4L%s 2.4" % (f(r), f(w - r)), stroke=(255, 255, 255), sw=0.8, so=0.12))


@drawn("MidiPlayerScreen.png", 410, 49.5, 2)
def _(svg):
    screen(svg, 410, 49.5)


@drawn("OSCSelectorScreen.png", 128.4, 23.4, 3)
def _(svg):
    screen(svg, 128.4, 23.4)


@drawn("SynthNumPad.png", 40, 37.4, 3)
def _(svg):
    screen(svg, 40, 37.4)


@drawn("KnobBackShadow.png", 80, 80, 2)
def _(svg):
    svg.add(circle(40, 43, 34, fill=(0, 0, 0), fo=0.6, extra='filter="%s"' % svg.blur(4)))


@drawn("OrvexLogo.png", 90, 52.5, 3)
def _(svg):
    orbit(svg, 45, 19, 40, 11, 1.0, 1.3)
    svg.add(circle(45, 19, 8.5, fill=svg.rad([(0, (250, 220, 255), 1), (0.5, ACCENT_HI, 1), (1, ACCENT_LO, 1)],
                                              42.5, 16.5, 10)))
    wordmark(svg, 45, 43.5, 13.5)


@drawn("OpacityOrvex.png", 1500, 500)
def _(svg):
    orbit(svg, 750, 250, 700, 150, 0.13, 7)
    wordmark(svg, 750, 250, 230, alpha=0.07)


@drawn("OrvexStandaloneIcon.png", 256, 256)
def _(svg):
    svg.add(rrect(8, 8, 240, 240, 48, fill=svg.rad([(0, (60, 20, 74), 1), (1, BG0, 1)], 110, 90, 220),
                  stroke=FRAME, sw=4, so=0.8))
    orbit(svg, 128, 128, 104, 40, 1.0, 5)
    svg.add(circle(128, 128, 34, fill=svg.rad([(0, (250, 220, 255), 1), (0.5, ACCENT_HI, 1), (1, ACCENT_LO, 1)],
                                               118, 118, 40)))


def png_button(name, word, state):
    @drawn(name, 250, 70)
    def build(svg):
        gc, ga, dy = body(svg, state, 8, 8, 234, 54, CORNER * 2)
        svg.add(path(face("Orbitron-Bold.ttf").centred(word, 125, 35 + dy, 17, 1.5), fill=gc, fo=ga))


png_button("ManualButtonOff.png", "VIEW MANUAL", "off")
png_button("ManualButtonHoverOff.png", "VIEW MANUAL", "hover")
png_button("WebsiteButtonOff.png", "VISIT WEBSITE", "off")
png_button("WebsiteButtonHoverOff.png", "VISIT WEBSITE", "hover")


def png_arrow(name, right, state):
    @picture(name, 30, 40, 3)
    def build():
        return PICTURES["Arp%sArrow%s.svg" % ("Next" if right else "Prev",
                                              {"off": "Off", "hover": "Hover", "pressed": "Pressed"}[state])][3]()


png_arrow("ArpNextArrrowOff.png", True, "off")
png_arrow("ArpNextArrowHover.png", True, "hover")
png_arrow("ArpNextArrowPressed.png", True, "pressed")
png_arrow("ArpPrevArrowOff.png", False, "off")
png_arrow("ArpPrevArrowHover.png", False, "hover")
png_arrow("ArpPrevArrowPressed.png", False, "pressed")


def panel_png(name, w, h, scale=1.0, title=None):
    @drawn(name, w, h, scale)
    def build(svg):
        panel(svg, 1, 1, w - 2, h - 2, alpha=0.6, header=min(22, h * 0.2))
        if title:
            svg.add(path(face("Orbitron-Bold.ttf").centred(title, w / 2, min(22, h * 0.2) / 2 + 2, 9, 1.2),
                         fill=(150, 100, 150)))


panel_png("DelayBack.png", 186, 242, 1, "DELAY")
panel_png("FilterBack.png", 149, 242, 1, "FILTER")
panel_png("FilterBack2.png", 149, 242)
panel_png("OSCBack.png", 461, 74, 1)
panel_png("SynthBack.png", 470, 247.5, 1)


@drawn("MIDISynthBack.png", 470, 247.5)
def _(svg):
    svg.add(rrect(0, 0, 470, 247.5, CORNER * 2, fill=svg.lin([(0, BG1, 0.9), (1, BG0, 0.9)], 0, 0, 0, 247.5)))
    rnd = random.Random(5)
    for i in range(60):
        svg.add(circle(rnd.uniform(0, 470), rnd.uniform(0, 247.5), 0.4 + rnd.random() ** 3, fill=TEXT,
                       fo=0.15 + rnd.random() * 0.4))


@drawn("MIDISynthText.png", 300, 60, 2)
def _(svg):
    svg.add(path(face("Orbitron-Bold.ttf").centred("MIDI SYNTH", 150, 30, 30, 3), fill=TEXT))


# Brush cursors: 32 x 32 pixels at scale 1, hot spot (5, 5) at the tip.
def cursor_png(name, draw):
    @drawn(name, 32, 32)
    def build(svg):
        draw(svg)


def _pencil_cursor(svg):
    tip = (5, 5)
    body_pts = [(tip[0], tip[1]), (11.5, 7.5), (28.5, 24.5), (24.5, 28.5), (7.5, 11.5)]
    svg.add(path(poly(body_pts), fill=TEXT, stroke=(0, 0, 0), sw=1.3))
    svg.add(path(poly([(tip[0], tip[1]), (11.5, 7.5), (7.5, 11.5)]), fill=ACCENT, stroke=(0, 0, 0), sw=0.8))
    svg.add(line(22, 26.5, 26.5, 22, stroke=(0, 0, 0), sw=1.0))


def _velocity_cursor(svg):
    # the arrow's apex is the hot spot
    svg.add(line(5, 9, 5, 28, stroke=(0, 0, 0), sw=3.2))
    svg.add(line(5, 9, 5, 28, stroke=TEXT, sw=1.6))
    svg.add(path(poly([(5, 4.6), (8.6, 10.4), (1.4, 10.4)]), fill=TEXT, stroke=(0, 0, 0), sw=0.8))
    for i, hgt in enumerate((6, 10, 14, 18)):
        x = 11 + i * 5
        svg.add(line(x, 28, x, 28 - hgt, stroke=(0, 0, 0), sw=3.0))
        svg.add(line(x, 28, x, 28 - hgt, stroke=ACCENT_HI, sw=1.6))


cursor_png("PencilBrush.png", _pencil_cursor)
cursor_png("VelocityBrush.png", _velocity_cursor)


# ---------------------------------------------------------------------------------------------
# Output

def render_png(svg_text, pw, ph):
    with tempfile.TemporaryDirectory() as tmp:
        src = os.path.join(tmp, "in.svg")
        dst = os.path.join(tmp, "out.png")
        with open(src, "w", encoding="utf-8") as fh:
            fh.write(svg_text)
        subprocess.run(["rsvg-convert", "-w", str(pw), "-h", str(ph), "-o", dst, src], check=True)
        img = Image.open(dst)
        img.load()
    return img.convert("RGBA")


def save_png(img, target):
    if img.getextrema()[3][0] == 255:
        img = img.convert("RGB")
    img.save(target, optimize=True)


def build_all(names=None):
    os.makedirs(OUT, exist_ok=True)
    for name, (w, h, scale, fn) in sorted(PICTURES.items()):
        if names and name not in names:
            continue
        svg = fn()
        target = os.path.join(OUT, name)
        if name.endswith(".svg"):
            with open(target, "w", encoding="utf-8") as fh:
                fh.write(svg.text())
        else:
            pw, ph = int(round(w * scale)), int(round(h * scale))
            save_png(render_png(svg.text(), pw, ph), target)


def thumbnail(name, box):
    w, h, scale, fn = PICTURES[name]
    k = min(box[0] / w, box[1] / h)
    tw, th = max(1, int(w * k)), max(1, int(h * k))
    target = os.path.join(OUT, name)
    if name.endswith(".svg"):
        with open(target, encoding="utf-8") as fh:
            return render_png(fh.read(), tw, th)
    return Image.open(target).convert("RGBA").resize((tw, th), Image.LANCZOS)


def contact_sheet(path_out):
    names = sorted(PICTURES, key=lambda n: (n.lower(), n))
    cols, cw, ch, box = 10, 200, 150, (184, 110)
    rows = (len(names) + cols - 1) // cols
    sheet = Image.new("RGB", (cols * cw, rows * ch + 30), (40, 40, 46))
    draw = ImageDraw.Draw(sheet)
    try:
        font = ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 11)
    except OSError:
        font = ImageFont.load_default()
    draw.text((8, 8), "BinaryData pictures: %d (name, size in px or view box)" % len(names), fill=(230, 230, 230),
              font=font)
    for i, name in enumerate(names):
        cx, cy = (i % cols) * cw, (i // cols) * ch + 30
        # half checker, half the editor ground, so alpha shows
        draw.rectangle([cx + 4, cy + 4, cx + cw - 4, cy + box[1] + 12], fill=(18, 8, 22))
        for yy in range(cy + 4, cy + box[1] + 12, 8):
            for xx in range(cx + 4 + cw // 2, cx + cw - 4, 8):
                if ((xx - cx) // 8 + (yy - cy) // 8) % 2:
                    draw.rectangle([xx, yy, min(xx + 7, cx + cw - 4), min(yy + 7, cy + box[1] + 12)], fill=(70, 70, 78))
        img = thumbnail(name, box)
        sheet.paste(img, (cx + (cw - img.width) // 2, cy + 8 + (box[1] - img.height) // 2), img)
        w, h, scale, _ = PICTURES[name]
        size = ("%gx%g" % (w, h)) if name.endswith(".svg") else ("%dx%d px" % (round(w * scale), round(h * scale)))
        draw.text((cx + 6, cy + box[1] + 16), name, fill=(235, 235, 235), font=font)
        draw.text((cx + 6, cy + box[1] + 30), size, fill=(160, 160, 170), font=font)
    os.makedirs(os.path.dirname(path_out), exist_ok=True)
    sheet.save(path_out)
    return path_out


# ---------------------------------------------------------------------------------------------
# A rough editor mock-up: the main pictures at their layout places on the 1000 x 1000 root, so the
# set can be judged together. Rectangles are in root units, worked out along the layout chain.

def mock_editor(path_out):
    canvas = Image.new("RGBA", (1000, 1000), (0, 0, 0, 255))
    draw = ImageDraw.Draw(canvas)

    def put(name, x, y, w, h, angle=0.0):
        pw, ph = max(1, int(round(w))), max(1, int(round(h)))
        target = os.path.join(OUT, name)
        if name.endswith(".svg"):
            with open(target, encoding="utf-8") as fh:
                img = render_png(fh.read(), pw, ph)
        else:
            img = Image.open(target).convert("RGBA").resize((pw, ph), Image.LANCZOS)
        if angle:
            img = img.rotate(-angle, resample=Image.BICUBIC)
        canvas.alpha_composite(img, (int(round(x)), int(round(y))))

    def fill(colour, x, y, w, h):
        layer = Image.new("RGBA", canvas.size, (0, 0, 0, 0))
        ImageDraw.Draw(layer).rectangle([x, y, x + w - 1, y + h - 1], fill=colour)
        canvas.alpha_composite(layer)

    def label(text, cx, cy, size, colour=(255, 255, 255), face_name="Orbitron-Bold.ttf"):
        font = ImageFont.truetype(os.path.join(OUT, face_name), int(size))
        draw.text((cx, cy), text, fill=colour, font=font, anchor="mm")

    def knob(x, y, w, h, value):
        put("KnobHousing.svg", x + 0.12 * w, y + 0.13 * h, 0.7 * w, 0.7 * h)
        put("ArpKnobBack2.svg", x + 0.225 * w, y + 0.225 * h, 0.5 * w, 0.5 * h)
        put("ArpKnobHandle.svg", x + 0.225 * w, y + 0.225 * h, 0.5 * w, 0.5 * h, -120 + 240 * value)

    def pad(x, y, w, h, text, arrows=True):
        put("SynthNumPad.png", x + 0.305 * w, y + 0.15 * h, 0.4 * w, 0.7 * h)
        label(text, x + 0.505 * w, y + 0.5 * h, 0.28 * h, face_name="Montserrat-Regular.ttf")
        if arrows:
            put("ArpPrevArrowOff.svg", x + 0.06 * w, y + 0.26 * h, 0.2 * w, 0.5 * h)
            put("ArpNextArrowOff.svg", x + 0.70 * w, y + 0.26 * h, 0.2 * w, 0.5 * h)

    put("GalaxyBack3.png", 0, 0, 1000, 1000)
    put("PreviewBack.png", 0, 50, 1000, 120)
    # header
    put("HeaderBackStroke.png", 0, 0, 1000, 70)
    put("OrvexLogo.png", 15, 10.15, 90, 52.5)
    put("BrinlodeLogo.svg", 810, 19.6, 160, 34.3)
    label("Init", 500, 35, 17.5, face_name="Orbitron-ExtraBold.ttf")
    put("ArpPrevArrowOff.svg", 333.3, -20, 86.7, 115)
    put("ArpNextArrowHover.svg", 583.3, -20, 86.7, 115)
    label("Swing", 160, 35, 14)
    knob(210, 0, 80, 80, 0.3)
    pad(272, 13, 100, 50, "1/16", arrows=False)
    put("SynthNumPad.png", 720, 23.1, 60, 28)
    label("120", 750, 37, 14, face_name="Montserrat-Regular.ttf")
    label("BPM", 700, 37, 13)
    # pattern strip
    for i in range(8):
        fill((30, 5, 30, 180), 17 + i * 121.25 + 4, 84, 113, 72)
    # tool bar
    put("HeaderBackStroke.png", 0, 165, 1000, 75.75)
    put("ToolbarShine.png", 0, 165, 1000, 75.75)
    put("QuantizeOff.svg", 12, 200, 25, 25)
    put("ToggleOn.svg", 80, 200, 25, 25)
    label("Snap", 92, 188, 10)
    for x, t in ((145, "16"), (255, "4"), (330, "4")):
        put("SynthNumPad.png", x, 195, 40, 35)
        label(t, x + 20, 212, 14, face_name="Montserrat-Regular.ttf")
    fill((120, 80, 120, 255), 310, 199.5, 3, 30)
    put("DivisionOff.svg", 203.5, 195.7, 33, 33.3)
    label("A R P", 500, 202, 26)
    put("CursorOn.svg", 625, 187, 35, 35)
    put("PencilHover.svg", 695, 187, 35, 35)
    put("VelocityBrushOff.svg", 765, 187, 35, 35)
    put("ArpUndoOn.svg", 825, 194.25, 22, 21)
    put("ArpRedoOff.svg", 869, 194.25, 22, 21)
    put("ClearAllOff.svg", 915, 187, 75, 36)
    # piano roll
    put("GalaxyBack2.png", 47, 243, 953, 427)
    fill((15, 5, 10, 210), 0, 243, 1000, 427)
    for r in range(12):
        fill((120, 80, 120, 90), 47, 243 + r * 427 / 11, 953, 1)
    for c in range(17):
        fill((120, 80, 120, 90 if c % 4 else 160), 47 + c * 953 / 16, 243, 1, 427)
    fill((190, 50, 190, 200), 0, 439.4, 45, 34.2)
    for i, row in enumerate((5, 3, 7, 5, 2, 5, 8, 6)):
        fill((190, 50, 190, 230), 47 + i * 2 * 953 / 16 + 2, 243 + row * 427 / 11 + 2, 953 / 16 * 1.6, 427 / 11 - 4)
    # bottom section
    put("ArpParamModuleBack.png", 0, 670, 1000, 330)
    put("ModuleBack.png", 0, 670, 1000, 330)
    put("BottomBack2.png", 0, 670, 1000, 330)
    put("HeaderBackStroke.png", 0, 673.3, 1000, 69.3)
    label("CHORDS", 235, 704, 22)
    label("SYNTH", 590, 703, 22)
    put("ToggleOn.svg", 496, 698, 22, 21.1)
    put("SynthSwitchOff.svg", 905, 689.8, 38, 36.3)
    label("VOL", 974, 704, 11)
    put("ArpSliderBack.svg", 966, 745.9, 18, 240.9)
    put("ArpSliderHandle.svg", 963, 745.9 + 0.3 * 0.9 * 240.9, 24, 24.09)
    ax, ay = 15, 744.25  # arpeggiator settings, 470 x 247.5
    for x, y, w, h in ((2.8, 2.5, 464.4, 74.25), (2.8, 79.2, 464.4, 74.25), (2.8, 155.9, 225.6, 87.9),
                       (230.3, 155.9, 237.4, 87.9)):
        put("ModuleHeaderBack.svg", ax + x, ay + y, w, h)
    label("INPUT", ax + 60 + 75, ay + 19.8, 10)
    put("InputOn.svg", ax + 49.5, ay + 37.1, 95, 28.5)
    label("RETRIGGER", ax + 140 + 89, ay + 18, 10)
    put("RetriggerOff.svg", ax + 179.6, ay + 37.4, 95.7, 28.5)
    label("Q Value", ax + 280 + 75 + 35, ay + 8, 10)
    put("OSCSelectorScreen.png", ax + 311, ay + 36.9, 89.4, 29.6)
    label("1/4", ax + 355.7, ay + 51.7, 12, face_name="Montserrat-Regular.ttf")
    px, py = ax + 25, ay + 82.5  # MIDI-file player, 950 x 66
    put("MidiPlayerScreen.png", px, py + 7.3, 410, 49.5)
    label("2Chord - Bridge", px + 100, py + 32, 11, face_name="Orbitron-Regular.ttf")
    put("PlayOff.svg", px + 345, py + 18.2, 55, 29.7)
    put("FolderButtonOff.svg", px + 304, py + 21.1, 24.7, 23.1)
    put("ArpPrevArrowOff.svg", px + 228, py + 23.1, 23.75, 23.1)
    put("ArpNextArrowOff.svg", px + 261, py + 23.1, 23.75, 23.1)
    tx, ty = ax + 20, ay + 155.1
    label("TRANSPOSE", ax + 115 / 470 * 470 + 20 + 40, ay + 165, 10)
    label("Pitch", tx + 20, ty + 25, 10)
    pad(tx - 6.4, ty + 39.6, 91.5, 52.8, "0")
    label("Oct", tx + 130, ty + 25, 10)
    pad(tx + 110.6, ty + 39.6, 91.5, 52.8, "0")
    ox, oy = ax + 65, ay + 155.1
    label("OCT RANGE", ox + 215 + 50, oy + 9, 10)
    pad(ox + 180, oy + 39.6, 90, 52.8, "-1")
    pad(ox + 306, oy + 39.6, 90, 52.8, "6")
    sx, sy = 485, 744.25  # sound section, synth page
    for oy_ in (2.25, 78.75):
        bx, by = sx + 1.4, sy + oy_
        put("ModuleHeaderBack.svg", bx + 3.7, by + 0.4, 460.7, 74.2)
        label("OSC", bx + 76 + 25, by + 8, 10)
        label("Level", bx + 274 + 25, by + 8, 10)
        label("OCT", bx + 397 + 20, by + 9, 10)
        put("ToggleOn.svg", bx + 9.4, by + 33.75, 21.15, 21)
        put("OSCSelectorScreen.png", bx + 37.6, by + 33, 128.4, 23.4)
        label("Basics - Saw", bx + 37.6 + 64, by + 44.7, 10, face_name="Orbitron-Regular.ttf")
        put("ArpPrevArrowOff.svg", bx + 37.6 + 137, by + 33.5, 25.7, 25)
        put("ArpNextArrowOff.svg", bx + 37.6 + 167, by + 33.5, 25.7, 25)
        put("HorizSliderBack.svg", bx + 213.9 + 37.6, by + 27.75 + 11.25, 105.75, 15)
        put("HorizSliderHandle.svg", bx + 213.9 + 30.55 + 0.9 * 0.6 * 117.5, by + 27.75 + 6.75, 11.75, 26.25)
        pad(bx + 380.7, by + 26.25, 75.2, 41.25, "0")
    ux, uy = sx + 3.76, sy + 138.75
    put("ModuleHeaderBack.svg", ux + 1.4, uy + 16.9, 222, 89.1)
    put("ModuleHeaderBack.svg", ux + 226.6, uy + 16.9, 235.4, 89.1)
    label("AMOUNT", ux + 30 + 35, uy + 31, 10)
    label("UNISON", ux + 142 + 28, uy + 31, 10)
    label("SUB", ux + 257 + 46, uy + 28, 10)
    label("OCT", ux + 370 + 46, uy + 28, 10)
    knob(ux + 16.2, uy + 25.5, 97.1, 95.5, 0.5)
    put("ToggleOff.svg", ux + 148, uy + 51.9, 39.3, 38.2)
    knob(ux + 256.7, uy + 25.5, 97.1, 95.5, 0.8)
    pad(ux + 377, uy + 47.7, 78.6, 43, "-2")
    put("Shine.png", 0, 670, 1000, 330)
    put("Resizer.svg", 962, 962, 50, 50)
    os.makedirs(os.path.dirname(path_out), exist_ok=True)
    canvas.convert("RGB").save(path_out)
    return path_out


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--sheet-only", action="store_true", help="only write the contact sheet")
    ap.add_argument("--sheet", default=SHEET, help="where the contact sheet goes")
    ap.add_argument("--mock", default=MOCK, help="where the editor mock-up goes")
    ap.add_argument("names", nargs="*", help="only these pictures")
    args = ap.parse_args()
    if not args.sheet_only:
        build_all(set(args.names))
    print("pictures: %d (%d PNG, %d SVG)" % (len(PICTURES), sum(n.endswith(".png") for n in PICTURES),
                                             sum(n.endswith(".svg") for n in PICTURES)))
    print("contact sheet:", contact_sheet(args.sheet))
    print("editor mock-up:", mock_editor(args.mock))


if __name__ == "__main__":
    main()

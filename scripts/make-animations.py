#!/usr/bin/env python3
"""Writes the six bundled animations (Lottie JSON, shape layers only) into resources/Lottie.

The output depends on nothing but this file: run it again after changing a drawing and commit the
JSON files it writes. Usage: scripts/make-animations.py [OUTPUT_DIR]
"""
import json
import math
import random
import sys
from pathlib import Path

SIZE = 128
FPS = 30
CENTRE = SIZE / 2

GREEN = "#16A34A"
BLUE = "#2563EB"
WHITE = "#FFFFFF"
CONFETTI = ["#2563EB", "#16A34A", "#EA580C", "#EAB308", "#9333EA", "#DB2777", "#0891B2"]

EASE_OUT = ({"x": [0.2], "y": [1]}, {"x": [0.4], "y": [0]})
EASE_IN_OUT = ({"x": [0.58], "y": [1]}, {"x": [0.42], "y": [0]})
LINEAR = ({"x": [1], "y": [1]}, {"x": [0], "y": [0]})


def rgba(hex_colour):
    value = int(hex_colour.lstrip("#"), 16)
    return [round(((value >> 16) & 255) / 255, 4), round(((value >> 8) & 255) / 255, 4),
            round((value & 255) / 255, 4), 1]


def static(value):
    return {"a": 0, "k": value}


def animated(keys, easing=EASE_OUT):
    """keys: (frame, value) pairs; each value a number or a list."""
    frames = []
    for index, (frame, value) in enumerate(keys):
        start = value if isinstance(value, list) else [value]
        key = {"t": frame, "s": start}
        if index + 1 < len(keys):
            following = keys[index + 1][1]
            key["e"] = following if isinstance(following, list) else [following]
            key["i"], key["o"] = easing
        frames.append(key)
    return {"a": 1, "k": frames}


def transform(position=(0, 0), scale=static([100, 100]), rotation=static(0), opacity=static(100)):
    return {"ty": "tr", "p": position if isinstance(position, dict) else static(list(position)),
            "a": static([0, 0]), "s": scale, "r": rotation, "o": opacity}


# A colour's alpha is ignored by players: translucency is the paint's opacity, 0 to 100.
def fill(colour, alpha=1.0):
    return {"ty": "fl", "c": static(rgba(colour)), "o": static(round(alpha * 100)), "r": 1}


def stroke(colour, width, alpha=1.0):
    return {"ty": "st", "c": static(rgba(colour)), "o": static(round(alpha * 100)), "w": static(width),
            "lc": 2, "lj": 2, "ml": 4}


def ellipse(diameter):
    return {"ty": "el", "p": static([0, 0]), "s": static([diameter, diameter]), "d": 1}


def rect(width, height, radius):
    return {"ty": "rc", "p": static([0, 0]), "s": static([width, height]), "r": static(radius), "d": 1}


def path(points, closed=False):
    zero = [[0, 0] for _ in points]
    return {"ty": "sh", "ks": static({"c": closed, "v": [list(p) for p in points], "i": zero, "o": zero})}


def trim(end):
    return {"ty": "tm", "s": static(0), "e": end, "o": static(0), "m": 1}


def group(name, items, tr=None):
    return {"ty": "gr", "nm": name, "it": items + [tr or transform()]}


def layer(index, name, shapes, frames, position=(CENTRE, CENTRE), scale=static([100, 100, 100]),
          rotation=static(0), opacity=static(100)):
    return {"ddd": 0, "ind": index, "ty": 4, "nm": name, "sr": 1, "ao": 0, "bm": 0,
            "ks": {"o": opacity, "r": rotation,
                   "p": position if isinstance(position, dict) else static([*position, 0]),
                   "a": static([0, 0, 0]), "s": scale},
            "shapes": shapes, "ip": 0, "op": frames, "st": 0}


def animation(name, frames, layers):
    # Layers are listed front to back.
    return {"v": "5.7.0", "fr": FPS, "ip": 0, "op": frames, "w": SIZE, "h": SIZE, "nm": name, "ddd": 0,
            "assets": [], "layers": layers}


def tray_shapes(colour):
    """A tray seen from the front: a filled lower box with a notch and the rim above it."""
    rim = path([(-34, -2), (-26, -22), (26, -22), (34, -2)])
    box = path([(-34, -2), (-12, -2), (-8, 6), (8, 6), (12, -2), (34, -2), (34, 20), (-34, 20)], closed=True)
    return [group("rim", [rim, stroke(colour, 5)]), group("box", [box, fill(colour)])]


def fennowick():
    frames = 42
    check = group("check", [path([(-17, 1), (-5, 13), (18, -12)]), trim(animated([(10, 0), (26, 100)])),
                            stroke(WHITE, 9)])
    disc = group("disc", [ellipse(84), fill(GREEN)])
    ring = group("ring", [ellipse(84), stroke(GREEN, 4)])
    return animation("fennowick", frames, [
        layer(1, "check", [check], frames),
        layer(2, "disc", [disc], frames, scale=animated([(0, [0, 0, 100]), (12, [108, 108, 100]),
                                                        (18, [100, 100, 100])])),
        layer(3, "ring", [ring], frames, scale=animated([(6, [100, 100, 100]), (30, [148, 148, 100])]),
              opacity=animated([(6, 70), (30, 0)])),
    ])


def sync_pulse():
    frames = 36
    arrows = []
    for turn in (0, 180):
        points = [(math.cos(math.radians(a)) * 26, math.sin(math.radians(a)) * 26) for a in range(turn + 20, turn + 161, 10)]
        tip = points[-1]
        angle = math.radians(turn + 160)
        head = [(tip[0] + math.cos(angle - 2.4) * 12, tip[1] + math.sin(angle - 2.4) * 12), tip,
                (tip[0] + math.cos(angle + 0.9) * 12, tip[1] + math.sin(angle + 0.9) * 12)]
        arrows.append(group(f"arrow{turn}", [path(points), path(head), stroke(BLUE, 7)]))
    ring = group("ring", [ellipse(96), stroke(BLUE, 3)])
    return animation("sync-pulse", frames, [
        layer(1, "arrows", arrows, frames, rotation=animated([(0, 0), (36, 360)], LINEAR)),
        layer(2, "ring", [ring], frames, scale=animated([(0, [70, 70, 100]), (36, [122, 122, 100])], LINEAR),
              opacity=animated([(0, 60), (36, 0)], LINEAR)),
        layer(3, "glow", [group("glow", [ellipse(84), fill(BLUE, 0.12)])], frames),
    ])


def letter_shapes():
    body = group("sheet", [rect(40, 28, 4), fill(WHITE), stroke(BLUE, 3)])
    flap = group("flap", [path([(-18, -12), (0, 2), (18, -12)]), stroke(BLUE, 3)])
    return [flap, body]


def reception_arrival():
    frames = 42
    return animation("reception-arrival", frames, [
        layer(1, "tray", tray_shapes(BLUE), frames, position=(CENTRE, 92),
              scale=animated([(18, [100, 100, 100]), (23, [108, 92, 100]), (30, [100, 100, 100])])),
        layer(2, "letter", letter_shapes(), frames,
              position=animated([(0, [CENTRE, 14, 0]), (20, [CENTRE, 78, 0]), (42, [CENTRE, 78, 0])], EASE_IN_OUT),
              opacity=animated([(0, 0), (6, 100)])),
        layer(3, "plate", [group("plate", [rect(112, 112, 26), fill(BLUE, 0.1)])], frames),
    ])


def confetti_burst():
    frames = 45
    rng = random.Random(20240611)
    pieces = []
    for index in range(18):
        angle = 2 * math.pi * index / 18 + rng.uniform(-0.15, 0.15)
        distance = rng.uniform(38, 56)
        colour = CONFETTI[index % len(CONFETTI)]
        shape = rect(9, 5, 1.5) if index % 2 else ellipse(7)
        end = [round(CENTRE + math.cos(angle) * distance, 2), round(CENTRE + math.sin(angle) * distance + 8, 2), 0]
        pieces.append(layer(index + 1, f"piece{index}", [group("piece", [shape, fill(colour)])], frames,
                            position=animated([(0, [CENTRE, CENTRE, 0]), (28, end)]),
                            rotation=animated([(0, 0), (45, rng.choice([-1, 1]) * rng.randint(180, 420))], LINEAR),
                            opacity=animated([(0, 100), (30, 100), (45, 0)], LINEAR)))
    burst = layer(len(pieces) + 1, "burst", [group("burst", [ellipse(40), stroke(GREEN, 4)])], frames,
                  scale=animated([(0, [20, 20, 100]), (16, [180, 180, 100])]),
                  opacity=animated([(0, 90), (18, 0)]))
    return animation("confetti-burst", frames, pieces + [burst])


def mail_sent():
    frames = 39
    plane = group("plane", [path([(-22, 2), (22, -18), (6, 22), (0, 6)], closed=True), fill(BLUE)])
    fold = group("fold", [path([(0, 6), (22, -18)]), stroke(WHITE, 2.5)])
    trail = group("trail", [path([(-44, 40), (-30, 30)]), path([(-58, 50), (-50, 44)]), stroke(BLUE, 4, 0.5)])
    return animation("mail-sent", frames, [
        layer(1, "plane", [fold, plane], frames,
              position=animated([(0, [40, 90, 0]), (26, [96, 36, 0]), (39, [112, 20, 0])], EASE_IN_OUT),
              scale=animated([(0, [80, 80, 100]), (20, [100, 100, 100]), (39, [70, 70, 100])]),
              opacity=animated([(0, 100), (30, 100), (39, 0)], LINEAR)),
        layer(2, "trail", [trail], frames, position=animated([(0, [40, 90, 0]), (26, [96, 36, 0])], EASE_IN_OUT),
              opacity=animated([(4, 0), (14, 100), (34, 0)], LINEAR)),
    ])


def tray_routed():
    frames = 36
    sheet = group("sheet", [rect(36, 26, 4), fill(WHITE), stroke(BLUE, 3)])
    lines = group("lines", [path([(-10, -4), (10, -4)]), path([(-10, 3), (6, 3)]), stroke(BLUE, 2.5, 0.6)])
    arrow = group("arrow", [path([(-8, 0), (8, 0)]), path([(2, -6), (8, 0), (2, 6)]), stroke(BLUE, 4)])
    return animation("tray-routed", frames, [
        layer(1, "tray", tray_shapes(BLUE), frames, position=(CENTRE + 10, 90),
              scale=animated([(16, [100, 100, 100]), (21, [106, 94, 100]), (28, [100, 100, 100])])),
        layer(2, "sheet", [lines, sheet], frames,
              position=animated([(0, [18, 40, 0]), (18, [CENTRE + 10, 74, 0]), (36, [CENTRE + 10, 74, 0])], EASE_IN_OUT),
              rotation=animated([(0, -14), (18, 0)])),
        layer(3, "arrow", [arrow], frames, position=(30, 96), opacity=animated([(0, 100), (14, 0)], LINEAR)),
        layer(4, "plate", [group("plate", [rect(112, 112, 26), fill(BLUE, 0.1)])], frames),
    ])


def main():
    output = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "resources" / "Lottie"
    output.mkdir(parents=True, exist_ok=True)
    for build in (fennowick, sync_pulse, reception_arrival, confetti_burst, mail_sent, tray_routed):
        data = build()
        duration = data["op"] / data["fr"]
        assert 1.0 <= duration <= 1.6, f"{data['nm']} lasts {duration} s"
        (output / f"{data['nm']}.json").write_text(json.dumps(data, separators=(",", ":")) + "\n")


if __name__ == "__main__":
    main()

# Reads a screenshot of a test's window (a binary PPM, as "import -window ID -depth 8 x.ppm" writes it),
# for the scripts that drive the program through the X server.
#   box <picture> tunic|crate   prints "left top right bottom" of the pixels of one colour family (the
#                               sprites' colours pass through the picture chain, so a family, not one
#                               value), or nothing when fewer than six are found;
#   face <picture> L T R B      prints the side ("left" or "right") of the tunic box's middle where the
#                               skin-coloured pixels above the tunic (the player's face) lie.
import sys


def load(path):
    data = open(path, "rb").read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    return int(fields[1]), int(fields[2]), data[pos + 1:]


FAMILIES = {
    # Saturated orange: red high, green well below it, blue low.
    "tunic": lambda r, g, b: r > 180 and 50 < g < 170 and b < 90 and r - g > 70,
    # Plank brown: red over green over blue, mid bright.
    "crate": lambda r, g, b: 120 < r < 230 and 70 < g < 160 and 20 < b < 110 and r - g > 40 and g - b > 30,
    "skin": lambda r, g, b: r > 200 and 140 < g < 220 and 90 < b < 180,
}

w, h, px = load(sys.argv[2])
if sys.argv[1] == "box":
    test = FAMILIES[sys.argv[3]]
    xs, ys = [], []
    for y in range(0, h, 2):
        for x in range(0, w, 2):
            i = 3 * (y * w + x)
            if test(px[i], px[i + 1], px[i + 2]):
                xs.append(x)
                ys.append(y)
    if len(xs) >= 6:
        print(min(xs), min(ys), max(xs), max(ys))
else:
    left, top, right, bottom = map(int, sys.argv[3:7])
    span = bottom - top
    skin = []
    for y in range(max(0, top - span), top):
        for x in range(max(0, left - span), min(w, right + span)):
            i = 3 * (y * w + x)
            if FAMILIES["skin"](px[i], px[i + 1], px[i + 2]):
                skin.append(x)
    if not skin:
        sys.exit(1)
    print("right" if sum(skin) / len(skin) > (left + right) / 2.0 else "left")

# Reads a screenshot of a test's window (a binary PPM, as "import -window ID -depth 8 x.ppm" writes it),
# for the scripts that drive the program through the X server; their inline readers import load from
# here (xdrive.sh puts this folder on PYTHONPATH).
#   box <picture> tunic|grackle|crate prints "left top right bottom" of the pixels of one colour family (the
#                               sprites' colours pass through the picture chain, so a family, not one
#                               value) below the HUD's strip, or nothing when fewer than six are found;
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


# Each family: the least red its pixels have (a quick first sieve of every row) and the full test.
FAMILIES = {
    # The tunic's red: red high, green and blue well below it.
    "tunic": (181, lambda r, g, b: 50 < g < 170 and b < 90 and r - g > 70),
    # Plank brown: red over green over blue, mid bright.
    "crate": (121, lambda r, g, b: r < 230 and 70 < g < 160 and 20 < b < 110 and r - g > 40 and g - b > 30),
    # Grackle's purple tunic: blue high, green well below red and blue.
    "grackle": (71, lambda r, g, b: b > 110 and g < 90 and r > 70 and b - g > 60 and b > r),
    "skin": (201, lambda r, g, b: 140 < g < 220 and 90 < b < 180),
    # The generated levels' rats: grey, the three channels alike.
    "rat": (111, lambda r, g, b: abs(r - g) < 12 and abs(g - b) < 12),
    # The pale teeth of a pit of spikes: red full, green and blue paler than the skin's.
    "spikes": (241, lambda r, g, b: 200 < g < 235 and 160 < b < 195),
}


def matches(px, w, h, family, x0=0, y0=0, x1=None, y1=None):
    """The (x, y) of the family's pixels in the rectangle, every second row."""
    least, test = FAMILIES[family]
    sieve = bytes(1 if v >= least else 0 for v in range(256))
    x1 = w if x1 is None else min(w, x1)
    y1 = h if y1 is None else min(h, y1)
    found = []
    for y in range(max(0, y0), y1, 2):
        row = 3 * y * w
        reds = px[row + 3 * x0:row + 3 * x1:3].translate(sieve)
        i = reds.find(1)
        while i != -1:
            p = row + 3 * (x0 + i)
            if test(px[p], px[p + 1], px[p + 2]):
                found.append((x0 + i, y))
            i = reds.find(1, i + 1)
    return found


def text_counter(w, h, px):
    """count(top, bottom): the text-grey pixels (above 100 in every channel) of those rows of the game's
    picture, which is 4:3 at the window's height and centred (the console's lines may show beside it)."""
    bright = bytes(1 if v > 100 else 0 for v in range(256))
    left = max(0, (w - h * 4 // 3) // 2)
    right = min(w, left + h * 4 // 3)

    def count(top, bottom):
        n = 0
        for y in range(top, bottom):
            row = px[3 * (w * y + left):3 * (w * y + right)]
            r, g, b = (int.from_bytes(row[c::3].translate(bright), "big") for c in range(3))
            n += bin(r & g & b).count("1")
        return n

    return count


if __name__ == "__main__":
    w, h, px = load(sys.argv[2])
    if sys.argv[1] == "box":
        # The game picture fills the window's height; its top 32 of 240 rows are the HUD's strip, whose
        # hearts and coin share the tunic's and the crate's colours.
        found = matches(px, w, h, sys.argv[3], y0=h * 32 // 240 + 1)
        if len(found) >= 6:
            xs = [x for x, _ in found]
            ys = [y for _, y in found]
            print(min(xs), min(ys), max(xs), max(ys))
    else:
        left, top, right, bottom = map(int, sys.argv[3:7])
        span = bottom - top
        skin = [x for x, _ in matches(px, w, h, "skin", max(0, left - span), max(0, top - span), right + span, top)]
        if not skin:
            sys.exit(1)
        print("right" if sum(skin) / len(skin) > (left + right) / 2.0 else "left")

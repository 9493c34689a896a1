#!/usr/bin/python3
"""Makes partial_cyrillic.ttf, the tests' face that claims Cyrillic without every Bulgarian letter:
Latin capitals and small letters, digits, a space, and the Russian alphabet (А-я, Ё ё), but no Ѝ
or ѝ. Font databases call it Cyrillic, as it covers Russian; a Bulgarian book could not be set in
it. Every glyph is a plain box, so that font tools count it as drawn.

Run from this folder with Debian's python3-fonttools; the face is kept in the repository.
"""

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

FAMILY = "Velarion Partial Cyrillic"
UNITS = 1000


def box(width):
    pen = TTGlyphPen(None)
    pen.moveTo((50, 0))
    pen.lineTo((50, 700))
    pen.lineTo((width - 50, 700))
    pen.lineTo((width - 50, 0))
    pen.closePath()
    return pen.glyph()


def main():
    characters = [ord(" ")] + list(range(ord("0"), ord("9") + 1))
    characters += list(range(ord("A"), ord("Z") + 1)) + list(range(ord("a"), ord("z") + 1))
    characters += list(range(0x0410, 0x0450)) + [0x0401, 0x0451]
    names = [".notdef"] + ["uni%04X" % c for c in characters]
    empty = TTGlyphPen(None).glyph()

    builder = FontBuilder(UNITS, isTTF=True)
    builder.setupGlyphOrder(names)
    builder.setupCharacterMap({c: "uni%04X" % c for c in characters})
    builder.setupGlyf({name: (empty if name == "uni0020" else box(600)) for name in names})
    builder.setupHorizontalMetrics({name: (600, 50) for name in names})
    builder.setupHorizontalHeader(ascent=800, descent=-200)
    builder.setupNameTable({"familyName": FAMILY, "styleName": "Regular"})
    builder.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200)
    builder.setupPost()
    builder.save("partial_cyrillic.ttf")


if __name__ == "__main__":
    main()

#!/usr/bin/python3
"""Makes the tests' own faces; both are kept in the repository.

partial_cyrillic.ttf, "Velarion Partial Cyrillic": claims Cyrillic without every Bulgarian letter:
Latin capitals and small letters, digits, a space, and the Russian alphabet (А-я, Ё ё), but no Ѝ
or ѝ. Font databases call it Cyrillic, as it covers Russian; a Bulgarian book could not be set in
it.

negative_leading.ttf, "Velarion Negative Leading": every letter a book of Latin and Bulgarian text
needs, with a negative line gap and ascent and descent that are no whole number of pixels at
common sizes, so that its lines stand closer than their ascent and descent (as URW's Type 1
faces behind "Courier" and "Times" do). Letters have different widths, so lines break as in a
real face.

Every glyph is a plain box, so that font tools count it as drawn. Run from this folder with
Debian's python3-fonttools.
"""

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

UNITS = 1000
SPACES = (0x20, 0xA0)


def box(width):
    pen = TTGlyphPen(None)
    pen.moveTo((50, 0))
    pen.lineTo((50, 700))
    pen.lineTo((width - 50, 700))
    pen.lineTo((width - 50, 0))
    pen.closePath()
    return pen.glyph()


def build(path, family, characters, width, ascent, descent, line_gap, use_typo_metrics):
    names = [".notdef"] + ["uni%04X" % c for c in characters]
    advance = {".notdef": 600}
    advance.update({"uni%04X" % c: width(c) for c in characters})
    empty = TTGlyphPen(None).glyph()

    builder = FontBuilder(UNITS, isTTF=True)
    builder.setupGlyphOrder(names)
    builder.setupCharacterMap({c: "uni%04X" % c for c in characters})
    builder.setupGlyf({name: (empty if name in ("uni0020", "uni00A0") else box(advance[name])) for name in names})
    builder.setupHorizontalMetrics({name: (advance[name], 50) for name in names})
    builder.setupHorizontalHeader(ascent=ascent, descent=-descent, lineGap=line_gap)
    builder.setupNameTable({"familyName": family, "styleName": "Regular"})
    # Bit 7: use the typographic metrics, line gap included (defined from version 4 on).
    builder.setupOS2(version=4 if use_typo_metrics else 3, sTypoAscender=ascent, sTypoDescender=-descent, sTypoLineGap=line_gap,
                     usWinAscent=ascent, usWinDescent=descent,
                     fsSelection=0x40 | (0x80 if use_typo_metrics else 0))
    builder.setupPost()
    builder.save(path)


def main():
    russian = [ord(" ")] + list(range(ord("0"), ord("9") + 1))
    russian += list(range(ord("A"), ord("Z") + 1)) + list(range(ord("a"), ord("z") + 1))
    russian += list(range(0x0410, 0x0450)) + [0x0401, 0x0451]
    build("partial_cyrillic.ttf", "Velarion Partial Cyrillic", russian, lambda c: 600,
          ascent=800, descent=200, line_gap=0, use_typo_metrics=False)

    # ASCII, Latin-1 (the no-break and soft hyphen among them), all of Cyrillic's first block
    # (ѣ, ѫ and the rest of the old letters), dashes, quotation marks and the ellipsis.
    book = list(range(0x20, 0x7F)) + list(range(0xA0, 0x100)) + list(range(0x0400, 0x0480))
    book += [0x2010, 0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201E, 0x2026]
    build("negative_leading.ttf", "Velarion Negative Leading", book,
          lambda c: 300 if c in SPACES else 420 + (c * 37) % 260,
          ascent=853, descent=277, line_gap=-130, use_typo_metrics=True)


if __name__ == "__main__":
    main()

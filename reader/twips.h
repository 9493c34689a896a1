#pragma once

#include <QLine>
#include <QPoint>
#include <QRect>
#include <QSize>

// Twips (1/1440 inch) are the unit of the window layout. Geometry is computed in whole twips and
// turned into pixels only where a widget is placed, at a fixed 15 twips per pixel (96 dots per inch).
// These are plain values: they know nothing of screens, widgets or the display's real resolution.

namespace units {
constexpr int TwipsPerPixel = 15;
}

struct TwipPoint {
    int x = 0;
    int y = 0;
};

struct TwipSize {
    int width = 0;
    int height = 0;
};

struct TwipRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;

    // The first twip past the rectangle, so that right() of one piece is left of the next.
    constexpr int right() const { return left + width; }
    constexpr int bottom() const { return top + height; }
    constexpr TwipSize size() const { return { width, height }; }
};

struct TwipLine {
    TwipPoint from;
    TwipPoint to;
};

constexpr bool operator==(TwipPoint a, TwipPoint b) { return a.x == b.x && a.y == b.y; }
constexpr bool operator!=(TwipPoint a, TwipPoint b) { return !(a == b); }
constexpr bool operator==(TwipSize a, TwipSize b) { return a.width == b.width && a.height == b.height; }
constexpr bool operator!=(TwipSize a, TwipSize b) { return !(a == b); }
constexpr bool operator==(const TwipRect &a, const TwipRect &b)
{
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}
constexpr bool operator!=(const TwipRect &a, const TwipRect &b) { return !(a == b); }
constexpr bool operator==(const TwipLine &a, const TwipLine &b) { return a.from == b.from && a.to == b.to; }
constexpr bool operator!=(const TwipLine &a, const TwipLine &b) { return !(a == b); }

// Nearest whole pixel. 15 is odd, so a twip count never falls halfway between two pixels, and the
// rounding is symmetric about zero: a rectangle placed at -w ends exactly at pixel 0, as it does in twips.
constexpr int twipsToPixels(int twips)
{
    const long long magnitude = twips < 0 ? -static_cast<long long>(twips) : twips;
    const long long pixels = (magnitude + units::TwipsPerPixel / 2) / units::TwipsPerPixel;
    return static_cast<int>(twips < 0 ? -pixels : pixels);
}

constexpr int pixelsToTwips(int pixels) { return pixels * units::TwipsPerPixel; }

inline QPoint toPixels(TwipPoint p) { return { twipsToPixels(p.x), twipsToPixels(p.y) }; }

inline QSize toPixels(TwipSize s) { return { twipsToPixels(s.width), twipsToPixels(s.height) }; }

// Position and size are converted separately, not the two edges: rectangles of equal size in
// twips (the two pages, the working view) stay of equal size in pixels wherever they stand.
inline QRect toPixels(const TwipRect &r)
{
    return { toPixels(TwipPoint { r.left, r.top }), toPixels(r.size()) };
}

inline QLine toPixels(const TwipLine &l) { return { toPixels(l.from), toPixels(l.to) }; }

constexpr TwipSize toTwips(QSize pixels)
{
    return { pixelsToTwips(pixels.width()), pixelsToTwips(pixels.height()) };
}

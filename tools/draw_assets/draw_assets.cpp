// Draws every picture, icon and mouse cursor of VELARION and REVO with QPainter and writes them as
// PNG files into the folder named by its one argument.
// The PNG files committed in assets/ are the pictures the programs use; this tool is how they were
// made, kept so that a picture can be changed and drawn again (see README.md next to it). The build
// compiles it but never runs it. File names come from asset_paths.h, sizes and the number of
// portraits from picture_sizes.h, the portraits' names from the catalogue's author table.

#include "assets/asset_paths.h"
#include "catalogue/author_table.h"

#include <QConicalGradient>
#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextStream>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

namespace {

// Every mitre and moulding calculation below measures in this thickness: positions across a bar
// are divided by it, and a corner piece is a square of Bar by Bar pixels.
constexpr int Bar = assets::ReaderBarThickness;
constexpr double Pi = 3.14159265358979323846;

// Rounds to the nearest whole number and holds it within a colour channel. The tones do run over:
// steel(246) asks for a blue of 246 * 1.02 + 7 = 257.92, which rounds to 258 and is stored as 255.
int toByte(double v) { return std::clamp(int(std::lround(v)), 0, 255); }

// RGB32 has no alpha channel, and forWriting relies on that to save the picture as 24-bit PNG. The
// fill matters too, since a new QImage holds undefined pixels until something writes them.
QImage opaqueImage(QSize size, QColor fill = Qt::black)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

// The clear fill must come before any painting, because a new QImage starts with undefined pixels.
// The alpha channel of this format is what makes forWriting keep transparency in the file.
QImage clearImage(QSize size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// Sizes the font in pixels rather than points, so text comes out the same height whatever
// resolution the platform reports. The size is rounded to a whole pixel, so 14.4 becomes 14, and
// kept at 1 or more because Qt refuses a pixel size of zero or less.
QFont pixelFont(const QString &family, double pixels, bool bold = false, bool italic = false)
{
    QFont font(family);
    font.setPixelSize(std::max(1, int(std::lround(pixels))));
    font.setBold(bold);
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

// Family names as Qt looks them up. Where a family is not installed Qt substitutes another one,
// and since the letters are drawn into the pictures, the result then differs.
const QString Serif = QStringLiteral("Liberation Serif");
const QString Sans = QStringLiteral("Liberation Sans");

// A path of text whose left end of the baseline is at the origin.
QPainterPath textPath(const QString &text, const QFont &font)
{
    // The text is turned into outlines, so it can be scaled, moved, united and clipped like any
    // other shape; splash depends on this to build its raised words.
    QPainterPath path;
    path.addText(0, 0, font, text);
    return path;
}

// ---- Grey metal of the reader's frame ----

// Polished steel has a faint blue cast.
QRgb steel(double tone) { return qRgb(toByte(tone), toByte(tone + 2), toByte(tone * 1.02 + 7)); }

// The moulding of the frame bars, from the frame's outer edge (0) to the page (1): a bright rounded
// lip, a hollow, a second smaller round and a dark step down onto the page.
double mouldingTone(double t)
{
    // Pairs of position and tone. The positions must rise strictly, because the interpolation
    // below divides by the gap between two neighbours.
    static const std::array<std::pair<double, double>, 11> profile { {
        { 0.0, 140 },
        { 0.05, 246 },
        { 0.16, 230 },
        { 0.33, 198 },
        { 0.5, 150 },
        { 0.6, 126 },
        { 0.68, 150 },
        { 0.76, 182 },
        { 0.86, 160 },
        { 0.94, 100 },
        { 1.0, 58 },
    } };
    // Finds the first point at or beyond t and blends linearly from the one before it. For t =
    // 0.25 the neighbours are 0.16 (230) and 0.33 (198), giving 230 - 32 * 0.09 / 0.17, about 213.
    // The search starts at 1 so that a previous point exists.
    for (std::size_t i = 1; i < profile.size(); ++i) {
        if (t <= profile[i].first) {
            const auto [t0, v0] = profile[i - 1];
            const auto [t1, v1] = profile[i];
            return v0 + (v1 - v0) * (t - t0) / (t1 - t0);
        }
    }
    // Reached for t above 1, that is for pixels beyond the bar's thickness: they keep the darkest
    // tone, the one at the page.
    return profile.back().second;
}

// Position of a pixel across a bar, 0 at the frame's outer edge and 1 at the page.
double fromOuter(int pixel) { return (pixel + 0.5) / Bar; }
// The same position for a bottom or right bar, where pixel 0 touches the page and pixel Bar - 1 is
// the outer edge. Mirroring the index keeps both kinds of bar on one profile: pixel Bar - 1 gives
// fromOuter(0).
double fromOuterFar(int pixel) { return fromOuter(Bar - 1 - pixel); }

// Where two bars meet, the joint of the mitre is a dark seam.
double seam(double a, double b) { return (a + b) * 0.5 * 0.7; }

// Tells which long edge of a horizontal bar faces out of the frame, and so which way the moulding
// profile runs.
enum class Outer { Top, Bottom };
// Tells which end of the bar, if any, holds the Bar by Bar corner square in which the mitre is
// cut.
enum class Corner { None, AtStart, AtEnd };

// A horizontal bar of the frame. At a corner it turns through a 45-degree mitre into the side bar
// that runs down (or up) from there, so the pieces join like a picture frame.
QImage horizontalBar(QSize size, Outer outer, Corner corner)
{
    const int width = size.width();
    const int height = size.height();
    QImage image = opaqueImage(size);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Along the bar the tone depends on the row alone, so plain pieces can be laid side by
            // side without a visible joint.
            double tone = mouldingTone(outer == Outer::Top ? fromOuter(y) : fromOuterFar(y));
            // Column inside the corner square, or -1 when there is no corner, which makes the test
            // below fail. With a width of 100 and a thickness of 30, the square of an end corner
            // starts at x = 70, where u is 0.
            const int u = corner == Corner::AtStart ? x : corner == Corner::AtEnd ? x - (width - Bar) : -1;
            if (u >= 0 && u < Bar) {
                // Distance from the mitre in whole pixels; the side bar lies where it is positive.
                int d = 0;
                // The four cases are the two diagonals of the corner square, each seen from one of
                // its two sides. At the start of a top bar the joint runs from the outer top left
                // corner down to the right, so u = 3, y = 10 gives 7 and belongs to the side bar.
                // Swapping a sign here would turn the side bar away from the picture.
                if (corner == Corner::AtStart)
                    d = outer == Outer::Top ? y - u : (Bar - 1) - (u + y);
                else
                    d = outer == Outer::Top ? (u + y) - (Bar - 1) : u - y;
                // The side bar's own profile, read across columns. On the diagonal it equals the
                // horizontal bar's tone, so the two mouldings meet line for line.
                const double side = mouldingTone(corner == Corner::AtStart ? fromOuter(u) : fromOuterFar(u));
                // On the joint both tones are equal, so seam simply darkens them to 70 percent:
                // 150 becomes 105.
                if (d > 0)
                    tone = side;
                else if (d == 0)
                    tone = seam(tone, side);
            }
            image.setPixel(x, y, steel(tone));
        }
    }
    return image;
}

// Takes its tones from the same functions as the side part of horizontalBar's corner squares, so a
// side bar continues a corner piece without a step. Change one and the other has to follow.
// Columns from Bar onwards, if the picture had them, would stay black.
QImage sideBar(bool outerOnLeft)
{
    QImage image = opaqueImage(assets::ReaderSideBarSize);
    for (int x = 0; x < Bar; ++x) {
        const QRgb colour = steel(mouldingTone(outerOnLeft ? fromOuter(x) : fromOuterFar(x)));
        for (int y = 0; y < image.height(); ++y)
            image.setPixel(x, y, colour);
    }
    return image;
}

// The spine between the pages is round like the back of a bound book, lit from the upper left,
// with raised bands across it as on a leather spine.
double spineTone(int x, int width)
{
    // Position across the spine from -1 to 1, taken at pixel centres. With a width of 40, column 0
    // gives (0.5 - 20) / 20 = -0.975 and column 39 gives 0.975.
    const double n = (x + 0.5 - width / 2.0) / (width / 2.0);
    // Depth part of the surface direction on a unit cylinder, whose sideways part is n. The lower
    // limit of 0 keeps the square root defined if n ever reaches beyond 1.
    const double nz = std::sqrt(std::max(0.0, 1 - n * n));
    // Dot product with a light direction leaning to the left; surfaces turned away from it get 0
    // instead of a negative brightness.
    const double diffuse = std::max(0.0, -0.45 * n + 0.89 * nz);
    // The highlight uses the direction halfway between that light and the viewer, (-0.45, 1.89)
    // scaled to length 1. The power of 30 narrows it to a thin streak left of the middle.
    const double shine = std::pow(std::max(0.0, -0.232 * n + 0.973 * nz), 30);
    // Runs from 50 in full shade, as in the last column of a 40 pixel spine, to about 266 at the
    // streak. The excess over 255 is cut off later by toByte.
    return 50 + 150 * diffuse + 70 * shine;
}

// Returns a multiplier for the spine's tone, not a tone, so a band keeps the roundness of the
// spine underneath it. Rows between bands get 1.0 and stay unchanged.
double spineBandFactor(int y)
{
    static const std::array<int, 6> bandTops { 110, 270, 430, 590, 750, 910 };
    for (int top : bandTops) {
        const int row = y - top;
        // Also keeps the index into the twelve light values in range. Row 271 lies in the band
        // starting at 270 and takes entry 1, a factor of 1.35; row 282 is already past it.
        if (row < 0 || row >= 12)
            continue;
        // From top to bottom: a dark line above the band, a bright upper edge, a slow fall into
        // shade and a softened last row.
        static const std::array<double, 12> light { 0.6, 1.35, 1.3, 1.22, 1.15, 1.1, 1.05, 1.0, 0.9, 0.7, 0.5,
            0.75 };
        return light[std::size_t(row)];
    }
    return 1.0;
}

// Distance in pixels of a pixel centre below the spine's mitre into the top bar (positive: spine).
double belowSpineMitre(int x, int y, int width)
{
    const double px = x + 0.5, py = y + 0.5;
    // The boundary is a V turned upside down: it starts at the bottom of the bar at both edges of
    // the spine and climbs one row per column towards the middle. With a thickness of 30 and a
    // width of 40, pixel (0, 29) and pixel (19, 10) both give 0 and lie on it.
    return py - (Bar - std::min(px, width - px));
}

// Paints the rounded spine with its raised bands over the whole height and, in the first Bar rows,
// fits it into the top bar with a pointed mitre.
QImage spine()
{
    const QSize size = assets::ReaderSpineSize;
    QImage image = opaqueImage(size);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const double rounded = spineTone(x, size.width()) * spineBandFactor(y);
            double tone = rounded;
            // Below the bar's thickness there is nothing to join, so the rounded tone stands as it
            // is.
            if (y < Bar) {
                const double d = belowSpineMitre(x, y, size.width());
                const double bar = mouldingTone(fromOuter(y));
                // Pixel centres make d a whole number for a whole thickness, so the band from -0.5
                // to 0.5 catches exactly d = 0: a seam one pixel wide on each side of the point.
                tone = d > 0.5 ? rounded : d < -0.5 ? bar : seam(bar, rounded);
            }
            image.setPixel(x, y, steel(tone));
        }
    }
    return image;
}

// The lower end of the spine. Here the point faces down into the bottom bar, so the spine fills
// the upper rows and narrows towards the outer edge. The raised bands are left out.
QImage spineFoot()
{
    const QSize size = assets::ReaderSpineFootSize;
    QImage image = opaqueImage(size);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const double px = x + 0.5, py = y + 0.5;
            // Positive inside the spine: the distance to the nearer side edge minus the depth
            // below the top. Pixel (5, 2) gives 5.5 - 2.5 = 3 and is spine, pixel (2, 5) gives -3
            // and is bar.
            const double d = std::min(px, size.width() - px) - py;
            const double rounded = spineTone(x, size.width());
            // Read from the far end, because the top row of this piece is next to the page and its
            // last row is the frame's outer edge.
            const double bar = mouldingTone(fromOuterFar(y));
            const double tone = d > 0.5 ? rounded : d < -0.5 ? bar : seam(bar, rounded);
            image.setPixel(x, y, steel(tone));
        }
    }
    return image;
}

// ---- Glass buttons ----

// Marks are drawn in a square from -1 to 1 around the button's centre.
QPainterPath playMark()
{
    QPainterPath path;
    path.addPolygon(QPolygonF { { -0.55, -0.85 }, { 0.95, 0 }, { -0.55, 0.85 } });
    path.closeSubpath();
    return path;
}

// Two separate closed shapes in one path, a triangle over a bar. As they do not overlap, the
// path's odd-even fill paints both fully.
QPainterPath ejectMark()
{
    QPainterPath path;
    path.addPolygon(QPolygonF { { -0.9, 0.12 }, { 0, -0.85 }, { 0.9, 0.12 } });
    path.closeSubpath();
    path.addRect(QRectF(-0.9, 0.4, 1.8, 0.4));
    return path;
}

QPainterPath squareMark()
{
    QPainterPath path;
    path.addRect(QRectF(-0.68, -0.68, 1.36, 1.36));
    return path;
}

QPainterPath barMark()
{
    QPainterPath path;
    path.addRect(QRectF(-0.85, -0.24, 1.7, 0.48));
    return path;
}

// The arms are united into one outline before use. Left as two overlapping shapes, the odd-even
// fill would leave a hole in the middle and paintMark's pen would draw edges across it.
QPainterPath crossMark()
{
    QPainterPath arm;
    arm.addRect(QRectF(-1.0, -0.22, 2.0, 0.44));
    QPainterPath cross = QTransform().rotate(45).map(arm).united(QTransform().rotate(-45).map(arm));
    return cross.simplified();
}

const QColor MarkRed(228, 32, 28);
const QColor MarkBlue(36, 96, 236);

void paintMark(QPainter &p, const QPainterPath &unitMark, QPointF centre, double scale, QColor colour)
{
    // The transform is built so that scaling happens first and the move second: the unit point (1,
    // 0) with a scale of 6 lands 6 pixels right of the centre. The path is mapped instead of the
    // painter, so the pen width below stays in real pixels.
    const QPainterPath mark
        = QTransform().translate(centre.x(), centre.y()).scale(scale, scale).map(unitMark);
    const QRectF box = mark.boundingRect();
    // A gradient from the top left to the bottom left corner of the mark's own box, so the shading
    // runs straight down and fits marks of different heights, light at the top and dark at the
    // bottom.
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, colour.lighter(150));
    fill.setColorAt(0.5, colour);
    fill.setColorAt(1, colour.darker(140));
    p.setPen(QPen(colour.darker(260), 0.9));
    p.setBrush(fill);
    p.drawPath(mark);
}

// A round button of smoked glass in a chrome ring, its mark under the glass's gloss.
void paintGlassButton(QPainter &p, QPointF c, double r, const QPainterPath &mark, QColor colour)
{
    // Switched on here because not all callers do it first. The layers then go on from back to
    // front: shadow, ring, glass, mark, gloss. The painter's pen and brush are left changed, so
    // callers set their own afterwards.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 90));
    p.drawEllipse(c + QPointF(0.7, 0.9), r, r);

    // The colour at 0 and at 1 is the same, which closes the sweep without a visible line where it
    // comes round to its starting angle.
    QConicalGradient ring(c, 120);
    ring.setColorAt(0, QColor(250, 250, 252));
    ring.setColorAt(0.22, QColor(120, 122, 128));
    ring.setColorAt(0.5, QColor(238, 238, 242));
    ring.setColorAt(0.75, QColor(80, 82, 88));
    ring.setColorAt(1, QColor(250, 250, 252));
    p.setBrush(ring);
    p.drawEllipse(c, r, r);

    // The glass is 2.3 pixels smaller than the button all round, and that margin is what shows of
    // the chrome ring. A radius of 13.8 leaves glass of 11.5.
    const double g = r - 2.3;
    // The bright point sits near the bottom of the glass, at 0.85 of its radius below the centre,
    // as if light entering at the top collected there. The colours darken towards the upper edge,
    // which gives the gloss something to stand out from.
    QRadialGradient glass(c + QPointF(0, g * 0.7), g * 1.6, c + QPointF(0, g * 0.85));
    glass.setColorAt(0, QColor(190, 205, 222));
    glass.setColorAt(0.45, QColor(96, 108, 128));
    glass.setColorAt(1, QColor(22, 26, 36));
    p.setBrush(glass);
    p.setPen(QPen(QColor(20, 22, 28), 0.8));
    p.drawEllipse(c, g, g);

    // At a glass radius of 11.5 the unit mark is enlarged by 5.98, so a mark reaching 1 unit from
    // the centre stays well inside the ring.
    paintMark(p, mark, c + QPointF(0, 0.3), g * 0.52, colour);

    // Painted after the mark so that it lies over it like a reflection. It fades from alpha 210 at
    // the top of the glass to 18 at the centre, and its ellipse ends just above the centre.
    QLinearGradient gloss(c.x(), c.y() - g, c.x(), c.y());
    gloss.setColorAt(0, QColor(255, 255, 255, 210));
    gloss.setColorAt(1, QColor(255, 255, 255, 18));
    p.setPen(Qt::NoPen);
    p.setBrush(gloss);
    p.drawEllipse(QRectF(c.x() - g * 0.72, c.y() - g * 0.94, g * 1.44, g * 0.92));
}

// The wide buttons sit in a recessed slot across the top bar segment.
QImage wideButton(const QPainterPath &mark, QColor colour)
{
    const QSize size = assets::ReaderWideButtonSize;
    // The button is painted onto a plain piece of top bar, so its background has the same moulding
    // as the segments beside it and no edge shows.
    QImage image = horizontalBar(size, Outer::Top, Corner::None);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The slot runs from row 8.5 to 20.5, so its middle is 14.5, the height at which the button
    // and the two studs are centred. Moving one means moving the others.
    const QRectF slot(2.5, 8.5, size.width() - 5, 12);
    QLinearGradient hollow(slot.topLeft(), slot.bottomLeft());
    hollow.setColorAt(0, QColor(40, 42, 48));
    hollow.setColorAt(0.6, QColor(100, 102, 110));
    hollow.setColorAt(1, QColor(150, 152, 160));
    p.setPen(QPen(QColor(245, 245, 250, 200), 1));
    p.setBrush(hollow);
    p.drawRoundedRect(slot, 6, 6);
    // A dark stud with a tiny highlight up and to the left of its centre, near each end of the
    // slot. The second position is taken from the width, so the pair stays symmetrical if the size
    // changes.
    for (double x : { 7.5, size.width() - 7.5 }) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(30, 32, 36));
        p.drawEllipse(QPointF(x, 14.5), 1.6, 1.6);
        p.setBrush(QColor(230, 230, 236));
        p.drawEllipse(QPointF(x - 0.5, 14.0), 0.6, 0.6);
    }
    paintGlassButton(p, QPointF(size.width() / 2.0, 14.5), 13.8, mark, colour);
    return image;
}

// Uses the same radius and centre height as wideButton, so both kinds line up along the bar. There
// is no slot, and the centre 14.5 is fixed rather than taken from the size.
QImage smallButton(const QPainterPath &mark, QColor colour)
{
    const QSize size = assets::ReaderSmallButtonSize;
    QImage image = horizontalBar(size, Outer::Top, Corner::None);
    QPainter p(&image);
    paintGlassButton(p, QPointF(14.5, 14.5), 13.8, mark, colour);
    return image;
}

// ---- Cursors ----

QImage arrowCursor(bool pointsRight)
{
    QPolygonF arrow { { 3, 12 }, { 18, 12 }, { 18, 4 }, { 30, 16 }, { 18, 28 }, { 18, 20 }, { 3, 20 } };
    // Reflects the arrow about x = 16 to get the backward one: the tip at 30 moves to 2. Shading
    // is applied after the reflection, so the light comes from the same side on both cursors. The
    // 32 is the width of the grid in which the points are written.
    if (!pointsRight) {
        for (QPointF &point : arrow)
            point.setX(32 - point.x());
    }
    QPainterPath path;
    path.addPolygon(arrow);
    path.closeSubpath();

    QImage image = clearImage(assets::CursorSize);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 80));
    // A translucent copy moved by 2 pixels, drawn first so that the body covers all of it but the
    // rim at the lower right.
    p.drawPath(path.translated(2, 2));

    QLinearGradient body(0, 4, 0, 28);
    body.setColorAt(0, QColor(240, 240, 242));
    body.setColorAt(0.45, QColor(186, 188, 192));
    body.setColorAt(1, QColor(104, 106, 112));
    p.setBrush(body);
    p.drawPath(path);

    // The light falls from the upper left: a bright edge inside the top and left sides, a dark one
    // inside the bottom and right.
    p.save();
    // With the clip set, the shifted outlines show just where they fall inside the arrow. Undoing
    // it through save and restore matters, since the final black outline would otherwise lose its
    // outer half.
    p.setClipPath(path);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 190), 2));
    p.drawPath(path.translated(1, 1));
    p.setPen(QPen(QColor(40, 40, 44, 150), 2));
    p.drawPath(path.translated(-1, -1));
    p.restore();

    p.setPen(QPen(QColor(24, 24, 26), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    return image;
}

// ---- Icons ----

// An open book on a green tile in a gold frame: the program's icon.
QImage programIcon()
{
    const QSize size = assets::ProgramIconSize;
    QImage image = opaqueImage(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // The whole picture is laid out in coordinates of a 64 by 64 grid, not derived from the size.
    // A different icon size needs new numbers throughout.
    QRadialGradient tile(QPointF(28, 24), 46);
    tile.setColorAt(0, QColor(52, 140, 70));
    tile.setColorAt(1, QColor(10, 52, 22));
    p.fillRect(image.rect(), tile);

    QLinearGradient gold(0, 0, 64, 64);
    gold.setColorAt(0, QColor(255, 236, 150));
    gold.setColorAt(0.5, QColor(210, 160, 50));
    gold.setColorAt(1, QColor(120, 80, 20));
    p.setPen(QPen(QBrush(gold), 3));
    p.setBrush(Qt::NoBrush);
    // A pen of 3 centred on this rectangle covers exactly the outer 3 pixels: from 1.5 - 1.5 = 0
    // on one side to 62.5 + 1.5 = 64 on the other.
    p.drawRect(QRectF(1.5, 1.5, 61, 61));
    p.setPen(QPen(QColor(20, 40, 20), 1));
    p.drawRect(QRectF(3.5, 3.5, 57, 57));

    // Cover under the pages.
    QPainterPath cover;
    cover.moveTo(32, 50);
    cover.cubicTo(24, 46, 14, 46, 6, 48);
    cover.lineTo(6, 20);
    cover.lineTo(32, 22);
    cover.lineTo(58, 20);
    cover.lineTo(58, 48);
    cover.cubicTo(50, 46, 40, 46, 32, 50);
    p.setPen(QPen(QColor(50, 8, 8), 1));
    p.setBrush(QColor(150, 24, 24));
    p.drawPath(cover);

    // Draws the left page with -1 and the right page with 1. Each x is 32 plus side times an
    // offset, so the outer edges fall at 8 and 56 and the pages are mirror images about the fold.
    for (int side : { -1, 1 }) {
        QPainterPath page;
        page.moveTo(32, 20);
        page.cubicTo(32 + side * 8, 14, 32 + side * 18, 14, 32 + side * 24, 16);
        page.lineTo(32 + side * 24, 44);
        page.cubicTo(32 + side * 18, 42, 32 + side * 8, 42, 32, 47);
        page.closeSubpath();
        QLinearGradient paper(32, 0, 32 + side * 24, 0);
        paper.setColorAt(0, QColor(205, 188, 150));
        paper.setColorAt(0.25, QColor(250, 244, 224));
        paper.setColorAt(1, QColor(255, 252, 238));
        p.setPen(QPen(QColor(90, 70, 40), 0.9));
        p.setBrush(paper);
        p.drawPath(page);
        p.setPen(QPen(QColor(110, 100, 90, 170), 1));
        // Six curved strokes stand for text, 3.6 apart, at heights from 21.5 to 39.5. They are
        // drawn with the page they belong to, after its paper.
        for (int line = 0; line < 6; ++line) {
            const double y = 21.5 + line * 3.6;
            QPainterPath text;
            text.moveTo(32 + side * 4, y + 1.2);
            text.quadTo(32 + side * 12, y - 1.4, 32 + side * 21, y - 0.6);
            p.drawPath(text);
        }
    }
    // The ribbon goes on last, over both pages and the cover. Its middle point at 56 between two
    // at 59 cuts the swallowtail.
    QPolygonF ribbon { { 30, 44 }, { 34, 44 }, { 34, 59 }, { 32, 56 }, { 30, 59 } };
    p.setPen(QPen(QColor(90, 0, 0), 0.8));
    p.setBrush(QColor(210, 30, 30));
    p.drawPolygon(ribbon);
    return image;
}

// Three bound books standing on a shelf: the catalogue.
QImage catalogueIcon()
{
    QImage image = clearImage(assets::CatalogueIconSize);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    struct Book {
        QRectF box;
        QColor colour;
    };
    // All three boxes end at 26.5 (6.5 + 20, 3.5 + 23, 8.5 + 18), which is where the shelf begins.
    // When changing a height, change the top as well or the book floats.
    const std::array<Book, 3> books { {
        { { 4.5, 6.5, 7, 20 }, QColor(170, 30, 30) },
        { { 11.5, 3.5, 8, 23 }, QColor(30, 120, 50) },
        { { 19.5, 8.5, 7, 18 }, QColor(40, 70, 160) },
    } };
    for (const Book &book : books) {
        // Shading from left to right with the lightest point at 0.35 makes the flat box look like
        // a rounded spine.
        QLinearGradient round(book.box.topLeft(), book.box.topRight());
        round.setColorAt(0, book.colour.darker(140));
        round.setColorAt(0.35, book.colour.lighter(150));
        round.setColorAt(1, book.colour.darker(180));
        p.setPen(QPen(book.colour.darker(300), 1));
        p.setBrush(round);
        p.drawRect(book.box);
        p.setPen(QPen(QColor(240, 200, 80), 1.2));
        for (double y : { book.box.top() + 3, book.box.bottom() - 3 })
            p.drawLine(QPointF(book.box.left() + 1, y), QPointF(book.box.right() - 1, y));
    }
    p.setPen(QPen(QColor(60, 30, 10), 1));
    p.setBrush(QColor(150, 90, 40));
    p.drawRect(QRectF(1.5, 26.5, 29, 3.5));
    return image;
}

// A closed book in brown leather, seen from the front, for the add and delete icons.
void paintClosedBook(QPainter &p)
{
    // The page edge is drawn first so that the cover overlaps its left side. Smoothing is left to
    // the caller, and the lower right is where the caller's badge will cover the book.
    QPolygonF pages { { 22, 5 }, { 25, 7 }, { 25, 28 }, { 22, 27 } };
    p.setPen(QPen(QColor(90, 70, 40), 0.8));
    p.setBrush(QColor(245, 236, 210));
    p.drawPolygon(pages);
    QLinearGradient leather(4, 0, 22, 0);
    leather.setColorAt(0, QColor(90, 35, 10));
    leather.setColorAt(0.2, QColor(170, 80, 35));
    leather.setColorAt(1, QColor(120, 50, 20));
    p.setPen(QPen(QColor(60, 20, 5), 1));
    p.setBrush(leather);
    p.drawRect(QRectF(4.5, 4.5, 18, 22.5));
    p.setPen(QPen(QColor(235, 190, 80), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(7.5, 8.5, 12, 9));
}

void paintBadge(QPainter &p, QPointF c, QColor colour, const QPainterPath &unitMark)
{
    // The gradient's centre is moved 2 pixels up and left of the badge's centre, which puts the
    // light on that side and turns the flat disc into a ball.
    QRadialGradient ball(c - QPointF(2, 2), 9);
    ball.setColorAt(0, colour.lighter(160));
    ball.setColorAt(1, colour.darker(130));
    p.setPen(QPen(colour.darker(250), 1));
    p.setBrush(ball);
    p.drawEllipse(c, 7.2, 7.2);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // The mark is enlarged by 4.6 inside a disc of radius 7.2, so a unit mark keeps about 2.6
    // pixels of colour around its ends.
    p.drawPath(QTransform().translate(c.x(), c.y()).scale(4.6, 4.6).map(unitMark));
}

QPainterPath plusMark()
{
    QPainterPath path;
    path.addRect(QRectF(-1, -0.25, 2, 0.5));
    path.addRect(QRectF(-0.25, -1, 0.5, 2));
    // Merges the two bars into one outline. Without this the square where they cross would count
    // as outside under the odd-even rule and stay unpainted.
    return path.simplified();
}

QImage catalogueAddIcon()
{
    QImage image = clearImage(assets::CatalogueIconSize);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    paintClosedBook(p);
    paintBadge(p, QPointF(23.5, 23.5), QColor(40, 160, 50), plusMark());
    return image;
}

QImage catalogueDeleteIcon()
{
    QImage image = clearImage(assets::CatalogueIconSize);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    paintClosedBook(p);
    // The cross is shrunk to 0.8 before paintBadge enlarges it, so its arms reach 0.8 * 4.6 = 3.68
    // pixels from the centre, against 4.6 for the plus.
    paintBadge(p, QPointF(23.5, 23.5), QColor(210, 30, 30), QTransform().scale(0.8, 0.8).map(crossMark()));
    return image;
}

// One open line is stroked three times: a soft shadow, a dark green stroke 6 wide and a light one
// 3.6 wide on top. What remains of the dark stroke is a rim of 1.2 pixels on each side.
QImage catalogueConfirmIcon()
{
    QImage image = clearImage(assets::CatalogueIconSize);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath tick;
    tick.moveTo(5, 17);
    tick.lineTo(12.5, 25);
    tick.lineTo(27, 7);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 0, 70), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick.translated(1, 1.5));
    p.setPen(QPen(QColor(10, 80, 20), 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
    QLinearGradient green(0, 7, 0, 25);
    green.setColorAt(0, QColor(140, 230, 110));
    green.setColorAt(1, QColor(30, 150, 40));
    p.setPen(QPen(QBrush(green), 3.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(tick);
    return image;
}

// Paints the shadow, then the body with its outline, from one path. The gradient follows the
// shape's own box, so both step icons get the full range from light to dark.
void paintBlueShape(QPainter &p, const QPainterPath &shape)
{
    const QRectF box = shape.boundingRect();
    QLinearGradient blue(box.topLeft(), box.bottomLeft());
    blue.setColorAt(0, QColor(150, 190, 255));
    blue.setColorAt(0.5, QColor(40, 100, 230));
    blue.setColorAt(1, QColor(15, 45, 140));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawPath(shape.translated(1, 1));
    p.setPen(QPen(QColor(10, 25, 80), 1));
    p.setBrush(blue);
    p.drawPath(shape);
}

QImage catalogueBackIcon()
{
    QImage image = clearImage(assets::CatalogueStepIconSize);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath triangle;
    triangle.addPolygon(QPolygonF { { 18.5, 3.5 }, { 4.5, 12 }, { 18.5, 20.5 } });
    triangle.closeSubpath();
    paintBlueShape(p, triangle);
    return image;
}

QImage catalogueLastIcon()
{
    QImage image = clearImage(assets::CatalogueStepIconSize);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addPolygon(QPolygonF { { 3.5, 3.5 }, { 15.5, 12 }, { 3.5, 20.5 } });
    shape.closeSubpath();
    // The bar starts at 16.5, one pixel beyond the triangle's tip at 15.5. Keeping them apart
    // matters because both are in one odd-even path, where an overlap would become a hole.
    shape.addRect(QRectF(16.5, 3.5, 3.5, 17));
    paintBlueShape(p, shape);
    return image;
}

// An arrow down onto a bar: put the window away.
QImage catalogueHideIcon()
{
    const QSize size = assets::CatalogueHideIconSize;
    QImage image = clearImage(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath arrow;
    arrow.addPolygon(
        QPolygonF { { 7, 4 }, { 12, 4 }, { 12, 15 }, { 16.5, 15 }, { 9.5, 24 }, { 2.5, 15 }, { 7, 15 } });
    arrow.closeSubpath();
    arrow.addRect(QRectF(2.5, 27, 14, 4));
    const QRectF box = arrow.boundingRect();
    // Runs from left to right, across the arrow's shaft, so light comes from the left; the step
    // icons are shaded from top to bottom instead.
    QLinearGradient red(box.topLeft(), box.topRight());
    red.setColorAt(0, MarkRed.lighter(150));
    red.setColorAt(0.5, MarkRed);
    red.setColorAt(1, MarkRed.darker(160));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawPath(arrow.translated(1, 1));
    p.setPen(QPen(MarkRed.darker(300), 1));
    p.setBrush(red);
    p.drawPath(arrow);
    return image;
}

// ---- 16-colour icons ----

const QVector<QRgb> &sixteenColours()
{
    // Built once at the first call and shared afterwards. A colour's place in the list is its
    // palette index in the finished icon, and the first sixteen indices are what the
    // nearest-colour search walks through.
    static const QVector<QRgb> palette {
        qRgb(0, 0, 0),
        qRgb(128, 0, 0),
        qRgb(0, 128, 0),
        qRgb(128, 128, 0),
        qRgb(0, 0, 128),
        qRgb(128, 0, 128),
        qRgb(0, 128, 128),
        qRgb(192, 192, 192),
        qRgb(128, 128, 128),
        qRgb(255, 0, 0),
        qRgb(0, 255, 0),
        qRgb(255, 255, 0),
        qRgb(0, 0, 255),
        qRgb(255, 0, 255),
        qRgb(0, 255, 255),
        qRgb(255, 255, 255),
    };
    return palette;
}

// The icon's opaque pixels take the nearest of the sixteen standard colours; the rest become the
// one transparent entry of the colour table.
QImage toSixteenColours(const QImage &drawn)
{
    // Brings the drawing into plain ARGB, where the red, green and blue of a half-transparent
    // pixel are not scaled down by its alpha and can be compared directly with the table.
    const QImage source = drawn.convertToFormat(QImage::Format_ARGB32);
    QVector<QRgb> table = sixteenColours();
    // Must be read before the clear entry is appended: the size of 16 is then the index that entry
    // receives, and also the upper limit of the search among the real colours.
    const int transparent = int(table.size());
    table.append(qRgba(0, 0, 0, 0));
    QImage out(source.size(), QImage::Format_Indexed8);
    out.setColorTable(table);
    for (int y = 0; y < source.height(); ++y) {
        for (int x = 0; x < source.width(); ++x) {
            const QRgb pixel = source.pixel(x, y);
            int best = transparent;
            // A pixel that is less than half opaque becomes fully transparent and any other
            // becomes fully solid, since the table has no steps in between.
            if (qAlpha(pixel) >= 128) {
                int bestDistance = INT_MAX;
                // Compares squared distances. A grey of 200 is 3 * 8 * 8 = 192 away from the 192
                // grey and 3 * 55 * 55 = 9075 from white, so it takes the grey. The largest
                // possible sum, 195075, fits an int with ease.
                for (int i = 0; i < transparent; ++i) {
                    const int dr = qRed(pixel) - qRed(table[i]), dg = qGreen(pixel) - qGreen(table[i]),
                              db = qBlue(pixel) - qBlue(table[i]);
                    const int distance = dr * dr + dg * dg + db * db;
                    // The strict comparison lets the earlier entry win a tie: (64, 0, 0) is
                    // equally far from black and from (128, 0, 0), and becomes black.
                    if (distance < bestDistance) {
                        bestDistance = distance;
                        best = i;
                    }
                }
            }
            // For an indexed image setPixel expects a place in the colour table and not a colour.
            out.setPixel(x, y, uint(best));
        }
    }
    return out;
}

// Returns the rim of a gear as one closed polygon of four points per tooth: foot, tip, tip, foot.
// The two feet lie on the inner radius and the two tips on the outer one.
QPolygonF gearOutline(QPointF c, int teeth, double outer, double inner)
{
    QPolygonF gear;
    const double step = 2 * Pi / teeth;
    for (int i = 0; i < teeth; ++i) {
        const double a = i * step;
        // Offsets are fractions of a tooth's share of the circle and are widened by 1.6. With 8
        // teeth a share is 45 degrees, so a tip spans 12.96 degrees either way and a foot 21.6.
        // The neighbouring foot starts 1.8 degrees further on; factors that push a foot beyond
        // half a share would make teeth overlap.
        for (auto [offset, radius] : { std::pair { -0.30, inner }, std::pair { -0.18, outer },
                 std::pair { 0.18, outer }, std::pair { 0.30, inner } })
            gear << c
                    + QPointF(std::cos(a + offset * step * 1.6) * radius,
                        std::sin(a + offset * step * 1.6) * radius);
    }
    return gear;
}

// A steel gear: the settings.
QImage settingsIcon(int side)
{
    QImage image = clearImage({ side, side });
    // Smoothing stays off on purpose of the palette: blended edge pixels would each be pulled to
    // some nearest colour in toSixteenColours and fray the outline.
    QPainter p(&image);
    const double k = side / 32.0;
    const QPointF c(side / 2.0, side / 2.0);
    // Sizes are written for 32 pixels and scaled by k, 0.5 for the 16 pixel icon. The tooth count
    // does not scale but drops from 8 to 6, as narrower teeth would merge at that size.
    const QPolygonF gear = gearOutline(c, side >= 32 ? 8 : 6, 14.5 * k, 11 * k);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(192, 192, 192));
    p.drawPolygon(gear);
    QPainterPath shadow;
    shadow.addPolygon(gear);
    // The half of the picture below the diagonal from top right to bottom left. Cut with the gear
    // it gives the darker, shaded half of the metal.
    QPainterPath lowerRight;
    lowerRight.addPolygon(QPolygonF { QPointF(side, 0), QPointF(side, side), QPointF(0, side) });
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(128, 128, 128));
    p.drawPath(shadow.intersected(lowerRight));
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    // The shading has just covered the inner part of the outline, so the outline is drawn a second
    // time without a fill.
    p.drawPolygon(gear);
    p.setBrush(QColor(0, 0, 128));
    p.drawEllipse(c, 6.5 * k, 6.5 * k);
    p.setBrush(QColor(255, 255, 255));
    p.setPen(Qt::NoPen);
    p.drawEllipse(c, 3 * k, 3 * k);
    return toSixteenColours(image);
}

// A parcel inside a green round arrow: unpacking, then starting again.
QImage revoIcon(int side)
{
    QImage image = clearImage({ side, side });
    QPainter p(&image);
    const double k = side / 32.0;
    const QPointF c(side / 2.0, side / 2.0);
    const double outer = 14.5 * k, inner = 9.5 * k, middle = (outer + inner) / 2;
    // The arrow runs clockwise from the top right round to the left, where its head points up.
    const double from = 80, to = -175;
    // Angles count from the right and grow anticlockwise, as in mathematics. The sine is negated
    // because y grows downwards in the image, so falling degrees run clockwise on screen.
    const auto at = [&](double degrees, double radius) {
        const double a = degrees * Pi / 180;
        return c + QPointF(std::cos(a) * radius, -std::sin(a) * radius);
    };
    QPolygonF arrow;
    // Walks the outer edge from 80 down to -175 in 52 points, adds the head, then returns along
    // the inner edge in the same steps. The span of 255 is a multiple of 5, so both walks end
    // exactly on the ring's ends and the polygon closes cleanly.
    for (double a = from; a >= to; a -= 5)
        arrow << at(a, outer);
    // The head is wider than the ring by 4.5 units on both sides. Its tip lies 48 degrees further
    // on, at -223, which is the same as 137: the upper left, so it points upwards.
    arrow << at(to, outer + 4.5 * k) << at(to - 48, middle) << at(to, inner - 4.5 * k);
    for (double a = to; a <= from; a += 5)
        arrow << at(a, inner);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(0, 255, 0));
    p.drawPolygon(arrow);

    const QRectF box(c.x() - 5.5 * k, c.y() - 5 * k, 11 * k, 10 * k);
    p.setBrush(QColor(255, 255, 0));
    p.drawRect(box);
    // The parcel's darker side and the line across it appear in the large icon alone; with fixed
    // widths of 3 pixels they would fill most of the small box.
    if (side >= 32) {
        p.setBrush(QColor(128, 128, 0));
        p.drawRect(QRectF(box.right() - 3, box.top(), 3, box.height()));
        p.drawLine(QPointF(box.left(), box.center().y()), QPointF(box.right() - 3, box.center().y()));
    }
    return toSixteenColours(image);
}

// ---- Splash ----

// Raised edges of a panel: light on the top and left, dark on the bottom and right, mitred at the corners.
void paintBevel(QPainter &p, const QRectF &r, double width, QColor topLeft, QColor bottomRight)
{
    // Corners run clockwise from the top left, and the names with i are the same corners moved
    // inwards by the width. Each edge is a four-sided piece between an outer and an inner side, so
    // neighbours meet on the diagonal. Passing the dark colour first makes the panel look sunk
    // instead of raised.
    const QPointF a = r.topLeft(), b = r.topRight(), c = r.bottomRight(), d = r.bottomLeft();
    const QPointF ia = a + QPointF(width, width), ib = b + QPointF(-width, width),
                  ic = c + QPointF(-width, -width), id = d + QPointF(width, -width);
    p.setPen(Qt::NoPen);
    p.setBrush(topLeft);
    p.drawPolygon(QPolygonF { a, b, ib, ia });
    p.drawPolygon(QPolygonF { a, ia, id, d });
    p.setBrush(bottomRight);
    p.drawPolygon(QPolygonF { d, id, ic, c });
    p.drawPolygon(QPolygonF { b, c, ic, ib });
}

// One word in yellow letters that stand out from the ground, their sides green.
void paintRaisedWord(QPainter &p, const QPainterPath &word, int depth)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawPath(word.translated(depth + 4, depth + 5));
    // Goes from the deepest layer to the nearest, so each covers most of the one behind it. At a
    // depth of 8 the deepest is (20, 80, 20) and the nearest (55, 168, 46), which makes the sides
    // lighten towards the face. With a depth of 0 the loop does not run and nothing is divided by
    // zero.
    for (int i = depth; i >= 1; --i) {
        const double f = double(i) / depth;
        p.setBrush(QColor(toByte(20 + 40 * (1 - f)), toByte(80 + 100 * (1 - f)), toByte(20 + 30 * (1 - f))));
        p.drawPath(word.translated(i, i));
    }
    // Only the outline of the whole solid, not of each layer, so the sides read as one surface.
    QPainterPath solid = word;
    // Joins the word with every shifted copy of itself, in the same one-pixel steps as the layers
    // above, so the outline follows the painted sides exactly.
    for (int i = 1; i <= depth; ++i)
        solid = solid.united(word.translated(i, i));
    p.setPen(QPen(QColor(0, 50, 10), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(solid);

    const QRectF box = word.boundingRect();
    // The face comes after the sides and their outline, and hides the part of them that lies under
    // the letters.
    QLinearGradient face(box.topLeft(), box.bottomLeft());
    face.setColorAt(0, QColor(255, 255, 190));
    face.setColorAt(0.45, QColor(255, 226, 40));
    face.setColorAt(1, QColor(225, 160, 0));
    p.setBrush(face);
    p.setPen(QPen(QColor(110, 75, 0), 1.2));
    p.drawPath(word);
    p.save();
    // Confines the shifted highlight to the letters, so it shows as a bright line along their
    // upper left edges and does not spill onto the sides.
    p.setClipPath(word);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 235, 200), 2));
    p.drawPath(word.translated(1.2, 1.2));
    p.restore();
}

QImage splash()
{
    const QSize size = assets::SplashSize;
    QImage image = opaqueImage(size, QColor(58, 58, 62));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The window shows 629 x 399 pixels; the frame is drawn to fit that.
    const QRectF visible(0, 0, size.width(), 399);

    QLinearGradient band(0, 0, size.width(), 399);
    band.setColorAt(0, QColor(196, 198, 202));
    band.setColorAt(1, QColor(150, 152, 158));
    p.fillRect(visible, band);
    // Light above and dark below raises the outer frame; the well further in swaps the two and so
    // appears pressed into it.
    paintBevel(p, visible, 6, QColor(238, 238, 242), QColor(72, 72, 78));
    // An engraved line runs round the middle of the frame band.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(110, 110, 116), 1));
    // A dark rectangle and a light one, each shifted by one pixel against the other, read together
    // as a cut groove. The half-pixel offsets put a one-pixel pen onto whole pixels.
    p.drawRect(visible.adjusted(11.5, 11.5, -12.5, -12.5));
    p.setPen(QPen(QColor(232, 232, 236), 1));
    p.drawRect(visible.adjusted(12.5, 12.5, -11.5, -11.5));

    const QRectF well = visible.adjusted(18, 18, -18, -18);
    paintBevel(p, well, 4, QColor(84, 84, 90), QColor(226, 226, 230));
    // What is left after the 18 pixel band and the 4 pixel bevel on each side: of 399 rows, 355
    // remain. The words are fitted into this area alone.
    const QRectF ground = well.adjusted(4, 4, -4, -4);
    QRadialGradient dark(ground.center() - QPointF(60, 50), ground.width() * 0.7);
    dark.setColorAt(0, QColor(128, 130, 138));
    dark.setColorAt(1, QColor(66, 68, 76));
    p.fillRect(ground, dark);

    const QStringList words { QStringLiteral("БЪЛГАРСКА"), QStringLiteral("КЛАСИЧЕСКА"),
        QStringLiteral("ЛИТЕРАТУРА") };
    // The letters are measured at 100 pixels and then scaled as outlines. The size chosen here
    // affects just the accuracy of the shapes, not the size on the splash.
    const QFont font = pixelFont(Serif, 100, true);
    std::vector<QPainterPath> paths;
    double widest = 0, tallest = 0;
    for (const QString &word : words) {
        paths.push_back(textPath(word, font));
        widest = std::max(widest, paths.back().boundingRect().width());
        tallest = std::max(tallest, paths.back().boundingRect().height());
    }
    constexpr int Depth = 8;
    // One factor for the three words, so their letters match. It is the smaller of what the widest
    // word allows across and what the tallest allows down. A third of the 355 rows is 118.3, less
    // 26 leaves 92.3 for the tallest word.
    const double scale = std::min((ground.width() - 60) / widest, (ground.height() / 3 - 26) / tallest);
    const double lineHeight = ground.height() / 3;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        QPainterPath word = QTransform::fromScale(scale, scale).map(paths[i]);
        const QRectF box = word.boundingRect();
        const QPointF centre(ground.center().x(), ground.top() + lineHeight * (i + 0.5));
        // Measured after scaling, because a text path starts at its baseline and not at its box's
        // corner. The extra half depth moves the word up and left so that letters and sides
        // together sit in the centre of their third.
        word.translate(centre - box.center() - QPointF(Depth / 2.0, Depth / 2.0));
        paintRaisedWord(p, word, Depth);
    }
    return image;
}

// ---- Catalogue frame ----

// A four-petalled flower, the bookbinder's corner tool.
void paintFleuron(QPainter &p, QPointF c, double r, QColor colour)
{
    p.setPen(QPen(colour.darker(160), 0.8));
    p.setBrush(colour);
    // Each petal is the same ellipse lying along the x axis, turned by 45, 135, 225 and 315
    // degrees. Saving and restoring around it keeps the turns from adding up. For r = 8 a petal
    // reaches from 1.2 to 8 pixels, and the dark dot in the middle covers the inner ends.
    for (int i = 0; i < 4; ++i) {
        p.save();
        p.translate(c);
        p.rotate(45 + 90 * i);
        p.drawEllipse(QRectF(r * 0.15, -r * 0.28, r * 0.85, r * 0.56));
        p.restore();
    }
    p.setBrush(colour.darker(150));
    p.drawEllipse(c, r * 0.22, r * 0.22);
}

// Here r is half the height; the width is 0.6 of that to either side, so r = 9 gives a diamond 18
// high and 10.8 wide.
void paintDiamond(QPainter &p, QPointF c, double r, QColor colour)
{
    p.setPen(QPen(colour.darker(170), 0.8));
    p.setBrush(colour);
    p.drawPolygon(QPolygonF {
        c + QPointF(0, -r), c + QPointF(r * 0.6, 0), c + QPointF(0, r), c + QPointF(-r * 0.6, 0) });
}

// An open book drawn in outline only, faint, as a watermark on the page.
void paintBookEmblem(QPainter &p, QPointF c, double w, QColor colour)
{
    const double h = w * 0.55;
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(colour, 2.2));
    for (int side : { -1, 1 }) {
        // Three leaves lie on one another, each 5 pixels lower and 3 pixels narrower than the one
        // before, which suggests the thickness of the book.
        for (int leaf = 0; leaf < 3; ++leaf) {
            const double drop = leaf * 5.0;
            QPainterPath page;
            page.moveTo(c.x(), c.y() - h / 2 + 10 + drop);
            page.cubicTo(c.x() + side * w * 0.18, c.y() - h / 2 - 6 + drop, c.x() + side * w * 0.36,
                c.y() - h / 2 - 4 + drop, c.x() + side * (w / 2 - leaf * 3), c.y() - h / 2 + drop);
            page.lineTo(c.x() + side * (w / 2 - leaf * 3), c.y() + h / 2 - 10 + drop);
            page.cubicTo(c.x() + side * w * 0.36, c.y() + h / 2 - 14 + drop, c.x() + side * w * 0.18,
                c.y() + h / 2 - 16 + drop, c.x(), c.y() + h / 2 + drop);
            p.drawPath(page);
        }
        // A thinner pen for the lines of text. It has to be set back after them, since the second
        // side's leaves and the fold are drawn with the heavier one.
        p.setPen(QPen(colour, 1.4));
        for (int line = 0; line < 7; ++line) {
            const double y = c.y() - h / 2 + 22 + line * 10;
            p.drawLine(QPointF(c.x() + side * 14, y), QPointF(c.x() + side * (w / 2 - 16), y - 3));
        }
        p.setPen(QPen(colour, 2.2));
    }
    p.drawLine(QPointF(c.x(), c.y() - h / 2 + 10), QPointF(c.x(), c.y() + h / 2 + 10));
}

QImage catalogueFrame()
{
    const QSize size = assets::CatalogueFrameSize;
    QImage image = opaqueImage(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    // Leather cover.
    QLinearGradient leather(0, 0, size.width(), size.height());
    // Cover, spine, gold rule, page, emblem and title are painted in that order, each over the one
    // before. The positions are written for the part of the picture that is shown and not scaled
    // to its size.
    leather.setColorAt(0, QColor(132, 54, 24));
    leather.setColorAt(1, QColor(96, 36, 14));
    p.fillRect(image.rect(), leather);

    // The spine on the left, round, with raised bands and gold fillets.
    constexpr double SpineWidth = 44;
    // This local gradient hides the function of the same name, which draws the reader's spine and
    // has no part here.
    QLinearGradient spine(0, 0, SpineWidth, 0);
    spine.setColorAt(0, QColor(60, 22, 8));
    spine.setColorAt(0.35, QColor(150, 66, 30));
    spine.setColorAt(1, QColor(70, 26, 10));
    p.fillRect(QRectF(0, 0, SpineWidth, size.height()), spine);
    const QColor gold(222, 176, 84);
    for (int band = 0; band < 5; ++band) {
        // Bands begin at 34, 110, 186, 262 and 338 and are 11 high, each with a gold line a little
        // above and a little below it.
        const double top = 34 + band * 76;
        QLinearGradient raised(0, top, 0, top + 11);
        raised.setColorAt(0, QColor(190, 100, 55));
        raised.setColorAt(0.4, QColor(130, 56, 24));
        raised.setColorAt(1, QColor(40, 14, 4));
        p.fillRect(QRectF(0, top, SpineWidth, 11), raised);
        p.setPen(QPen(gold, 1));
        p.drawLine(QPointF(0, top - 3.5), QPointF(SpineWidth, top - 3.5));
        p.drawLine(QPointF(0, top + 14.5), QPointF(SpineWidth, top + 14.5));
        // Five bands have four gaps, so the last band gets no diamond after it.
        if (band < 4)
            paintDiamond(p, QPointF(SpineWidth / 2, top + 14.5 + 31), 9, gold);
    }
    p.setPen(QPen(QColor(36, 12, 4), 2));
    p.drawLine(QPointF(SpineWidth + 1, 0), QPointF(SpineWidth + 1, size.height()));
    p.setPen(QPen(QColor(160, 80, 40), 1));
    p.drawLine(QPointF(SpineWidth + 2.5, 0), QPointF(SpineWidth + 2.5, size.height()));

    // The window shows 400 rows; the cover's edge is drawn to fit them.
    const QRectF cover(SpineWidth + 4, 0, size.width() - SpineWidth - 4, 400);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(gold, 1));
    p.drawRect(cover.adjusted(3.5, 3.5, -3.5, -3.5));

    // The page inside, warm paper, with a ruled border and flowers at its corners.
    const QRectF page(58, 10, size.width() - 68, 380);
    QRadialGradient paper(page.center() + QPointF(-40, -30), page.width() * 0.62);
    paper.setColorAt(0, QColor(255, 232, 194));
    paper.setColorAt(0.7, QColor(255, 210, 156));
    paper.setColorAt(1, QColor(248, 190, 124));
    p.setPen(QPen(QColor(60, 20, 6), 1));
    p.setBrush(paper);
    // Widened by half a pixel so that the one-pixel border falls on whole pixels around the page
    // instead of being blurred over two. The 4.5 in the rule below serves the same end.
    p.drawRect(page.adjusted(-0.5, -0.5, 0.5, 0.5));
    const QColor brown(128, 62, 26);
    const QRectF rule = page.adjusted(4.5, 4.5, -4.5, -4.5);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(brown, 1));
    p.drawRect(rule);
    p.setPen(QPen(QColor(206, 150, 64), 1));
    p.drawRect(rule.adjusted(3, 3, -3, -3));
    // Which way a flower moves from its corner is decided by comparing the corner with the page's
    // centre: inwards by 9 both ways. With petals of 8 that leaves one pixel to the rule.
    for (const QPointF &corner : { rule.topLeft(), rule.topRight(), rule.bottomLeft(), rule.bottomRight() })
        paintFleuron(p,
            corner
                + QPointF(corner.x() < page.center().x() ? 9 : -9, corner.y() < page.center().y() ? 9 : -9),
            8, QColor(196, 120, 50));

    // The colour has an alpha of 70, so the emblem stays a faint tint, and the title drawn
    // afterwards remains clear of it.
    paintBookEmblem(p, QPointF(470, 176), 190, QColor(200, 130, 70, 70));

    // Title in the upper left, where no control stands.
    const QFont title = pixelFont(Serif, 30, true);
    const QString name = QStringLiteral("Веларион");
    const double titleCentre = 200;
    const QFontMetricsF titleMetrics(title);
    // The text is placed by its advance width around a fixed centre of 200, which the subtitle and
    // the rule under it share.
    const double titleLeft = titleCentre - titleMetrics.horizontalAdvance(name) / 2;
    p.setFont(title);
    p.setPen(QColor(255, 236, 190));
    // A light copy one pixel to the right and down goes first; the dark letters over it leave a
    // bright lower edge, as if pressed into the paper.
    p.drawText(QPointF(titleLeft + 1, 55), name);
    p.setPen(QColor(110, 40, 12));
    p.drawText(QPointF(titleLeft, 54), name);
    const QFont subtitle = pixelFont(Serif, 14, false, true);
    const QString line = QStringLiteral("българска класическа литература");
    p.setFont(subtitle);
    p.setPen(QColor(120, 60, 24));
    p.drawText(QPointF(titleCentre - QFontMetricsF(subtitle).horizontalAdvance(line) / 2, 74), line);
    p.setPen(QPen(brown, 1));
    // The rule is drawn in two halves that stop 8 pixels short of the centre, leaving room for the
    // diamond, which is 3 pixels wide to either side.
    p.drawLine(QPointF(titleCentre - 100, 84.5), QPointF(titleCentre - 8, 84.5));
    p.drawLine(QPointF(titleCentre + 8, 84.5), QPointF(titleCentre + 100, 84.5));
    paintDiamond(p, QPointF(titleCentre, 84.5), 5, QColor(196, 120, 50));
    return image;
}

// ---- Portraits ----

const QColor Ink(56, 36, 20);
// The portraits' second colour. Bust fills each part with it before drawing, so it works as an
// eraser as much as a tint.
const QColor Paper(244, 234, 208);

// The choices from which Bust builds one portrait. The fields are in the order in which the rows
// of looks() list their values, so moving a field means rewriting the table. Hair has a second
// effect: Bob and Bun also select the slighter face and shoulders.
struct Look {
    enum Hair { Short, Wavy, Receding, Bald, FurHat, Bob, Bun } hair;
    enum Beard { NoBeard, Goatee, FullBeard, LongBeard } beard;
    enum Moustache { NoMoustache, Thin, Thick } moustache;
    bool glasses;
    enum Dress { BowTie, Tie, OpenCollar, HighCollar, Gown } dress;
};

// A drawn likeness is not attempted: each writer gets a bust of the kind an engraver of the
// period would cut, varied by hair, beard and dress so that no two cards look alike.
const std::array<Look, 23> &looks()
{
    // Row k belongs to portrait k and to name k of the author table, so both must be reordered
    // together. The portrait after the last row gets the folk tales' card. Rows left out would
    // still compile and be filled with the first value of each choice, and the array's size would
    // not show it.
    static const std::array<Look, 23> table { {
        { Look::Short, Look::NoBeard, Look::Thick, false, Look::BowTie },
        { Look::Wavy, Look::FullBeard, Look::Thick, false, Look::HighCollar },
        { Look::Short, Look::NoBeard, Look::Thick, false, Look::BowTie },
        { Look::Wavy, Look::NoBeard, Look::Thick, false, Look::Tie },
        { Look::Receding, Look::NoBeard, Look::Thin, false, Look::Tie },
        { Look::Wavy, Look::NoBeard, Look::Thick, false, Look::BowTie },
        { Look::Short, Look::NoBeard, Look::NoMoustache, false, Look::Tie },
        { Look::Wavy, Look::NoBeard, Look::NoMoustache, false, Look::OpenCollar },
        { Look::Short, Look::NoBeard, Look::NoMoustache, false, Look::OpenCollar },
        { Look::Short, Look::FullBeard, Look::Thick, false, Look::HighCollar },
        { Look::Bald, Look::LongBeard, Look::Thick, false, Look::HighCollar },
        { Look::Bald, Look::Goatee, Look::Thick, false, Look::BowTie },
        { Look::Short, Look::NoBeard, Look::NoMoustache, true, Look::Tie },
        { Look::Wavy, Look::NoBeard, Look::NoMoustache, false, Look::OpenCollar },
        { Look::Bob, Look::NoBeard, Look::NoMoustache, false, Look::Gown },
        { Look::Bun, Look::NoBeard, Look::NoMoustache, false, Look::Gown },
        { Look::Short, Look::FullBeard, Look::Thick, false, Look::HighCollar },
        { Look::FurHat, Look::FullBeard, Look::Thick, false, Look::HighCollar },
        { Look::Short, Look::NoBeard, Look::Thick, false, Look::HighCollar },
        { Look::Receding, Look::NoBeard, Look::Thick, true, Look::Tie },
        { Look::Short, Look::Goatee, Look::Thick, false, Look::BowTie },
        { Look::Receding, Look::FullBeard, Look::Thick, true, Look::BowTie },
        { Look::Short, Look::NoBeard, Look::Thin, false, Look::HighCollar },
    } };
    return table;
}

// Parallel lines laid across an area: the engraver's way of putting down a tone.
void hatch(QPainter &p, const QPainterPath &area, double degrees, double spacing, QColor ink, double width)
{
    const QRectF box = area.boundingRect();
    // Half the diagonal of the box plus a margin, so the lines cover the area at whatever angle
    // they are turned. A box of 30 by 40 gives 25 + 2 = 27 either way from its centre; the clip
    // removes the surplus.
    const double reach = std::hypot(box.width(), box.height()) / 2 + 2;
    p.save();
    // Intersecting keeps a clip that is already set. In a portrait that is the oval, and replacing
    // it would let the shading of the shoulders run out over the card.
    p.setClipPath(area, Qt::IntersectClip);
    p.translate(box.center());
    p.rotate(degrees);
    p.setPen(QPen(ink, width, Qt::SolidLine, Qt::FlatCap));
    // The spacing has to be above zero, or y would not advance and the loop would not end. It is
    // measured in the painter's current units, which is why Bust passes its values through px().
    for (double y = -reach; y <= reach; y += spacing)
        p.drawLine(QPointF(-reach, y), QPointF(reach, y));
    p.restore();
}

QColor inkAlpha(int alpha)
{
    QColor c = Ink;
    c.setAlpha(alpha);
    return c;
}

// The bust, in units where 1 is the height of the oval it stands in; origin at the oval's bottom
// centre, y growing downwards. `px` is one pixel in these units.
class Bust {
public:
    // Expects a painter already moved and scaled to the bust's units, and leaves it to the caller
    // to clip. Every position is then a fixed fraction of one unit: the face centre lies 0.545
    // above the bottom, and a man's face reaches from -0.711 at the crown to -0.379 at the chin.
    Bust(QPainter &p, const Look &look, double px)
        : m_p(p)
        , m_look(look)
        , m_px(px)
        , m_female(look.hair == Look::Bob || look.hair == Look::Bun)
        , m_rx(m_female ? 0.118 : 0.128)
        , m_ry(m_female ? 0.158 : 0.166)
        , m_cy(-0.545)
    {
    }

    // The order is the drawing's depth, back to front, because each part first covers what lies
    // beneath it with paper. Loose hair must go behind the neck, the ears before the face that
    // hides their inner halves, and the moustache after the beard, whose fill would otherwise wipe
    // it out.
    void paint()
    {
        backHair();
        neck();
        coat();
        dress();
        ears();
        head();
        features();
        beard();
        moustache();
        frontHair();
        glasses();
    }

private:
    // Turns a width in pixels into the bust's units, so lines and hatching keep the same fineness
    // on large and small cards.
    double px(double pixels) const { return pixels * m_px; }

    // The brush is cleared first, as a brush left over from an earlier part would fill the shape
    // and hide its hatching.
    void outline(const QPainterPath &path, double width = 1.0)
    {
        m_p.setBrush(Qt::NoBrush);
        m_p.setPen(QPen(Ink, px(width), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        m_p.drawPath(path);
    }

    // Opaque on purpose: it blanks out hatching and outlines of the parts behind before this part
    // draws its own.
    void fillPaper(const QPainterPath &path)
    {
        m_p.setPen(Qt::NoPen);
        m_p.setBrush(Paper);
        m_p.drawPath(path);
    }

    QPainterPath faceShape() const
    {
        const double top = m_cy - m_ry, bottom = m_cy + m_ry, rx = m_rx;
        QPainterPath face;
        // Starts at the crown and goes round clockwise in four curves. The face is widest just
        // above its centre, and the lower curves draw in sooner than the upper ones, which narrows
        // it to the chin.
        face.moveTo(0, top);
        face.cubicTo(rx * 0.62, top, rx, m_cy - m_ry * 0.62, rx, m_cy - 0.01);
        face.cubicTo(rx * 0.98, m_cy + m_ry * 0.55, rx * 0.52, bottom, 0, bottom);
        face.cubicTo(-rx * 0.52, bottom, -rx * 0.98, m_cy + m_ry * 0.55, -rx, m_cy - 0.01);
        face.cubicTo(-rx, m_cy - m_ry * 0.62, -rx * 0.62, top, 0, top);
        face.closeSubpath();
        return face;
    }

    QPainterPath coatShape() const
    {
        // The lower edge at 0.05 lies below the oval's bottom at 0, so the clip cuts the coat off
        // and no hem is seen. The collar line at -0.32 between -0.16 and 0.16 is the one the
        // shapes in dress() attach to.
        const double w = m_female ? 0.5 : 0.62, shoulder = m_female ? -0.2 : -0.13;
        QPainterPath coat;
        coat.moveTo(-w, 0.05);
        coat.lineTo(-w, shoulder);
        coat.cubicTo(-w * 0.9, -0.25, -0.32, -0.29, -0.16, -0.32);
        coat.lineTo(0.16, -0.32);
        coat.cubicTo(0.32, -0.29, w * 0.9, -0.25, w, shoulder);
        coat.lineTo(w, 0.05);
        coat.closeSubpath();
        return coat;
    }

    void neck()
    {
        QPainterPath neck;
        // Begins well above the chin and ends below the collar line, so the face and the coat,
        // painted later, cover both ends and leave no gap.
        neck.moveTo(-0.068, m_cy + m_ry * 0.6);
        neck.lineTo(-0.078, -0.28);
        neck.lineTo(0.078, -0.28);
        neck.lineTo(0.068, m_cy + m_ry * 0.6);
        neck.closeSubpath();
        fillPaper(neck);
        // Two shadows: upright lines on the side away from the light and level lines in an ellipse
        // below the chin. Both are cut to the neck's outline.
        QPainterPath shade;
        shade.addRect(QRectF(0.02, m_cy, 0.1, 0.4));
        hatch(m_p, neck.intersected(shade), 90, px(2.0), inkAlpha(120), px(0.7));
        QPainterPath underChin;
        underChin.addEllipse(QPointF(0, m_cy + m_ry), m_rx * 0.8, 0.03);
        hatch(m_p, neck.intersected(underChin), 0, px(1.8), inkAlpha(150), px(0.7));
        outline(neck);
    }

    void coat()
    {
        const QPainterPath coat = coatShape();
        m_p.setPen(Qt::NoPen);
        m_p.setBrush(Paper);
        m_p.drawPath(coat);
        // This is the distance between lines, so the larger number gives the lighter cloth: a gown
        // is paler than a coat.
        const double dark = m_look.dress == Look::Gown ? 2.6 : 1.9;
        hatch(m_p, coat, 40, px(dark), Ink, px(0.9));
        // A second set of lines leaning the other way crosses the first on the right half, which
        // deepens the shadow there.
        QPainterPath shadow;
        shadow.addRect(QRectF(0.05, -0.4, 0.7, 0.5));
        hatch(m_p, coat.intersected(shadow), -42, px(2.3), inkAlpha(200), px(0.8));
        outline(coat, 1.2);
    }

    void dress()
    {
        switch (m_look.dress) {
        case Look::BowTie:
        case Look::Tie:
        case Look::OpenCollar: {
            // Height of the point where shirt and lapels meet. An open collar reaches lower, to
            // -0.14 instead of -0.1; both lapels use the same value, so they end in the shirt's
            // tip.
            const double deep = m_look.dress == Look::OpenCollar ? -0.14 : -0.1;
            QPainterPath shirt;
            shirt.moveTo(-0.13, -0.32);
            shirt.lineTo(0.13, -0.32);
            shirt.lineTo(0, deep);
            shirt.closeSubpath();
            fillPaper(shirt);
            outline(shirt);
            for (int side : { -1, 1 }) {
                QPainterPath lapel;
                lapel.moveTo(side * 0.16, -0.32);
                lapel.lineTo(side * 0.22, -0.22);
                lapel.lineTo(side * 0.12, -0.2);
                lapel.lineTo(0, deep);
                outline(lapel, 1.0);
            }
            // The bare throat is shaded before the collar wings are laid on, so the wings cover
            // its upper corners.
            if (m_look.dress == Look::OpenCollar) {
                QPainterPath throat;
                throat.moveTo(-0.075, -0.3);
                throat.lineTo(0.075, -0.3);
                throat.lineTo(0, -0.19);
                throat.closeSubpath();
                hatch(m_p, throat, 90, px(2.2), inkAlpha(110), px(0.7));
            }
            for (int side : { -1, 1 }) {
                QPainterPath collar;
                collar.moveTo(side * 0.078, -0.31);
                collar.lineTo(side * 0.03, -0.255);
                collar.lineTo(side * (m_look.dress == Look::OpenCollar ? 0.14 : 0.1), -0.24);
                collar.closeSubpath();
                fillPaper(collar);
                outline(collar, 0.9);
            }
            // Bow and tie come after the wings of the collar and lie over them. An open collar
            // matches neither branch and gets nothing here.
            if (m_look.dress == Look::BowTie) {
                QPainterPath bow;
                bow.addPolygon(QPolygonF { { -0.07, -0.29 }, { 0.0, -0.265 }, { 0.07, -0.29 },
                    { 0.07, -0.225 }, { 0.0, -0.25 }, { -0.07, -0.225 } });
                bow.closeSubpath();
                m_p.setPen(QPen(Ink, px(0.8)));
                m_p.setBrush(Ink);
                m_p.drawPath(bow);
            } else if (m_look.dress == Look::Tie) {
                QPainterPath tie;
                tie.addPolygon(QPolygonF {
                    { -0.02, -0.27 }, { 0.02, -0.27 }, { 0.03, -0.13 }, { 0.0, -0.1 }, { -0.03, -0.13 } });
                tie.closeSubpath();
                m_p.setPen(QPen(Ink, px(0.8)));
                m_p.setBrush(inkAlpha(220));
                m_p.drawPath(tie);
            }
            break;
        }
        case Look::HighCollar: {
            QPainterPath band;
            band.addRoundedRect(QRectF(-0.09, -0.335, 0.18, 0.05), 0.01, 0.01);
            fillPaper(band);
            hatch(m_p, band, 0, px(2.4), inkAlpha(120), px(0.7));
            outline(band);
            QPainterPath placket;
            placket.moveTo(0, -0.285);
            placket.lineTo(0, 0.05);
            outline(placket, 1.0);
            // Buttons are small discs of bare paper without an outline, which show up light
            // against the hatched coat just right of its front edge.
            m_p.setPen(Qt::NoPen);
            m_p.setBrush(Paper);
            for (double y : { -0.22, -0.14, -0.06 })
                m_p.drawEllipse(QPointF(0.018, y), px(1.4), px(1.4));
            break;
        }
        case Look::Gown: {
            QPainterPath neckline;
            neckline.moveTo(-0.16, -0.32);
            neckline.cubicTo(-0.1, -0.2, 0.1, -0.2, 0.16, -0.32);
            neckline.closeSubpath();
            fillPaper(neckline);
            hatch(m_p, neckline, 90, px(2.4), inkAlpha(70), px(0.6));
            outline(neckline, 0.9);
            m_p.setPen(QPen(Ink, px(0.6)));
            m_p.setBrush(Paper);
            // Eleven beads follow a parabola close to the curve of the neckline: t runs from -1 to
            // 1, and the height from -0.275 at the ends to -0.225 in the middle.
            for (int bead = -5; bead <= 5; ++bead) {
                const double t = bead / 5.0;
                m_p.drawEllipse(QPointF(t * 0.12, -0.275 + 0.05 * (1 - t * t)), px(1.3), px(1.3));
            }
            break;
        }
        }
    }

    void ears()
    {
        for (int side : { -1, 1 }) {
            QPainterPath ear;
            // Centred almost on the edge of the face, so the face, painted next, covers about half
            // of each ear.
            ear.addEllipse(QPointF(side * m_rx * 0.98, m_cy + 0.005), 0.024, 0.042);
            fillPaper(ear);
            hatch(m_p, ear, 90, px(2.0), inkAlpha(110), px(0.6));
            outline(ear, 0.9);
        }
    }

    void head()
    {
        const QPainterPath face = faceShape();
        fillPaper(face);
        // Light from the upper left: the right cheek and the chin are in shade.
        QPainterPath shade;
        // The shaded area is drawn far larger than the head and then cut to the face, so just its
        // curved left border is visible, running from the brow to the chin.
        shade.moveTo(m_rx * 0.25, m_cy - m_ry * 1.2);
        shade.cubicTo(
            m_rx * 0.55, m_cy - m_ry * 0.2, m_rx * 0.45, m_cy + m_ry * 0.5, -m_rx * 0.5, m_cy + m_ry * 1.2);
        shade.lineTo(m_rx * 1.5, m_cy + m_ry * 1.2);
        shade.lineTo(m_rx * 1.5, m_cy - m_ry * 1.2);
        shade.closeSubpath();
        hatch(m_p, face.intersected(shade), 100, px(2.2), inkAlpha(120), px(0.7));
        // A narrow strip at the far right gets a second set of lines across the first, the darkest
        // tone on the face.
        QPainterPath deep;
        deep.addRect(QRectF(m_rx * 0.7, m_cy - m_ry, m_rx, m_ry * 2));
        hatch(m_p, face.intersected(deep), 10, px(2.4), inkAlpha(90), px(0.6));
        outline(face, 1.1);
    }

    void features()
    {
        // Eye height and distance from the middle line; brows and nose are placed from them. The
        // glasses repeat nearly the same values on their own, so moving the eyes means moving
        // those too.
        const double eyeY = m_cy - 0.012, eyeX = 0.047;
        for (int side : { -1, 1 }) {
            QPainterPath brow;
            brow.moveTo(side * 0.018, eyeY - 0.03);
            brow.quadTo(side * 0.05, eyeY - 0.048, side * 0.083, eyeY - 0.032);
            outline(brow, m_female ? 0.9 : 1.4);
            QPainterPath lid;
            lid.moveTo(side * (eyeX - 0.026), eyeY);
            lid.quadTo(side * eyeX, eyeY - 0.016, side * (eyeX + 0.026), eyeY);
            outline(lid, 0.9);
            m_p.setPen(Qt::NoPen);
            m_p.setBrush(Ink);
            m_p.drawEllipse(QPointF(side * eyeX, eyeY - 0.002), px(1.3), px(1.3));
        }
        QPainterPath nose;
        nose.moveTo(0.008, eyeY - 0.01);
        nose.cubicTo(0.012, eyeY + 0.03, 0.03, eyeY + 0.06, 0.018, eyeY + 0.075);
        nose.quadTo(0.0, eyeY + 0.083, -0.018, eyeY + 0.074);
        outline(nose, 0.9);
        // A moustache covers this place, so the mouth is left out where one will be drawn. The
        // faces with Bob or Bun get a mouth in either case.
        if (m_look.moustache == Look::NoMoustache || m_female) {
            QPainterPath mouth;
            mouth.moveTo(-0.032, m_cy + 0.102);
            mouth.quadTo(0, m_cy + 0.11, 0.032, m_cy + 0.1);
            outline(mouth, 1.0);
            QPainterPath lip;
            lip.moveTo(-0.015, m_cy + 0.125);
            lip.quadTo(0, m_cy + 0.13, 0.015, m_cy + 0.125);
            outline(lip, 0.7);
        }
    }

    void beard()
    {
        if (m_look.beard == Look::NoBeard)
            return;
        QPainterPath beard;
        const double rx = m_rx;
        // The goatee is a small shape below the mouth, while the other two run from ear to ear
        // along the jaw.
        if (m_look.beard == Look::Goatee) {
            beard.moveTo(-0.035, m_cy + 0.115);
            beard.quadTo(0, m_cy + 0.105, 0.035, m_cy + 0.115);
            beard.quadTo(0.04, m_cy + m_ry + 0.05, 0, m_cy + m_ry + 0.07);
            beard.quadTo(-0.04, m_cy + m_ry + 0.05, -0.035, m_cy + 0.115);
        } else {
            // How far the beard hangs below the chin, before another 0.02 for its rounded end. A
            // long one on a man's face ends at -0.379 + 0.22 = -0.159, over the coat, which is
            // already drawn by then.
            const double length = m_look.beard == Look::LongBeard ? 0.2 : 0.09;
            beard.moveTo(-rx * 1.02, m_cy + 0.0);
            beard.cubicTo(-rx * 0.7, m_cy + 0.06, -0.05, m_cy + 0.07, 0, m_cy + 0.07);
            beard.cubicTo(0.05, m_cy + 0.07, rx * 0.7, m_cy + 0.06, rx * 1.02, m_cy + 0.0);
            beard.cubicTo(
                rx * 1.15, m_cy + m_ry * 0.8, rx * 0.6, m_cy + m_ry + length, 0, m_cy + m_ry + length + 0.02);
            beard.cubicTo(
                -rx * 0.6, m_cy + m_ry + length, -rx * 1.15, m_cy + m_ry * 0.8, -rx * 1.02, m_cy + 0.0);
        }
        beard.closeSubpath();
        fillPaper(beard);
        hatch(m_p, beard, 78, px(1.7), Ink, px(0.8));
        QPainterPath shadow;
        shadow.addRect(QRectF(0.0, m_cy, 0.3, 0.5));
        hatch(m_p, beard.intersected(shadow), 102, px(2.0), inkAlpha(200), px(0.7));
        outline(beard, 1.0);
        // The lower lip shows through.
        QPainterPath lip;
        // Drawn in the paper's colour over the hatching, so the lip appears as a gap in the beard.
        lip.moveTo(-0.022, m_cy + 0.115);
        lip.quadTo(0, m_cy + 0.127, 0.022, m_cy + 0.115);
        m_p.setPen(QPen(Paper, px(2.0), Qt::SolidLine, Qt::RoundCap));
        m_p.setBrush(Qt::NoBrush);
        m_p.drawPath(lip);
    }

    void moustache()
    {
        if (m_look.moustache == Look::NoMoustache)
            return;
        // Scales the width and the droop at once: the tips of a thick moustache are 0.09 from the
        // middle, those of a thin one 0.06 + 0.03 * 0.6 = 0.078.
        const double thick = m_look.moustache == Look::Thick ? 1.0 : 0.6;
        QPainterPath m;
        // Each pass adds one closed half to the same path, and the halves touch at the middle line
        // without overlapping, so a single fill paints both.
        for (int side : { 1, -1 }) {
            m.moveTo(0, m_cy + 0.074);
            m.cubicTo(side * 0.03, m_cy + 0.066, side * 0.07, m_cy + 0.07, side * (0.06 + 0.03 * thick),
                m_cy + 0.1 + 0.012 * thick);
            m.cubicTo(side * 0.05, m_cy + 0.094, side * 0.03, m_cy + 0.09 + 0.012 * thick, 0,
                m_cy + 0.088 + 0.01 * thick);
            m.closeSubpath();
        }
        m_p.setPen(QPen(Ink, px(0.8)));
        m_p.setBrush(inkAlpha(thick > 0.8 ? 230 : 190));
        m_p.drawPath(m);
    }

    // Hair over the crown, cut above the ears; the hairline rises at the temples, more on the
    // right, where the hair is combed to from a parting on the left.
    QPainterPath cap(double spread, double height, double hairline) const
    {
        // Spread and height multiply the face's half width and half height. The hairline is also a
        // share of the half height, measured upwards from the face's centre, so a larger value
        // bares more forehead: 0.62 for short hair, 0.85 for receding hair.
        const double rx = m_rx * spread, top = m_cy - m_ry * height, side = m_cy - m_ry * 0.22;
        QPainterPath hair;
        hair.moveTo(-rx, side);
        hair.cubicTo(-rx * 1.08, top + 0.03, -rx * 0.5, top, 0, top);
        hair.cubicTo(rx * 0.5, top, rx * 1.08, top + 0.03, rx, side);
        hair.cubicTo(rx * 0.93, m_cy - m_ry * (hairline + 0.12), rx * 0.7, m_cy - m_ry * (hairline + 0.12),
            rx * 0.5, m_cy - m_ry * (hairline + 0.1));
        hair.cubicTo(rx * 0.2, m_cy - m_ry * hairline, -rx * 0.4, m_cy - m_ry * (hairline - 0.02), -rx * 0.65,
            m_cy - m_ry * (hairline + 0.06));
        hair.cubicTo(-rx * 0.85, m_cy - m_ry * (hairline + 0.1), -rx * 0.95, m_cy - m_ry * 0.4, -rx, side);
        hair.closeSubpath();
        return hair;
    }

    // Hair is engraved as combed strands fanning out from the parting, darker on the shaded side.
    void paintHair(const QPainterPath &hair, double degrees = 60)
    {
        fillPaper(hair);
        const QRectF box = hair.boundingRect();
        // The parting lies at 40 percent of the width from the left, so the strands to the right
        // are longer.
        const double part = box.left() + box.width() * 0.4;
        m_p.save();
        // Strands are drawn past the edges and trimmed here. The clip is intersected so that hair
        // near the rim still stops at the oval, and it is taken off again before the outline is
        // drawn.
        m_p.setClipPath(hair, Qt::IntersectClip);
        m_p.setBrush(Qt::NoBrush);
        m_p.setPen(QPen(Ink, px(0.75)));
        // Each strand leaves the parting and sweeps over the crown and down the side it is combed to.
        const double step = px(1.7);
        // d numbers the strands by height. At the parting they lie 0.35 of a step apart and at the
        // edge a full step, or 0.8 on the left, which gives the fan. The range starts above the
        // box and ends below it, so the clipped shape is filled to its corners.
        for (double d = -box.height(); d <= box.height() * 1.2; d += step) {
            for (int side : { -1, 1 }) {
                const double edge = side > 0 ? box.right() + px(2) : box.left() - px(2);
                const double reach = side > 0 ? 1.0 : 0.8;
                QPainterPath strand;
                strand.moveTo(part, box.top() + d * 0.35);
                strand.quadTo(part + (edge - part) * 0.55, box.top() + d * 0.35 - box.height() * 0.12, edge,
                    box.top() + d * reach + box.height() * 0.45);
                m_p.drawPath(strand);
            }
        }
        m_p.restore();
        QPainterPath shaded;
        shaded.addRect(QRectF(box.center().x(), box.top() - 0.01, box.width(), box.height() + 0.02));
        // The angle passed in turns just this extra shading on the right half; the strands do not
        // depend on it.
        hatch(m_p, hair.intersected(shaded), degrees, px(2.2), inkAlpha(130), px(0.6));
        outline(hair, 1.0);
    }

    // Draws the part of the hair that shows behind the head, for Bob and Bun. Neck and face cover
    // its middle later, and frontHair adds the part over the forehead.
    void backHair()
    {
        if (m_look.hair == Look::Bob) {
            QPainterPath back;
            back.addRoundedRect(QRectF(-m_rx * 1.4, m_cy - m_ry * 1.22, m_rx * 2.8, m_ry * 2.05), 0.08, 0.08);
            paintHair(back, 80);
        } else if (m_look.hair == Look::Bun) {
            QPainterPath bun;
            bun.addEllipse(QPointF(0, m_cy - m_ry * 1.12), 0.07, 0.05);
            paintHair(bun, 30);
        }
    }

    void frontHair()
    {
        switch (m_look.hair) {
        case Look::Short: paintHair(cap(1.06, 1.2, 0.62)); break;
        case Look::Receding: paintHair(cap(1.05, 1.12, 0.85), 50); break;
        case Look::Wavy: {
            QPainterPath hair;
            const double rx = m_rx * 1.32, top = m_cy - m_ry * 1.32;
            // The outline goes from the left ear over the crown to the right ear and back along
            // the hairline. Its half width of 1.32 faces makes it stand off the head.
            hair.moveTo(-m_rx * 1.02, m_cy + 0.02);
            hair.cubicTo(-rx * 1.05, m_cy - 0.03, -rx * 1.05, top + 0.03, -rx * 0.5, top + 0.01);
            // Four bumps along the crown, each a quarter of rx wide, from -0.5 to 0.5 of it. The
            // even ones rise less, 0.01 against 0.025, which keeps the waves uneven. The last ends
            // where the next curve expects to start.
            for (int wave = 0; wave < 4; ++wave) {
                const double x0 = -rx * 0.5 + wave * rx * 0.25, x1 = x0 + rx * 0.25;
                hair.quadTo((x0 + x1) / 2, top - 0.025 * (wave % 2 ? 1 : 0.4), x1, top + 0.01);
            }
            hair.cubicTo(rx * 1.05, top + 0.03, rx * 1.05, m_cy - 0.03, m_rx * 1.02, m_cy + 0.02);
            hair.cubicTo(m_rx * 0.95, m_cy - m_ry * 0.5, m_rx * 0.3, m_cy - m_ry * 0.7, -m_rx * 0.2,
                m_cy - m_ry * 0.62);
            hair.cubicTo(
                -m_rx * 0.7, m_cy - m_ry * 0.55, -m_rx * 0.95, m_cy - m_ry * 0.3, -m_rx * 1.02, m_cy + 0.02);
            hair.closeSubpath();
            paintHair(hair, 70);
            break;
        }
        // Leaves the crown bare and adds a tuft of hair above each ear, mirrored by side.
        case Look::Bald:
            for (int side : { -1, 1 }) {
                QPainterPath tuft;
                tuft.moveTo(side * m_rx * 0.9, m_cy - m_ry * 0.5);
                tuft.quadTo(side * m_rx * 1.25, m_cy - m_ry * 0.3, side * m_rx * 1.08, m_cy + 0.03);
                tuft.quadTo(side * m_rx * 0.96, m_cy - m_ry * 0.2, side * m_rx * 0.9, m_cy - m_ry * 0.5);
                tuft.closeSubpath();
                paintHair(tuft, 80);
            }
            break;
        case Look::FurHat: {
            // Ordinary hair first, so that some of it shows at the temples below the hat, which is
            // then filled over the rest.
            paintHair(cap(1.05, 1.1, 0.7));
            QPainterPath hat;
            const double w = m_rx * 1.12, bottom = m_cy - m_ry * 0.55, top = m_cy - m_ry * 1.75;
            hat.moveTo(-w, bottom);
            hat.cubicTo(-w * 1.08, top + 0.06, -w * 0.7, top, 0, top);
            hat.cubicTo(w * 0.7, top, w * 1.08, top + 0.06, w, bottom);
            hat.quadTo(0, bottom + 0.035, -w, bottom);
            hat.closeSubpath();
            fillPaper(hat);
            m_p.save();
            // This clip replaces the oval's for as long as it lasts, so the hat's outline alone
            // bounds the curls; the restore brings the oval back for the shading that follows.
            m_p.setClipPath(hat);
            m_p.setPen(QPen(Ink, px(0.8)));
            m_p.setBrush(Qt::NoBrush);
            // Curly lambskin: rows of small curls.
            const double step = px(3.2);
            int row = 0;
            // Curls stand 3.2 pixels apart, and every second row is shifted by half of that, so
            // they interlock like bricks. Each is an arc of 300 degrees, given in Qt's sixteenths
            // of a degree. Rows and columns overrun the hat so that its rim is filled.
            for (double y = top; y < bottom + step; y += step, ++row) {
                for (double x = -w - step + (row % 2) * step / 2; x < w + step; x += step)
                    m_p.drawArc(QRectF(x, y, step, step * 0.9), 20 * 16, 300 * 16);
            }
            m_p.restore();
            hatch(m_p, hat, 90, px(2.0), inkAlpha(120), px(0.6));
            outline(hat, 1.1);
            break;
        }
        case Look::Bob: {
            // The fringe alone: the sides of the bob were painted by backHair. Its lower edge dips
            // slightly from the middle towards the temples.
            QPainterPath fringe;
            const double rx = m_rx * 1.15, top = m_cy - m_ry * 1.22;
            fringe.moveTo(-rx, m_cy - m_ry * 0.2);
            fringe.cubicTo(-rx * 1.05, top + 0.02, -rx * 0.5, top, 0, top);
            fringe.cubicTo(rx * 0.5, top, rx * 1.05, top + 0.02, rx, m_cy - m_ry * 0.2);
            fringe.lineTo(m_rx * 0.9, m_cy - m_ry * 0.42);
            fringe.quadTo(0, m_cy - m_ry * 0.52, -m_rx * 0.9, m_cy - m_ry * 0.42);
            fringe.closeSubpath();
            paintHair(fringe, 85);
            break;
        }
        case Look::Bun: {
            QPainterPath smooth;
            const double rx = m_rx * 1.06, top = m_cy - m_ry * 1.13;
            // The hair is drawn back close to the head: the outline reaches down to the middle of
            // the face at both sides and parts slightly at the centre of the forehead. The bun
            // itself is already there from backHair.
            smooth.moveTo(-rx, m_cy - 0.0);
            smooth.cubicTo(-rx * 1.05, top + 0.02, -rx * 0.5, top, 0, top);
            smooth.cubicTo(rx * 0.5, top, rx * 1.05, top + 0.02, rx, m_cy);
            smooth.cubicTo(
                m_rx * 0.85, m_cy - m_ry * 0.55, m_rx * 0.3, m_cy - m_ry * 0.68, 0, m_cy - m_ry * 0.62);
            smooth.cubicTo(-m_rx * 0.3, m_cy - m_ry * 0.68, -m_rx * 0.85, m_cy - m_ry * 0.55, -rx, m_cy);
            smooth.closeSubpath();
            paintHair(smooth, 20);
            break;
        }
        }
    }

    void glasses()
    {
        if (!m_look.glasses)
            return;
        const double eyeY = m_cy - 0.01;
        m_p.setBrush(Qt::NoBrush);
        m_p.setPen(QPen(Ink, px(1.1)));
        for (int side : { -1, 1 }) {
            // A lens around 0.048 with a half width of 0.03 ends at 0.078 and 0.018. Those are the
            // points where the side piece and the bridge begin, so the three numbers change
            // together.
            m_p.drawEllipse(QPointF(side * 0.048, eyeY), 0.03, 0.026);
            m_p.drawLine(QPointF(side * 0.078, eyeY - 0.005), QPointF(side * m_rx * 0.98, eyeY - 0.012));
        }
        m_p.drawLine(QPointF(-0.018, eyeY - 0.004), QPointF(0.018, eyeY - 0.004));
    }

    // Borrowed from the caller, so the painter has to outlive the bust. The look beside it is a
    // copy.
    QPainter &m_p;
    const Look m_look;
    const double m_px;
    // Must stay above the face's measurements: members are initialised in the order they are
    // declared, and the half width and half height are chosen by this one.
    const bool m_female;
    const double m_rx, m_ry, m_cy;
};

// A card's engraved border: a heavy rule with a thin one inside it.
void paintCardBorder(QPainter &p, QSize size)
{
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Ink, 2));
    // A pen of 2 centred one pixel in from the edge covers exactly the card's two outermost
    // pixels.
    p.drawRect(QRectF(1, 1, size.width() - 2, size.height() - 2));
    p.setPen(QPen(Ink, 0.8));
    p.drawRect(QRectF(4.5, 4.5, size.width() - 9, size.height() - 9));
}

QImage paperCard(QSize size)
{
    QImage image = opaqueImage(size);
    QPainter p(&image);
    // The middle of the light lies a little left of and above the card's centre, and the radius
    // follows the longer side, so the paper darkens towards the corners on cards of different
    // shapes.
    QRadialGradient paper(
        QPointF(size.width() * 0.45, size.height() * 0.4), std::max(size.width(), size.height()) * 0.75);
    paper.setColorAt(0, QColor(248, 240, 218));
    paper.setColorAt(0.7, Paper);
    paper.setColorAt(1, QColor(222, 204, 166));
    p.fillRect(image.rect(), paper);
    return image;
}

// Two lines of text, each made as large as fits, centred in a box.
void paintNameLines(QPainter &p, const QRectF &box, const QStringList &lines, double largest, QColor ink)
{
    // The list must not be empty, as its size is the divisor. The lines share the box's height
    // equally.
    const double lineHeight = box.height() / lines.size();
    for (int i = 0; i < lines.size(); ++i) {
        const bool last = i == lines.size() - 1;
        double pixels = std::min(largest, lineHeight * 0.86);
        // With one or two lines just the last is bold, which sets a surname off from the first
        // name. With three or more lines they are all bold, as for a title split into words.
        QFont font = pixelFont(Serif, pixels, last || lines.size() > 2);
        // Shrinks the line until it fits with 2 pixels free on each side, separately for each
        // line. pixelFont rounds, so 12 and 11.5 both give a 12 pixel font and two steps make one
        // size. It stops at 7 even if the text is still too wide.
        while (pixels > 7 && QFontMetricsF(font).horizontalAdvance(lines[i]) > box.width() - 4) {
            pixels -= 0.5;
            font = pixelFont(Serif, pixels, last || lines.size() > 2);
        }
        const QFontMetricsF metrics(font);
        const double baseline = box.top() + lineHeight * i + (lineHeight + metrics.capHeight()) / 2;
        p.setFont(font);
        p.setPen(ink);
        p.drawText(QPointF(box.center().x() - metrics.horizontalAdvance(lines[i]) / 2, baseline), lines[i]);
    }
}

QImage portraitCard(QSize size, const QString &name, const Look &look)
{
    QImage image = paperCard(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = size.width(), h = size.height();
    const double margin = w >= 140 ? 9 : 7;
    // A fifth of the height, held between 30 and 44 so that two lines of text fit and the portrait
    // keeps its room: a height of 120 gives 30 instead of 24, 180 gives 36 and 240 gives 44
    // instead of 48.
    const double plaqueHeight = std::clamp(std::round(h * 0.2), 30.0, 44.0);
    const QRectF plaque(margin, h - margin - plaqueHeight, w - 2 * margin, plaqueHeight);
    // The terms cancel so that the oval ends 5 pixels above the plaque. The beaded ring drawn
    // around it later needs that gap.
    const QRectF oval(margin + 2, margin + 2, w - 2 * margin - 4, plaque.top() - margin - 7);

    // The spandrels round the oval are shaded with fine diagonal lines.
    QPainterPath field;
    field.addRect(QRectF(margin - 2, margin - 2, w - 2 * margin + 4, plaque.top() - margin + 1));
    QPainterPath ovalPath;
    ovalPath.addEllipse(oval);
    // Subtracting the oval from the field leaves just the four corner areas to be hatched.
    hatch(p, field.subtracted(ovalPath), 45, 2.6, inkAlpha(70), 0.6);
    p.setPen(QPen(Ink, 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawRect(field.boundingRect());

    // Inside the oval: a ground of horizontal lines, darker on the right, away from the light.
    QLinearGradient ground(oval.topLeft(), oval.topRight());
    ground.setColorAt(0, inkAlpha(30));
    ground.setColorAt(1, inkAlpha(140));
    // Holds back the clip, the move and the scaling below until the restore, so that the ring and
    // the plaque are drawn in plain pixels again.
    p.save();
    p.setClipPath(ovalPath);
    p.fillRect(oval, Paper);
    // The pen is made from the gradient, so each level line darkens along its length from left to
    // right.
    p.setPen(QPen(QBrush(ground), 0.8));
    for (double y = oval.top() + 1; y < oval.bottom(); y += 2.0)
        p.drawLine(QPointF(oval.left(), y), QPointF(oval.right(), y));
    // One unit of the bust is 1.1 oval heights or 1.5 oval widths, whichever is smaller, so narrow
    // cards do not lose the shoulders and the face. For an oval of 100 by 120 it is 132, the
    // height being the limit.
    const double scale = std::min(oval.height() * 1.1, oval.width() * 1.5);
    // Moving before scaling puts the bust's origin at the bottom centre of the oval, with the move
    // still measured in pixels.
    p.translate(oval.center().x(), oval.bottom());
    p.scale(scale, scale);
    // One over the scale is the size of a pixel in the bust's units, which px() needs to keep line
    // widths true.
    Bust(p, look, 1.0 / scale).paint();
    p.restore();

    // A beaded ring round the oval.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Ink, 1.6));
    p.drawEllipse(oval);
    const QRectF beads = oval.adjusted(-2.6, -2.6, 2.6, 2.6);
    p.setPen(QPen(Ink, 0.7));
    p.drawEllipse(beads.adjusted(-1.8, -1.8, 1.8, 1.8));
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    // Width plus height times 1.55 is close to an ellipse's circumference, and 3.4 is the distance
    // between beads. A ring of 100 by 120 gives 341 / 3.4, cut to 100 beads. The beads are spread
    // evenly by angle, so the ring closes whatever the count.
    const int beadCount = int((beads.width() + beads.height()) * 1.55 / 3.4);
    for (int i = 0; i < beadCount; ++i) {
        const double a = 2 * Pi * i / beadCount;
        p.drawEllipse(QPointF(beads.center().x() + std::cos(a) * beads.width() / 2,
                          beads.center().y() + std::sin(a) * beads.height() / 2),
            0.8, 0.8);
    }

    // The name on a plaque with cut corners.
    QPainterPath plate;
    const double cut = 4;
    // Goes round the plaque clockwise. Each corner is a curve whose control point lies inside the
    // plate, 4 pixels in from both edges, so the corners are hollow rather than rounded.
    plate.moveTo(plaque.left() + cut, plaque.top());
    plate.lineTo(plaque.right() - cut, plaque.top());
    plate.quadTo(plaque.right() - cut, plaque.top() + cut, plaque.right(), plaque.top() + cut);
    plate.lineTo(plaque.right(), plaque.bottom() - cut);
    plate.quadTo(plaque.right() - cut, plaque.bottom() - cut, plaque.right() - cut, plaque.bottom());
    plate.lineTo(plaque.left() + cut, plaque.bottom());
    plate.quadTo(plaque.left() + cut, plaque.bottom() - cut, plaque.left(), plaque.bottom() - cut);
    plate.lineTo(plaque.left(), plaque.top() + cut);
    plate.quadTo(plaque.left() + cut, plaque.top() + cut, plaque.left() + cut, plaque.top());
    plate.closeSubpath();
    p.setPen(QPen(Ink, 1.2));
    p.setBrush(QColor(250, 244, 226));
    p.drawPath(plate);
    p.setPen(QPen(Ink, 0.6));
    p.setBrush(Qt::NoBrush);
    // The thin inner line is the same plate shrunk about its centre. The steps apply from last to
    // first: move to the origin, scale, move back. A plaque 100 wide shrinks to 95, so the line
    // runs 2.5 pixels inside the edge.
    p.drawPath(QTransform()
                   .translate(plaque.center().x(), plaque.center().y())
                   .scale((plaque.width() - 5) / plaque.width(), (plaque.height() - 5) / plaque.height())
                   .translate(-plaque.center().x(), -plaque.center().y())
                   .map(plate));
    // Splits at the first space, so a name of three words has one on the first line and two on the
    // second. The name has to contain a space: without one the index is -1, and both lines come
    // out as the whole name.
    const int space = int(name.indexOf(QLatin1Char(' ')));
    const QStringList lines { name.left(space), name.mid(space + 1) };
    paintNameLines(p, plaque.adjusted(4, 2, -4, -2), lines, w >= 180 ? 15 : 12.5, Ink);

    // Comes last so that nothing painted on the card can cover the border.
    paintCardBorder(p, size);
    return image;
}

// Cross-stitch on linen: each stitch is a small X in a 3-pixel cell.
class Stitcher {
public:
    // Writes straight into the image without a painter. The image is borrowed and must outlive the
    // stitcher.
    explicit Stitcher(QImage &image)
        : m_image(image)
    {
    }
    void stitch(int cellX, int cellY, QColor colour)
    {
        const int x = cellX * 3, y = cellY * 3;
        for (int dy = 0; dy < 3; ++dy) {
            for (int dx = 0; dx < 3; ++dx) {
                // Cells that stick out on the right or at the bottom are cut off. Negative cells
                // are not checked for, so callers must pass coordinates from 0 up.
                if (x + dx >= m_image.width() || y + dy >= m_image.height())
                    continue;
                // Marks the two diagonals of the cell, five of its nine pixels.
                const bool onCross = dx == dy || dx + dy == 2;
                const QColor under = m_image.pixelColor(x + dx, y + dy);
                // The four pixels beside the cross take 45 percent of the thread and keep 55 of
                // what lies there, so the linen shines through: a red of 186 over 250 becomes 221.
                // Stitching a cell twice therefore makes these pixels darker.
                const double a = onCross ? 1.0 : 0.45;
                m_image.setPixelColor(x + dx, y + dy,
                    QColor(toByte(colour.red() * a + under.red() * (1 - a)),
                        toByte(colour.green() * a + under.green() * (1 - a)),
                        toByte(colour.blue() * a + under.blue() * (1 - a))));
            }
        }
    }

private:
    QImage &m_image;
};

// The folk tales' card: an embroidered border and an eight-pointed star in red and black, as on a
// Bulgarian sleeve, with the title below.
QImage folkTalesCard(QSize size, const QString &title)
{
    QImage image = opaqueImage(size, QColor(250, 244, 228));
    const QColor red(186, 22, 32), black(30, 22, 20);
    Stitcher stitcher(image);
    // Whole cells only; up to two pixels at the right and at the bottom remain plain linen.
    const int columns = size.width() / 3, rows = size.height() / 3;
    // Border: a black line and a row of red teeth along each edge.
    for (int i = 0; i < std::max(columns, rows); ++i) {
        // Runs 2, 1, 0, 1 and repeats every four cells. At 2 no red is set, at 1 one cell, at 0
        // two cells, which draws a row of small triangles pointing inwards. Depth 0 stays bare and
        // depth 1 is the black line.
        const int tooth = std::abs((i % 4) - 2);
        for (int depth = 0; depth < 4; ++depth) {
            QColor colour;
            if (depth == 1)
                colour = black;
            else if (depth >= 2 && depth - 2 < 2 - tooth)
                colour = red;
            else
                continue;
            // One loop serves all four edges. It runs to the longer side, so each pair of edges
            // needs its own limit.
            if (i < columns) {
                stitcher.stitch(i, depth, colour);
                stitcher.stitch(i, rows - 1 - depth, colour);
            }
            if (i < rows) {
                stitcher.stitch(depth, i, colour);
                stitcher.stitch(columns - 1 - depth, i, colour);
            }
        }
    }
    // The star.
    const int cx = columns / 2, cy = 5 + 9;
    for (int dy = -9; dy <= 9; ++dy) {
        for (int dx = -9; dx <= 9; ++dx) {
            const int diamond = std::abs(dx) + std::abs(dy), square = std::max(std::abs(dx), std::abs(dy));
            // A diamond reaching 9 cells laid over a square reaching 6: together they have eight
            // points.
            const bool inStar = diamond <= 9 || square <= 6;
            if (!inStar)
                continue;
            // Picks the rim of the combined shape. The tip (9, 0) is on the diamond beyond the
            // square, the corner (6, 6) is on the square beyond the diamond, and (3, 6) is where
            // the two outlines cross.
            const bool edge = (diamond == 9 && square > 6) || (square == 6 && diamond > 9)
                || (diamond == 9 && square == 6);
            QColor colour = red;
            // The rim and the heart are black. A ring at distance 4 and 5 is skipped, so linen
            // shows there, and what remains is red.
            if (edge || diamond <= 2)
                colour = black;
            else if (diamond == 4 || diamond == 5)
                continue;
            stitcher.stitch(cx + dx, cy + dy, colour);
        }
    }
    // A small diamond on each side of the star, its centre 13 cells out. It reaches 2 cells, so it
    // stays one cell clear of the star's points at 9 and leaves a gap between.
    for (int side : { -1, 1 }) {
        const int mx = cx + side * 13;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                if (std::abs(dx) + std::abs(dy) <= 2)
                    stitcher.stitch(mx + dx, cy + dy, std::abs(dx) + std::abs(dy) == 2 ? black : red);
    }

    // The painter is opened once the stitching is done, because Stitcher changes the pixels
    // directly.
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The text starts 11 cells below the star's centre, at (14 + 11) * 3 = 75 pixels, and ends 14
    // pixels above the card's lower edge, inside the border.
    const QRectF textBox(14, (cy + 11) * 3, size.width() - 28, size.height() - (cy + 11) * 3 - 14);
    const QStringList words = title.split(QLatin1Char(' '));
    paintNameLines(p, textBox, words, 13, QColor(90, 14, 16));
    return image;
}

// ---- Settings ----

// The face of a raised button: light edges above and left, dark below and right, a black outer edge.
void paintButtonFace(QPainter &p, const QRect &r)
{
    p.fillRect(r, QColor(192, 192, 192));
    p.setPen(Qt::white);
    // The light edges stop a pixel short and the black ones come afterwards, so the corners at the
    // upper right and lower left belong to the dark side. The caller must have smoothing off, as
    // these one-pixel lines are meant to fill whole pixels.
    p.drawLine(r.topLeft(), r.topRight() - QPoint(1, 0));
    p.drawLine(r.topLeft(), r.bottomLeft() - QPoint(0, 1));
    p.setPen(Qt::black);
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
    p.setPen(QColor(128, 128, 128));
    p.drawLine(r.bottomLeft() + QPoint(1, -1), r.bottomRight() - QPoint(1, 1));
    p.drawLine(r.topRight() + QPoint(-1, 1), r.bottomRight() - QPoint(1, 1));
}

QImage settingsPanel()
{
    const QSize size = assets::SettingsPanelSize;
    QImage image = opaqueImage(size, Qt::white);
    QPainter p(&image);
    // Just the first 200 rows form the panel; whatever the picture has below them stays white.
    const QRect panel(0, 0, size.width(), 200);
    p.fillRect(panel, QColor(192, 192, 192));
    p.setPen(Qt::white);
    p.drawLine(1, 1, panel.right() - 1, 1);
    p.drawLine(1, 2, panel.right() - 2, 2);
    p.drawLine(1, 1, 1, panel.bottom() - 1);
    p.drawLine(2, 1, 2, panel.bottom() - 2);
    p.setPen(QColor(128, 128, 128));
    p.drawLine(2, panel.bottom() - 1, panel.right() - 1, panel.bottom() - 1);
    p.drawLine(3, panel.bottom() - 2, panel.right() - 1, panel.bottom() - 2);
    p.drawLine(panel.right() - 1, 2, panel.right() - 1, panel.bottom() - 1);
    p.drawLine(panel.right() - 2, 3, panel.right() - 2, panel.bottom() - 1);
    p.setPen(Qt::black);
    p.setBrush(Qt::NoBrush);
    // An outline drawn by a one-pixel pen covers one pixel more than the rectangle's width and
    // height, so it is reduced by one to stay inside the panel.
    p.drawRect(panel.adjusted(0, 0, -1, -1));
    return image;
}

QImage settingsColourButton()
{
    const QSize size = assets::SettingsButtonSize;
    QImage image = opaqueImage(size);
    QPainter p(&image);
    paintButtonFace(p, image.rect());
    // A filled strip of 30 by 4, then an outline given as 29 by 3, which lands on the strip's
    // outermost pixels.
    p.fillRect(QRect(8, 18, 30, 4), QColor(255, 255, 0));
    p.setPen(QColor(128, 128, 0));
    p.drawRect(QRect(8, 18, 29, 3));

    p.setRenderHint(QPainter::Antialiasing);
    // A tipped paint bucket with a drop running off its lip.
    QPolygonF bucket { { 15, 6 }, { 24, 4 }, { 29, 11 }, { 20, 15.5 } };
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(224, 224, 224));
    p.drawPolygon(bucket);
    p.setBrush(QColor(128, 128, 128));
    p.drawPolygon(QPolygonF { { 24, 4 }, { 29, 11 }, { 27, 11.5 }, { 22.5, 5 } });
    p.setBrush(Qt::NoBrush);
    // The bucket's handle. Qt takes arc angles in sixteenths of a degree, so this starts at 30 and
    // spans 150.
    p.drawArc(QRectF(12, 1, 12, 10), 30 * 16, 150 * 16);
    QPainterPath drop;
    drop.moveTo(29, 11);
    drop.cubicTo(32, 12, 33, 15, 31.5, 16);
    drop.cubicTo(30, 16.5, 29, 14, 29, 11);
    p.setBrush(QColor(255, 220, 0));
    p.drawPath(drop);

    // Smoothing is switched off again for the divider and the small arrow, which are built from
    // whole pixels. A grey line with a white one beside it looks like a groove.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QColor(128, 128, 128));
    p.drawLine(46, 4, 46, 21);
    p.setPen(Qt::white);
    p.drawLine(47, 4, 47, 21);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPolygon(QPolygon { QPoint(52, 11), QPoint(60, 11), QPoint(56, 15) });
    return image;
}

QImage settingsFontButton()
{
    const QSize size = assets::SettingsButtonSize;
    QImage image = opaqueImage(size);
    QPainter p(&image);
    paintButtonFace(p, image.rect());
    p.setRenderHint(QPainter::Antialiasing);
    // Set after the button's face is painted, so its edges stay sharp while the word is smoothed.
    p.setRenderHint(QPainter::TextAntialiasing);
    const QFont font = pixelFont(Serif, 17, true);
    const QString word = QStringLiteral("Font");
    const QFontMetricsF metrics(font);
    p.setFont(font);
    p.setPen(QColor(0, 0, 200));
    // Centred by advance width across and by the height of the capitals down, since the baseline
    // is what drawText takes as its position.
    p.drawText(QPointF((size.width() - metrics.horizontalAdvance(word)) / 2,
                   (size.height() + metrics.capHeight()) / 2),
        word);
    return image;
}

// ---- REVO ----

QImage revoNotice()
{
    const QSize size = assets::RevoNoticeSize;
    // Fills the picture with a plain yellow first, so any part outside the visible area has a
    // related colour instead of black.
    QImage image = opaqueImage(size, QColor(255, 240, 96));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The window shows 353 x 155 pixels; everything is drawn to fit that.
    const QRectF visible(0, 0, 353, 155);
    QRadialGradient ground(visible.center(), visible.width() * 0.62);
    ground.setColorAt(0, QColor(255, 250, 150));
    ground.setColorAt(1, QColor(255, 226, 64));
    p.fillRect(visible, ground);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(190, 120, 0), 2));
    p.drawRect(visible.adjusted(4, 4, -4, -4));
    p.setPen(QPen(QColor(190, 120, 0), 1));
    p.drawRect(visible.adjusted(8.5, 8.5, -8.5, -8.5));

    // Centres a line in the visible area and takes the height of its baseline. It measures with
    // the same font it then sets, so the lines may differ in size.
    const auto centred = [&](const QString &text, const QFont &font, QColor colour, double baseline) {
        const QFontMetricsF metrics(font);
        p.setFont(font);
        p.setPen(colour);
        p.drawText(QPointF(visible.center().x() - metrics.horizontalAdvance(text) / 2, baseline), text);
    };
    centred(
        QStringLiteral("Първото стартиране е записано!"), pixelFont(Sans, 18, true), QColor(210, 0, 0), 44);
    const QFont blue = pixelFont(Sans, 15, true);
    const QColor navy(0, 40, 200);
    // The three lines form one sentence broken by hand to fit the width. Their baselines are 23
    // pixels apart.
    centred(QStringLiteral("Моля, изчакайте да завърши"), blue, navy, 80);
    centred(QStringLiteral("разархивирането и стартирайте"), blue, navy, 103);
    centred(QStringLiteral("програмата отново."), blue, navy, 126);
    return image;
}

// ---- Writing ----

struct Picture {
    // Resource path under which the programs load the picture. main derives the file name from it
    // by cutting off the common prefix.
    QString path;
    // The size the programs count on; main compares the drawn image with it before writing.
    QSize size;
    // Called when the picture's turn comes, so the finished images are not all held in memory at
    // once.
    std::function<QImage()> draw;
};

// Lists each picture with its path, expected size and drawing function. Nothing is drawn here. A
// new picture needs an entry in this list to be written at all; its size is stated separately from
// the drawing, so that main can notice when the two drift apart.
std::vector<Picture> pictures()
{
    using namespace assets;
    std::vector<Picture> all {
        { Splash, SplashSize, splash },
        { ProgramIcon, ProgramIconSize, programIcon },
        { ReaderTopBarSegment, ReaderTopBarSegmentSize,
            [] { return horizontalBar(ReaderTopBarSegmentSize, Outer::Top, Corner::None); } },
        { ReaderTopLeftBar, ReaderTopLeftBarSize,
            [] { return horizontalBar(ReaderTopLeftBarSize, Outer::Top, Corner::AtStart); } },
        { ReaderTopRightBar, ReaderTopRightBarSize,
            [] { return horizontalBar(ReaderTopRightBarSize, Outer::Top, Corner::AtEnd); } },
        { ReaderBottomLeftBar, ReaderBottomLeftBarSize,
            [] { return horizontalBar(ReaderBottomLeftBarSize, Outer::Bottom, Corner::AtStart); } },
        { ReaderBottomRightBar, ReaderBottomRightBarSize,
            [] { return horizontalBar(ReaderBottomRightBarSize, Outer::Bottom, Corner::AtEnd); } },
        { ReaderLeftBar, ReaderSideBarSize, [] { return sideBar(true); } },
        { ReaderRightBar, ReaderSideBarSize, [] { return sideBar(false); } },
        { ReaderSpine, ReaderSpineSize, spine },
        { ReaderSpineFoot, ReaderSpineFootSize, spineFoot },
        { ReaderCatalogueButton, ReaderWideButtonSize, [] { return wideButton(playMark(), MarkBlue); } },
        { ReaderOpenTextButton, ReaderWideButtonSize, [] { return wideButton(ejectMark(), MarkBlue); } },
        { ReaderOpenDocumentButton, ReaderWideButtonSize, [] { return wideButton(ejectMark(), MarkRed); } },
        { ReaderSettingsButton, ReaderWideButtonSize, [] { return wideButton(squareMark(), MarkRed); } },
        { ReaderMinimiseButton, ReaderSmallButtonSize, [] { return smallButton(barMark(), MarkRed); } },
        { ReaderCloseButton, ReaderSmallButtonSize, [] { return smallButton(crossMark(), MarkRed); } },
        { ForwardCursor, CursorSize, [] { return arrowCursor(true); } },
        { BackCursor, CursorSize, [] { return arrowCursor(false); } },
        { CatalogueFrame, CatalogueFrameSize, catalogueFrame },
        { CatalogueIcon, CatalogueIconSize, catalogueIcon },
        { CatalogueAddIcon, CatalogueIconSize, catalogueAddIcon },
        { CatalogueConfirmIcon, CatalogueIconSize, catalogueConfirmIcon },
        { CatalogueDeleteIcon, CatalogueIconSize, catalogueDeleteIcon },
        { CatalogueBackIcon, CatalogueStepIconSize, catalogueBackIcon },
        { CatalogueLastIcon, CatalogueStepIconSize, catalogueLastIcon },
        { CatalogueHideIcon, CatalogueHideIconSize, catalogueHideIcon },
        { SettingsPanel, SettingsPanelSize, settingsPanel },
        { SettingsColourButton, SettingsButtonSize, settingsColourButton },
        { SettingsFontButton, SettingsButtonSize, settingsFontButton },
        { SettingsIcon32, LargeIconSize, [] { return settingsIcon(LargeIconSize.width()); } },
        { SettingsIcon16, SmallIconSize, [] { return settingsIcon(SmallIconSize.width()); } },
        { RevoNotice, RevoNoticeSize, revoNotice },
        { RevoIcon32, LargeIconSize, [] { return revoIcon(LargeIconSize.width()); } },
        { RevoIcon16, SmallIconSize, [] { return revoIcon(SmallIconSize.width()); } },
    };
    // The names are taken by position and without a check here. main makes sure beforehand that
    // the table holds PortraitCount entries, so call this after that test.
    const QStringList &names = authors::authorTable();
    for (int k = 0; k < PortraitCount; ++k) {
        const QSize size = PortraitSizes[std::size_t(k)];
        const QString name = names.at(k);
        // The first 23 portraits are busts with their own look; the one left over is the folk
        // tales' card. Both lambdas copy what they use, since they run long after this loop's
        // variables are gone.
        if (k < int(looks().size()))
            all.push_back(
                { portrait(k), size, [=] { return portraitCard(size, name, looks()[std::size_t(k)]); } });
        else
            all.push_back({ portrait(k), size, [=] { return folkTalesCard(size, name); } });
    }
    return all;
}

// Pictures without transparency are written as 24-bit PNG, the rest keep their alpha or palette.
QImage forWriting(const QImage &image)
{
    // Has to be asked first. The 16-colour icons have a transparent entry in their table, so they
    // count as having alpha and would otherwise be turned into full ARGB and lose their palette.
    if (image.format() == QImage::Format_Indexed8)
        return image;
    // Drops the unused fourth byte of RGB32, which is the format opaqueImage creates.
    if (!image.hasAlphaChannel())
        return image.convertToFormat(QImage::Format_RGB888);
    // Turns the premultiplied pixels used for painting back into plain colour plus alpha, which is
    // how PNG stores them.
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// Returns 0 when every picture was written, 1 when a folder, a count or a picture failed and 2
// when the arguments are wrong. The checks come before any drawing; a failure in one picture is
// reported and the others are still written.
int main(int argc, char *argv[])
{
    // Lets the tool run without a display. It must happen before the application object is
    // created, since Qt picks its platform at that moment, and it respects a platform already
    // chosen by the caller.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Needed although no window is opened, because fonts and text measurement work only once it
    // exists.
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: velarion-draw-assets <folder>\n";
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // Creates missing parent folders as well. An existing folder is used as it is, and pictures of
    // the same name in it are overwritten.
    if (!folder.exists() && !QDir().mkpath(folder.path())) {
        err << "cannot create " << folder.path() << "\n";
        return 1;
    }
    // Guards the lookups by number in pictures(): a shorter author table would be read past its
    // end. The extra 1 stands for the folk tales' card, which has a name and a portrait but no
    // look.
    if (authors::authorTable().size() != assets::PortraitCount
        || int(looks().size()) + 1 != assets::PortraitCount) {
        err << "the author table, the portraits and their looks disagree in number\n";
        return 1;
    }

    const QString prefix = QStringLiteral(":/assets/");
    int failures = 0;
    for (const Picture &picture : pictures()) {
        // Cuts the prefix off by its length without comparing it, so each path in the list has to
        // start with it. ":/assets/x.png" becomes "x.png" inside the chosen folder.
        const QString file = folder.filePath(picture.path.mid(prefix.size()));
        const QImage image = picture.draw();
        // A picture of the wrong size is reported and not written, so a file from an earlier run
        // stays as it was.
        if (image.size() != picture.size) {
            err << file << ": drawn at " << image.width() << "x" << image.height() << ", expected "
                << picture.size.width() << "x" << picture.size.height() << "\n";
            ++failures;
            continue;
        }
        // PNG is lossless, so the low quality value costs no detail: it asks for stronger
        // compression and a smaller file.
        if (!forWriting(image).save(file, "PNG", 9)) {
            err << "cannot write " << file << "\n";
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

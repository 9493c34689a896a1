/*
 * Checks the geometry of layoutBook(), in twips at 15 to the pixel, in three ways: tables of exact
 * positions, mostly for a 1024 x 768 pixel screen, rules that hold for every accepted size, and a
 * pixel region that must end up fully covered. The table tests fetch rows prepared by the data
 * slot of the same name and compare them with what the layout gives. checkBookShape() carries the
 * shared rules and runs last in the tests that call it.
 */
#include "assets/asset_paths.h"
#include "reader/book_layout.h"

#include <QRegion>
#include <QTest>
#include <climits>
#include <utility>

// QTest::addColumn() and QFETCH keep a cell in a QVariant, so these column types are declared as
// metatypes before their first use. TwipPoint is compared but is no column.
Q_DECLARE_METATYPE(TwipSize)
Q_DECLARE_METATYPE(TwipRect)
Q_DECLARE_METATYPE(TwipLine)

// Found by QCOMPARE through argument-dependent lookup, so failures print twips, not "??".
char *toString(const TwipRect &r)
{
    // QCOMPARE frees the returned text with delete[], so it must be a qstrdup() copy; a pointer
    // into the temporary QByteArray would dangle.
    return qstrdup(QByteArray("TwipRect(") + QByteArray::number(r.left) + ", " + QByteArray::number(r.top)
        + ", " + QByteArray::number(r.width) + " x " + QByteArray::number(r.height) + ")");
}

char *toString(const TwipPoint &p)
{
    return qstrdup(QByteArray("TwipPoint(") + QByteArray::number(p.x) + ", " + QByteArray::number(p.y) + ")");
}

char *toString(const TwipSize &s)
{
    return qstrdup(
        QByteArray("TwipSize(") + QByteArray::number(s.width) + " x " + QByteArray::number(s.height) + ")");
}

char *toString(const TwipLine &l)
{
    return qstrdup(QByteArray("TwipLine((") + QByteArray::number(l.from.x) + ", "
        + QByteArray::number(l.from.y) + ") - (" + QByteArray::number(l.to.x) + ", "
        + QByteArray::number(l.to.y) + "))");
}

namespace {

// At 15 twips to the pixel, 1024 * 15 = 15360 and 768 * 15 = 11520.
constexpr TwipSize Screen1024x768 { 15360, 11520 };

bool contains(const TwipRect &outer, const TwipRect &inner)
{
    return inner.left >= outer.left && inner.top >= outer.top && inner.right() <= outer.right()
        && inner.bottom() <= outer.bottom();
}

bool onWindow(const BookLayout &book, TwipPoint p)
{
    // The far edges count as on the window: the spine ends at y = 11520 on a window 11520 high.
    return p.x >= 0 && p.y >= 0 && p.x <= book.window.width && p.y <= book.window.height;
}

// What must hold on every screen the layout accepts, whatever its size.
void checkBookShape(const BookLayout &book)
{
    // A failing QVERIFY or QCOMPARE returns from this function only and the calling test runs on,
    // so callers put this check last. The numbers run against the reading order: l2 is the page at
    // x = 400, l1 the one to its right.
    const TwipRect &left = book.l2;
    const TwipRect &right = book.l1;

    // Zero is allowed: the smallest screen, 1600 x 800 twips, is all margin and gap.
    QVERIFY(left.width >= 0 && left.height >= 0);
    QCOMPARE(right.size(), left.size());
    QCOMPARE(book.R1.size(), left.size());

    // A 400-twip margin on the top, left and bottom; the right one takes the odd twip of the width.
    QCOMPARE(TwipPoint({ left.left, left.top }), TwipPoint({ 400, 400 }));
    QCOMPARE(right.top, left.top);
    QCOMPARE(book.window.height - left.bottom(), 400);
    // In a window 15361 wide the pages are (15360 - 1600) / 2 = 6880, so the right one ends at
    // 14960 and leaves 401.
    QCOMPARE(book.window.width - right.right(), 400 + book.window.width % 2);
    QVERIFY(contains(book.window, left));
    QVERIFY(contains(book.window, right));

    // The spine runs down the whole window, midway in the 800-twip gap between the pages.
    const TwipLine spine = book.lines[2];
    // The expected line borrows the measured x, so this proves only that the spine is vertical and
    // of full height; the next two checks fix its x.
    QCOMPARE(spine, TwipLine({ { spine.from.x, 0 }, { spine.from.x, book.window.height } }));
    QCOMPARE(spine.from.x - left.right(), 400);
    QCOMPARE(right.left - spine.from.x, 400);
    for (const TwipLine &line : book.lines) {
        QVERIFY(onWindow(book, line.from));
        QVERIFY(onWindow(book, line.to));
    }

    // The working view ends exactly at the screen's left edge, in pixels too, so it never shows.
    QCOMPARE(book.R1.right(), 0);
    // Left edge and width are rounded separately, so ending at 0 in twips is not proof enough:
    // -6880 has to become -459 and 6880 to become 459. An edge at -458 would let a column of
    // pixels show.
    const QRect workingView = toPixels(book.R1);
    QCOMPARE(workingView.x() + workingView.width(), 0);

    // The pagination measures at pagePixels(): every pane must get exactly that size.
    QCOMPARE(toPixels(left).size(), book.pagePixels());
    // A size is rounded as a length, not taken between rounded edges: 8080 and 14960 round to 539
    // and 997, 458 apart, while the width 6880 gives 459.
    QCOMPARE(toPixels(right).size(), book.pagePixels());
    QCOMPARE(workingView.size(), book.pagePixels());

    // The number buttons stand 120 below the pages, their left edges within half a twip of the middle.
    for (const auto &[button, page] : { std::pair { book.S1, left }, std::pair { book.S2, right } }) {
        // Halving as a double keeps the half twip: a page 6887 wide has its middle at 3843.5, and
        // a button at 3844 is exactly 0.5 away, which still passes.
        QCOMPARE(button.top, page.bottom() + 120);
        QVERIFY(qAbs(button.left - (page.left + page.width / 2.0)) <= 0.5);
    }

    // The frame closes the gap between the pages and rests on their edges.
    const BookFrame &f = book.frame;
    QVERIFY(f.GS.left <= left.right() && f.GS.right() >= right.left);
    QCOMPARE(f.D.left, right.right());
    QCOMPARE(f.DL.top, left.bottom());
    QCOMPARE(f.DD.top, left.bottom());
    QCOMPARE(f.DS.top, left.bottom());
    QVERIFY(f.GL.bottom() > left.top && f.GD.bottom() > right.top);
    // Button positions count from the corner of the bar that holds them, so the bar is moved to 0,
    // 0 before comparing.
    const TwipRect prava { 0, 0, f.Prava.width, f.Prava.height };
    for (const TwipRect &button : { f.B1, f.B2, f.B3, f.B4 })
        QVERIFY(contains(prava, button));
    const TwipRect gd { 0, 0, f.GD.width, f.GD.height };
    QVERIFY(contains(gd, f.B7));
    QVERIFY(contains(gd, f.B6));
}

} // namespace

// Qt Test runs each private slot as a test, first calling the slot of the same name with _data
// added to fill its rows. The two must be renamed together, or QFETCH finds no table.
class TestBookLayout : public QObject {
    Q_OBJECT

private slots:
    void workedExample_data();
    void workedExample();
    void outline_data();
    void outline();
    void screens_data();
    void screens();
    void unsupportedScreens_data();
    void unsupportedScreens();
    void pixels_data();
    void pixels();
    void frameLeavesNoDeskBesideThePages_data();
    void frameLeavesNoDeskBesideThePages();
};

void TestBookLayout::workedExample_data()
{
    QTest::addColumn<TwipRect>("actual");
    QTest::addColumn<TwipRect>("expected");

    const BookLayout book = layoutBook(Screen1024x768);
    const BookFrame &f = book.frame;
    // Turns pixels into twips: px(962, 30) is 14430 x 450. A size such as 470 is 31 pixels and 5
    // twips, so it can only be written in twips.
    const auto px = [](int widthPixels, int heightPixels) {
        return TwipSize { widthPixels * 15, heightPixels * 15 };
    };
    const auto rect = [](int left, int top, TwipSize size) {
        return TwipRect { left, top, size.width, size.height };
    };
    // The width is (15360 - 1600) / 2 = 6880, the 1600 being two margins of 400 and the gap of
    // 800; the height is 11520 - 800 = 10720.
    const TwipSize page { 6880, 10720 };
    const TwipSize numberButton { 615, 255 };
    const TwipSize sideBar { 470, 16050 };

    QTest::newRow("window") << book.window << rect(0, 0, { 15360, 11520 });
    QTest::newRow("l2") << book.l2 << rect(400, 400, page);
    QTest::newRow("l1") << book.l1 << rect(8080, 400, page);
    // R1's top is not set by the layout; it is kept level with the pages.
    QTest::newRow("R1") << book.R1 << rect(-6880, 400, page);
    QTest::newRow("S1") << book.S1 << rect(3840, 11240, numberButton);
    QTest::newRow("S2") << book.S2 << rect(11520, 11240, numberButton);
    QTest::newRow("GL") << f.GL << rect(0, 0, px(962, 30));
    QTest::newRow("L") << f.L << rect(0, 0, sideBar);
    QTest::newRow("DL") << f.DL << rect(0, 11120, { 14415, 470 });
    QTest::newRow("D") << f.D << rect(14960, 0, sideBar);
    QTest::newRow("GD") << f.GD << rect(4355, 0, px(736, 30));
    QTest::newRow("DD") << f.DD << rect(4455, 11120, px(729, 30));
    QTest::newRow("GS") << f.GS << rect(7225, 0, px(59, 1024));
    QTest::newRow("DS") << f.DS << rect(7225, 11120, px(59, 27));
    QTest::newRow("Prava") << f.Prava << rect(470, 0, px(313, 30));
    QTest::newRow("B1 in Prava") << f.B1 << rect(0, 0, px(56, 29));
    // A step of 960 twips is one button, 56 * 15 = 840, and a gap of 120.
    QTest::newRow("B2 in Prava") << f.B2 << rect(960, 0, px(56, 29));
    QTest::newRow("B3 in Prava") << f.B3 << rect(1920, 0, px(56, 29));
    QTest::newRow("B4 in Prava") << f.B4 << rect(2880, 0, px(56, 29));
    QTest::newRow("B7 in GD") << f.B7 << rect(9600, 0, px(29, 29));
    QTest::newRow("B6 in GD") << f.B6 << rect(10080, 0, px(29, 29));
}

void TestBookLayout::workedExample()
{
    QFETCH(TwipRect, actual);
    QFETCH(TwipRect, expected);
    QCOMPARE(actual, expected);
}

void TestBookLayout::outline_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<TwipLine>("expected");

    // 1024 x 768 px: the left page's right edge at 7280, the spine at 7680, the right page from
    // 8080 to 14960, the pages from 400 to 11120 down.
    QTest::newRow("Line1 to the left page's top-left") << 1 << TwipLine { { 0, 0 }, { 400, 400 } };
    QTest::newRow("Line2 left page to the spine's top") << 2 << TwipLine { { 7280, 400 }, { 7680, 0 } };
    QTest::newRow("Line3 the spine") << 3 << TwipLine { { 7680, 0 }, { 7680, 11520 } };
    QTest::newRow("Line4 spine's top to the right page") << 4 << TwipLine { { 7680, 0 }, { 8080, 400 } };
    QTest::newRow("Line5 right page to the top-right") << 5 << TwipLine { { 14960, 400 }, { 15360, 0 } };
    QTest::newRow("Line6 bottom-left to the left page") << 6 << TwipLine { { 0, 11520 }, { 400, 11120 } };
    QTest::newRow("Line7 left page to the spine's foot")
        << 7 << TwipLine { { 7280, 11120 }, { 7680, 11520 } };
    QTest::newRow("Line8 spine's foot to the right page")
        << 8 << TwipLine { { 7680, 11520 }, { 8080, 11120 } };
    QTest::newRow("Line9 right page to the bottom-right")
        << 9 << TwipLine { { 14960, 11120 }, { 15360, 11520 } };
}

void TestBookLayout::outline()
{
    QFETCH(int, line);
    QFETCH(TwipLine, expected);
    // Rows count the lines from 1 and the array from 0, so row 3, the spine, is the lines[2] that
    // checkBookShape() reads.
    QCOMPARE(layoutBook(Screen1024x768).lines.at(line - 1), expected);
}

void TestBookLayout::screens_data()
{
    QTest::addColumn<TwipSize>("screen");
    QTest::addColumn<TwipSize>("page");
    QTest::addColumn<int>("s1Left");
    QTest::addColumn<int>("s2Left");
    QTest::addColumn<QSize>("pagePixels");

    QTest::newRow("1024 x 768 px") << Screen1024x768 << TwipSize { 6880, 10720 } << 3840 << 11520
                                   << QSize(459, 715);
    // The odd twip is dropped before halving: same pages, a 401-twip right margin.
    QTest::newRow("one twip wider than 1024 px")
        << TwipSize { 15361, 11520 } << TwipSize { 6880, 10720 } << 3840 << 11520 << QSize(459, 715);
    // This is 15345 x 11505 twips. The width drops to 15344, giving pages of 13744 / 2 = 6872; the
    // height is not halved and keeps its odd twip, 11505 - 800 = 10705.
    QTest::newRow("1023 x 767 px, odd in twips")
        << toTwips(QSize(1023, 767)) << TwipSize { 6872, 10705 } << 3836 << 11508 << QSize(458, 714);
    // An odd page width halves to x.5: 3843.5 rounds up to 3844, 11530.5 down to 11530 (ties to even).
    QTest::newRow("1025 px, odd page width")
        << toTwips(QSize(1025, 768)) << TwipSize { 6887, 10720 } << 3844 << 11530 << QSize(459, 715);
    QTest::newRow("1920 x 1080 px") << toTwips(QSize(1920, 1080)) << TwipSize { 13600, 15400 } << 7200
                                    << 21600 << QSize(907, 1027);
    QTest::newRow("smallest supported")
        << bookLayout::SmallestScreen << TwipSize { 0, 0 } << 400 << 1200 << QSize(0, 0);
}

void TestBookLayout::screens()
{
    QFETCH(TwipSize, screen);
    QFETCH(TwipSize, page);
    QFETCH(int, s1Left);
    QFETCH(int, s2Left);
    QFETCH(QSize, pagePixels);

    const BookLayout book = layoutBook(screen);
    // The window keeps the odd twip, 15361 staying 15361; only the pages are worked out from the
    // even width.
    QCOMPARE(book.window, TwipRect({ 0, 0, screen.width, screen.height }));
    QCOMPARE(book.l2.size(), page);
    QCOMPARE(book.S1.left, s1Left);
    QCOMPARE(book.S2.left, s2Left);
    QCOMPARE(book.pagePixels(), pagePixels);
    checkBookShape(book);
}

void TestBookLayout::unsupportedScreens_data()
{
    QTest::addColumn<TwipSize>("screen");
    QTest::addColumn<TwipSize>("window");

    // A screen too small is laid out as the smallest supported one: nothing negative, nothing undefined.
    QTest::newRow("narrower than supported") << TwipSize { 1000, 11520 } << TwipSize { 1600, 11520 };
    // Each side is raised on its own: 500 becomes 800 while 15360 stays.
    QTest::newRow("lower than supported") << TwipSize { 15360, 500 } << TwipSize { 15360, 800 };
    QTest::newRow("no screen") << TwipSize { 0, 0 } << TwipSize { 1600, 800 };
    QTest::newRow("negative size") << TwipSize { -15, -15 } << TwipSize { 1600, 800 };
    // Past 2^24 single-precision sums would lose twips and the results would overflow.
    QTest::newRow("larger than any screen") << TwipSize { INT_MAX, INT_MAX } << TwipSize { 1 << 24, 1 << 24 };
}

void TestBookLayout::unsupportedScreens()
{
    QFETCH(TwipSize, screen);
    QFETCH(TwipSize, window);

    const BookLayout book = layoutBook(screen);
    QCOMPARE(book.window, TwipRect({ 0, 0, window.width, window.height }));
    checkBookShape(book);
}

void TestBookLayout::pixels_data()
{
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("pixels");

    // As 15 is odd, no whole number of twips falls on half a pixel: 7 lies just below and 8 just
    // above, so there is no tie to test.
    QTest::newRow("whole pixels") << 15360 << 1024;
    QTest::newRow("past the half rounds up") << 6880 << 459;
    QTest::newRow("below the half rounds down") << 6872 << 458;
    QTest::newRow("7 twips are no pixel") << 7 << 0;
    QTest::newRow("8 twips are one pixel") << 8 << 1;
    QTest::newRow("negative, as its magnitude") << -6880 << -459;
    QTest::newRow("negative, below the half") << -7 << 0;
}

void TestBookLayout::pixels()
{
    QFETCH(int, twips);
    QFETCH(int, pixels);
    QCOMPARE(twipsToPixels(twips), pixels);
    // Turning the sign of each row demands rounding that is symmetrical about zero, which the
    // working view needs for its left edge and width to cancel out.
    QCOMPARE(twipsToPixels(-twips), -pixels);
}

void TestBookLayout::frameLeavesNoDeskBesideThePages_data()
{
    QTest::addColumn<QSize>("screen");
    for (const QSize screen : { QSize(800, 600), QSize(1024, 768), QSize(1280, 1024), QSize(1366, 768),
             QSize(1600, 900), QSize(1920, 1080), QSize(1920, 1200), QSize(2560, 1440), QSize(3840, 2160) })
        QTest::newRow(qPrintable(QStringLiteral("%1 x %2 px").arg(screen.width()).arg(screen.height())))
            << screen;
}

// Wherever no page lies, the window shows the frame: a piece's picture or a bar's run behind them.
void TestBookLayout::frameLeavesNoDeskBesideThePages()
{
    QFETCH(QSize, screen);
    const BookLayout book = layoutBook(toTwips(screen));
    const BookFrame &f = book.frame;
    // Starts as the whole screen and loses whatever a page, picture or run covers. Counting in
    // pixels also catches a slit that rounding opens between pieces that meet in twips.
    QRegion bare(QRect(QPoint(0, 0), screen));
    for (const TwipRect &page : { book.l1, book.l2 })
        bare -= toPixels(page);
    using namespace assets;
    // A box gives only the corner here and the area comes from its picture's size, so a box larger
    // than its picture cannot hide a gap.
    const std::pair<TwipRect, QSize> pieces[] = { { f.GL, ReaderTopLeftBarSize },
        { f.DL, ReaderBottomLeftBarSize }, { f.L, ReaderSideBarSize }, { f.D, ReaderSideBarSize },
        { f.GD, ReaderTopRightBarSize }, { f.DD, ReaderBottomRightBarSize }, { f.GS, ReaderSpineSize },
        { f.DS, ReaderSpineFootSize }, { f.Prava, ReaderTopBarSegmentSize } };
    for (const auto &[box, picture] : pieces)
        bare -= QRect(toPixels(box).topLeft(), picture);
    for (const TwipRect &run : { f.topRun, f.bottomRun, f.leftRun, f.rightRun, f.spineRun })
        bare -= toPixels(run);
    // Needed for the message alone: it tells where the uncovered pixels lie.
    const QRect shown = bare.boundingRect();
    QVERIFY2(bare.isEmpty(),
        qPrintable(QStringLiteral("bare desk within (%1, %2) %3 x %4")
                       .arg(shown.x())
                       .arg(shown.y())
                       .arg(shown.width())
                       .arg(shown.height())));
}

QTEST_GUILESS_MAIN(TestBookLayout)
#include "tst_book_layout.moc"

/*
 * Loads the pictures from the program's resources and measures their pixels against the constants
 * in the assets namespace. The table-driven tests take their rows from the function of the same
 * name ending in _data, and each row is judged on its own, so one bad picture does not hide
 * another. Size and transparency are checked for every row of the main table, while cursors, small
 * icons and the catalogue frame get closer tests that scan pixels. Nothing is shared between
 * tests, so their order does not matter.
 */
#include "assets/asset_paths.h"

#include <QImage>
#include <QSet>
#include <QTest>

// The committed pictures are the truth: every resource path that the windows use loads, at the
// pixel size in picture_sizes.h that the windows and the reader's layout are built for.
class TestAssets : public QObject {
    Q_OBJECT

private slots:
    void loadsAtItsSize_data();
    void loadsAtItsSize();
    void portraitPathOutsideTheTableIsEmpty();
    void cursorHotspotIsAtTheArrowsPoint_data();
    void cursorHotspotIsAtTheArrowsPoint();
    void smallIconsUseSixteenColours_data();
    void smallIconsUseSixteenColours();
    void catalogueFrameRuleEndsWhereTextMayStart();
};

// Says whether a picture may have an alpha channel. The metatype declaration below lets a test
// table carry the value in a column, and it has to follow the enum at global scope.
enum class Ground { Opaque, MayBeTransparent };
Q_DECLARE_METATYPE(Ground)

void TestAssets::loadsAtItsSize_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    // The 24-bit pictures cover their place completely: a hole would show the desk or a frame behind.
    QTest::addColumn<Ground>("ground");

    // The path column is declared as QString and QFETCH needs that exact type, so the Latin-1
    // constant is converted here once for all rows.
    const auto row = [](const char *name, QLatin1String path, QSize size, Ground ground) {
        QTest::newRow(name) << QString(path) << size << ground;
    };
    using namespace assets;
    row("splash", Splash, SplashSize, Ground::Opaque);
    row("program icon", ProgramIcon, ProgramIconSize, Ground::Opaque);
    row("taskbar icon", TaskbarIcon, ProgramIconSize, Ground::Opaque);

    row("Prava", ReaderTopBarSegment, ReaderTopBarSegmentSize, Ground::Opaque);
    row("GL", ReaderTopLeftBar, ReaderTopLeftBarSize, Ground::Opaque);
    row("GD", ReaderTopRightBar, ReaderTopRightBarSize, Ground::Opaque);
    row("DL", ReaderBottomLeftBar, ReaderBottomLeftBarSize, Ground::Opaque);
    row("DD", ReaderBottomRightBar, ReaderBottomRightBarSize, Ground::Opaque);
    row("L", ReaderLeftBar, ReaderSideBarSize, Ground::Opaque);
    row("D", ReaderRightBar, ReaderSideBarSize, Ground::Opaque);
    row("GS", ReaderSpine, ReaderSpineSize, Ground::Opaque);
    row("DS", ReaderSpineFoot, ReaderSpineFootSize, Ground::Opaque);
    row("B1", ReaderCatalogueButton, ReaderWideButtonSize, Ground::Opaque);
    row("B2", ReaderOpenTextButton, ReaderWideButtonSize, Ground::Opaque);
    row("B3", ReaderOpenDocumentButton, ReaderWideButtonSize, Ground::Opaque);
    row("B4", ReaderSettingsButton, ReaderWideButtonSize, Ground::Opaque);
    row("B7", ReaderMinimiseButton, ReaderSmallButtonSize, Ground::Opaque);
    row("B6", ReaderCloseButton, ReaderSmallButtonSize, Ground::Opaque);
    row("l1 cursor", ForwardCursor, CursorSize, Ground::MayBeTransparent);
    row("l2 cursor", BackCursor, CursorSize, Ground::MayBeTransparent);

    row("catalogue frame", CatalogueFrame, CatalogueFrameSize, Ground::Opaque);
    row("catalogue icon", CatalogueIcon, CatalogueIconSize, Ground::MayBeTransparent);
    row("Command3", CatalogueAddIcon, CatalogueIconSize, Ground::MayBeTransparent);
    row("Dobavi", CatalogueConfirmIcon, CatalogueIconSize, Ground::MayBeTransparent);
    row("Iztrii", CatalogueDeleteIcon, CatalogueIconSize, Ground::MayBeTransparent);
    row("Nazad", CatalogueBackIcon, CatalogueStepIconSize, Ground::MayBeTransparent);
    row("B_Napred", CatalogueLastIcon, CatalogueStepIconSize, Ground::MayBeTransparent);
    row("Command2", CatalogueHideIcon, CatalogueHideIconSize, Ground::MayBeTransparent);

    row("settings panel", SettingsPanel, SettingsPanelSize, Ground::Opaque);
    row("Picture2", SettingsColourButton, SettingsButtonSize, Ground::Opaque);
    row("Picture3", SettingsFontButton, SettingsButtonSize, Ground::Opaque);
    row("settings icon 32", SettingsIcon32, LargeIconSize, Ground::MayBeTransparent);
    row("settings icon 16", SettingsIcon16, SmallIconSize, Ground::MayBeTransparent);

    row("revo notice", RevoNotice, RevoNoticeSize, Ground::Opaque);
    row("revo icon 32", RevoIcon32, LargeIconSize, Ground::MayBeTransparent);
    row("revo icon 16", RevoIcon16, SmallIconSize, Ground::MayBeTransparent);

    // Portraits are numbered from 0 to PortraitCount - 1, and the same index picks both the path
    // and the expected size. A new portrait therefore needs its size at the matching place in
    // PortraitSizes, and its row appears here by itself.
    for (int k = 0; k < PortraitCount; ++k) {
        QTest::newRow(qPrintable(QStringLiteral("P%1").arg(k)))
            << portrait(k) << PortraitSizes[std::size_t(k)] << Ground::Opaque;
    }
}

void TestAssets::loadsAtItsSize()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QFETCH(Ground, ground);

    const QImage image(path);
    // A missing resource or an unreadable format gives a null image, which is reported with its
    // path before the size comparison could fail less clearly.
    QVERIFY2(!image.isNull(), qPrintable(path + QStringLiteral(" does not load")));
    QCOMPARE(image.size(), size);
    // For true-colour pictures hasAlphaChannel() asks about the format, not the pixels: one saved
    // with an alpha channel fails here even if each of its pixels is solid.
    if (ground == Ground::Opaque)
        QVERIFY2(!image.hasAlphaChannel(), qPrintable(path + QStringLiteral(" has transparency")));
}

void TestAssets::portraitPathOutsideTheTableIsEmpty()
{
    static_assert(assets::PortraitCount == assets::PortraitCount);
    // One step outside each end of the valid range must give an empty path.
    QVERIFY(assets::portrait(-1).isEmpty());
    QVERIFY(assets::portrait(assets::PortraitCount).isEmpty());
}

void TestAssets::cursorHotspotIsAtTheArrowsPoint_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QPoint>("hotspot");
    QTest::addColumn<int>("direction"); // +1 points right, -1 points left

    QTest::newRow("l1 forward") << QString(assets::ForwardCursor) << assets::ForwardCursorHotspot << 1;
    QTest::newRow("l2 back") << QString(assets::BackCursor) << assets::BackCursorHotspot << -1;
}

// The click lands where the arrow points: the hotspot is on the arrow itself, and no solid part
// of the arrow lies beyond it in the direction it points (its drop shadow may, by two pixels).
void TestAssets::cursorHotspotIsAtTheArrowsPoint()
{
    QFETCH(QString, path);
    QFETCH(QPoint, hotspot);
    QFETCH(int, direction);

    const QImage image = QImage(path).convertToFormat(QImage::Format_ARGB32);
    // A picture that did not load has an empty rectangle, which contains no point, so this also
    // catches a missing cursor.
    QVERIFY(image.rect().contains(hotspot));
    // An alpha of 128, about half, is the line between solid and see-through here and in the scan
    // below.
    QVERIFY2(qAlpha(image.pixel(hotspot)) >= 128, "the hotspot is on a transparent pixel");
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Multiplying by the direction makes distances past the point positive for both
            // arrows. With a hotspot at x = 5 and direction -1, a solid pixel at x = 3 gives 2 and
            // passes, while one at x = 2 gives 3 and fails. Height plays no part.
            if (qAlpha(image.pixel(x, y)) >= 128 && (x - hotspot.x()) * direction > 2)
                QFAIL(qPrintable(QStringLiteral("solid pixel at %1,%2 beyond the hotspot").arg(x).arg(y)));
        }
    }
}

void TestAssets::smallIconsUseSixteenColours_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("settings 32") << QString(assets::SettingsIcon32);
    QTest::newRow("settings 16") << QString(assets::SettingsIcon16);
    QTest::newRow("revo 32") << QString(assets::RevoIcon32);
    QTest::newRow("revo 16") << QString(assets::RevoIcon16);
}

// These icons are 16-colour icons: transparent where not drawn, at most sixteen colours elsewhere.
void TestAssets::smallIconsUseSixteenColours()
{
    QFETCH(QString, path);
    const QImage image = QImage(path).convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!image.isNull());
    QSet<QRgb> colours;
    int clear = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Only fully solid pixels count as colours and only fully clear ones as ground;
            // anything between ends the test, since a 16-colour icon has no soft edges.
            if (qAlpha(pixel) == 255)
                colours.insert(pixel);
            else if (qAlpha(pixel) == 0)
                ++clear;
            else
                QFAIL("a partly transparent pixel");
        }
    }
    QVERIFY2(colours.size() <= 16, qPrintable(QString::number(colours.size()) + QStringLiteral(" colours")));
    // An empty or single-colour picture would pass the upper limit, so a lower one is needed as
    // well.
    QVERIFY2(colours.size() >= 3, "the icon is blank");
    QVERIFY2(clear > 0, "the icon has no transparent ground");
}

// The catalogue window starts its labels' text at CatalogueFrameInnerLeft: the ruled border's
// inner line must lie just left of it, down the whole height where labels stand.
void TestAssets::catalogueFrameRuleEndsWhereTextMayStart()
{
    const QImage frame { QString(assets::CatalogueFrame) };
    QVERIFY(!frame.isNull());
    // The paper colour is sampled 20 pixels inside the text area, so the checks follow the
    // picture's own shade instead of a fixed one.
    const QColor paper = frame.pixelColor(assets::CatalogueFrameInnerLeft + 20, 120);
    for (int y = 100; y <= 200; y += 10) {
        // This returns a grey level from 0 for black to 255 for white, so a smaller result means a
        // darker pixel.
        const auto darkness = [&](int x) { return qGray(frame.pixel(x, y)); };
        // With paper at grey 230, the column just left of the text must be below 190, and the
        // first text column must lie between 219 and 241. Eleven rows, from 100 to 200, are
        // tested, so a gap in the rule at any of them fails.
        QVERIFY(darkness(assets::CatalogueFrameInnerLeft - 1) < qGray(paper.rgb()) - 40);
        QVERIFY(qAbs(darkness(assets::CatalogueFrameInnerLeft) - qGray(paper.rgb())) < 12);
    }
}

// QImage works without a GUI application, so the test needs no display.
QTEST_GUILESS_MAIN(TestAssets)
#include "tst_assets.moc"

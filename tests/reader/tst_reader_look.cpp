#include "app/picture_box.h"
#include "app/windows.h"
#include "catalogue_fixture.h"
#include "program_folder.h"
#include "reader/display_pane.h"
#include "reader/form1_reader_window.h"

#include <QRegion>
#include <QtTest>

// The reader's book as the user sees it: the frame around and between the pages.
class TestReaderLook : public QObject {
    Q_OBJECT

    ProgramFolder m_folder;

private slots:
    void init()
    {
        m_folder.reset();
        QVERIFY(writeCatalogue(m_folder.catalogue(), { { "Приказка", "Български народни приказки", "" } }));
    }

    void cleanup() { ProgramFolder::unloadWindows(); }

    void frameShowsNoDeskNorBlankBox_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("1024 x 768") << QSize(1024, 768);
        QTest::newRow("1920 x 1080") << QSize(1920, 1080);
        QTest::newRow("1920 x 1200") << QSize(1920, 1200);
    }

    // Outside the pages and the page numbers, every pixel belongs to the metal frame: none shows
    // the desk, the outline's page colour or a box's plain button face.
    void frameShowsNoDeskNorBlankBox()
    {
        QFETCH(QSize, screen);
        m_folder.platform.screen = screen;
        Form1 &reader = startReader();
        QCOMPARE(reader.size(), screen);
        const QImage shown = reader.grab().toImage().convertToFormat(QImage::Format_RGB32);
        QRegion frame(reader.rect());
        for (QWidget *page : { (QWidget *)reader.l1, (QWidget *)reader.l2 })
            frame -= page->geometry();
        // The frame's pieces and the bars' runs lie over the pages' edges: all of them count.
        for (PictureBox *piece : reader.findChildren<PictureBox *>(QString(), Qt::FindDirectChildrenOnly))
            frame += piece->geometry() & reader.rect();
        const BookFrame &runs = reader.layout().frame;
        for (const TwipRect &run :
            { runs.topRun, runs.bottomRun, runs.leftRun, runs.rightRun, runs.spineRun })
            frame += toPixels(run) & reader.rect();
        for (QWidget *number : { (QWidget *)reader.S1, (QWidget *)reader.S2 })
            frame -= number->geometry();
        const QRgb foreign[] = { reader.book().deskColour().rgb(), QColor(255, 224, 192).rgb(),
            reader.palette().color(QPalette::Button).rgb() };
        for (const QRect &part : frame) {
            for (int y = part.top(); y <= part.bottom(); ++y) {
                const auto *line = reinterpret_cast<const QRgb *>(shown.constScanLine(y));
                for (int x = part.left(); x <= part.right(); ++x) {
                    for (const QRgb colour : foreign) {
                        if (qRgb(qRed(line[x]), qGreen(line[x]), qBlue(line[x])) == colour)
                            QFAIL(qPrintable(QStringLiteral("colour %1 at (%2, %3)")
                                                 .arg(QColor(colour).name())
                                                 .arg(x)
                                                 .arg(y)));
                    }
                }
            }
        }
    }
};

QTEST_MAIN(TestReaderLook)
#include "tst_reader_look.moc"

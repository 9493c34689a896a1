#include "reader/display_pane.h"
#include "reader/page_measurer.h"
#include "reader/text_source.h"

#include <QFontMetricsF>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

namespace {

PaneFormat smallPane()
{
    PaneFormat format;
    format.paneSize = QSize(458, 714);
    return format;
}

QString prose(int sentences)
{
    QStringList out;
    for (int i = 0; i < sentences; ++i)
        out << QStringLiteral("Беше тихо и ясно пролетно утро, и слънцето огряваше Бяла черква %1.").arg(i);
    return out.join(QLatin1Char(' '));
}

// The first words of `text` that a book-typography pane of smallPane() lays out in two lines or
// more, the last of which falls short of the right edge by 6 pixels to 4 spaces: justified, it
// would reach the edge with its gaps well within the limit; flush left, it stays clear of it.
QString upToANearlyFullLine(const QString &text)
{
    PaneFormat format = smallPane();
    format.bookTypography = true;
    DisplayPane pane;
    pane.setFormat(format);
    const qreal space = QFontMetricsF(format.font()).horizontalAdvance(u' ');
    const QStringList words = text.split(u' ');
    for (qsizetype count = 1; count <= words.size(); ++count) {
        const QString page = words.mid(0, count).join(u' ') + u' ';
        pane.setPageText(page, SpanContext { QString(), u"литература"_qs });
        pane.document()->size();
        const QTextLayout *layout = pane.document()->lastBlock().layout();
        const QTextLine last = layout->lineAt(layout->lineCount() - 1);
        const qreal slack = last.width() - last.naturalTextWidth();
        if (layout->lineCount() >= 2 && slack >= 6 && slack <= 4 * space)
            return page;
    }
    return QString();
}

// Each line of the pane, from the top of its lower-case letters to just below its baseline.
std::vector<QRect> lineBands(DisplayPane &pane)
{
    std::vector<QRect> bands;
    QTextDocument *document = pane.document();
    document->size();
    const QFontMetricsF metrics(pane.format().font());
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QPointF origin = block.layout()->position();
        for (int i = 0; i < block.layout()->lineCount(); ++i) {
            const QTextLine line = block.layout()->lineAt(i);
            const qreal baseline = origin.y() + line.y() + line.ascent();
            bands.emplace_back(
                0, int(baseline - metrics.xHeight()), pane.width(), int(metrics.xHeight()) + 2);
        }
    }
    return bands;
}

// Where the letters of a band stand: the first and last column with ink, and the widest run of
// columns without ink between them.
struct Ink {
    int first = -1;
    int last = -1;
    int widestGap = 0;
};
Ink inkIn(const QImage &image, const QRect &band)
{
    Ink ink;
    int gap = 0;
    for (int x = band.left(); x <= band.right(); ++x) {
        bool hasInk = false;
        for (int y = band.top(); y <= band.bottom() && !hasInk; ++y)
            hasInk = image.pixelColor(x, y).lightness() < 128;
        if (!hasInk) {
            ++gap;
            continue;
        }
        if (ink.first < 0)
            ink.first = x;
        else
            ink.widestGap = std::max(ink.widestGap, gap);
        ink.last = x;
        gap = 0;
    }
    return ink;
}

} // namespace

class TestDisplayPane : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        m_pane = new DisplayPane;
        m_pane->setFormat(smallPane());
        m_pane->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_pane));
    }

    void cleanup() { delete m_pane; }

    void takesItsSizeFromTheFormat()
    {
        QCOMPARE(m_pane->size(), QSize(458, 714));
        // No frame and no scroll bars: the whole pane is the text's viewport.
        QCOMPARE(m_pane->viewport()->size(), QSize(458, 714));
    }

    void fitsWithoutScrollingAgreesWithTheScrollRange_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fits");
        QTest::newRow("one sentence") << prose(1) << true;
        QTest::newRow("empty") << QString() << true;
        QTest::newRow("many sentences") << prose(60) << false;
        QTest::newRow("many empty lines") << QString(80, QLatin1Char('\n')) << false;
    }

    void fitsWithoutScrollingAgreesWithTheScrollRange()
    {
        QFETCH(QString, text);
        QFETCH(bool, fits);
        m_pane->setPageText(text);
        QCOMPARE(m_pane->pageText(), text);
        QCOMPARE(m_pane->fitsWithoutScrolling(), fits);
        QCOMPARE(m_pane->verticalScrollBar()->maximum() == 0, fits);
    }

    void textColourSuitsThePane_data()
    {
        QTest::addColumn<QColor>("pane");
        QTest::addColumn<bool>("darkText");
        QTest::newRow("cream") << QColor(255, 224, 192) << true;
        QTest::newRow("white") << QColor(Qt::white) << true;
        QTest::newRow("yellow") << QColor(Qt::yellow) << true;
        QTest::newRow("light grey") << QColor(160, 160, 160) << true;
        QTest::newRow("dark grey") << QColor(100, 100, 100) << false;
        QTest::newRow("navy") << QColor(0, 0, 128) << false;
        QTest::newRow("pure blue") << QColor(Qt::blue) << false;
        QTest::newRow("black") << QColor(Qt::black) << false;
    }

    void textColourSuitsThePane()
    {
        QFETCH(QColor, pane);
        QFETCH(bool, darkText);
        m_pane->setPaneColour(pane);
        const QColor text = m_pane->palette().color(QPalette::Text);
        QCOMPARE(m_pane->palette().color(QPalette::Base), pane);
        QCOMPARE(text, darkText ? QColor(Qt::black) : paneTextColour(pane));
        QVERIFY(text.lightness() < 40 || text.lightness() > 200);
        // Whichever it is, text and pane stand well apart.
        QVERIFY(qAbs(text.lightness() - pane.lightness()) > 90);

        // The pane is painted in its colour.
        m_pane->setPageText(QString());
        const QImage image = m_pane->grab().toImage();
        QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 2), pane);
    }

    void clickReportsOnlyAWholeLeftClick()
    {
        QSignalSpy clicked(m_pane, &DisplayPane::clicked);
        QWidget *surface = m_pane->viewport();
        QTest::mouseClick(surface, Qt::LeftButton, {}, QPoint(100, 100));
        QCOMPARE(clicked.count(), 1);

        QTest::mouseClick(surface, Qt::RightButton, {}, QPoint(100, 100));
        QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(100, 100));
        QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(600, 100));
        QCOMPARE(clicked.count(), 1);
    }

    void neverSelectsOrEdits()
    {
        const QString text = prose(5);
        m_pane->setPageText(text);
        QWidget *surface = m_pane->viewport();

        QTest::mousePress(surface, Qt::LeftButton, {}, QPoint(10, 12));
        QTest::mouseMove(surface, QPoint(300, 120));
        QTest::mouseRelease(surface, Qt::LeftButton, {}, QPoint(300, 120));
        QTest::mouseDClick(surface, Qt::LeftButton, {}, QPoint(40, 12));
        QTest::keyClick(m_pane, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(m_pane, QStringLiteral("xyz"));
        QTest::keyClick(m_pane, Qt::Key_Delete);

        QVERIFY(!m_pane->textCursor().hasSelection());
        QCOMPARE(m_pane->toPlainText(), text);
        QCOMPARE(m_pane->focusPolicy(), Qt::NoFocus);
        QCOMPARE(m_pane->contextMenuPolicy(), Qt::NoContextMenu);
    }

    // Book typography lays out the page with a soft hyphen at each break point, breaking the
    // words that the page cuts as whole ones; plain layout shows the page as it is. The page's
    // own text never changes.
    void laysOutThePageWithItsWordContext_data()
    {
        QTest::addColumn<bool>("bookTypography");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("laidOut");

        QTest::newRow("plain") << false << u"планина и литера"_qs << QString() << u"тура"_qs
                               << u"планина и литера"_qs;
        QTest::newRow("whole words") << true << u"планина и учителка"_qs << QString() << QString()
                                     << u"пла\u00ADни\u00ADна и учи\u00ADтел\u00ADка"_qs;
        // The broken line's hyphen ends the page.
        QTest::newRow("ends inside a word") << true << u"планина и литера"_qs << QString() << u"тура"_qs
                                            << u"пла\u00ADни\u00ADна и ли\u00ADте\u00ADра\u00AD"_qs;
        // No hyphen before the first letter; the rest breaks as in the whole word.
        QTest::newRow("starts inside a word") << true << u"тура и планина"_qs << u"литера"_qs << QString()
                                              << u"ту\u00ADра и пла\u00ADни\u00ADна"_qs;
        // After a paragraph's end no word goes on, whatever follows it.
        QTest::newRow("ends a paragraph")
            << true << u"планина\n"_qs << QString() << u"литература"_qs << u"пла\u00ADни\u00ADна"_qs;
    }

    void laysOutThePageWithItsWordContext()
    {
        QFETCH(bool, bookTypography);
        QFETCH(QString, page);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, laidOut);

        PaneFormat format = smallPane();
        format.bookTypography = bookTypography;
        m_pane->setFormat(format);
        m_pane->setPageText(page, SpanContext { before, after });
        QCOMPARE(m_pane->document()->toPlainText(), laidOut);
        QCOMPARE(m_pane->pageText(), page);
    }

    // With book typography the pane paints its lines justified: every line of a paragraph but its
    // last reaches the right edge, and so does the page's last line where the paragraph goes on
    // overleaf, unless a word gap would grow past the limit (widestWordGap); then, and on a
    // paragraph's last line, the line is set flush left. Spaces that open a line keep their width.
    void setsJustifiedLinesAsABookDoes_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("after");
        QTest::addColumn<bool>("lastLineFilled");

        const QString text = prose(4);
        // A short last line: justified, "и още" would have a gap of most of the line.
        const QString shortLast = text.left(60).trimmed() + u" и още "_qs;
        QTest::newRow("page ends inside a paragraph, short last line")
            << shortLast << u"литература"_qs << false;
        const QString nearlyFull = upToANearlyFullLine(
            u"Учителката разказваше на децата за планината, за хайдутите и за старите манастири, "
            u"а те мълчаливо слушаха и гледаха през прозореца към върховете, където още имаше сняг "
            u"и където вечер се събираха облаци, тежки и тъмни като олово."_qs);
        QTest::newRow("page ends inside a paragraph, nearly full last line")
            << nearlyFull << u"литература"_qs << true;
        QTest::newRow("page ends a paragraph") << nearlyFull + u"\n"_qs << u"литература"_qs << false;
        QTest::newRow("page ends the text") << nearlyFull << QString() << false;
        QTest::newRow("indent of spaces") << u"      "_qs + text << QString() << false;
    }

    void setsJustifiedLinesAsABookDoes()
    {
        QFETCH(QString, page);
        QFETCH(QString, after);
        QFETCH(bool, lastLineFilled);

        PaneFormat format = smallPane();
        format.bookTypography = true;
        m_pane->setFormat(format);
        m_pane->setPageText(page, SpanContext { QString(), after });
        const QImage book = m_pane->grab().toImage();
        const std::vector<QRect> lines = lineBands(*m_pane);
        QVERIFY(lines.size() >= 2);

        // A line that the pane justifies reaches the right edge; the others, set flush left,
        // would have needed more than the limit. Most lines of running prose are justified.
        const qreal space = QFontMetricsF(format.font()).horizontalAdvance(u' ');
        const int rightEdge = format.paneSize.width() - int(format.documentMargin);
        const std::vector<WordGaps> gaps = m_pane->lineGaps();
        QCOMPARE(gaps.size(), lines.size());
        int justified = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            const Ink ink = inkIn(book, lines[i]);
            QVERIFY2(ink.widestGap <= (widestWordGap + 0.5) * space + 1,
                qPrintable(QStringLiteral("line %1 has a gap of %2 px").arg(i + 1).arg(ink.widestGap)));
            QVERIFY(gaps[i].stretch(space) <= widestWordGap);
            // A letter's ink ends a pixel or two short of its advance.
            QCOMPARE(ink.last >= rightEdge - 3, gaps[i].isJustified());
            justified += gaps[i].isJustified();
        }
        QVERIFY(justified >= int(lines.size() - 1) / 2);
        QCOMPARE(gaps.back().isJustified(), lastLineFilled);

        // The first line starts where plain lines start it, after its spaces at their own width.
        PaneFormat plainFormat = smallPane();
        DisplayPane plain;
        plain.setFormat(plainFormat);
        plain.setPageText(page, SpanContext { QString(), after });
        plain.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plain));
        QCOMPARE(inkIn(book, lines[0]).first, inkIn(plain.grab().toImage(), lines[0]).first);
    }

    // Turning book typography off or on lays the page on show out again, even where the book
    // started again from page 1 gives the pane the same text as before.
    void newFormatLaysThePageOutAgain()
    {
        PaneFormat book = smallPane();
        book.bookTypography = true;
        PaneFormat plain = smallPane();
        const QString page = prose(4);
        const SpanContext context { QString(), u"литература"_qs };

        m_pane->setFormat(book);
        m_pane->setPageText(page, context);
        const QString hyphenated = m_pane->document()->toPlainText();
        QVERIFY(hyphenated.contains(QChar(SoftHyphen)));

        m_pane->setFormat(plain);
        QCOMPARE(m_pane->document()->toPlainText(), page);
        QCOMPARE(m_pane->pageText(), page);
        m_pane->setFormat(book);
        QCOMPARE(m_pane->document()->toPlainText(), hyphenated);
    }

    void parentFontDoesNotReachThePage()
    {
        // A pane in a window whose font changes still lays pages out as they were measured.
        QWidget window;
        auto *pane = new DisplayPane(&window);
        pane->setFormat(smallPane());
        window.resize(600, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QFont odd(QStringLiteral("Courier"), 22, QFont::Bold, true);
        odd.setLetterSpacing(QFont::AbsoluteSpacing, 3);
        odd.setWordSpacing(5);
        window.setFont(odd);

        const StringTextSource source(prose(80));
        PageMeasurer measurer(smallPane());
        const qsizetype length = measurer.pageLength(source, 0);
        const PageCheck check = checkPage(*pane, source, 0, length);
        QVERIFY(check.fits);
        QVERIFY(check.isLongest);
    }

private:
    DisplayPane *m_pane = nullptr;
};

QTEST_MAIN(TestDisplayPane)
#include "tst_display_pane.moc"

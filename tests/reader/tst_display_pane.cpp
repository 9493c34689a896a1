#include "reader/display_pane.h"
#include "reader/page_measurer.h"
#include "reader/text_source.h"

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
        QTest::addColumn<Qt::Alignment>("alignment");

        const Qt::Alignment justify = Qt::AlignJustify;
        const Qt::Alignment left = Qt::AlignLeft;
        QTest::newRow("plain") << false << u"планина и литера"_qs << QString() << u"тура"_qs
                               << u"планина и литера"_qs << left;
        QTest::newRow("whole words") << true << u"планина и учителка"_qs << QString() << QString()
                                     << u"пла\u00ADни\u00ADна и учи\u00ADтел\u00ADка"_qs << justify;
        // The broken line's hyphen ends the page.
        QTest::newRow("ends inside a word")
            << true << u"планина и литера"_qs << QString() << u"тура"_qs
            << u"пла\u00ADни\u00ADна и ли\u00ADте\u00ADра\u00AD"_qs << justify;
        // No hyphen before the first letter; the rest breaks as in the whole word.
        QTest::newRow("starts inside a word") << true << u"тура и планина"_qs << u"литера"_qs << QString()
                                              << u"ту\u00ADра и пла\u00ADни\u00ADна"_qs << justify;
        // After a paragraph's end no word goes on, whatever follows it.
        QTest::newRow("ends a paragraph") << true << u"планина\n"_qs << QString() << u"литература"_qs
                                          << u"пла\u00ADни\u00ADна"_qs << justify;
    }

    void laysOutThePageWithItsWordContext()
    {
        QFETCH(bool, bookTypography);
        QFETCH(QString, page);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, laidOut);
        QFETCH(Qt::Alignment, alignment);

        PaneFormat format = smallPane();
        format.bookTypography = bookTypography;
        m_pane->setFormat(format);
        m_pane->setPageText(page, SpanContext { before, after });
        QCOMPARE(m_pane->document()->toPlainText(), laidOut);
        QCOMPARE(m_pane->document()->defaultTextOption().alignment(), alignment);
        QCOMPARE(m_pane->pageText(), page);
    }

    // With book typography the last line of a page that ends inside a paragraph reaches the right
    // edge, as the paragraph's other lines do; the last line of a paragraph or of the text does not.
    void fillsTheLastLineOfAParagraphThatGoesOn_data()
    {
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("ending");
        QTest::addColumn<bool>("filled");

        QTest::newRow("goes on overleaf") << u"литература"_qs << QString() << true;
        QTest::newRow("ends a paragraph") << u"литература"_qs << u"\n"_qs << false;
        QTest::newRow("ends the text") << QString() << QString() << false;
    }

    void fillsTheLastLineOfAParagraphThatGoesOn()
    {
        QFETCH(QString, after);
        QFETCH(QString, ending);
        QFETCH(bool, filled);

        PaneFormat format = smallPane();
        format.bookTypography = true;
        m_pane->setFormat(format);
        // Two lines: a full one and a short last one.
        const QString page = prose(3).left(60).trimmed() + u" и още "_qs + ending;
        m_pane->setPageText(page, SpanContext { QString(), after });
        m_pane->document()->size(); // laid out, as before painting
        const QTextBlock block = m_pane->document()->lastBlock();
        const QTextLayout *layout = block.layout();
        QVERIFY(layout->lineCount() >= 2);
        const QTextLine last = layout->lineAt(layout->lineCount() - 1);
        // The right edge of the line's last letter, spaces after it left out.
        const QString text = block.text();
        int end = last.textStart() + last.textLength();
        while (end > last.textStart() && text.at(end - 1).isSpace())
            --end;
        const qreal right = last.cursorToX(end);
        QCOMPARE(right >= last.width() - 1, filled);
        // Laid out again, as on a resize, it stays as it is.
        m_pane->document()->setTextWidth(m_pane->document()->textWidth() + 0.5);
        m_pane->document()->setTextWidth(m_pane->document()->textWidth() - 0.5);
        m_pane->document()->size();
        const QTextLine again = block.layout()->lineAt(block.layout()->lineCount() - 1);
        QCOMPARE(again.cursorToX(end) >= again.width() - 1, filled);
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

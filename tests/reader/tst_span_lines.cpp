#include "reader/pane_format.h"
#include "reader/span_lines.h"

#include <QAbstractTextDocumentLayout>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {

QString words(int count, quint32 seed)
{
    static const QStringList list
        = QStringLiteral("и на в се да не от за по че като беше още планина учителка литература черковище "
                         "разговаряха извънредно поздравителна неблагоразумие сиромашия "
                         "Бяла черква 1876 г. www.example.bg рядко хубаво преподавателката")
              .split(QLatin1Char(' '));
    QString text;
    quint32 state = seed;
    for (int i = 0; i < count; ++i) {
        state = state * 1103515245u + 12345u;
        text += list.at(int((state >> 8) % quint32(list.size()))) + QLatin1Char(' ');
    }
    return text;
}

struct DocumentLine {
    qsizetype start; // in the laid-out span
    qreal bottom;
};

// The lines of `laidOut` as a pane's document lays them out.
std::vector<DocumentLine> documentLines(const PaneFormat &format, const QString &laidOut)
{
    QTextDocument document;
    format.applyTo(document);
    document.setPlainText(laidOut);
    std::vector<DocumentLine> lines;
    qsizetype blockStart = 0; // in the laid-out span, where a CR LF is one block break of two
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const qreal top = document.documentLayout()->blockBoundingRect(block).top();
        for (int i = 0; i < block.layout()->lineCount(); ++i) {
            const QTextLine line = block.layout()->lineAt(i);
            lines.push_back({ blockStart + line.textStart(), top + line.y() + line.height() });
        }
        blockStart += block.length() - 1;
        if (blockStart < laidOut.size())
            blockStart += laidOut.mid(blockStart, 2) == QLatin1String("\r\n") ? 2 : 1;
    }
    return lines;
}

// A pane's document holding `text` laid out with book typography at this size and pane width.
struct BookDocument {
    PaneFormat format;
    QTextDocument document;

    BookDocument(const QString &text, double points, int width)
    {
        format.fontPointSize = points;
        format.paneSize = QSize(width, 100000);
        format.bookTypography = true;
        const SpanLines laidOut = layOutSpan(format, format.hyphenate(text, {}), false, true);
        format.applyTo(document);
        document.setPlainText(laidOut.span.laidOut());
        document.size();
    }
};

} // namespace

class TestSpanLines : public QObject {
    Q_OBJECT

private slots:
    // The rows below need the tests' own face (tests/fonts), not a stand-in with other metrics.
    void initTestCase()
    {
        const QFont face(QStringLiteral("Velarion Negative Leading"));
        QCOMPARE(QFontInfo(face).family(), face.family());
        QVERIFY(QFontMetricsF(face).leading() < 0);
    }

    // The page measurer takes its lines from layOutSpan() and the panes from a document: they
    // must be the same lines, at the same heights, with the marks of the words kept whole gone.
    void linesAreTheDocumentsLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("family");
        QTest::addColumn<double>("points");
        QTest::addColumn<QSize>("pane");
        QTest::addColumn<bool>("book");

        const QString prose = words(400, 1);
        const QString paragraphs = words(60, 2) + QLatin1Char('\n') + words(5, 3) + QStringLiteral("\n\n")
            + words(90, 4) + QStringLiteral("\r\n") + words(30, 5) + QChar::ParagraphSeparator + words(40, 6);
        const QString odd = words(50, 7) + QStringLiteral("\t") + words(10, 8) + QStringLiteral("\u2028")
            + words(20, 9) + QStringLiteral(" чор\u00adба\u00adджи \U0001D538\u200bбе\u0301ше ")
            + words(40, 10);
        const QString longWords
            = QString(words(20, 11) + QStringLiteral(" електросъпротивителниелектро ")).repeated(8);
        for (const bool book : { false, true }) {
            const char *kind = book ? "book" : "plain";
            QTest::addRow("%s, prose, Arial 14", kind)
                << prose << "Arial" << 14.25 << QSize(458, 714) << book;
            QTest::addRow("%s, paragraphs, Times 30", kind)
                << paragraphs << "Times New Roman" << 30.0 << QSize(458, 714) << book;
            QTest::addRow("%s, odd characters, Courier 6", kind)
                << odd << "Courier" << 6.0 << QSize(906, 1026) << book;
            QTest::addRow("%s, words longer than a line, Arial 30", kind)
                << longWords << "Arial" << 30.0 << QSize(300, 2000) << book;
            // Its lines stand closer than their ascent and descent: a line's height is not
            // how far the next one starts below it.
            QTest::addRow("%s, paragraphs, negative leading 14", kind)
                << paragraphs << "Velarion Negative Leading" << 14.25 << QSize(458, 714) << book;
            QTest::addRow("%s, prose, negative leading 6", kind)
                << prose << "Velarion Negative Leading" << 6.0 << QSize(906, 300) << book;
        }
    }

    void linesAreTheDocumentsLines()
    {
        QFETCH(QString, text);
        QFETCH(QString, family);
        QFETCH(double, points);
        QFETCH(QSize, pane);
        QFETCH(bool, book);

        PaneFormat format;
        format.fontFamily = family;
        format.fontPointSize = points;
        format.paneSize = pane;
        format.bookTypography = book;
        const SpanLines laidOut = layOutSpan(format, format.hyphenate(text, {}), false, true);
        const std::vector<DocumentLine> expected = documentLines(format, laidOut.span.laidOut());

        // Down to one past the first line that does not fit, or all of them.
        const auto firstOverflow = std::find_if(expected.begin(), expected.end(),
                                       [&](const DocumentLine &line) {
                                           return line.bottom + format.documentMargin > pane.height();
                                       })
            - expected.begin();
        QCOMPARE(laidOut.lines.size(), std::min(expected.size(), size_t(firstOverflow + 2)));
        for (size_t i = 0; i < laidOut.lines.size(); ++i) {
            QCOMPARE(laidOut.lines[i].start, laidOut.span.toText(expected[i].start));
            QCOMPARE(laidOut.lines[i].bottom, expected[i].bottom);
        }
    }

    // With book typography no more than three shown lines in a row end in a hyphen; a word longer
    // than a line stays broken, and an earlier line of its run ends the run instead.
    void runsOfHyphensStayShort_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("points");
        QTest::addColumn<int>("width");

        QTest::newRow("prose, narrow") << words(600, 12) << 14.25 << 220;
        QTest::newRow("prose, wide") << words(600, 13) << 14.25 << 906;
        // Each long word takes two lines; the words between them let a run end before it.
        QString longWords;
        for (quint32 seed = 14; seed < 40; ++seed)
            longWords += words(6, seed) + QStringLiteral(" електросъпротивителни ");
        for (const int width : { 360, 420, 458 })
            QTest::addRow("words longer than a line, %d px", width) << longWords << 30.0 << width;
        // Joined to the word before by a no-break space, a word is kept whole with it.
        QString joined;
        for (quint32 seed = 40; seed < 70; ++seed)
            joined += words(5, seed) + QStringLiteral(" на\u00a0електросъпротивителни на\u00a0учителката ");
        for (const int width : { 300, 330, 360, 390, 420, 458 })
            QTest::addRow("words joined by no-break spaces, %d px", width) << joined << 30.0 << width;
    }

    void runsOfHyphensStayShort()
    {
        QFETCH(QString, text);
        QFETCH(double, points);
        QFETCH(int, width);

        const BookDocument book(text, points, width);
        const QTextDocument &document = book.document;
        int run = 0;
        int longest = 0;
        int hyphens = 0;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            for (int i = 0; i < block.layout()->lineCount(); ++i) {
                const QTextLine line = block.layout()->lineAt(i);
                const qsizetype end = line.textStart() + line.textLength();
                const bool hyphen = end > 0 && block.text().at(end - 1) == QChar(SoftHyphen);
                hyphens += hyphen;
                run = hyphen ? run + 1 : 0;
                longest = std::max(longest, run);
            }
        }
        QVERIFY(hyphens > 0);
        QVERIFY2(longest <= 3, qPrintable(QStringLiteral("%1 lines in a row end in a hyphen").arg(longest)));
    }

    // With book typography a line never starts with a dash that follows a word, a paragraph's
    // last line is never just the end of a word broken before it (and its punctuation), and a run without
    // spaces longer than a line is broken where the line ends: no line is wider than the pane.
    void linesReadWell_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("points");

        QString dashes;
        for (quint32 seed = 70; seed < 110; ++seed)
            dashes += words(6, seed) + QStringLiteral("пленница – ");
        QTest::newRow("dashes after spaces") << dashes << 14.25;
        QString tails;
        for (quint32 seed = 110; seed < 150; ++seed)
            tails += words(int(seed % 9) + 3, seed) + QStringLiteral("изразителност.\n");
        QTest::newRow("paragraphs ending in a long word") << tails << 14.25;
        // Runs of Cyrillic and Latin letters with punctuation, as in a pasted address or a
        // scrambled line.
        QString mixedRun;
        for (int i = 0; mixedRun.size() < 421; ++i)
            mixedRun += QStringLiteral("Литератураliterature-Планина,").at(i % 30);
        QTest::newRow("86-letter run")
            << words(20, 150) + mixedRun.left(86) + QLatin1Char(' ') + words(20, 151) << 14.25;
        QTest::newRow("421-letter run")
            << words(20, 152) + mixedRun + QLatin1Char(' ') + words(20, 153) << 14.25;
        QTest::newRow("421-letter run, large type") << mixedRun + QLatin1Char(' ') + words(20, 154) << 30.0;
    }

    void linesReadWell()
    {
        QFETCH(QString, text);
        QFETCH(double, points);

        for (int width = 200; width <= 906; width += 23) {
            const BookDocument book(text, points, width);
            const qreal lineWidth = width - 2 * book.format.documentMargin;
            for (QTextBlock block = book.document.begin(); block.isValid(); block = block.next()) {
                const QString blockText = block.text();
                const QTextLayout *layout = block.layout();
                for (int i = 0; i < layout->lineCount(); ++i) {
                    const QTextLine line = layout->lineAt(i);
                    const QString where = QStringLiteral("%1 px, line \"%2\"")
                                              .arg(width)
                                              .arg(blockText.mid(line.textStart(), line.textLength()));
                    QVERIFY2(line.naturalTextWidth() <= lineWidth + 0.5, qPrintable(where + u" overruns"_qs));
                    if (i == 0)
                        continue;
                    const QChar first = blockText.at(line.textStart());
                    const bool dash = first == u'–' || first == u'—' || first == u'-';
                    QVERIFY2(!(dash && blockText.at(line.textStart() - 1).isSpace()),
                        qPrintable(where + u" starts with a dash"_qs));
                    const QTextLine before = layout->lineAt(i - 1);
                    const bool brokenBefore
                        = blockText.at(before.textStart() + before.textLength() - 1) == QChar(SoftHyphen);
                    // Past the end of the broken word, the last line holds at least a letter.
                    const bool last = i + 1 == layout->lineCount();
                    const QString rest = blockText.mid(wordAround(blockText, line.textStart()).second);
                    QVERIFY2(!(last && brokenBefore
                                 && std::none_of(
                                     rest.begin(), rest.end(), [](QChar c) { return c.isLetterOrNumber(); })),
                        qPrintable(where + u" is the end of a broken word alone"_qs));
                }
            }
        }
    }
};

QTEST_MAIN(TestSpanLines)
#include "tst_span_lines.moc"

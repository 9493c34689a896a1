#include "bench/paginate_bench.h"

#include "bench/bench_support.h"
#include "reader/book_layout.h"
#include "reader/book_model.h"
#include "reader/display_pane.h"
#include "reader/hyphenation.h"
#include "reader/text_file.h"
#include "reader/text_source.h"

#include <QApplication>
#include <QFile>
#include <QFontMetricsF>
#include <QProcess>
#include <QTextBlock>
#include <QTextLayout>
#include <QTextStream>
#include <QThreadPool>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <vector>

namespace {

struct Options {
    QString path;
    QSize screen;
    QString fontFamily;
    double pointSize = 0;
    int pageLimit = -1; // all pages
    bool verify = false;
    bool bookTypography = false;
};

std::optional<Options> parseOptions(const QStringList &args)
{
    Options options;
    options.path = args.value(0);
    const QStringList screen = flagValue(args, QStringLiteral("--screen")).split(QLatin1Char('x'));
    options.screen = QSize(screen.value(0).toInt(), screen.value(1).toInt());
    options.fontFamily = flagValue(args, QStringLiteral("--font"), QStringLiteral("Arial"));
    options.pointSize = flagValue(args, QStringLiteral("--size"), QStringLiteral("14")).toDouble();
    const QString pages = flagValue(args, QStringLiteral("--pages"), QStringLiteral("all"));
    if (pages != QLatin1String("all")) {
        bool ok = false;
        options.pageLimit = pages.toInt(&ok);
        if (!ok || options.pageLimit < 2)
            return std::nullopt;
    }
    options.verify = args.contains(QStringLiteral("--verify"));
    const QString typography = flagValue(args, QStringLiteral("--typography"), QStringLiteral("plain"));
    if (typography != QLatin1String("plain") && typography != QLatin1String("book"))
        return std::nullopt;
    options.bookTypography = typography == QLatin1String("book");
    if (options.path.isEmpty() || options.path.startsWith(QLatin1String("--")) || screen.size() != 2
        || options.screen.isEmpty() || options.pointSize <= 0)
        return std::nullopt;
    return options;
}

// Nearest rank: the smallest value that at least `fraction` of the values do not exceed.
double percentile(std::vector<double> values, double fraction)
{
    if (values.empty())
        return 0;
    const auto rank
        = std::clamp<std::size_t>(std::size_t(std::ceil(fraction * values.size())), 1, values.size());
    std::nth_element(values.begin(), values.begin() + (rank - 1), values.end());
    return values[rank - 1];
}

// The process's peak resident memory (VmHWM), in MB.
double peakRssMb()
{
    // A file of /proc reports no size, which QFile takes for an empty file.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024;
    }
    return -1;
}

// Wall time of `cat FILE > /dev/null`, the yardstick for reading the file: the same file from the
// same page cache, in the same run. Negative when cat cannot run.
double catMs(const QString &path)
{
    QProcess cat;
    cat.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    cat.start(QStringLiteral("cat"), { path });
    if (!cat.waitForFinished(-1) || cat.exitCode() != 0)
        return -1;
    return elapsedMs(timer);
}

// Reads the hyphenation patterns on a thread, as the program does at start-up; gives how long
// that took once it has ended.
double patternsReadyMs()
{
    QElapsedTimer timer;
    timer.start();
    double readMs = 0;
    QThreadPool::globalInstance()->start([&readMs, timer] {
        Hyphenator::bulgarian();
        readMs = elapsedMs(timer);
    });
    QThreadPool::globalInstance()->waitForDone();
    return readMs;
}

double round2(double value) { return std::round(value * 100) / 100; }

// The reader's book model and panes, taking pages as the reader's timers do: the left page of a
// spread with the next page measured, then the right page with the next spread's left measured.
// A page's cost is its measuring and cutting; the pane showing it is counted apart, in the tick.
class Pager {
public:
    Pager(BookModel &book, DisplayPane &left, DisplayPane &right)
        : m_book(book)
        , m_left(left)
        , m_right(right)
    {
    }

    void takePage()
    {
        QElapsedTimer timer;
        timer.start();
        const bool left = m_book.pages().TakenCount() % 2 == 0;
        if (left)
            m_book.takeLeftPage();
        else
            m_book.takeRightPage();
        const double beforePane = elapsedMs(timer);
        DisplayPane &pane = left ? m_left : m_right;
        const BookModel::Spread &spread = m_book.spread();
        pane.setPageText(left ? spread.left : spread.right, left ? spread.leftContext : spread.rightContext);
        // The pane lays its page out now, as it must before it is painted.
        pane.document()->size();
        const double afterPane = elapsedMs(timer);
        if (!left)
            m_book.selectNextPage();
        const double done = elapsedMs(timer);
        nextMeasuredMs = done - afterPane;
        pageMs.push_back(beforePane + (done - afterPane));
        tickMs.push_back(done);
    }

    bool textLeft() const { return m_book.working().length() > 0; }
    const PageStore &pages() const { return m_book.pages(); }

    std::vector<double> pageMs;
    std::vector<double> tickMs;
    double nextMeasuredMs = 0; // of the last tick: measuring the page after the one it took

private:
    BookModel &m_book;
    DisplayPane &m_left;
    DisplayPane &m_right;
};

void showAndSettle(DisplayPane &pane)
{
    pane.show();
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// How full the lines are and how many end in a hyphen, over the pages as the panes show them.
struct LineFigures {
    double fillSum = 0;
    int filledLines = 0; // lines that end neither a paragraph nor a page: those a justified pane fills
    int lines = 0;
    int hyphenLines = 0;
    int hyphenRun = 0;
    int longestHyphenRun = 0;
    double maxSpaceStretch = 1; // the widest word gap on a justified line, in the face's spaces

    void addPane(const DisplayPane &pane)
    {
        const qreal space = QFontMetricsF(pane.format().font()).horizontalAdvance(QLatin1Char(' '));
        for (const WordGaps &gaps : pane.lineGaps())
            maxSpaceStretch = std::max<double>(maxSpaceStretch, gaps.stretch(space));
        for (QTextBlock block = pane.document()->begin(); block.isValid(); block = block.next()) {
            const QTextLayout *layout = block.layout();
            const QString text = block.text();
            for (int i = 0; i < layout->lineCount(); ++i) {
                const QTextLine line = layout->lineAt(i);
                if (line.textLength() == 0)
                    continue;
                ++lines;
                const bool hyphen = text.at(line.textStart() + line.textLength() - 1) == QChar(0x00AD);
                hyphenLines += hyphen;
                hyphenRun = hyphen ? hyphenRun + 1 : 0;
                longestHyphenRun = std::max(longestHyphenRun, hyphenRun);
                if (i + 1 < layout->lineCount()) {
                    fillSum += std::min<qreal>(1, line.naturalTextWidth() / line.width());
                    ++filledLines;
                }
            }
        }
    }
};

// Checks every page taken: it continues the page before it, holds the file's text for its place
// (decoded here whole, by another path than the book's windows), fits a real pane with no
// scrolling, and could take no further line. Returns the number of pages that fail, and counts
// a text that the pages do not cover to its end as one failure more.
int verifyPages(const QString &path, const PageStore &pages, const TextSource &content,
    const PaneFormat &format, bool wholeTextTaken, LineFigures &lineFigures)
{
    const LoadedText reference = loadTextFile(path);
    DisplayPane pane;
    pane.setFormat(format);
    showAndSettle(pane);

    QTextStream err(stderr);
    int failures = 0;
    const auto fail = [&](int number, const PageStore::Page &page, const char *what) {
        if (++failures <= 20)
            err << "page " << number << " at " << page.start << " (" << page.length << " units): " << what
                << "\n";
    };
    if (content.length() != reference.text.size()) {
        ++failures;
        err << "loaded text has " << content.length() << " units, the file decoded whole "
            << reference.text.size() << "\n";
    }
    qsizetype expectedStart = 0;
    for (int number = 1; number <= pages.TakenCount(); ++number) {
        const PageStore::Page page = pages.page(number);
        if (page.length == 0)
            break; // past the end of the text: the reader shows empty pages there
        const QString text = content.window(page.start, page.length);
        if (page.start != expectedStart)
            fail(number, page, "does not start where the page before it ends");
        else if (QStringView(text) != QStringView(reference.text).mid(page.start, page.length))
            fail(number, page, "differs from the file's text");
        else {
            const PageCheck check = checkPage(pane, content, page.start, page.length);
            if (!check.fits)
                fail(number, page, "overflows its pane");
            else if (!check.isLongest)
                fail(number, page, "could take one more line");
            // checkPage leaves the page itself in the pane.
            lineFigures.addPane(pane);
        }
        expectedStart = page.start + page.length;
    }
    if (wholeTextTaken && expectedStart != reference.text.size()) {
        ++failures;
        err << "the pages end at " << expectedStart << ", the text at " << reference.text.size() << "\n";
    }
    return failures;
}

} // namespace

int runPaginateBench(const QStringList &args)
{
    const std::optional<Options> options = parseOptions(args);
    if (!options) {
        QTextStream(stderr) << "usage: velarion-bench paginate FILE --screen WxH --font NAME --size PT "
                               "[--pages N|all] [--verify] [--typography book|plain]\n";
        return 2;
    }

    // The reader's panes exist and are on screen before a file is opened.
    DisplayPane l1;
    DisplayPane l2;
    showAndSettle(l1);
    showAndSettle(l2);
    BookModel book;
    // The program reads the patterns while its splash shows, long before a work can be picked.
    const double patternsMs = patternsReadyMs();
    // The page cache holds the file for cat and the load alike.
    catMs(options->path);
    const double catFileMs = catMs(options->path);

    QElapsedTimer timer;
    QElapsedTimer sincePick;
    timer.start();
    sincePick.start();
    if (const auto error = book.loadFile(options->path)) {
        QTextStream(stderr) << error->message() << "\n";
        return 1;
    }
    book.startFromFirstPage();
    book.renumberPages();
    const double loadMs = elapsedMs(timer);

    // From here as the reader goes on after loading: the reading font for panes and measurer,
    // then the left and the right page of the first spread.
    timer.restart();
    book.setPaneSize(layoutBook(toTwips(options->screen)).pagePixels());
    book.setBookTypography(options->bookTypography);
    book.setType(options->fontFamily, options->pointSize);
    const PaneFormat format = book.format();
    l1.setFormat(format);
    l2.setFormat(format);
    book.selectNextPage();
    Pager pager(book, l2, l1);
    pager.takePage();
    pager.takePage();
    // The first spread is on show before the page after it is measured.
    const double firstSpreadMs = elapsedMs(timer) - pager.nextMeasuredMs;
    // The rest of the file is read meanwhile, on another thread.
    book.master().length();
    const double wholeTextMs = elapsedMs(sincePick);

    while (pager.textLeft() && (options->pageLimit < 0 || pager.pages().TakenCount() < options->pageLimit))
        pager.takePage();
    const double rssMb = peakRssMb();

    // Pages that hold text; the first spread of a short text may end with an empty page.
    int pages = 0;
    while (pages < pager.pages().TakenCount() && !pager.pages().isEmptyPage(pages + 1))
        ++pages;
    const std::vector<double> late(
        pager.pageMs.end() - std::min<std::ptrdiff_t>(100, pager.pageMs.size()), pager.pageMs.end());

    QJsonObject figures {
        { QStringLiteral("file"), options->path },
        { QStringLiteral("screen"),
            QStringLiteral("%1x%2").arg(options->screen.width()).arg(options->screen.height()) },
        { QStringLiteral("pane"),
            QStringLiteral("%1x%2").arg(format.paneSize.width()).arg(format.paneSize.height()) },
        { QStringLiteral("font"), options->fontFamily },
        // The face fontconfig gave for it, with its foundry where two share the name.
        { QStringLiteral("face"), resolvedFamily(format.font()) },
        { QStringLiteral("typography"),
            options->bookTypography ? QStringLiteral("book") : QStringLiteral("plain") },
        { QStringLiteral("size"), options->pointSize },
        { QStringLiteral("bytes"), QFile(options->path).size() },
        { QStringLiteral("chars"), book.master().length() },
        { QStringLiteral("load_ms"), round2(loadMs) },
        { QStringLiteral("first_spread_ms"), round2(firstSpreadMs) },
        { QStringLiteral("load_and_first_spread_ms"), round2(loadMs + firstSpreadMs) },
        { QStringLiteral("cat_ms"), round2(catFileMs) },
        { QStringLiteral("whole_text_read_ms"), round2(wholeTextMs) },
        { QStringLiteral("patterns_ms"), round2(patternsMs) },
        { QStringLiteral("pages"), pages },
        { QStringLiteral("text_end_reached"), !pager.textLeft() },
        { QStringLiteral("page_ms_median"), round2(percentile(pager.pageMs, 0.5)) },
        { QStringLiteral("page_ms_p99"), round2(percentile(pager.pageMs, 0.99)) },
        { QStringLiteral("page_ms_max"), round2(percentile(pager.pageMs, 1.0)) },
        { QStringLiteral("late_page_ms_median"), round2(percentile(late, 0.5)) },
        { QStringLiteral("tick_ms_median"), round2(percentile(pager.tickMs, 0.5)) },
        { QStringLiteral("tick_ms_p99"), round2(percentile(pager.tickMs, 0.99)) },
        { QStringLiteral("peak_rss_mb"), round2(rssMb) },
    };
    if (options->verify) {
        timer.restart();
        LineFigures lines;
        figures.insert(QStringLiteral("verify_failures"),
            verifyPages(
                options->path, pager.pages(), book.master().content(), format, !pager.textLeft(), lines));
        figures.insert(QStringLiteral("mean_line_fill"),
            std::round(lines.fillSum / std::max(1, lines.filledLines) * 10000) / 10000);
        figures.insert(QStringLiteral("hyphen_line_share"),
            std::round(double(lines.hyphenLines) / std::max(1, lines.lines) * 10000) / 10000);
        figures.insert(QStringLiteral("longest_hyphen_run"), lines.longestHyphenRun);
        figures.insert(QStringLiteral("max_space_stretch"), round2(lines.maxSpaceStretch));
        figures.insert(QStringLiteral("verify_s"), round2(elapsedMs(timer) / 1000));
    }
    printFigures(figures);
    return 0;
}

/*
 * Measures how long it takes to hyphenate a whole text file, window by window, and counts the soft
 * hyphens this adds. The file is decoded and the patterns are loaded before the clock starts, so
 * neither is in the figures.
 */
#include "bench/hyphenation_bench.h"

#include "bench/bench_support.h"
#include "reader/hyphenation.h"
#include "reader/text_file.h"

#include <QFile>
#include <QTextStream>

#include <cmath>

int runHyphenationBench(const QStringList &args)
{
    const QString path = args.value(0);
    if (path.isEmpty() || path.startsWith(QLatin1String("--"))) {
        QTextStream(stderr) << "usage: velarion-bench hyphenate FILE\n";
        return 2;
    }
    const LoadedText loaded = loadTextFile(path);
    const QString &text = loaded.text;
    const Hyphenator &hyphenator = Hyphenator::bulgarian();
    if (!hyphenator.isLoaded()) {
        QTextStream(stderr) << "no hyphenation patterns at " << Hyphenator::bulgarianDictionaryPath() << "\n";
        return 1;
    }

    // About a page of a small pane's text: what one page cut lays out.
    constexpr qsizetype window = 4096;
    qsizetype marks = 0;
    QElapsedTimer timer;
    timer.start();
    // Windows are cut at fixed places, so a word across a border is seen as two pieces.
    for (qsizetype at = 0; at < text.size(); at += window) {
        const HyphenatedSpan span = hyphenatedSpan(hyphenator, text.mid(at, window));
        // What the laid-out span has beyond its source is soft hyphens. The last window may be
        // short: 5000 units give 4096 and then 904.
        marks += span.laidOut().size() - std::min(window, text.size() - at);
    }
    const double ms = elapsedMs(timer);
    const double mb = QFile(path).size() / (1024.0 * 1024.0);
    printFigures({
        { QStringLiteral("file"), path },
        { QStringLiteral("bytes"), QFile(path).size() },
        { QStringLiteral("chars"), text.size() },
        { QStringLiteral("soft_hyphens"), marks },
        { QStringLiteral("ms"), std::round(ms * 100) / 100 },
        { QStringLiteral("ms_per_mb"), std::round(ms / mb * 100) / 100 },
    });
    return 0;
}

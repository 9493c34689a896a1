/*
 * Shared helpers with which the benchmarks read their flags and write their figures to standard
 * output.
 */
#include "bench/bench_support.h"

#include <QFontInfo>
#include <QJsonDocument>
#include <QTextStream>

QString flagValue(const QStringList &args, const QString &flag, const QString &fallback)
{
    const int at = args.indexOf(flag);
    // A flag that ends the list has no value and gives the fallback.
    return (at >= 0 && at + 1 < args.size()) ? args.at(at + 1) : fallback;
}

QString resolvedFamily(const QFont &font) { return QFontInfo(font).family(); }

void printFigures(const QJsonObject &figures)
{
    QTextStream(stdout) << QJsonDocument(figures).toJson(QJsonDocument::Compact) << "\n";
}

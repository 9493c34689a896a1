/*
 * Turns a reading state into one line of text and back, and converts colours to and from the
 * number that line holds. Reading cuts the line at its slashes, passes the numeric pieces through
 * small strict readers and builds a state only once every field has passed. Writing joins the
 * fields in the same order.
 */
#include "reader/reading_state.h"

#include <QColor>
#include <QStringList>
#include <cmath>

namespace {

std::optional<qint64> wholeNumber(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    for (const QChar c : text) {
        // The second test keeps out the digits of other scripts, which isDigit() also accepts;
        // signs and spaces fail the first.
        if (!c.isDigit() || c.unicode() > '9')
            return std::nullopt;
    }
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    // A run of digits too long for 64 bits gives nothing.
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

std::optional<double> sizeNumber(QStringView text)
{
    QString normalised = text.toString();
    // "14,25" becomes "14.25", so the C locale can read a size written under either mark.
    normalised.replace(QLatin1Char(','), QLatin1Char('.'));
    if (normalised.isEmpty() || normalised.count(QLatin1Char('.')) > 1)
        return std::nullopt;
    for (const QChar c : normalised) {
        if (c != QLatin1Char('.') && (!c.isDigit() || c.unicode() > '9'))
            return std::nullopt;
    }
    bool ok = false;
    const double value = QLocale::c().toDouble(normalised, &ok);
    if (!ok || !std::isfinite(value) || value < readingstate::SmallestSize
        || value > readingstate::LargestSize)
        return std::nullopt;
    return value;
}

std::optional<quint32> colourNumber(QStringView text)
{
    const auto value = wholeNumber(text);
    // The limit is tested before the cast, which would otherwise cut high bits off silently.
    if (!value || *value > readingstate::LargestColour)
        return std::nullopt;
    return quint32(*value);
}

} // namespace

std::optional<ReadingState> parseReadingState(QStringView record)
{
    // Fields 1 to 4 end at the first four "/"; the fifth is all that follows.
    QList<QStringView> fields;
    QStringView rest = record;
    for (int i = 0; i < 4; ++i) {
        const qsizetype slash = rest.indexOf(QLatin1Char('/'));
        if (slash < 0)
            return std::nullopt;
        fields.append(rest.left(slash));
        rest = rest.mid(slash + 1);
    }
    // A surplus "/" stays in this last field, where colourNumber() refuses it.
    fields.append(rest);
    for (const QStringView field : fields) {
        if (field.isEmpty())
            return std::nullopt;
    }
    if (fields[1].size() > readingstate::LongestFontName)
        return std::nullopt;
    const auto page = wholeNumber(fields[0]);
    const auto size = sizeNumber(fields[2]);
    const auto pane = colourNumber(fields[3]);
    const auto window = colourNumber(fields[4]);
    if (!page || *page > std::numeric_limits<int>::max() || !size || !pane || !window)
        return std::nullopt;
    return ReadingState { int(*page), fields[1].toString(), *size, *pane, *window };
}

QString formatFontSize(double points, const QLocale &locale)
{
    QString text = locale.toString(points, 'f', 4);
    const QString mark = locale.decimalPoint();
    if (text.contains(mark)) {
        // 14.25 comes as "14.2500" and ends as "14.25"; 14 comes as "14.0000", then "14.", and the
        // mark goes too.
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(mark))
            text.chop(mark.size());
    }
    return text;
}

QString composeReadingState(const ReadingState &state, const QLocale &locale)
{
    QLocale plain = locale;
    // A grouping comma would be read back as a decimal mark.
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return QStringList { QString::number(state.page), state.fontName, formatFontSize(state.fontSize, plain),
        QString::number(qint32(state.paneColour)), QString::number(qint32(state.windowColour)) }
        .join(QLatin1Char('/'));
}

quint32 colourToRecord(const QColor &colour)
{
    // Red is the lowest byte: red 255, green 224, blue 192 give 0xC0E0FF, which is 12640511.
    return quint32(colour.red()) | (quint32(colour.green()) << 8) | (quint32(colour.blue()) << 16);
}

QColor colourFromRecord(quint32 value)
{
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

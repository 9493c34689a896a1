/*
 * Builds the typeface and size lists and turns fractional point sizes into whole ones, cutting
 * toward zero rather than rounding.
 */
#include "settings/type_choices.h"

#include "reader/reading_state.h"

#include <cmath>

namespace typechoices {

QStringList typefaces()
{
    return { QStringLiteral("Arial"), QStringLiteral("Times New Roman"), QStringLiteral("MS Sans Serif"),
        QStringLiteral("HebarU"), QStringLiteral("Courier") };
}

QStringList sizes()
{
    QStringList list;
    for (int points = 6; points <= 30; ++points)
        list << QString::number(points);
    return list;
}

QString sizeText(double points)
{
    if (!std::isfinite(points))
        return {};
    return QString::number(static_cast<long long>(std::trunc(points)));
}

std::optional<int> wholePoints(double points)
{
    // NaN compares false with both limits, so it would pass the range test below and reach the
    // cast to int.
    if (!std::isfinite(points))
        return std::nullopt;
    // The limits are tested on the cut value: 0.9 becomes 0 and is refused.
    const double whole = std::trunc(points);
    if (whole < readingstate::SmallestSize || whole > readingstate::LargestSize)
        return std::nullopt;
    return static_cast<int>(whole);
}

} // namespace typechoices

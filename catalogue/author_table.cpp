/*
 * Two fixed tables, built on first use and then kept, tie an author's name to a place on the
 * catalogue window. A caller turns the name into a row with portraitIndex(), then passes that row
 * to portraitBox(). Only their shared order links the tables, so a row added, removed or moved in
 * one needs the same change in the other.
 */
#include "catalogue/author_table.h"

#include <array>

namespace authors {

const QStringList &authorTable()
{
    static const QStringList table {
        QStringLiteral("Иван Вазов"),
        QStringLiteral("Христо Ботев"),
        QStringLiteral("Алеко Константинов"),
        QStringLiteral("Елин Пелин"),
        QStringLiteral("Йордан Йовков"),
        QStringLiteral("Пейо Яворов"),
        QStringLiteral("Димчо Дебелянов"),
        QStringLiteral("Христо Смирненски"),
        QStringLiteral("Никола Вапцаров"),
        QStringLiteral("Любен Каравелов"),
        QStringLiteral("Петко Славейков"),
        QStringLiteral("Пенчо Славейков"),
        QStringLiteral("Атанас Далчев"),
        QStringLiteral("Гео Милев"),
        QStringLiteral("Елисавета Багряна"),
        QStringLiteral("Дора Габе"),
        QStringLiteral("Захари Стоянов"),
        QStringLiteral("Георги Раковски"),
        QStringLiteral("Добри Чинтулов"),
        QStringLiteral("Антон Страшимиров"),
        QStringLiteral("Константин Величков"),
        QStringLiteral("Стоян Михайловски"),
        QStringLiteral("Михалаки Георгиев"),
        QStringLiteral("Български народни приказки"),
    };
    return table;
}

// A linear search that gives the first match. A result of -1 must be handled before the call to
// portraitBox(), which accepts no such row.
int portraitIndex(const QString &author) { return authorTable().indexOf(author); }

const PortraitBox &portraitBox(int k)
{
    // Fewer rows than PortraitCount would still compile, with the last boxes filled with zeros;
    // more rows would not. Row 13, for example, is Гео Милев: 6150 from the left and 2085 wide.
    static const std::array<PortraitBox, assets::PortraitCount> boxes { {
        { 5910, 670, 2310, 3495 },
        { 5910, 670, 2325, 3030 },
        { 5910, 670, 2310, 3495 },
        { 5910, 670, 2310, 3285 },
        { 5910, 670, 2310, 3495 },
        { 5910, 670, 2310, 3420 },
        { 5910, 670, 2340, 3030 },
        { 5910, 670, 2310, 3465 },
        { 5910, 670, 2310, 3465 },
        { 5980, 670, 2190, 3030 },
        { 6000, 670, 2190, 3345 },
        { 6460, 670, 1755, 1950 },
        { 5910, 670, 2310, 3360 },
        { 6150, 670, 2085, 3030 },
        { 5910, 670, 2310, 3495 },
        { 5910, 670, 2310, 3285 },
        { 5070, 670, 3150, 3945 },
        { 5760, 670, 2475, 3030 },
        { 5910, 670, 2310, 3270 },
        { 5910, 670, 2310, 3360 },
        { 6000, 670, 2235, 3030 },
        { 6060, 670, 2175, 3030 },
        { 5990, 670, 2250, 3105 },
        { 6300, 670, 1920, 1995 },
    } };
    Q_ASSERT(k >= 0 && k < assets::PortraitCount);
    return boxes[std::size_t(k)];
}

} // namespace authors

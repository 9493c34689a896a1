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

int portraitIndex(const QString &author) { return authorTable().indexOf(author); }

const PortraitBox &portraitBox(int k)
{
    static const std::array<PortraitBox, PortraitCount> boxes { {
        { 5910, 670, 2310, 3495, { 150, 229 } },
        { 5910, 670, 2325, 3030, { 151, 198 } },
        { 5910, 670, 2310, 3495, { 150, 229 } },
        { 5910, 670, 2310, 3285, { 150, 215 } },
        { 5910, 670, 2310, 3495, { 150, 229 } },
        { 5910, 670, 2310, 3420, { 150, 224 } },
        { 5910, 670, 2340, 3030, { 152, 198 } },
        { 5910, 670, 2310, 3465, { 150, 227 } },
        { 5910, 670, 2310, 3465, { 150, 227 } },
        { 5980, 670, 2190, 3030, { 142, 198 } },
        { 6000, 670, 2190, 3345, { 142, 219 } },
        { 6460, 670, 1755, 1950, { 113, 126 } },
        { 5910, 670, 2310, 3360, { 150, 220 } },
        { 6150, 670, 2085, 3030, { 135, 198 } },
        { 5910, 670, 2310, 3495, { 150, 229 } },
        { 5910, 670, 2310, 3285, { 150, 215 } },
        { 5070, 670, 3150, 3945, { 206, 259 } },
        { 5760, 670, 2475, 3030, { 161, 198 } },
        { 5910, 670, 2310, 3270, { 150, 214 } },
        { 5910, 670, 2310, 3360, { 150, 220 } },
        { 6000, 670, 2235, 3030, { 145, 198 } },
        { 6060, 670, 2175, 3030, { 141, 198 } },
        { 5990, 670, 2250, 3105, { 146, 203 } },
        { 6300, 670, 1920, 1995, { 124, 129 } },
    } };
    Q_ASSERT(k >= 0 && k < PortraitCount);
    return boxes[std::size_t(k)];
}

} // namespace authors

/*
 * Keeps one-pixel strips with their target rectangles and tiles each over its rectangle at every
 * repaint, later runs over earlier ones where they cross.
 */
#include "reader/bar_runs.h"

#include "app/picture_box.h"

#include <QPainter>

BarRuns::BarRuns(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("BarRuns"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void BarRuns::addRun(const QRect &place, const QPixmap &piece)
{
    // Across the bar the run spans the piece's box, as the piece itself does.
    const bool alongX = place.width() > place.height();
    // A run 800 wide and 30 high takes the piece's middle column, fitted to 1 by 30; a square run
    // counts as upright and takes the middle row.
    const QPixmap across = alongX
        ? extendedToSize(piece.copy(piece.width() / 2, 0, 1, piece.height()), { 1, place.height() })
        : extendedToSize(piece.copy(0, piece.height() / 2, piece.width(), 1), { place.width(), 1 });
    m_runs.append({ place, across });
    update();
}

void BarRuns::clearRuns()
{
    m_runs.clear();
    update();
}

void BarRuns::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    for (const Run &run : m_runs)
        painter.drawTiledPixmap(run.place, run.across);
}

#include "catalogue/portrait_placement.h"

#include <algorithm>
#include <cmath>

QRect placePortrait(const QRect &box, const QList<QRect> &keepClear, int margin)
{
    if (box.isEmpty())
        return box;
    const int right = box.x() + box.width();
    double scale = 1.0;
    for (const QRect &control : keepClear) {
        const QRect guarded = control.adjusted(-margin, -margin, margin, margin);
        if (!guarded.intersects(box))
            continue;
        // Shrunk towards its top-right corner, the portrait clears the control by standing either
        // right of it or above it: whichever leaves the larger picture.
        const double rightOf = double(right - (guarded.x() + guarded.width())) / box.width();
        const double above = double(guarded.y() - box.y()) / box.height();
        scale = std::min(scale, std::max(rightOf, above));
    }
    scale = std::max(scale, 0.0);
    // A hair over, so that a width that the scale was made from comes back whole.
    const int width = int(std::floor(box.width() * scale + 1e-9));
    const int height = int(std::floor(box.height() * scale + 1e-9));
    return { right - width, box.y(), width, height };
}

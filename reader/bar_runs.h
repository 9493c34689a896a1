#pragma once

#include <QPixmap>
#include <QWidget>

// The bars of the book's frame along their whole runs. It lies over the pages' edges like the
// frame pieces, but beneath every piece, and lets the mouse through to the pages.
class BarRuns final : public QWidget {
public:
    explicit BarRuns(QWidget *parent);

    // Each run repeats one line across its bar, taken from the middle of the bar's piece: there
    // the picture is plain bar, with no corner or mitre in it.
    void addRun(const QRect &place, const QPixmap &piece);
    void clearRuns();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Run {
        QRect place;
        QPixmap across;
    };
    QList<Run> m_runs;
};

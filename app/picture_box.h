#pragma once

#include <QLabel>

// A picture on a window that may also act as a button or hold other pictures: it shows its
// picture from the top-left corner and reports a left click. A box larger than its picture
// carries the picture's last column and row on to its own edges, so that a bar stays a bar
// to the end of its box instead of showing a blank patch.
class PictureBox : public QLabel {
    Q_OBJECT
public:
    explicit PictureBox(const QString &picture, QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_extended; // the picture carried on to the box's edges, where the box is larger
};

// A picture carried on to a larger size: its last column and row repeat out to the new edges.
QPixmap extendedToSize(const QPixmap &picture, QSize size);

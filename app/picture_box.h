#pragma once

#include <QLabel>

// A picture on a window that may also act as a button or hold other pictures: it shows its
// picture from the top-left corner, fills the rest of its box with the button-face colour,
// and reports a left click.
class PictureBox : public QLabel {
    Q_OBJECT
public:
    explicit PictureBox(const QString &picture, QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
};

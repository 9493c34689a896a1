/*
 * Shows a picture at its own size and fills the rest of a larger box with its repeated edge
 * pixels. paintEvent() leaves a missing picture or a box that is not larger to QLabel; otherwise
 * it paints a cached pixmap from extendedToSize().
 */
#include "app/picture_box.h"

#include <QMouseEvent>
#include <QPainter>

PictureBox::PictureBox(const QString &picture, QWidget *parent)
    : QLabel(parent)
{
    setPixmap(QPixmap(picture));
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    resize(pixmap().size());
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit clicked();
    QLabel::mousePressEvent(event);
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    const QPixmap picture = pixmap();
    if (picture.isNull() || (width() <= picture.width() && height() <= picture.height())) {
        QLabel::paintEvent(event);
        return;
    }
    // Made once per box size: the pages beneath repaint the bars that overlap them at every turn.
    if (m_extended.size() != size().expandedTo(picture.size()))
        m_extended = extendedToSize(picture, size());
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_extended);
}

QPixmap extendedToSize(const QPixmap &picture, QSize size)
{
    const int width = picture.width();
    const int height = picture.height();
    if (picture.isNull() || (size.width() <= width && size.height() <= height))
        return picture;
    // Each dimension takes the larger value, so the picture is never cropped here: a 100 x 20
    // picture for a 150 x 10 box gives 150 x 20.
    QPixmap extended(size.expandedTo(picture.size()));
    QPainter painter(&extended);
    painter.drawPixmap(0, 0, picture);
    const int wider = extended.width() - width;
    const int taller = extended.height() - height;
    // A source one pixel wide is stretched across the whole new strip.
    if (wider > 0)
        painter.drawPixmap(QRect(width, 0, wider, height), picture, QRect(width - 1, 0, 1, height));
    if (taller > 0)
        painter.drawPixmap(QRect(0, height, width, taller), picture, QRect(0, height - 1, width, 1));
    // Neither strip reaches the corner, and a new pixmap starts with undefined content, so the
    // corner is filled with the picture's last pixel.
    if (wider > 0 && taller > 0)
        painter.fillRect(
            QRect(width, height, wider, taller), picture.toImage().pixelColor(width - 1, height - 1));
    return extended;
}

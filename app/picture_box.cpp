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
    QLabel::paintEvent(event);
    const QPixmap picture = pixmap();
    const int width = picture.width();
    const int height = picture.height();
    if (picture.isNull() || (this->width() <= width && this->height() <= height))
        return;
    QPainter painter(this);
    if (this->width() > width)
        painter.drawPixmap(
            QRect(width, 0, this->width() - width, height), picture, QRect(width - 1, 0, 1, height));
    if (this->height() > height)
        painter.drawPixmap(
            QRect(0, height, width, this->height() - height), picture, QRect(0, height - 1, width, 1));
    if (this->width() > width && this->height() > height)
        painter.fillRect(QRect(width, height, this->width() - width, this->height() - height),
            picture.toImage().pixelColor(width - 1, height - 1));
}

#include "app/picture_box.h"

#include <QMouseEvent>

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

#include "app/combo_choice_guard.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

ComboChoiceGuard::ComboChoiceGuard(QComboBox *combo, TypedText typedText)
    : QObject(combo)
    , m_typedText(typedText)
{
}

void ComboChoiceGuard::install(QComboBox *combo, TypedText typedText)
{
    auto *guard = new ComboChoiceGuard(combo, typedText);
    // A key typed into the box reaches its text field through the box itself, never passing a
    // filter on the text field alone, so the box is watched as well.
    combo->installEventFilter(guard);
    if (QLineEdit *edit = combo->lineEdit())
        edit->installEventFilter(guard);
}

bool ComboChoiceGuard::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Wheel:
        // Over the open list the wheel scrolls the list, which is another widget.
        return true;
    case QEvent::KeyPress: {
        if (m_typedText == TypedText::MayChoose)
            break;
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
        break;
    }
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

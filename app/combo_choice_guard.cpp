#include "app/combo_choice_guard.h"

#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalBlocker>

ComboChoiceGuard::ComboChoiceGuard(QComboBox *combo, TypedText typedText)
    : QObject(combo)
    , m_textField(combo->lineEdit())
    , m_typedText(typedText)
{
}

void ComboChoiceGuard::install(QComboBox *combo, TypedText typedText)
{
    Q_ASSERT(combo->lineEdit());
    auto *guard = new ComboChoiceGuard(combo, typedText);
    // The box has the focus and hands keys and focus changes to its text field directly, past
    // any filter there; the wheel over the text field passes the text field first.
    combo->installEventFilter(guard);
    combo->lineEdit()->installEventFilter(guard);
}

bool ComboChoiceGuard::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Wheel:
        // Over the open list the wheel scrolls the list, which is another widget.
        return true;
    case QEvent::FocusOut: {
        // The text field says "editing finished" as the focus leaves it, and the box takes that
        // as a pick of the entry matching the typed text; leaving the box is no pick.
        const QSignalBlocker quiet(m_textField);
        watched->event(event);
        return true;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (m_typedText == TypedText::NeverChooses && (key == Qt::Key_Return || key == Qt::Key_Enter))
            return true;
        break;
    }
    default: break;
    }
    return QObject::eventFilter(watched, event);
}

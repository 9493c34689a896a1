#pragma once

#include <QObject>
#include <QPointer>

class QComboBox;

// Keeps a combo box from making a choice the user did not make. A closed editable combo box
// takes the mouse wheel as "pick the next entry", and a typed text that matches an entry as a
// pick as soon as the user leaves the box or presses Enter; each acts at once through the box's
// activated() signal. The guard drops the wheel over the closed box and never lets leaving the
// box pick; where typed text is never a choice, Enter picks nothing either. Picking from the
// open list, by mouse or keyboard, is left as it is.
class ComboChoiceGuard final : public QObject {
    Q_OBJECT
public:
    enum class TypedText { EnterChooses, NeverChooses };

    // Call it once the box is editable; the guard lives as long as the box.
    static void install(QComboBox *combo, TypedText typedText);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ComboChoiceGuard(QComboBox *combo, TypedText typedText);

    // The box's text field, held as a plain object: focus leaves it while the box is being
    // destroyed, when the box is no QComboBox any more and must not be asked for it.
    QPointer<QObject> m_textField;
    TypedText m_typedText;
};

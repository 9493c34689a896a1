#pragma once

#include <QObject>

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

    QComboBox *m_combo;
    TypedText m_typedText;
};

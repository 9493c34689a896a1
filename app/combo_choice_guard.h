#pragma once

#include <QObject>

class QComboBox;

// Keeps a combo box from making a choice the user did not make. A closed combo box takes the
// mouse wheel as "pick the next entry", and Enter on typed text as "pick the entry that matches";
// both act at once through the box's activated() signal. The guard drops the wheel over the
// closed box, and, where typed text is never a choice, Enter in its text field. Picking from the
// open list, by mouse or keyboard, is left as it is.
class ComboChoiceGuard final : public QObject {
    Q_OBJECT
public:
    enum class TypedText { MayChoose, NeverChooses };

    // The guard lives as long as the box.
    static void install(QComboBox *combo, TypedText typedText);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ComboChoiceGuard(QComboBox *combo, TypedText typedText);

    TypedText m_typedText;
};

#include "app/qt_platform.h"

#include "app/message_text.h"
#include "settings/bulgarian_faces.h"
#include "settings/style_names.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QSignalBlocker>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <cstdlib>

namespace {

// A message box that, when asked to, only its buttons answer. A question without a Cancel button
// would otherwise take Esc and the window's close box as its No.
class MessageBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

    bool onlyButtonsAnswer = false;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (onlyButtonsAnswer && event->matches(QKeySequence::Cancel))
            return;
        QMessageBox::keyPressEvent(event);
    }

    void closeEvent(QCloseEvent *event) override
    {
        if (onlyButtonsAnswer) {
            event->ignore();
            return;
        }
        QMessageBox::closeEvent(event);
    }
};

// The text takes a face and a size only: strikeout, underline and the writing system of the
// sample would be offered and then silently dropped.
void hideUnusedFontEffects(QFontDialog &dialog)
{
    for (QGroupBox *group : dialog.findChildren<QGroupBox *>()) {
        if (!group->findChildren<QCheckBox *>().isEmpty())
            group->hide();
    }
    for (QComboBox *writingSystems : dialog.findChildren<QComboBox *>()) {
        writingSystems->hide();
        for (QLabel *label : dialog.findChildren<QLabel *>()) {
            if (label->buddy() == writingSystems)
                label->hide();
        }
    }
    // The hidden effects gave the preview its height; without them it would shrink below its text.
    if (auto *sample = dialog.findChild<QLineEdit *>(QStringLiteral("qt_fontDialog_sampleEdit")))
        sample->setMinimumHeight(3 * QFontMetrics(sample->font()).height());
}

// One of the chooser's lists, found by the caption the chooser gives it.
QListView *chooserList(QFontDialog &dialog, const char *caption)
{
    const QString text = QCoreApplication::translate("QFontDialog", caption);
    for (QLabel *label : dialog.findChildren<QLabel *>()) {
        if (label->text() == text)
            return qobject_cast<QListView *>(label->buddy());
    }
    return nullptr;
}

// A book set in a face without all the Bulgarian letters would show other faces' letters or empty
// boxes, so such faces are not offered at all. The face in use stays chosen when it is offered.
void offerOnlyBulgarianFaces(QFontDialog &dialog)
{
    QListView *families = chooserList(dialog, "&Font");
    auto *model = families ? qobject_cast<QStringListModel *>(families->model()) : nullptr;
    if (!model)
        return;
    const QString current = families->currentIndex().data().toString();
    // Looking into every face takes a while; Qt's font database stays as it was at the start anyway.
    static const QStringList bulgarian = bulgarianfaces::families();
    QStringList offered = model->stringList();
    offered.removeIf([](const QString &family) { return !bulgarian.contains(family); });
    if (offered == model->stringList())
        return;
    model->setStringList(offered);
    families->setCurrentIndex(model->index(std::max(0, int(offered.indexOf(current)))));
}

// Shows a face's style names in Qt's Bulgarian words; the chooser still works with the face's own.
class StyleNameDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QString displayText(const QVariant &value, const QLocale &) const override
    {
        return stylenames::shown(value.toString());
    }
};

void showStyleNamesInBulgarian(QFontDialog &dialog)
{
    QListView *styles = chooserList(dialog, "Font st&yle");
    if (!styles)
        return;
    styles->setItemDelegate(new StyleNameDelegate(styles));
    // The box above the list names the style picked in it.
    for (QLineEdit *edit : dialog.findChildren<QLineEdit *>()) {
        if (edit->focusProxy() != styles)
            continue;
        const auto translate = [edit] {
            const QSignalBlocker blocker(edit);
            edit->setText(stylenames::shown(edit->text()));
        };
        QObject::connect(edit, &QLineEdit::textChanged, edit, translate);
        translate();
    }
}

// The preview shows Bulgarian text, every letter of the alphabet, from its beginning where it is
// wider than the box.
void showBulgarianSample(QFontDialog &dialog)
{
    if (auto *sample = dialog.findChild<QLineEdit *>(QStringLiteral("qt_fontDialog_sampleEdit"))) {
        sample->setText(bulgarianfaces::sample());
        sample->setCursorPosition(0);
    }
}

} // namespace

QSize QtPlatform::screenSize() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->size() : QSize(1024, 768);
}

QtPlatform::QtPlatform(QString programFolder, QString runtimeFolder, QString settingsFile)
    : m_programFolder(std::move(programFolder))
    , m_runtimeFolder(std::move(runtimeFolder))
    , m_settingsFile(std::move(settingsFile))
{
}

QString QtPlatform::programFolder() const { return m_programFolder; }

QString QtPlatform::executableFolder() const { return QCoreApplication::applicationDirPath(); }

QString QtPlatform::runtimeFolder() const { return m_runtimeFolder; }

BootMoment QtPlatform::now() const { return bootClockNow(); }

bool QtPlatform::bookTypography() const
{
    return m_bookTypographyThisRun ? *m_bookTypographyThisRun : usersettings::bookTypography(m_settingsFile);
}

std::optional<usersettings::SaveFailure> QtPlatform::setBookTypography(bool on)
{
    // Held here as well, so that a choice the file could not take still holds for this run.
    m_bookTypographyThisRun = on;
    return usersettings::setBookTypography(m_settingsFile, on);
}

MessageAnswer QtPlatform::messageBox(
    QWidget *parent, const QString &title, const QString &text, MessageIcon icon, MessageButtons buttons)
{
    MessageBox box(parent);
    box.setWindowTitle(title);
    // Messages name titles, authors and paths: their characters are shown as they are, never
    // read as markup, and a long run of them wraps instead of widening the box past the screen.
    box.setTextFormat(Qt::PlainText);
    box.setText(withBreakableRuns(text));
    switch (icon) {
    case MessageIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MessageIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MessageIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    }
    switch (buttons) {
    case MessageButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MessageButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MessageButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // A question is answered Yes or No; there is no third way out of it.
        box.onlyButtonsAnswer = true;
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Cancel: return MessageAnswer::Cancel;
    case QMessageBox::Yes: return MessageAnswer::Yes;
    case QMessageBox::No: return MessageAnswer::No;
    default: return MessageAnswer::Ok;
    }
}

QString QtPlatform::openFileName(QWidget *parent, const QString &title, const QString &filter)
{
    return QFileDialog::getOpenFileName(parent, title, QString(), filter);
}

std::optional<QColor> QtPlatform::chooseColour(QWidget *parent, const QColor &initial)
{
    const QColor colour = QColorDialog::getColor(initial, parent);
    if (!colour.isValid())
        return std::nullopt;
    return colour;
}

std::optional<QFont> QtPlatform::chooseFont(QWidget *parent, const QFont &initial)
{
    // The chooser lists the installed faces that set Bulgarian; a classic name such as "Arial" is
    // not among them but is drawn in its substitute. The chooser starts on the face the text is
    // really drawn in, and that face chosen again gives back the name it was asked for; so does
    // the size, which the chooser may show rounded (14.25 as 14).
    // The style goes by the face's own name for it: the chooser compares style names as text,
    // and the translated name of the normal style matches none of them.
    const QFontInfo drawnIn(initial);
    QFont shown = initial;
    shown.setFamilies({ drawnIn.family() });
    shown.setStyleName(drawnIn.styleName());
    QFontDialog dialog(shown, parent);
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    hideUnusedFontEffects(dialog);
    offerOnlyBulgarianFaces(dialog);
    showStyleNamesInBulgarian(dialog);
    showBulgarianSample(dialog);
    const QFont offered = dialog.currentFont();
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    QFont chosen = dialog.selectedFont();
    if (chosen.family() == offered.family())
        chosen.setFamilies({ initial.family() });
    if (chosen.pointSizeF() == offered.pointSizeF())
        chosen.setPointSizeF(initial.pointSizeF());
    return chosen;
}

bool QtPlatform::startProgram(const QString &path) { return QProcess::startDetached(path, {}); }

void QtPlatform::endProgram(int exitCode)
{
    // The message has been shown; nothing of the program may run on after it, and nothing it
    // made for its run may stay behind.
    if (m_beforeEnd)
        m_beforeEnd();
    std::exit(exitCode);
}

#include "settings/formn_settings_window.h"

#include "app/combo_choice_guard.h"
#include "app/picture_box.h"
#include "app/platform.h"
#include "app/reader_calls.h"
#include "app/reload_mark.h"
#include "app/windows.h"
#include "assets/asset_paths.h"
#include "reader/twips.h"
#include "settings/type_choices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QSignalBlocker>

namespace {

// The panel picture fills the window's first 2955 twips; the typography box, below the type and
// colour controls, needs more height, which goes on in the panel's look.
constexpr TwipSize PanelArea { 3630, 2955 };
constexpr TwipSize ClientArea { 3630, 3330 };
const QString BookTypographyCaption = QStringLiteral("Книжен набор (пренасяне и подравняване)");
const QColor ComboGrey(224, 224, 224);

QFont controlFont()
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    return font;
}

// Shows a text in a box; when it is one of the entries, the entry becomes the current one, so that
// the arrow keys step on from there.
void setBoxText(QComboBox *combo, const QString &text)
{
    combo->setCurrentIndex(combo->findText(text));
    combo->setEditText(text);
}

} // namespace

FormN::FormN(QWidget *parent)
    : FormWindow(parent)
{
    setObjectName(QStringLiteral("FormN"));
    setWindowTitle(QStringLiteral("Настройки"));
    // A fixed border with a close box only; as a window of its own it has a taskbar entry.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    QIcon icon;
    icon.addFile(QString(assets::SettingsIcon32));
    icon.addFile(QString(assets::SettingsIcon16));
    setWindowIcon(icon);
    m_panel.load(QString(assets::SettingsPanel));
    createControls();
    placeControls();
    connectHandlers();
}

void FormN::createControls()
{
    auto combo = [this](const char *name, const QString &text) {
        auto *c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        // Typed text is never a choice, so nothing may complete it into one either.
        c->setCompleter(nullptr);
        ComboChoiceGuard::install(c, ComboChoiceGuard::TypedText::NeverChooses);
        c->setFont(controlFont());
        QPalette palette = c->palette();
        palette.setColor(QPalette::Base, ComboGrey);
        palette.setColor(QPalette::Button, ComboGrey);
        c->setPalette(palette);
        c->setEditText(text);
        return c;
    };
    Combo1 = combo("Combo1", QStringLiteral("Избор на шрифт"));

    Label4 = new QLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setAttribute(Qt::WA_TranslucentBackground);

    Combo2 = combo("Combo2", QStringLiteral("Размер на шрифта"));

    auto picture = [this](const char *name, QLatin1String file, const QString &tip) {
        auto *box = new PictureBox(QString(file), this);
        box->setObjectName(QLatin1String(name));
        box->setToolTip(tip);
        return box;
    };
    Picture2 = picture("Picture2", assets::SettingsColourButton, QStringLiteral("Цвят на страниците"));
    Picture3 = picture("Picture3", assets::SettingsFontButton, QStringLiteral("Шрифт и размер на буквите"));

    // The caption is wider than the window in the control font: it wraps after its first words,
    // so that the box lines up with the lists above it. Read aloud, it is one line.
    BookTypography = new QCheckBox(this);
    BookTypography->setObjectName(QStringLiteral("BookTypography"));
    BookTypography->setText(
        QString(BookTypographyCaption).replace(QStringLiteral(" ("), QStringLiteral("\n(")));
    BookTypography->setAccessibleName(BookTypographyCaption);
    BookTypography->setFont(controlFont());
}

void FormN::placeControls()
{
    setFixedSize(toPixels(ClientArea));
    Combo1->setGeometry(toPixels(TwipRect { 840, 240, 2055, 315 }));
    // Outside the client area: the mark is never seen.
    Label4->setGeometry(toPixels(TwipRect { 4200, 360, 375, 255 }));
    Combo2->setGeometry(toPixels(TwipRect { 840, 2160, 2055, 315 }));
    // The picture buttons take the size of their pictures.
    Picture2->move(toPixels(TwipPoint { 840, 1320 }));
    Picture3->move(toPixels(TwipPoint { 1920, 1320 }));
    BookTypography->setGeometry(toPixels(TwipRect { 840, 2640, 2700, 480 }));
    setTabOrder(Combo1, Combo2);
    setTabOrder(Combo2, BookTypography);
}

void FormN::connectHandlers()
{
    connect(Combo1, &QComboBox::activated, this, &FormN::Combo1_Click);
    connect(Combo2, &QComboBox::activated, this, &FormN::Combo2_Click);
    connect(Picture2, &PictureBox::clicked, this, &FormN::Picture2_Click);
    connect(Picture3, &PictureBox::clicked, this, &FormN::Picture3_Click);
    // Clicked comes from the mouse and from Space, never from Form_Load setting the box.
    connect(BookTypography, &QCheckBox::clicked, this, &FormN::BookTypography_Click);
}

void FormN::Form_Load()
{
    for (auto [combo, entries] :
        { std::pair { Combo1, typechoices::typefaces() }, std::pair { Combo2, typechoices::sizes() } }) {
        // Adding entries must not pick one: the boxes show the reader's type below.
        const QString text = combo->currentText();
        const QSignalBlocker blocker(combo);
        combo->addItems(entries);
        setBoxText(combo, text);
    }
    const ReaderCalls *r = reader();
    if (r) {
        setBoxText(Combo1, r->readingType().fontName);
        setBoxText(Combo2, typechoices::sizeText(r->readingType().points));
    }
    BookTypography->setChecked(r ? r->bookTypography() : Windows::the().platform().bookTypography());
    centreOnScreen();
}

bool FormN::reloadRequested() const { return reloadmark::isSet(*Label4); }

void FormN::clearReloadMark() { Label4->clear(); }

void FormN::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const QSize panel = toPixels(PanelArea);
    painter.drawPixmap(QPoint(0, 0), m_panel, QRect(QPoint(0, 0), panel));
    // Below it the panel goes on: its last row, with the edge on its left, drawn down to the bottom.
    painter.drawPixmap(QRect(0, panel.height(), panel.width(), height() - panel.height()), m_panel,
        QRect(0, panel.height() - 1, panel.width(), 1));
}

ReaderCalls *FormN::reader() { return Windows::the().loadedReader(); }

void FormN::Combo1_Click(int index)
{
    ReaderCalls *r = reader();
    if (!r || index < 0 || index >= Combo1->count())
        return;
    r->setReadingType({ Combo1->itemText(index), r->readingType().points });
    requestReload(*r);
}

void FormN::Combo2_Click(int index)
{
    ReaderCalls *r = reader();
    if (!r || index < 0 || index >= Combo2->count())
        return;
    r->setReadingType({ r->readingType().fontName, double(Combo2->itemText(index).toInt()) });
    requestReload(*r);
}

void FormN::Picture2_Click()
{
    ReaderCalls *r = reader();
    if (!r)
        return;
    const std::optional<QColor> chosen = Windows::the().platform().chooseColour(this, r->paneColour());
    if (!chosen || !chosen->isValid())
        return;
    // Opaque, as a reading state keeps it. The working views and the desk keep their colours.
    const QColor colour = QColor::fromRgb(chosen->rgb());
    r->setPaneColour(colour);
    // Once the chooser has closed, the focus moves on to the next control of this window.
    QMetaObject::invokeMethod(
        this, [this] { focusNextChild(); }, Qt::QueuedConnection);
}

void FormN::Picture3_Click()
{
    ReaderCalls *r = reader();
    if (!r)
        return;
    QFont initial(r->readingType().fontName);
    initial.setPointSizeF(r->readingType().points);
    const std::optional<QFont> chosen = Windows::the().platform().chooseFont(this, initial);
    if (!chosen)
        return;
    // A choice the page cannot be set in ends the action as quietly as a cancel, before anything
    // is applied. Bold, italic and effects are not taken over.
    const QString face = chosen->family();
    const std::optional<int> points = typechoices::wholePoints(chosen->pointSizeF());
    if (face.isEmpty() || !points)
        return;
    // OK on the type the book already has changes nothing, not even the place in the text (nor
    // a size of 14.25 points that the chooser showed as 14).
    if (face == r->readingType().fontName && chosen->pointSizeF() == initial.pointSizeF())
        return;
    r->setReadingType({ face, double(*points) });
    setBoxText(Combo1, face);
    setBoxText(Combo2, QString::number(*points));
    requestReload(*r);
}

void FormN::BookTypography_Click()
{
    const bool on = BookTypography->isChecked();
    // Taken and kept for the next start even while no text is loaded to lay out again. A choice
    // that cannot be kept is still taken, and the user hears so before the book changes.
    Platform &platform = Windows::the().platform();
    if (const auto failure = platform.setBookTypography(on))
        platform.messageBox(
            this, QStringLiteral("Веларион"), failure->message(), MessageIcon::Warning, MessageButtons::Ok);
    ReaderCalls *r = reader();
    if (!r)
        return;
    r->setBookTypography(on);
    requestReload(*r);
}

void FormN::requestReload(ReaderCalls &r)
{
    // With no text loaded there is nothing to lay out, and empty pages take no numbers. While a
    // document converts, the book under the waiting text is about to be replaced.
    if (!r.acceptsNewType())
        return;
    // A spread still being taken, or a fast-forward, would carry pages cut in the old type into
    // the new layout.
    r.stopTurning();
    reloadmark::set(*Label4);
    r.startAgainFromFirstPage();
}

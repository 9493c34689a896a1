#include "catalogue/formb_catalogue_window.h"

#include "app/combo_choice_guard.h"
#include "app/message_text.h"
#include "app/platform.h"
#include "app/reader_calls.h"
#include "app/reload_mark.h"
#include "app/windows.h"
#include "assets/asset_paths.h"
#include "catalogue/author_table.h"
#include "catalogue/portrait_placement.h"
#include "catalogue/work_path.h"
#include "reader/text_file.h"
#include "reader/twips.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <limits>

namespace {

const QString AllAuthors = QStringLiteral("Всички автори");
const QString ChooseAuthor = QStringLiteral("Избор на АВТОР");
const QString Velarion = QStringLiteral("Веларион");
const QString WorksOf = QStringLiteral("Произведения на ");

constexpr int WindowWidth = 9435; // twips
constexpr int WindowHeight = 6000;
const QColor Desk(255, 192, 128);
const QColor TitleBox(192, 255, 255);
const QColor AuthorBox(192, 255, 192);
const QColor ListYellow(255, 255, 128);

QRect twips(int left, int top, int width, int height)
{
    return toPixels(TwipRect { left, top, width, height });
}

QFont listFont(bool bold = false)
{
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(9.75);
    font.setBold(bold);
    return font;
}

void setBackground(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Base, colour);
    palette.setColor(QPalette::Button, colour);
    widget->setPalette(palette);
}

// Emptying a combo box removes its entries and its edit text.
void emptyCombo(QComboBox *combo)
{
    const QSignalBlocker blocker(combo);
    combo->clear();
    combo->setEditText(QString());
}

// The open list is as wide as its widest entry, so that no entry is cut short, but no wider
// than the screen; never narrower than the box itself.
void fitPopupToEntries(QComboBox *combo)
{
    QAbstractItemView *view = combo->view();
    // The widest entry as the list's own item drawing measures it, margins included.
    const int widest = view->sizeHintForColumn(0);
    const int scrollBar = combo->count() > combo->maxVisibleItems()
        ? view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view)
        : 0;
    const int width = widest + 2 * view->frameWidth() + scrollBar;
    const QScreen *screen = combo->screen();
    view->setMinimumWidth(screen ? qMin(width, screen->availableGeometry().width()) : width);
}

// A closed list shows the start of its text, where a title or "Произведения на" begins; a text
// set in its box would otherwise show its end.
void showStart(QComboBox *combo)
{
    if (QLineEdit *edit = combo->lineEdit())
        edit->home(false);
}

void setComboText(QComboBox *combo, const QString &text)
{
    combo->setEditText(text);
    showStart(combo);
}

// Puts in new entries without picking one: the edit text stays what it was.
void replaceEntries(QComboBox *combo, const QStringList &entries)
{
    const QString text = combo->currentText();
    const QSignalBlocker blocker(combo);
    combo->clear();
    combo->addItems(entries);
    combo->setCurrentIndex(-1);
    setComboText(combo, text);
    fitPopupToEntries(combo);
}

bool isEnter(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

FormB::FormB(QWidget *parent)
    : FormWindow(parent)
{
    setObjectName(QStringLiteral("FormB"));
    setWindowTitle(QStringLiteral("Управление на ВЕЛАРИОНА"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setWindowIcon(QIcon(QString(assets::CatalogueIcon)));
    m_frame.load(QString(assets::CatalogueFrame));
    createControls();
    placeControls();
    connectHandlers();
    setTabOrder();
}

FormB::~FormB() = default;

void FormB::createControls()
{
    auto lineEdit = [this](const char *name, const QColor &colour) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        edit->setFont(listFont());
        // A box cuts longer text, and a save would then store the cut field.
        edit->setMaxLength(std::numeric_limits<int>::max());
        setBackground(edit, colour);
        edit->hide();
        return edit;
    };
    TxtName = lineEdit("TxtName", TitleBox);
    TxtNumber = lineEdit("TxtNumber", AuthorBox);
    TxtAvtor = lineEdit("TxtAvtor", TitleBox);

    auto label = [this](const char *name, const QString &caption) {
        auto *l = new QLabel(caption, this);
        l->setObjectName(QLatin1String(name));
        l->setFont(listFont(true));
        return l;
    };
    Label1 = label("Label1", QStringLiteral("Заглавие:"));
    Label2 = label("Label2", QStringLiteral("Автор:"));
    Label4 = label("Label4", QString());
    Label4->setAttribute(Qt::WA_TranslucentBackground);
    Label1->hide();
    Label2->hide();

    auto combo = [this](const char *name, const QString &text) {
        auto *c = new QComboBox(this);
        c->setObjectName(QLatin1String(name));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::NoInsert);
        // Enter on a typed title opens the work it names; nothing else but a pick from the open list does.
        ComboChoiceGuard::install(c, ComboChoiceGuard::TypedText::EnterChooses);
        c->setFont(listFont());
        setBackground(c, ListYellow);
        setComboText(c, text);
        return c;
    };
    Combo1 = combo("Combo1", Velarion);
    Combo2 = combo("Combo2", ChooseAuthor);

    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setFont(listFont());
    setBackground(List1, AuthorBox);
    List1->hide();

    Combo3 = new QPushButton(this);
    Combo3->setObjectName(QStringLiteral("Combo3"));
    Combo3->setToolTip(QStringLiteral("Отваряне на списъка с вече записаните автори"));
    Combo3->setText(QStringLiteral("▾"));
    Combo3->hide();

    auto iconButton = [this](const char *name, const QString &caption, QLatin1String icon, QSize iconSize,
                          const QString &tip) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(caption);
        b->setIcon(QIcon(QString(icon)));
        b->setIconSize(iconSize);
        b->setToolButtonStyle(caption.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
        b->setToolTip(tip);
        b->setFont(listFont());
        return b;
    };
    Command3 = iconButton("Command3", QStringLiteral("Добавяне"), assets::CatalogueAddIcon,
        assets::CatalogueIconSize, QStringLiteral("Добавяне на ново произведение"));
    Dobavi = iconButton("Dobavi", QStringLiteral("Потвърди"), assets::CatalogueConfirmIcon,
        assets::CatalogueIconSize, QString());
    Iztrii = iconButton("Iztrii", QStringLiteral("Изтриване"), assets::CatalogueDeleteIcon,
        assets::CatalogueIconSize, QStringLiteral("Изтриване на избраното проиведение от велариона"));
    Nazad = iconButton("Nazad", QString(), assets::CatalogueBackIcon, assets::CatalogueStepIconSize,
        QStringLiteral("Връща един запис назад"));
    B_Napred = iconButton("B_Napred", QString(), assets::CatalogueLastIcon, assets::CatalogueStepIconSize,
        QStringLiteral("Последен запис за добавяне на ново произведение"));
    Command2 = iconButton("Command2", QString(), assets::CatalogueHideIcon, assets::CatalogueHideIconSize,
        QStringLiteral("Скрива формата"));
    Dobavi->hide();
    Nazad->hide();
    B_Napred->hide();

    Command4 = new QPushButton(QStringLiteral("Отказ"), this);
    Command4->setObjectName(QStringLiteral("Command4"));
    Command4->setToolTip(QStringLiteral("Отказ от добавяне в велариона"));
    Command4->setFont(listFont());
    Command4->hide();

    for (int k = 0; k < assets::PortraitCount; ++k) {
        auto *portrait = new QLabel(this);
        portrait->setObjectName(QStringLiteral("P%1").arg(k));
        portrait->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        portrait->setLineWidth(2);
        portrait->setPixmap(QPixmap(assets::portrait(k)));
        portrait->setToolTip(authors::authorTable().at(k));
        portrait->hide();
        P[std::size_t(k)] = portrait;
    }
}

void FormB::placeControls()
{
    resize(twips(0, 0, WindowWidth, WindowHeight).size());
    TxtName->setGeometry(twips(2520, 1680, 4935, 375));
    TxtNumber->setGeometry(twips(2520, 2160, 4935, 405));
    TxtAvtor->setGeometry(twips(2520, 2640, 4935, 375));
    Label1->setGeometry(twips(960, 1680, 1575, 375));
    Label2->setGeometry(twips(960, 2160, 1575, 375));
    Label4->setGeometry(twips(7800, 1560, 255, 255));
    Combo1->setGeometry(twips(2520, 4200, 4935, 360));
    Combo2->setGeometry(twips(2520, 2400, 3255, 360));
    List1->setGeometry(twips(4680, 2520, 2775, 2460));
    Combo3->setGeometry(twips(7185, 2175, 255, 380));
    Command3->setGeometry(twips(2520, 4680, 975, 735));
    Dobavi->setGeometry(twips(3600, 4680, 975, 735));
    Command4->setGeometry(twips(4440, 3120, 855, 375));
    Iztrii->setGeometry(twips(4680, 4680, 1095, 735));
    Nazad->setGeometry(twips(1440, 3000, 615, 495));
    B_Napred->setGeometry(twips(7440, 2880, 615, 495));
    Command2->setGeometry(twips(9000, 0, 375, 615));
    fitCaptions();
    placePortraits();
}

void FormB::fitCaptions()
{
    // Under its icon a tool button's caption gets what the frame leaves once the style has put its
    // 4-pixel gap under the icon and kept a pixel at the bottom: the icon gives way, so that the
    // caption's whole line shows, descenders included.
    // Their captions are in the platform's usual button size, 8.25 pt: at the lists' 9.75 pt the
    // words are wider than the buttons.
    QFont captionFont = listFont();
    captionFont.setPointSizeF(8.25);
    for (QToolButton *button : { Command3, Dobavi, Iztrii }) {
        button->setFont(captionFont);
        const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
        const int room = button->height() - 2 * frame - 4 - QFontMetrics(button->font()).height() - 1;
        const int side = qMin(assets::CatalogueIconSize.height(), room);
        button->setIconSize({ side, side });
    }
    // The labels stand on the frame's ruled border: their text starts inside it.
    constexpr int BorderGap = 4;
    for (QLabel *caption : { Label1, Label2 })
        caption->setIndent(qMax(0, assets::CatalogueFrameInnerLeft + BorderGap - caption->x()));
}

void FormB::placePortraits()
{
    // A portrait shows while the user browses: it must leave the lists and buttons free to use.
    const QList<QRect> browseControls { Combo1->geometry(), Combo2->geometry(), Command3->geometry(),
        Iztrii->geometry(), Command2->geometry() };
    constexpr int Clearance = 1; // pixel between a shrunk portrait and the control it gave way to
    for (int k = 0; k < assets::PortraitCount; ++k) {
        const auto &box = authors::portraitBox(k);
        const QRect designed = twips(box.left, box.top, box.width, box.height);
        const QRect placed = placePortrait(designed, browseControls, Clearance);
        QLabel *portrait = P[std::size_t(k)];
        portrait->setGeometry(placed);
        if (placed != designed) {
            const QSize inside = placed.size() - QSize(2, 2) * portrait->frameWidth();
            portrait->setPixmap(
                QPixmap(assets::portrait(k)).scaled(inside, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        }
    }
}

void FormB::connectHandlers()
{
    connect(Command2, &QToolButton::clicked, this, &FormB::Command2_Click);
    connect(Nazad, &QToolButton::clicked, this, &FormB::Nazad_Click);
    connect(B_Napred, &QToolButton::clicked, this, &FormB::B_Napred_Click);
    connect(Command3, &QToolButton::clicked, this, &FormB::Command3_Click);
    connect(Command4, &QPushButton::clicked, this, &FormB::Command4_Click);
    connect(Dobavi, &QToolButton::clicked, this, &FormB::Dobavi_Click);
    connect(Iztrii, &QToolButton::clicked, this, &FormB::Iztrii_Click);
    connect(Combo3, &QPushButton::clicked, this, &FormB::Combo3_Click);
    connect(Combo1, &QComboBox::activated, this, &FormB::Combo1_Click);
    connect(Combo1, &QComboBox::editTextChanged, this, &FormB::Combo1_Change);
    connect(Combo2, &QComboBox::activated, this, &FormB::Combo2_Click);
    connect(List1, &QListWidget::itemClicked, this, &FormB::List1_Click);
    connect(List1, &QListWidget::itemActivated, this, &FormB::List1_Click);
    connect(TxtName, &QLineEdit::textChanged, this, &FormB::TxtName_Change);
    // Enter in the title or the author box confirms the addition, as Потвърди does.
    for (QLineEdit *box : { TxtName, TxtNumber }) {
        connect(box, &QLineEdit::returnPressed, this, [this] {
            if (inAddMode())
                Dobavi_Click();
        });
    }
    TxtNumber->installEventFilter(this);
    for (QComboBox *list : { Combo1, Combo2 })
        list->installEventFilter(this);
    // Outside a dialog a button takes only Space; Enter presses the focused one too.
    for (QAbstractButton *button : std::initializer_list<QAbstractButton *> {
             Command3, Dobavi, Command4, Iztrii, Nazad, B_Napred, Command2, Combo3 })
        button->installEventFilter(this);
}

void FormB::setTabOrder()
{
    // From the top of the window to its bottom, left to right along a line. Each mode hides the
    // other mode's controls, and Tab passes over hidden ones, so one chain serves both.
    const QList<QWidget *> chain { Command2, TxtName, TxtNumber, Combo3, List1, Combo2, Nazad, Command4,
        B_Napred, Combo1, Command3, Dobavi, Iztrii };
    for (int k = 1; k < chain.size(); ++k)
        QWidget::setTabOrder(chain[k - 1], chain[k]);
    for (QWidget *control : { static_cast<QWidget *>(TxtAvtor), static_cast<QWidget *>(Label4) })
        control->setFocusPolicy(Qt::NoFocus);
    Combo1->setFocus();
}

void FormB::focusAfterAction()
{
    // The keyboard goes on from a control that the user sees and that starts the next step.
    if (inAddMode())
        TxtName->setFocus();
    else if (Command3->isVisibleTo(this))
        Command3->setFocus();
    else
        Combo1->setFocus();
}

void FormB::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Desk);
    painter.drawPixmap(0, 0, m_frame);
}

bool FormB::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == TxtNumber && event->type() == QEvent::MouseButtonPress)
        TxtNumber_Click();
    if (event->type() == QEvent::FocusIn && (watched == Combo1 || watched == Combo2)) {
        // Tabbing in selects the whole text with the cursor at its end, which scrolls the start
        // away: the same selection, held from the end, keeps the start in sight.
        QLineEdit *edit = static_cast<QComboBox *>(watched)->lineEdit();
        QTimer::singleShot(0, edit, [edit] {
            if (edit->hasSelectedText() && edit->selectedText() == edit->text())
                edit->setSelection(edit->text().size(), -edit->text().size());
        });
    }
    if (isEnter(event)) {
        if (auto *button = qobject_cast<QAbstractButton *>(watched); button && button->isEnabled()) {
            button->click();
            return true;
        }
    }
    return FormWindow::eventFilter(watched, event);
}

void FormB::Form_Load()
{
    centreOnScreen();
    if (!openCatalogue())
        return;
    addBlankLastRowAtStart();
    m_store->MoveFirst();
    Pokazi();
    Spisak();
    m_store->MoveFirst();
    Pokazi();
    Windows::the().unload(WindowName::Splash);
}

void FormB::Form_Unload()
{
    m_editing.reset();
    m_store.reset();
}

bool FormB::openCatalogue()
{
    const QString path = QDir(Windows::the().platform().programFolder()).filePath(CatalogueFileName);
    auto opened = CatalogueStore::open(path);
    if (opened.error) {
        Windows::the().endProgram(opened.error->message());
        return false;
    }
    m_store = std::move(opened.store);
    m_editing = std::make_unique<CatalogueEditing>(*m_store, Windows::the().platform().programFolder());
    return true;
}

void FormB::reportWriteFailure()
{
    Windows::the().platform().messageBox(this, QStringLiteral("Веларион"),
        QStringLiteral("Промяната не можа да бъде записана в каталога %1: %2")
            .arg(m_store->path(), m_store->lastError()),
        MessageIcon::Warning, MessageButtons::Ok);
}

void FormB::Pokazi()
{
    if (!m_store)
        return;
    TxtName->setText(m_store->field(CatalogueField::Name));
    TxtNumber->setText(m_store->field(CatalogueField::Number));
    TxtAvtor->setText(m_store->field(CatalogueField::Avtor));
}

void FormB::Zapishi()
{
    // What is typed in add mode reaches the table only through Потвърди.
    if (m_editing && m_editing->saveBoxes(boxes()) == CatalogueEditing::SaveResult::Refused)
        reportWriteFailure();
}

CatalogueEntry FormB::boxes() const { return { TxtName->text(), TxtNumber->text(), TxtAvtor->text() }; }

void FormB::NovZapis()
{
    // Nothing can be added to a read-only catalogue, so it needs no blank row to add on.
    if (!m_store || m_store->isReadOnly())
        return;
    if (!appendBlankRow())
        reportWriteFailure();
    m_store->MoveLast();
}

bool FormB::appendBlankRow()
{
    m_store->AddNew();
    m_store->setField(CatalogueField::Name, QString());
    m_store->setField(CatalogueField::Number, QString());
    m_store->setField(CatalogueField::Avtor, QString());
    return m_store->Update();
}

bool FormB::needsBlankLastRow() const
{
    return m_store->rowCount() == 0 || !m_store->row(m_store->rowCount() - 1).isBlank();
}

void FormB::addBlankLastRowAtStart()
{
    if (m_store->isReadOnly() || !needsBlankLastRow() || appendBlankRow())
        return;
    // A catalogue that refuses its first write (held by another program, a full disk) is read
    // only for this run: its works open as ever, and nothing later tries to change it (add mode
    // would otherwise go to the last work instead of a blank row). The message is told as a
    // failing start tells its own, and the start goes on.
    const QString reason = m_store->lastError();
    m_store->refuseWrites(QStringLiteral("при стартирането каталогът не прие промяна: %1").arg(reason));
    Windows::the().tellDuringStart(
        QStringLiteral("Каталогът %1 не може да бъде променен: %2. Произведенията в него могат да се четат, "
                       "но до следващото стартиране на програмата промени в каталога няма да се записват.")
            .arg(m_store->path(), reason));
}

void FormB::Napred()
{
    // In add mode the boxes hold unconfirmed text (the reader's close comes here): store nothing.
    if (!m_store || inAddMode() || TxtNumber->text().isEmpty() || TxtName->text().isEmpty())
        return;
    Zapishi();
    m_store->MoveNext();
    if (m_store->isEOF())
        NovZapis();
    Pokazi();
}

void FormB::ensureBlankLastRow()
{
    if (needsBlankLastRow()) {
        const int current = m_store->position();
        NovZapis();
        m_store->moveTo(current);
    }
}

void FormB::returnTo(int row)
{
    m_store->moveTo(row < 0 ? 0 : row);
    Pokazi();
}

void FormB::Spisak()
{
    if (!m_store)
        return;
    const int current = m_store->position();
    ensureBlankLastRow();
    const CatalogueListing listing = listCatalogue(*m_store);
    fillLists(listing);
    // The cursor and the boxes stay together on the row that was current before.
    returnTo(current);
}

void FormB::fillLists(const CatalogueListing &listing)
{
    QStringList authorNames;
    m_authorStarts.clear();
    for (const AuthorRun &run : listing.authors) {
        authorNames.append(run.author);
        m_authorStarts.append(run.firstRow);
    }
    replaceEntries(Combo2, QStringList { AllAuthors } + authorNames);
    List1->clear();
    List1->addItems(authorNames);
    fillWorks(listing.works);
}

void FormB::fillWorks(const WorksListing &works)
{
    replaceEntries(Combo1, works.entries);
    // Each entry carries its row's key: works of the same title are told apart by it.
    for (int k = 0; k < works.rows.size(); ++k)
        Combo1->setItemData(k, m_store->rowId(works.rows[k]));
}

void FormB::SpisakAv()
{
    if (!m_store)
        return;
    const int k = Combo2->currentIndex();
    if (k < 1 || k > m_authorStarts.size())
        return;
    const int current = m_store->position();
    fillWorks(listAuthorRun(*m_store, m_authorStarts[k - 1], Combo2->currentText()));
    returnTo(current);
}

void FormB::Tarsene()
{
    if (!m_store)
        return;
    const QString text = Combo1->currentText();
    // An entry of our own list names its row's title exactly, even a title holding "/".
    const int entry = Combo1->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    const int entryRow = entry >= 0 ? m_store->indexOfId(Combo1->itemData(entry).toLongLong()) : -1;
    const QString title = entryRow >= 0 ? m_store->row(entryRow).Name : titleFromWorksText(text);
    m_store->moveTo(findWork(*m_store, title));
    Pokazi();
}

void FormB::skriKartini()
{
    for (QLabel *portrait : P)
        portrait->hide();
}

void FormB::setWorksText(const QString &text)
{
    setComboText(Combo1, text);
    // Setting the same text again must still follow the authors list's portrait.
    Combo1_Change();
}

void FormB::resetListTexts()
{
    setWorksText(Velarion);
    setComboText(Combo2, ChooseAuthor);
}

void FormB::Combo1_Change()
{
    skriKartini();
    const int k = authors::portraitIndex(Combo2->currentText());
    if (k >= 0)
        P[std::size_t(k)]->show();
}

void FormB::TxtName_Change() { skriKartini(); }

void FormB::Combo1_Click(int index)
{
    if (!m_store)
        return;
    showStart(Combo1);
    // The entry's own row, so that works of the same title are told apart; a typed text that is
    // no entry's finds the first row of the title it names.
    const int row = index >= 0 && Combo1->itemText(index) == Combo1->currentText()
        ? m_store->indexOfId(Combo1->itemData(index).toLongLong())
        : -1;
    if (row >= 0) {
        m_store->moveTo(row);
        Pokazi();
    } else {
        Tarsene();
    }
    const auto path = workPath(Windows::the().platform().programFolder(), TxtName->text());
    Label4->clear();
    const qint64 rowId = m_store->rowId(m_store->position());
    if (!Windows::the().reader().openWork(path.value_or(QString()), TxtAvtor->text(), rowId))
        return;
    WorkPath = *path;
    reloadmark::set(*Label4);
    focusNextChild();
}

bool FormB::showsRecord() const { return !TxtName->text().isEmpty(); }

bool FormB::holdsWork(qint64 rowId) const { return m_store && m_store->indexOfId(rowId) >= 0; }

bool FormB::reloadRequested() const { return reloadmark::isSet(*Label4); }

void FormB::clearReloadMark() { Label4->clear(); }

void FormB::storeReadingState(qint64 rowId, const QString &record)
{
    if (!m_store)
        return;
    const int row = m_store->indexOfId(rowId);
    if (row < 0)
        return;
    const int current = m_store->position();
    // Straight into the row and only its state, whatever its title and author hold.
    m_store->moveTo(row);
    m_store->Edit();
    m_store->setField(CatalogueField::Avtor, record);
    const bool stored = m_store->Update();
    if (!stored) {
        // The reader is closing and this window stands off the screen: the message stands alone.
        Windows::the().platform().messageBox(nullptr, QStringLiteral("Веларион"),
            QStringLiteral("Страницата, на която затворихте произведението „%1“, не можа да бъде запомнена: "
                           "каталогът %2 не може да бъде променен (%3).")
                .arg(shortenedInMiddle(m_store->field(CatalogueField::Name)), m_store->path(),
                    m_store->lastError()),
            MessageIcon::Warning, MessageButtons::Ok);
    }
    m_store->moveTo(current);
    // The boxes showing that row follow, so that a later save cannot put the old state back; a
    // refused state stays out of them, or the next save would try it again and fail a second time.
    if (stored && row == current)
        TxtAvtor->setText(record);
}

void FormB::Combo2_Click()
{
    if (!m_store)
        return;
    emptyCombo(Combo1);
    showStart(Combo2);
    if (Combo2->currentText() != AllAuthors) {
        SpisakAv();
        setWorksText(WorksOf + Combo2->currentText());
    } else {
        const int current = m_store->position();
        fillWorks(listCatalogue(*m_store).works);
        returnTo(current);
        setWorksText(Velarion);
    }
    focusNextChild();
}

void FormB::Combo3_Click()
{
    if (!AuthorListOpen) {
        AuthorListOpen = true;
        List1->show();
        List1->raise();
        // The picker reaches down to just above the window's bottom edge.
        List1->setGeometry(twips(4680, 2520, 2775, WindowHeight - 2520 - 100));
        // Open by the keyboard, the picker takes the keyboard: arrows walk it, Enter picks.
        if (!List1->currentItem() && List1->count() > 0)
            List1->setCurrentRow(0);
        List1->setFocus();
    } else {
        List1->hide();
        AuthorListOpen = false;
    }
}

void FormB::List1_Click()
{
    if (QListWidgetItem *item = List1->currentItem())
        TxtNumber->setText(item->text());
    List1->hide();
    AuthorListOpen = false;
    TxtNumber->setFocus();
}

void FormB::TxtNumber_Click()
{
    skriKartini();
    AuthorListOpen = false;
    List1->hide();
}

void FormB::B_Napred_Click()
{
    if (!m_store)
        return;
    m_store->MoveLast();
    Pokazi();
    TxtName->setFocus();
}

void FormB::Nazad_Click()
{
    if (!m_store)
        return;
    skriKartini();
    Zapishi();
    m_store->MovePrevious();
    if (m_store->isBOF())
        m_store->MoveNext();
    Pokazi();
    TxtName->setFocus();
}

void FormB::Command2_Click() { hide(); }

bool FormB::inAddMode() const { return m_editing && m_editing->mode() == CatalogueEditing::Mode::Add; }

void FormB::showMode()
{
    const bool add = inAddMode();
    for (QWidget *w : { static_cast<QWidget *>(Label1), static_cast<QWidget *>(TxtName),
             static_cast<QWidget *>(Label2), static_cast<QWidget *>(TxtNumber),
             static_cast<QWidget *>(Combo3), static_cast<QWidget *>(Nazad), static_cast<QWidget *>(B_Napred),
             static_cast<QWidget *>(Dobavi), static_cast<QWidget *>(Command4) })
        w->setVisible(add);
    Combo1->setVisible(!add);
    Combo2->setVisible(!add);
    if (add) {
        Command3->hide();
        Iztrii->hide();
    } else {
        List1->hide();
        AuthorListOpen = false;
        const ReaderCalls *reader = Windows::the().loadedReader();
        showBrowseButtons(reader && reader->showsText());
    }
}

void FormB::showBrowseButtons(bool textToAdd)
{
    // Add mode keeps its own buttons: a delete there would act on a row the boxes may not name.
    if (inAddMode())
        return;
    Iztrii->show();
    Command3->setVisible(textToAdd);
}

void FormB::Command3_Click()
{
    if (!m_store)
        return;
    skriKartini();
    m_rowBeforeAddition = m_store->rowId(m_store->position());
    m_editing->beginAddition();
    showMode();
    Pokazi();
    TxtName->setFocus();
}

void FormB::Command4_Click()
{
    if (m_editing)
        m_editing->cancelAddition();
    showMode();
    // Back on the row that add mode left (the work last opened, which a delete names), with the
    // boxes refilled from it: what was typed and cancelled must never be stored by a later save.
    if (m_store && m_store->indexOfId(m_rowBeforeAddition) >= 0)
        m_store->moveTo(m_store->indexOfId(m_rowBeforeAddition));
    Pokazi();
    resetListTexts();
    focusAfterAction();
}

void FormB::warn(const QString &text)
{
    Windows::the().platform().messageBox(
        this, QStringLiteral("Веларион"), text, MessageIcon::Warning, MessageButtons::Ok);
}

void FormB::Dobavi_Click()
{
    if (!m_store)
        return;
    skriKartini();
    CatalogueEntry entry = boxes();
    // Every refusal leaves the window in add mode with nothing written.
    switch (m_editing->checkAddition(entry)) {
    case CatalogueEditing::AdditionCheck::NoTitle: return;
    case CatalogueEditing::AdditionCheck::TitleTooLong:
        warn(
            QStringLiteral("Заглавието „%1“ е твърде дълго за име на файл: то може да има най-много %2 букви "
                           "на кирилица или %3 на латиница.")
                .arg(shortenedInMiddle(entry.Name))
                .arg(maximumTitleLetters(2))
                .arg(maximumTitleLetters(1)));
        return;
    case CatalogueEditing::AdditionCheck::UnusableTitle:
        warn(QStringLiteral("Заглавието „%1“ не може да бъде име на файл: то не бива да съдържа / или \\ "
                            "и управляващи знаци и не бива да е „.“, „..“ или име на устройство.")
                 .arg(shortenedInMiddle(entry.Name)));
        return;
    case CatalogueEditing::AdditionCheck::NoAuthor:
        warn(QStringLiteral("Моля, въведете автор на произведението."));
        return;
    case CatalogueEditing::AdditionCheck::FileNotRegular:
        warn(QStringLiteral(
            "Произведението „%1“ не е добавено: файлът „%2“ в папката на програмата е "
            "символна връзка или не е обикновен файл. Веларион не записва в такива файлове, за да не "
            "промени нещо извън папката си. Изберете друго заглавие.")
                 .arg(shortenedInMiddle(entry.Name),
                     QDir::toNativeSeparators(workPath(Windows::the().platform().programFolder(), entry.Name)
                                                  .value_or(QString()))));
        return;
    case CatalogueEditing::AdditionCheck::ReplacesAnotherWorksFile: {
        const MessageAnswer answer = Windows::the().platform().messageBox(this, QStringLiteral("Веларион"),
            QStringLiteral("Във ВЕЛАРИОНА вече има произведение със заглавие „%1“. Файлът му ще бъде заменен "
                           "с текста от книгата. Ако сте сигурни натиснете ОК!")
                .arg(shortenedInMiddle(entry.Name)),
            MessageIcon::Question, MessageButtons::OkCancel);
        if (answer != MessageAnswer::Ok)
            return;
        break;
    }
    case CatalogueEditing::AdditionCheck::Ready: break;
    }
    ReaderCalls &reader = Windows::the().reader();
    entry.Avtor = reader.composeReadingState();
    const auto added = m_editing->confirmAddition(entry, reader.bookText());
    using Outcome = CatalogueEditing::AdditionResult::Outcome;
    if (added.outcome == Outcome::Refused)
        return;
    if (added.outcome == Outcome::FileNotWritten) {
        warn(added.fileError->message());
        return;
    }
    // The file is written: the hidden box holds the state that its row got, or was refused.
    TxtAvtor->setText(entry.Avtor);
    if (added.outcome == Outcome::RowRefused) {
        reportWriteFailure();
        return;
    }
    WorkPath = added.path;
    showMode();
    emptyCombo(Combo1);
    emptyCombo(Combo2);
    List1->clear();
    resetListTexts();
    Napred(); // the row holds the boxes already: this only steps on
    Spisak();
    Combo1->setFocus();
}

void FormB::Iztrii_Click()
{
    if (!m_store || inAddMode())
        return;
    skriKartini();
    // The question, the row and the file all come from the current row itself.
    const auto title = m_editing->workToDelete();
    if (!title) {
        warn(
            QStringLiteral("Не е избрано произведение за изтриване. Отворете произведението от долния списък "
                           "и натиснете „Изтриване“ отново."));
        return;
    }
    // Works of the same title are told apart by their authors.
    const QString named = shortenedInMiddle(
        m_editing->anotherRowHasTitle(*title) ? worksEntry(m_store->currentEntry()) : *title);
    const QString crlf = QStringLiteral("\r\n");
    const QString text = QStringLiteral("От ВЕЛАРИОНА ще бъде изтрито произведението:") + crlf + crlf + named
        + crlf + crlf + QStringLiteral("Ако сте сигурни натиснете ОК!") + crlf
        + QStringLiteral("Ако не сте сигурни натиснете Отказ!");
    const MessageAnswer answer
        = Windows::the().platform().messageBox(this, QStringLiteral("ВНИМАНИЕ ОПЕРАЦИЯ ИЗТРИВАНЕ "), text,
            MessageIcon::Question, MessageButtons::OkCancel);
    if (answer != MessageAnswer::Ok)
        return;

    const auto deleted = m_editing->deleteCurrentWork();
    emptyCombo(Combo1);
    emptyCombo(Combo2);
    List1->clear();
    using Outcome = CatalogueEditing::DeletionResult::Outcome;
    switch (deleted.outcome) {
    case Outcome::RowRefused:
        warn(
            QStringLiteral("Произведението „%1“ не беше изтрито: каталогът %2 не може да бъде променен (%3). "
                           "То и файлът му са запазени.")
                .arg(shortenedInMiddle(deleted.title), m_store->path(), deleted.reason));
        break;
    case Outcome::FileNotRemoved:
        warn(QStringLiteral(
            "Произведението „%1“ е изтрито от каталога, но файлът му „%2“ не може да бъде изтрит: %3.")
                 .arg(shortenedInMiddle(deleted.title), QDir::toNativeSeparators(*deleted.filePath),
                     deleted.reason));
        break;
    case Outcome::Deleted:
    case Outcome::NothingToDelete: break;
    }
    if (deleted.filePath)
        WorkPath = *deleted.filePath;
    m_store->MoveFirst();
    Spisak();
    resetListTexts();
    Combo1->setFocus();
}

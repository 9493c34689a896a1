#include "reader/form1_reader_window.h"

#include "app/catalogue_calls.h"
#include "app/picture_box.h"
#include "app/platform.h"
#include "app/restart_mark.h"
#include "app/windows.h"
#include "assets/asset_paths.h"
#include "reader/display_pane.h"
#include "reader/text_file.h"

#include <QTimer>

namespace {

const QString WaitingMessage
    = QStringLiteral("    Бъдете търпеливи, зареждам файла, ако е голям може да отнеме известно време!");

void bringForward(FormWindow &window)
{
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace

Form1::Form1(QWidget *parent)
    : FormWindow(parent)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Веларион"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setWindowIcon(QIcon(QString(assets::ProgramIcon)));
    createControls(this);
    R1 = &m_book.working();
    R0 = &m_book.master();
    connectHandlers();
}

Form1::~Form1() = default;

void Form1::connectHandlers()
{
    connect(Timer, &QTimer::timeout, this, &Form1::Timer_Timer);
    connect(TimerRevo, &QTimer::timeout, this, &Form1::TimerRevo_Timer);
    connect(TimerN, &QTimer::timeout, this, &Form1::TimerN_Timer);
    connect(Timer1, &QTimer::timeout, this, &Form1::Timer1_Timer);
    connect(TimerSTR, &QTimer::timeout, this, &Form1::TimerSTR_Timer);
    connect(B1, &PictureBox::clicked, this, &Form1::B1_Click);
    connect(B2, &PictureBox::clicked, this, &Form1::B2_Click);
    connect(B3, &PictureBox::clicked, this, &Form1::B3_Click);
    connect(B4, &PictureBox::clicked, this, &Form1::B4_Click);
    connect(B6, &PictureBox::clicked, this, &Form1::B6_Click);
    connect(B7, &PictureBox::clicked, this, &Form1::B7_Click);
    connect(text1, &RichTextView::changed, this, &Form1::ApplyReadingState);
    connect(l1, &DisplayPane::clicked, this, &Form1::naprede);
    connect(l2, &DisplayPane::clicked, this, &Form1::turnBack);
    connect(&m_book, &BookModel::spreadChanged, this, [this] { showSpread(m_book.spread()); });
    connect(&m_book, &BookModel::documentConverted, this, &Form1::showLoadedText);
    connect(&m_book, &BookModel::conversionFailed, this, &Form1::showOpenFailure);
}

void Form1::Form_Load()
{
    hide();
    placeStageOne();
    // Loading the catalogue opens the catalogue file and closes the splash window.
    Windows::the().loadWindow(WindowName::Catalogue).show();
    CatalogueCalls *catalogue = Windows::the().catalogue();
    if (catalogue && !catalogue->showsRecord()) {
        const Platform &platform = Windows::the().platform();
        // A start that follows a restart goes on as a normal start: one restart in a row at most.
        if (restartmark::takeRecent(platform.temporaryFolder(), platform.programFolder(), platform.now()))
            return;
        Windows::the().unload(WindowName::Catalogue);
        TimerRevo->start();
    }
}

void Form1::placeStageOne()
{
    m_layout = layoutBook(toTwips(Windows::the().platform().screenSize()));
    ReaderControls::placeStageOne(this, m_layout);
    m_book.setPaneSize(m_layout.pagePixels());
    setReadingFont(R1->fontName(), R1->fontSize());
}

void Form1::paintEvent(QPaintEvent *) { paintDesk(this, m_book.deskColour(), m_layout); }

void Form1::Timer_Timer()
{
    Timer->stop();
    placeFrame(this, m_layout);
    PokazvaiIzbor();
    show();
    bringForward(Windows::the().loadWindow(WindowName::Catalogue));
}

void Form1::PokazvaiIzbor()
{
    FormWindow &window = Windows::the().loadWindow(WindowName::Catalogue);
    Windows::the().catalogue()->showBrowseButtons(showsText());
    bringForward(window);
}

void Form1::setReadingFont(const QString &name, double points)
{
    m_book.setType(name, points);
    setPaneFormat(m_book.format());
}

void Form1::TakeNextSpread()
{
    m_book.selectNextPage();
    TimerN->start();
}

void Form1::TimerN_Timer()
{
    if (Windows::the().takeReloadRequest())
        m_book.renumberPages();
    m_book.takeLeftPage();
    TimerN->stop();
    Timer1->start();
}

void Form1::Timer1_Timer()
{
    m_book.takeRightPage();
    Timer1->stop();
    showNumbers();
}

void Form1::showNumbers()
{
    // Before any text is loaded the numbers stay blank.
    if (const std::optional<int> right = m_book.numberTheSpread())
        ReaderControls::showNumbers(*right);
}

void Form1::naprede()
{
    // A turn asked for while a spread is being taken is ignored.
    if (isTurning())
        return;
    if (m_book.turnForward() == BookModel::ForwardTurn::TakeSpread)
        TakeNextSpread();
    showNumbers();
}

void Form1::turnBack()
{
    if (isTurning())
        return;
    m_book.turnBack();
    showNumbers();
}

void Form1::TimerSTR_Timer()
{
    // A spread still being taken is waited for.
    if (TimerN->isActive() || Timer1->isActive())
        return;
    const BookModel::FastForward step = m_book.fastForwardStep();
    if (step != BookModel::FastForward::TakeSpread)
        TimerSTR->stop();
    if (step != BookModel::FastForward::Stop)
        TakeNextSpread();
}

void Form1::startFastForward(int page)
{
    str->setText(QString::number(page));
    m_book.setRememberedPage(page);
    if (page > 2)
        TimerSTR->start();
}

void Form1::ApplyReadingState()
{
    const auto state = m_book.applyReadingState(text1->text());
    if (!state) {
        // A record that cannot be read is applied not at all: the work opens at spread 1-2.
        str->clear();
        return;
    }
    showReadingFields(*state);
    setReadingFont(state->fontName, state->fontSize);
    colourPanes(m_book.paneColour());
    R1->setBackColour(m_book.paneColour());
    R0->setBackColour(m_book.paneColour());
    update();
    startFastForward(state->page);
}

void Form1::setPaneColour(const QColor &colour)
{
    m_book.setPaneColour(colour);
    colourPanes(colour);
}

void Form1::startAgainFromFirstPage()
{
    m_book.startFromFirstPage();
    TakeNextSpread();
}

void Form1::stopTurning()
{
    for (QTimer *timer : { TimerN, Timer1, TimerSTR })
        timer->stop();
}

void Form1::beginLoad(const QString &waitingText)
{
    stopTurning();
    m_book.beginLoad();
    // The book stays loaded under the waiting text: if this load fails, its pages are still there.
    m_book.showMessage(waitingText);
    // The load may take a while: the waiting text is painted before it starts.
    l2->repaint();
    l1->repaint();
}

bool Form1::openWork(const QString &path, const QString &record, qint64 rowId)
{
    beginLoad(QStringLiteral("    Файлът е голям и ще е необходимо малко време!"));
    // A title that is no safe file name is never opened: it reads as a missing file.
    if (path.isEmpty() || m_book.loadFile(path)) {
        showOpenFailure(QStringLiteral("Съжалявам, но не открих търсения от вас файл!"));
        return false;
    }
    m_book.setCatalogueWork(rowId);
    text1->setText(record);
    // The working view starts again at the text's beginning, in the type just applied.
    startAgainFromFirstPage();
    return true;
}

QString Form1::chooseFileToOpen(const QString &filter)
{
    // One load at a time: a document still being converted finishes first, and the user is told.
    if (m_book.isConverting()) {
        Windows::the().platform().messageBox(this, QStringLiteral("Веларион"),
            QStringLiteral("Документът все още се отваря. Моля, изчакайте да се появи в книгата."),
            MessageIcon::Information, MessageButtons::Ok);
        return {};
    }
    if (FormWindow *catalogue = Windows::the().window(WindowName::Catalogue))
        catalogue->hide();
    // The counters start again only with a text that has loaded: a cancel keeps the book as it was.
    const QString path = Windows::the().platform().openFileName(this, QStringLiteral("Open"), filter);
    if (!path.isEmpty())
        beginLoad(WaitingMessage);
    return path;
}

void Form1::B2_Click()
{
    const QString path = chooseFileToOpen(QStringLiteral("Tеxt Files (*.txt)"));
    if (path.isEmpty())
        return;
    if (const auto error = m_book.loadFile(path))
        showOpenFailure(error->message());
    else
        showLoadedText();
}

void Form1::showLoadedText()
{
    stopTurning();
    m_book.startLoadedText();
    setReadingFont(m_book.format().fontFamily, m_book.format().fontPointSize);
    TakeNextSpread();
}

void Form1::B3_Click()
{
    const QString path = chooseFileToOpen(QStringLiteral("All Files (*.doc)"));
    if (!path.isEmpty())
        m_book.convertDocument(path);
}

void Form1::showOpenFailure(const QString &message)
{
    m_book.showMessage(message);
    // A catalogue left open must not offer the message as a work to add.
    if (CatalogueCalls *catalogue = Windows::the().catalogue())
        catalogue->showBrowseButtons(false);
}

void Form1::B4_Click() { bringForward(Windows::the().loadWindow(WindowName::Settings)); }

void Form1::B6_Click()
{
    Windows::the().unload(this);
    Windows::the().unload(WindowName::Taskbar);
}

void Form1::B7_Click()
{
    Windows::the().loadWindow(WindowName::Taskbar).show();
    hide();
}

void Form1::TimerRevo_Timer()
{
    TimerRevo->stop();
    if (Windows::the().startRelauncher())
        Windows::the().unload(this);
}

void Form1::closeSequence()
{
    FormWindow *window = Windows::the().window(WindowName::Catalogue);
    if (!window)
        return;
    window->move(-window->width(), window->y());
    CatalogueCalls *catalogue = Windows::the().catalogue();
    if (m_book.worthRemembering(catalogue->pickedTitle())) {
        const MessageAnswer answer = Windows::the().platform().messageBox(nullptr,
            QStringLiteral("Настройка за следващо отваряне на произведението"),
            QStringLiteral("Желаете ли да запомня страницата на която затваряте произведението?"),
            MessageIcon::Question, MessageButtons::YesNo);
        if (answer == MessageAnswer::No)
            S2->setText(QStringLiteral("2"));
        const int page = answer == MessageAnswer::No ? 2 : m_book.numberedPage();
        // The record goes into the row of the work on show, wherever the catalogue stands now.
        catalogue->storeReadingState(m_book.catalogueWork(), m_book.composeReadingState(page));
    }
    catalogue->Napred();
}

void Form1::Form_Unload()
{
    for (QTimer *timer : { Timer, TimerRevo, TimerN, Timer1, TimerSTR })
        timer->stop();
    // No converter, nor anything it started, outlives the program.
    m_book.endConversions();
    closeSequence();
    for (WindowName name :
        { WindowName::Catalogue, WindowName::Settings, WindowName::Splash, WindowName::Taskbar })
        Windows::the().unload(name);
}

#include "reader/form1_reader_window.h"

#include "app/catalogue_calls.h"
#include "app/form2_taskbar_window.h"
#include "app/picture_box.h"
#include "app/platform.h"
#include "app/windows.h"
#include "app/x11_window_hints.h"
#include "reader/display_pane.h"

#include <QBackingStore>
#include <QTimer>

Form1::Form1(QWidget *parent)
    : FormWindow(parent)
{
    createControls(this);
    R1 = &m_book.working();
    R0 = &m_book.master();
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
    connect(&m_book, &BookModel::textLoaded, this, &Form1::showLoadedText);
    connect(&m_book, &BookModel::loadFailed, this, &Form1::showOpenFailure);
    connect(&m_book, &BookModel::waitingForText, this, &Form1::showWaitingForText);
    connect(&m_book, &BookModel::textRedecided, this, &Form1::showRedecidedText);
}

void Form1::Form_Load()
{
    hide();
    m_layout = layoutBook(toTwips(Windows::the().platform().screenSize()));
    placeStageOne(this, m_layout);
    m_book.setPaneSize(m_layout.pagePixels());
    m_book.setBookTypography(Windows::the().platform().bookTypography());
    setReadingType({ R1->fontName(), R1->fontSize() });
    // Loading the catalogue opens the catalogue file and closes the splash window.
    Windows::the().loadWindow(WindowName::Catalogue).show();
    if (Windows::the().catalogueNeedsRestart())
        TimerRevo->start();
}

void Form1::setVisible(bool visible)
{
    // A window manager gives a borderless window only its work area, under its panels; the
    // full-screen state is how a window asks for the whole screen over them. The manager drops
    // the state when the window is hidden, and may report it minimised on the way, so it is
    // asked for at every show.
    if (visible && x11hints::windowManagerRuns())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowFullScreen);
    FormWindow::setVisible(visible);
}

void Form1::paintEvent(QPaintEvent *) { paintDesk(this, m_book.deskColour(), m_layout); }

void Form1::Timer_Timer()
{
    Timer->stop();
    placeFrame(this, m_layout);
    PokazvaiIzbor();
    show();
    Windows::the().loadWindow(WindowName::Catalogue).bringForward();
}

void Form1::PokazvaiIzbor()
{
    FormWindow &window = Windows::the().loadWindow(WindowName::Catalogue);
    Windows::the().catalogue()->showBrowseButtons(showsText());
    window.bringForward();
}

void Form1::setReadingType(const ReadingType &type)
{
    m_book.setType(type.fontName, type.points);
    setPaneFormat(m_book.format());
}

void Form1::setBookTypography(bool on)
{
    m_book.setBookTypography(on);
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
    showNumbers(m_book.numberTheSpread());
}

void Form1::naprede()
{
    // A turn asked for while a spread is being taken is ignored.
    if (isTurning())
        return;
    if (m_book.turnForward() == BookModel::ForwardTurn::TakeSpread)
        TakeNextSpread();
    showNumbers(m_book.numberTheSpread());
}

void Form1::turnBack()
{
    if (isTurning())
        return;
    m_book.turnBack();
    showNumbers(m_book.numberTheSpread());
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
    setPaneFormat(m_book.format());
    colourPanes(m_book.paneColour());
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

namespace {
const QString BigFileText = QStringLiteral("    Файлът е голям и ще е необходимо малко време!");
} // namespace

void Form1::beginLoad(const QString &waitingText)
{
    stopTurning();
    m_book.beginLoad(waitingText);
    // The load may take a while and runs no event loop: the waiting text is painted before it.
    paintNow();
}

void Form1::paintNow()
{
    // The whole reader is put on the screen: painting puts only what changed there, and without a
    // compositor a file dialog that has just closed leaves its picture on the rest until the
    // reader next handles its events.
    repaint();
    if (isVisible() && backingStore() && windowHandle())
        backingStore()->flush(QRegion(rect()), windowHandle());
}

void Form1::showWaitingForText()
{
    // The wait for the rest of the file runs no event loop either.
    showSpread({ m_book.waitingText(), QString(), {}, {} });
    paintNow();
}

void Form1::showRedecidedText()
{
    // A document being opened replaces the text anyway.
    if (m_book.isConverting())
        return;
    // Back to the page the reader was on, or was going to, through the text as it now reads.
    const int page = TimerSTR->isActive() ? m_book.rememberedPage().value_or(0) : m_book.numberedPage();
    stopTurning();
    m_book.startFromFirstPage();
    m_book.renumberPages();
    TakeNextSpread();
    if (page > 2)
        startFastForward(page);
}

bool Form1::openWork(const QString &path, const QString &record, qint64 rowId)
{
    beginLoad(BigFileText);
    if (!m_book.loadWork(path, rowId)) {
        showOpenFailure(QStringLiteral("Съжалявам, но не открих търсения от вас файл!"));
        return false;
    }
    text1->setText(record);
    // The working view starts again at the text's beginning, in the type just applied.
    startAgainFromFirstPage();
    return true;
}

void Form1::openFile(const QString &filter, BookModel::FileKind kind)
{
    // One load at a time: a document still being converted finishes first, and the user is told.
    if (m_book.isConverting()) {
        Windows::the().platform().messageBox(this, QStringLiteral("Веларион"),
            QStringLiteral("Документът все още се отваря. Моля, изчакайте да се появи в книгата."),
            MessageIcon::Information, MessageButtons::Ok);
        return;
    }
    if (FormWindow *catalogue = Windows::the().window(WindowName::Catalogue))
        catalogue->hide();
    // The counters start again only with a text that has loaded: a cancel keeps the book as it was.
    const QString path = Windows::the().platform().openFileName(this, QStringLiteral("Open"), filter);
    if (path.isEmpty())
        return;
    beginLoad(
        QStringLiteral("    Бъдете търпеливи, зареждам файла, ако е голям може да отнеме известно време!"));
    m_book.openFile(path, kind);
}

void Form1::showLoadedText()
{
    stopTurning();
    setPaneFormat(m_book.format());
    TakeNextSpread();
}

void Form1::showOpenFailure(const QString &message)
{
    m_book.showMessage(message);
    // A catalogue left open must not offer the message as a work to add.
    if (CatalogueCalls *catalogue = Windows::the().catalogue())
        catalogue->showBrowseButtons(false);
}

void Form1::B4_Click() { Windows::the().loadWindow(WindowName::Settings).bringForward(); }

void Form1::B6_Click() { Windows::the().unload(this); }

void Form1::B7_Click()
{
    Windows::the().form2().standIn();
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
    // Whatever the catalogue's lists show now: browsing them never drops the place in the work on
    // show, while its row is still there.
    if (m_book.worthRemembering() && catalogue->holdsWork(m_book.catalogueWork())) {
        const MessageAnswer answer = Windows::the().platform().messageBox(nullptr,
            QStringLiteral("Настройка за следващо отваряне на произведението"),
            QStringLiteral("Желаете ли да запомня страницата на която затваряте произведението?"),
            MessageIcon::Question, MessageButtons::YesNo);
        // The record goes into the row of the work on show, wherever the catalogue stands now; the
        // book model knows which page a No keeps.
        const bool rememberPage = answer != MessageAnswer::No;
        catalogue->storeReadingState(m_book.catalogueWork(), m_book.closingRecord(rememberPage));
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
    // The reader is unloaded already: the others follow in closing order.
    Windows::the().unloadAll();
}

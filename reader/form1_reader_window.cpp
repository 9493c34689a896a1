#include "reader/form1_reader_window.h"

#include "app/form2_taskbar_window.h"
#include "app/picture_box.h"
#include "app/platform.h"
#include "app/restart_mark.h"
#include "app/windows.h"
#include "assets/asset_paths.h"
#include "catalogue/formb_catalogue_window.h"
#include "reader/display_pane.h"
#include "reader/document_converter.h"
#include "reader/reading_state.h"
#include "reader/rich_text_view.h"
#include "reader/text_file.h"
#include "reader/text_source.h"
#include "settings/formn_settings_window.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QThread>
#include <QTimer>

namespace {

const QColor Desk(255, 192, 128);
const QColor Page(255, 224, 192);
const QString WaitingMessage
    = QStringLiteral("    Бъдете търпеливи, зареждам файла, ако е голям може да отнеме известно време!");
const QString ReloadMark = QStringLiteral("Nov");

QTimer *makeTimer(QObject *parent, const char *name, int interval, bool running)
{
    auto *timer = new QTimer(parent);
    timer->setObjectName(QLatin1String(name));
    timer->setInterval(interval);
    if (running)
        timer->start();
    return timer;
}

// The reload mark of a window: the caption of its hidden label Label4.
QLabel *reloadMarkOf(FormWindow *window) { return window ? window->findChild<QLabel *>(QStringLiteral("Label4")) : nullptr; }

} // namespace

// The bars of the frame along their whole runs. It lies over the pages' edges like the pieces, but
// beneath every piece, and lets the mouse through to the pages.
class BarRuns final : public QWidget {
public:
    struct Run {
        QRect place;
        QPixmap across; // one line across the bar, repeated along the run
    };

    explicit BarRuns(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("BarRuns"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    void setRuns(QList<Run> runs)
    {
        m_runs = std::move(runs);
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        for (const Run &run : m_runs)
            painter.drawTiledPixmap(run.place, run.across);
    }

private:
    QList<Run> m_runs;
};

Form1::Form1(QWidget *parent)
    : FormWindow(parent)
    , m_deskColour(Desk)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Веларион"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setWindowIcon(QIcon(QString(assets::ProgramIcon)));
    createControls();
    stackControls();
    connectHandlers();
}

Form1::~Form1() = default;

void Form1::createControls()
{
    auto numberButton = [this](const char *name) {
        auto *button = new QPushButton(this);
        button->setObjectName(QLatin1String(name));
        QFont font(QStringLiteral("MS Sans Serif"));
        font.setPointSizeF(8.25);
        font.setBold(true);
        button->setFont(font);
        button->setFocusPolicy(Qt::NoFocus);
        return button;
    };
    S2 = numberButton("S2");
    S1 = numberButton("S1");

    auto picture = [](const char *name, QLatin1String file, QWidget *parent, const QString &tip = {}) {
        auto *box = new PictureBox(QString(file), parent);
        box->setObjectName(QLatin1String(name));
        box->setToolTip(tip);
        return box;
    };
    Prava = picture("Prava", assets::ReaderTopBarSegment, this);
    B4 = picture("B4", assets::ReaderSettingsButton, Prava, QStringLiteral("Настройки"));
    B3 = picture("B3", assets::ReaderOpenDocumentButton, Prava, QStringLiteral("Отваря файлове тип ***.doc"));
    B2 = picture("B2", assets::ReaderOpenTextButton, Prava, QStringLiteral("Отваря файлове тип ***.txt"));
    B1 = picture("B1", assets::ReaderCatalogueButton, Prava,
        QStringLiteral("Отваря базата от данни съдържаща записаните произведения"));
    DS = picture("DS", assets::ReaderSpineFoot, this);
    GS = picture("GS", assets::ReaderSpine, this);
    DD = picture("DD", assets::ReaderBottomRightBar, this);
    GD = picture("GD", assets::ReaderTopRightBar, this);
    B7 = picture("B7", assets::ReaderMinimiseButton, GD, QStringLiteral("Минимизира формата"));
    B6 = picture("B6", assets::ReaderCloseButton, GD, QStringLiteral("Затваря програмата"));
    GL = picture("GL", assets::ReaderTopLeftBar, this);
    DL = picture("DL", assets::ReaderBottomLeftBar, this);
    D = picture("D", assets::ReaderRightBar, this);
    L = picture("L", assets::ReaderLeftBar, this);
    m_barRuns = new BarRuns(this);

    auto field = [this](const char *name) {
        auto *view = new RichTextView(this);
        view->setObjectName(QLatin1String(name));
        return view;
    };
    text1 = field("text1");
    R1 = field("R1");
    R0 = field("R0");
    str = field("str");
    text2 = field("text2");
    Col1 = field("Col1");
    siz1 = field("siz1");
    fo1 = field("fo1");

    auto pane = [this](const char *name, QLatin1String cursor, QPoint hotspot) {
        auto *p = new DisplayPane(this);
        p->setObjectName(QLatin1String(name));
        p->setPaneColour(Page);
        p->viewport()->setCursor(QCursor(QPixmap(QString(cursor)), hotspot.x(), hotspot.y()));
        return p;
    };
    l1 = pane("l1", assets::ForwardCursor, assets::ForwardCursorHotspot);
    l2 = pane("l2", assets::BackCursor, assets::BackCursorHotspot);

    Timer = makeTimer(this, "Timer", 100, true);
    TimerRevo = makeTimer(this, "TimerRevo", 500, false);
    TimerN = makeTimer(this, "TimerN", 100, false);
    Timer1 = makeTimer(this, "Timer1", 100, false);
    TimerSTR = makeTimer(this, "TimerSTR", 1000, false);
}

// The first control in this list lies on top of all later ones.
void Form1::stackControls()
{
    const QList<QWidget *> topToBottom { S2, S1, Prava, DS, GS, DD, GD, GL, DL, D, L, m_barRuns, l1, l2 };
    for (auto it = topToBottom.crbegin(); it != topToBottom.crend(); ++it)
        (*it)->raise();
}

void Form1::connectHandlers()
{
    connect(Timer, &QTimer::timeout, this, &Form1::Timer_Timer);
    connect(TimerRevo, &QTimer::timeout, this, &Form1::TimerRevo_Timer);
    connect(TimerN, &QTimer::timeout, this, &Form1::TimerN_Timer);
    connect(Timer1, &QTimer::timeout, this, &Form1::Timer1_Timer);
    connect(TimerSTR, &QTimer::timeout, this, &Form1::TimerSTR_Timer);
    connect(text1, &RichTextView::changed, this, &Form1::ApplyReadingState);
    connect(l1, &DisplayPane::clicked, this, &Form1::naprede);
    connect(l2, &DisplayPane::clicked, this, &Form1::turnBack);
    connect(B1, &PictureBox::clicked, this, &Form1::B1_Click);
    connect(B2, &PictureBox::clicked, this, &Form1::B2_Click);
    connect(B3, &PictureBox::clicked, this, &Form1::B3_Click);
    connect(B4, &PictureBox::clicked, this, &Form1::B4_Click);
    connect(B6, &PictureBox::clicked, this, &Form1::B6_Click);
    connect(B7, &PictureBox::clicked, this, &Form1::B7_Click);
}

void Form1::Form_Load()
{
    hide();
    placeStageOne();
    // Loading the catalogue opens the catalogue file and closes the splash window.
    FormB &catalogue = Windows::the().formB();
    catalogue.show();
    if (Windows::the().isLoaded(WindowName::Catalogue) && catalogue.TxtName->text().isEmpty()) {
        const Platform &platform = Windows::the().platform();
        // A start that follows a restart goes on as a normal start: one restart in a row at most.
        if (restartmark::takeRecent(platform.programFolder(), platform.now()))
            return;
        Windows::the().unload(WindowName::Catalogue);
        TimerRevo->start();
    }
}

void Form1::placeStageOne()
{
    const QSize screen = Windows::the().platform().screenSize();
    m_layout = layoutBook(toTwips(screen));
    setGeometry(toPixels(m_layout.window));
    R1->setGeometry(m_layout.R1);
    R0->setGeometry(m_layout.R1);
    l1->setGeometry(toPixels(m_layout.l1));
    l2->setGeometry(toPixels(m_layout.l2));
    setReadingFont(R1->fontName(), R1->fontSize());
    S1->setGeometry(toPixels(m_layout.S1));
    S2->setGeometry(toPixels(m_layout.S2));
}

void Form1::placeFrame()
{
    const BookFrame &frame = m_layout.frame;
    const std::pair<PictureBox *, TwipRect> pieces[] = {
        { GL, frame.GL }, { DL, frame.DL }, { L, frame.L }, { D, frame.D }, { GD, frame.GD }, { DD, frame.DD },
        { GS, frame.GS }, { DS, frame.DS }, { Prava, frame.Prava }, { B1, frame.B1 }, { B2, frame.B2 },
        { B3, frame.B3 }, { B4, frame.B4 }, { B7, frame.B7 }, { B6, frame.B6 },
    };
    for (const auto &[piece, place] : pieces)
        piece->setGeometry(toPixels(place));
    placeBarRuns();
}

void Form1::placeBarRuns()
{
    const BookFrame &frame = m_layout.frame;
    const std::pair<TwipRect, PictureBox *> runs[] = { { frame.topRun, GL }, { frame.bottomRun, DL },
        { frame.leftRun, L }, { frame.rightRun, D }, { frame.spineRun, GS } };
    QList<BarRuns::Run> placed;
    for (const auto &[run, piece] : runs) {
        const QRect place = toPixels(run);
        const QPixmap picture = piece->pixmap();
        // The middle of the picture is plain bar, with no corner or mitre in it; across the bar
        // it spans the piece's box, as the piece itself does.
        const bool alongX = place.width() > place.height();
        const QPixmap across = alongX
            ? extendedToSize(picture.copy(picture.width() / 2, 0, 1, picture.height()), { 1, place.height() })
            : extendedToSize(picture.copy(0, picture.height() / 2, picture.width(), 1), { place.width(), 1 });
        placed.append({ place, across });
    }
    m_barRuns->setGeometry(rect());
    m_barRuns->setRuns(placed);
}

void Form1::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_deskColour);
    painter.setPen(QPen(Page, 1));
    for (const TwipLine &line : m_layout.lines)
        painter.drawLine(toPixels(line));
}

void Form1::Timer_Timer()
{
    Timer->stop();
    placeFrame();
    PokazvaiIzbor();
    show();
    FormB &catalogue = Windows::the().formB();
    catalogue.show();
    catalogue.raise();
    catalogue.activateWindow();
}

void Form1::PokazvaiIzbor()
{
    FormB &catalogue = Windows::the().formB();
    catalogue.showBrowseButtons(showsText());
    catalogue.show();
    catalogue.raise();
    catalogue.activateWindow();
}

bool Form1::showsText() const
{
    // The program's own messages on the pages are no text to add.
    return m_pagesOnShow && l1->pageText().size() + l2->pageText().size() > 3;
}

void Form1::setReadingFont(const QString &name, double points)
{
    for (RichTextView *view : { R0, R1 }) {
        view->setFontName(name);
        view->setFontSize(points);
    }
    PaneFormat format = l1->format();
    format.fontFamily = name;
    format.fontPointSize = points;
    format.paneSize = m_layout.pagePixels();
    l1->setFormat(format);
    l2->setFormat(format);
    m_measurer.setFormat(format);
}

bool Form1::isTurning() const { return TimerN->isActive() || Timer1->isActive() || TimerSTR->isActive(); }

void Form1::TakeNextSpread()
{
    R1->selectOnePage(m_measurer);
    TimerN->start();
}

bool Form1::reloadRequested() const
{
    for (WindowName name : { WindowName::Catalogue, WindowName::Settings }) {
        FormWindow *window = Windows::the().window(name);
        const QLabel *mark = reloadMarkOf(window);
        if (window && window->isVisible() && mark && mark->text() == ReloadMark)
            return true;
    }
    return false;
}

void Form1::resetPages() { m_pages.reset(R1->caret()); }

void Form1::takePageInto(DisplayPane *pane)
{
    const int number = m_pages.take(R1->selectionLength());
    pane->setPageText(pageText(number));
    m_pagesOnShow = true;
    R1->setSelectedText(QString());
}

QString Form1::pageText(int number) const
{
    const PageStore::Page page = m_pages.page(number);
    return R1->content().window(page.start, page.length);
}

void Form1::TimerN_Timer()
{
    if (reloadRequested()) {
        resetPages();
        for (WindowName name : { WindowName::Catalogue, WindowName::Settings }) {
            if (QLabel *mark = reloadMarkOf(Windows::the().window(name)))
                mark->clear();
        }
        for (WindowName name : { WindowName::Catalogue, WindowName::Settings }) {
            if (FormWindow *window = Windows::the().window(name))
                window->hide();
        }
    }
    takePageInto(l2);
    TimerN->stop();
    R1->selectOnePage(m_measurer);
    Timer1->start();
}

void Form1::Timer1_Timer()
{
    takePageInto(l1);
    Timer1->stop();
    m_textLoaded = true;
    showNumbers();
}

void Form1::showNumbers()
{
    // Before any text is loaded the numbers stay blank.
    if (!m_textLoaded)
        return;
    S1->setText(QString::number(m_pages.CurrentPage() - 1));
    S2->setText(QString::number(m_pages.CurrentPage()));
}

void Form1::showSpread(int rightPage)
{
    l2->setPageText(pageText(rightPage - 1));
    l1->setPageText(pageText(rightPage));
    m_pagesOnShow = true;
}

void Form1::naprede()
{
    // A turn asked for while a spread is being taken is ignored.
    if (isTurning())
        return;
    if (!m_pagesOnShow && !m_converting && m_pages.CurrentPage() > 0) {
        // A failed open covers the book with its message: the right page brings the spread back.
        showSpread(m_pages.CurrentPage());
    } else if (m_pages.CurrentPage() == 0 && !l1->pageText().isEmpty()) {
        // The counters were reset under a text on show: go on from the working view.
        TakeNextSpread();
    } else if (!l1->pageText().isEmpty()) {
        switch (m_pages.turnForward()) {
        case PageStore::ForwardTurn::FromStore: showSpread(m_pages.CurrentPage()); break;
        case PageStore::ForwardTurn::TakeSpread: TakeNextSpread(); break;
        case PageStore::ForwardTurn::AtEnd: break;
        }
    }
    showNumbers();
}

void Form1::turnBack()
{
    if (isTurning())
        return;
    if (m_pages.turnBack())
        showSpread(m_pages.CurrentPage());
    showNumbers();
}

void Form1::TimerSTR_Timer()
{
    // A spread still being taken is waited for.
    if (TimerN->isActive() || Timer1->isActive())
        return;
    bool ok = false;
    const int stored = str->text().toInt(&ok);
    const int current = m_pages.CurrentPage();
    // Stop once the spread holding the stored page is on show, or the text has ended.
    if (!ok || current >= stored || l1->pageText().isEmpty()) {
        TimerSTR->stop();
        return;
    }
    if (current + 2 >= stored)
        TimerSTR->stop();
    TakeNextSpread();
}

void Form1::startFastForward(int page)
{
    str->setText(QString::number(page));
    if (page > 2)
        TimerSTR->start();
}

void Form1::ApplyReadingState()
{
    const auto state = parseReadingState(text1->text());
    if (!state) {
        // A record that cannot be read is applied not at all: the work opens at spread 1-2.
        str->clear();
        return;
    }
    str->setText(QString::number(state->page));
    fo1->setText(state->fontName);
    siz1->setText(formatFontSize(state->fontSize, QLocale()));
    Col1->setText(QString::number(state->paneColour));
    text2->setText(QString::number(state->windowColour));
    setReadingFont(state->fontName, state->fontSize);
    const QColor pane = colourFromRecord(state->paneColour);
    l1->setPaneColour(pane);
    l2->setPaneColour(pane);
    R1->setBackColour(pane);
    R0->setBackColour(pane);
    m_deskColour = colourFromRecord(state->windowColour);
    update();
    startFastForward(state->page);
}

QString Form1::composeReadingState() const
{
    ReadingState state;
    state.page = S2->text().toInt();
    state.fontName = l1->format().fontFamily;
    state.fontSize = l1->format().fontPointSize;
    state.paneColour = colourToRecord(l1->paneColour());
    state.windowColour = colourToRecord(m_deskColour);
    return ::composeReadingState(state, QLocale());
}

void Form1::B1_Click() { PokazvaiIzbor(); }

void Form1::stopTurning()
{
    for (QTimer *timer : { TimerN, Timer1, TimerSTR })
        timer->stop();
}

void Form1::dropLoadInProgress()
{
    ++m_load;
    // A conversion still running for a superseded load is ended with all it started.
    if (m_conversionStop)
        m_conversionStop->request();
    m_conversionStop.reset();
    m_converting = false;
}

void Form1::beginLoad(const QString &waitingText)
{
    stopTurning();
    dropLoadInProgress();
    // The book stays loaded under the waiting text: if this load fails, its pages are still there.
    m_pagesOnShow = false;
    l2->setPageText(waitingText);
    l1->setPageText(QString());
    // The load may take a while: the waiting text is painted before it starts.
    l2->repaint();
    l1->repaint();
}

QString Form1::chooseFileToOpen(const QString &filter)
{
    // One load at a time: a document still being converted finishes first, and the user is told.
    if (m_converting) {
        Windows::the().platform().messageBox(this, QStringLiteral("Веларион"),
            QStringLiteral("Документът все още се отваря. Моля, изчакайте да се появи в книгата."),
            MessageIcon::Information, MessageButtons::Ok);
        return {};
    }
    if (FormWindow *catalogue = Windows::the().window(WindowName::Catalogue))
        catalogue->hide();
    // The counters start again only with a text that has loaded: a cancel keeps the book as it was.
    const QString path = Windows::the().platform().openFileName(this, QStringLiteral("Open"), filter);
    if (path.isEmpty())
        return {};
    beginLoad(WaitingMessage);
    return path;
}

void Form1::B2_Click()
{
    const QString path = chooseFileToOpen(QStringLiteral("Tеxt Files (*.txt)"));
    if (path.isEmpty())
        return;
    if (const auto error = R0->loadFromFile(path)) {
        showOpenFailure(error->message());
        return;
    }
    showLoadedText();
}

void Form1::showLoadedText()
{
    // What is on show from here on is no catalogue work: closing must not write into one.
    setCatalogueWork(-1);
    stopTurning();
    R1->shareContent(*R0);
    resetPages();
    setReadingFont(QStringLiteral("Arial"), 14);
    TakeNextSpread();
}

void Form1::B3_Click()
{
    const QString path = chooseFileToOpen(QStringLiteral("All Files (*.doc)"));
    if (path.isEmpty())
        return;
    // The converter may take seconds: it runs on its own thread while the book keeps painting.
    m_converting = true;
    const int load = m_load;
    auto stop = std::make_shared<ConversionStop>();
    m_conversionStop = stop;
    auto result = std::make_shared<ConvertedDocument>();
    QThread *thread = QThread::create([path, result, stop] {
        *result = convertDocument(path, ConverterPrograms::installed(), documentconverter::DefaultTimeoutMs, stop.get());
    });
    connect(thread, &QThread::finished, this, [this, load, result] {
        // A load begun since has superseded this one: the newest load wins.
        if (load != m_load)
            return;
        m_converting = false;
        m_conversionStop.reset();
        if (result->error) {
            showOpenFailure(result->error->message());
            return;
        }
        R0->setText(result->text);
        showLoadedText();
    });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    m_conversionThreads.removeIf([](const QPointer<QThread> &running) { return running.isNull(); });
    m_conversionThreads.append(thread);
    thread->start();
}

void Form1::endConversions()
{
    dropLoadInProgress();
    for (const QPointer<QThread> &thread : std::as_const(m_conversionThreads)) {
        if (thread)
            thread->wait();
    }
    m_conversionThreads.clear();
}

void Form1::showOpenFailure(const QString &message)
{
    m_pagesOnShow = false;
    l2->setPageText(message);
    l1->setPageText(QString());
    // A catalogue left open must not offer the message as a work to add.
    if (FormWindow *catalogue = Windows::the().window(WindowName::Catalogue))
        static_cast<FormB *>(catalogue)->showBrowseButtons(false);
}

void Form1::B4_Click()
{
    FormN &settings = Windows::the().formN();
    settings.show();
    settings.raise();
    settings.activateWindow();
}

void Form1::B6_Click()
{
    Windows::the().unload(this);
    Windows::the().unload(WindowName::Taskbar);
}

void Form1::B7_Click()
{
    Windows::the().form2().show();
    hide();
}

void Form1::TimerRevo_Timer()
{
    TimerRevo->stop();
    Platform &platform = Windows::the().platform();
    const QString relauncher = QDir(platform.programFolder()).filePath(QStringLiteral("REVO"));
    restartmark::record(platform.programFolder(), platform.now());
    // The relauncher waits before it starts the program again, so it is started while this program
    // still stands: a failure is told before anything is unloaded, since the last unload ends the
    // program and would close the message unread.
    if (!platform.startProgram(relauncher)) {
        restartmark::takeRecent(platform.programFolder(), platform.now());
        const QString why = QStringLiteral(
            "Програмата не може да се стартира отново: %1 липсва или не може да бъде стартиран.");
        Windows::the().endProgram(why.arg(relauncher));
        return;
    }
    Windows::the().unload(this);
}

void Form1::closeSequence()
{
    FormWindow *window = Windows::the().window(WindowName::Catalogue);
    if (!window)
        return;
    auto *catalogue = static_cast<FormB *>(window);
    catalogue->move(-catalogue->width(), catalogue->y());
    const QString chosen = catalogue->Combo1->currentText();
    const bool ask = l1->pageText().size() + l2->pageText().size() > 10
        && chosen != QStringLiteral("Веларион") && chosen.size() > 1 && m_catalogueWork >= 0;
    if (ask) {
        const MessageAnswer answer = Windows::the().platform().messageBox(nullptr,
            QStringLiteral("Настройка за следващо отваряне на произведението"),
            QStringLiteral("Желаете ли да запомня страницата на която затваряте произведението?"),
            MessageIcon::Question, MessageButtons::YesNo);
        if (answer == MessageAnswer::No)
            S2->setText(QStringLiteral("2"));
        // The record goes into the row of the work on show, wherever the catalogue stands now.
        catalogue->storeReadingState(m_catalogueWork, composeReadingState());
    }
    catalogue->Napred();
}

void Form1::Form_Unload()
{
    for (QTimer *timer : { Timer, TimerRevo, TimerN, Timer1, TimerSTR })
        timer->stop();
    // No converter, nor anything it started, outlives the program.
    endConversions();
    closeSequence();
    for (WindowName name : { WindowName::Catalogue, WindowName::Settings, WindowName::Splash, WindowName::Taskbar })
        Windows::the().unload(name);
}

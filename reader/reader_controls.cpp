/*
 * Builds the reader window's widgets and timers as children of the form, then places, stacks and
 * fills them from the layout, spread and state handed in. createControls() comes first, since it
 * sets the pointers that the other methods use. placeStageOne() gives the form its size, which
 * placeFrame() then reads, so the two run in that order. After that the methods only pass values
 * on to the widgets, and the timers' state tells whether a page turn is under way.
 */
#include "reader/reader_controls.h"

#include "app/picture_box.h"
#include "assets/asset_paths.h"
#include "reader/bar_runs.h"
#include "reader/display_pane.h"
#include "reader/rich_text_view.h"

#include <QPainter>
#include <QTimer>

namespace {

// The panes' first colour, and the pen of the lines in paintDesk(); colourPanes() replaces it on
// the panes only.
const QColor Page(255, 224, 192);

QPushButton *numberButton(QWidget *form, const char *name)
{
    auto *button = new QPushButton(form);
    button->setObjectName(QLatin1String(name));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    font.setBold(true);
    button->setFont(font);
    // Clicking a number leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

PictureBox *picture(const char *name, QLatin1String file, QWidget *parent, const QString &tip = {})
{
    auto *box = new PictureBox(QString(file), parent);
    box->setObjectName(QLatin1String(name));
    box->setToolTip(tip);
    return box;
}

RichTextView *field(QObject *form, const char *name)
{
    auto *view = new RichTextView(form);
    view->setObjectName(QLatin1String(name));
    return view;
}

DisplayPane *pane(QWidget *form, const char *name, QLatin1String cursor, QPoint hotspot)
{
    auto *p = new DisplayPane(form);
    p->setObjectName(QLatin1String(name));
    p->setPaneColour(Page);
    // The cursor goes on the viewport because that is the widget under the mouse in a scroll area.
    // The hotspot is the pixel of the image that counts as the pointer's position.
    p->viewport()->setCursor(QCursor(QPixmap(QString(cursor)), hotspot.x(), hotspot.y()));
    return p;
}

QTimer *timer(QObject *form, const char *name, int interval, bool running)
{
    auto *timer = new QTimer(form);
    timer->setObjectName(QLatin1String(name));
    timer->setInterval(interval);
    if (running)
        timer->start();
    return timer;
}

} // namespace

void ReaderControls::createControls(QWidget *form)
{
    form->setObjectName(QStringLiteral("Form1"));
    form->setWindowTitle(QStringLiteral("Веларион"));
    // A window of its own, not a tool window: the taskbar and the window switcher list it, so
    // the book can be found again once another program covers it.
    form->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    form->setWindowIcon(QIcon(QString(assets::ProgramIcon)));
    S2 = numberButton(form, "S2");
    S1 = numberButton(form, "S1");
    Prava = picture("Prava", assets::ReaderTopBarSegment, form);
    // B1 to B4 are children of Prava, and B6 and B7 of GD: they move and stack with that parent,
    // and their geometry is relative to it, not to the form.
    B4 = picture("B4", assets::ReaderSettingsButton, Prava, QStringLiteral("Настройки"));
    B3 = picture("B3", assets::ReaderOpenDocumentButton, Prava, QStringLiteral("Отваря файлове тип ***.doc"));
    B2 = picture("B2", assets::ReaderOpenTextButton, Prava, QStringLiteral("Отваря файлове тип ***.txt"));
    B1 = picture("B1", assets::ReaderCatalogueButton, Prava,
        QStringLiteral("Отваря базата от данни съдържаща записаните произведения"));
    DS = picture("DS", assets::ReaderSpineFoot, form);
    GS = picture("GS", assets::ReaderSpine, form);
    DD = picture("DD", assets::ReaderBottomRightBar, form);
    GD = picture("GD", assets::ReaderTopRightBar, form);
    B7 = picture("B7", assets::ReaderMinimiseButton, GD, QStringLiteral("Минимизира формата"));
    B6 = picture("B6", assets::ReaderCloseButton, GD, QStringLiteral("Затваря програмата"));
    GL = picture("GL", assets::ReaderTopLeftBar, form);
    DL = picture("DL", assets::ReaderBottomLeftBar, form);
    D = picture("D", assets::ReaderRightBar, form);
    L = picture("L", assets::ReaderLeftBar, form);
    m_barRuns = new BarRuns(form);

    // These six are left out of the stacking list and of the placing methods below.
    // showReadingFields() writes to all of them but text1.
    text1 = field(form, "text1");
    str = field(form, "str");
    text2 = field(form, "text2");
    Col1 = field(form, "Col1");
    siz1 = field(form, "siz1");
    fo1 = field(form, "fo1");
    l1 = pane(form, "l1", assets::ForwardCursor, assets::ForwardCursorHotspot);
    l2 = pane(form, "l2", assets::BackCursor, assets::BackCursorHotspot);

    // Only this timer runs from the start. Its timeouts come through the event loop, so a slot
    // connected before control returns there misses none.
    Timer = timer(form, "Timer", 100, true);
    TimerRevo = timer(form, "TimerRevo", 500, false);
    TimerN = timer(form, "TimerN", 100, false);
    Timer1 = timer(form, "Timer1", 100, false);
    TimerSTR = timer(form, "TimerSTR", 1000, false);

    const QList<QWidget *> topToBottom { S2, S1, Prava, DS, GS, DD, GD, GL, DL, D, L, m_barRuns, l1, l2 };
    // raise() lifts a widget above all its siblings, so the list is walked from its end: l2 is
    // raised first and ends lowest of these, S2 is raised last and ends on top.
    for (auto it = topToBottom.crbegin(); it != topToBottom.crend(); ++it)
        (*it)->raise();
}

void ReaderControls::placeStageOne(QWidget *form, const BookLayout &layout)
{
    form->setGeometry(toPixels(layout.window));
    l1->setGeometry(toPixels(layout.l1));
    l2->setGeometry(toPixels(layout.l2));
    S1->setGeometry(toPixels(layout.S1));
    S2->setGeometry(toPixels(layout.S2));
}

void ReaderControls::placeFrame(QWidget *form, const BookLayout &layout)
{
    const BookFrame &frame = layout.frame;
    const std::pair<PictureBox *, TwipRect> pieces[]
        = { { GL, frame.GL }, { DL, frame.DL }, { L, frame.L }, { D, frame.D }, { GD, frame.GD },
              { DD, frame.DD }, { GS, frame.GS }, { DS, frame.DS }, { Prava, frame.Prava }, { B1, frame.B1 },
              { B2, frame.B2 }, { B3, frame.B3 }, { B4, frame.B4 }, { B7, frame.B7 }, { B6, frame.B6 } };
    for (const auto &[piece, place] : pieces)
        piece->setGeometry(toPixels(place));
    // Each run is paired with the frame piece whose picture it is given, so the runs follow
    // whatever pictures the pieces hold.
    const std::pair<TwipRect, PictureBox *> runs[] = { { frame.topRun, GL }, { frame.bottomRun, DL },
        { frame.leftRun, L }, { frame.rightRun, D }, { frame.spineRun, GS } };
    // Covering the form from its origin lets the runs use the form's own coordinates. A form
    // resized later needs this method again.
    m_barRuns->setGeometry(form->rect());
    // The runs are added afresh on each call, so those of an earlier layout have to go first.
    m_barRuns->clearRuns();
    for (const auto &[run, piece] : runs)
        m_barRuns->addRun(toPixels(run), piece->pixmap());
}

void ReaderControls::paintDesk(QWidget *form, const QColor &desk, const BookLayout &layout)
{
    // Qt lets a painter draw on a widget only during that widget's paint event, so this must be
    // called from the form's.
    QPainter painter(form);
    painter.fillRect(form->rect(), desk);
    painter.setPen(QPen(Page, 1));
    for (const TwipLine &line : layout.lines)
        painter.drawLine(toPixels(line));
}

void ReaderControls::showSpread(const BookModel::Spread &spread)
{
    // A page taken leaves the other pane as it is, with no new layout.
    const struct {
        // The names run against the reading order: l2 is the left pane and l1 the right one.
        DisplayPane *pane;
        const QString &text;
        const SpanContext &context;
    } pages[] = { { l2, spread.left, spread.leftContext }, { l1, spread.right, spread.rightContext } };
    for (const auto &page : pages) {
        if (page.pane->pageText() != page.text)
            page.pane->setPageText(page.text, page.context);
    }
}

bool ReaderControls::isTurning() const
{
    // None of these three is started by createControls(), so a new form is not turning. Timer and
    // TimerRevo do not count: a timer added to the turn must be added here as well.
    return TimerN->isActive() || Timer1->isActive() || TimerSTR->isActive();
}

void ReaderControls::showNumbers(std::optional<int> rightPage)
{
    // With no page number given, the buttons keep the numbers they show.
    if (!rightPage)
        return;
    // S1 numbers the left page, the one in l2, and S2 the right page, in l1: for a right page of 4
    // they read 3 and 4.
    S1->setText(QString::number(*rightPage - 1));
    S2->setText(QString::number(*rightPage));
}

void ReaderControls::setPaneFormat(const PaneFormat &format)
{
    // Both panes get the same format, because pages are measured for a single one.
    l1->setFormat(format);
    l2->setFormat(format);
}

void ReaderControls::colourPanes(const QColor &colour)
{
    l1->setPaneColour(colour);
    l2->setPaneColour(colour);
}

void ReaderControls::showReadingFields(const ReadingState &state)
{
    str->setText(QString::number(state.page));
    fo1->setText(state.fontName);
    // QLocale() is the program's default locale, so the text may differ between systems; code that
    // parses this field needs the same locale.
    siz1->setText(formatFontSize(state.fontSize, QLocale()));
    // Both colours are written as plain decimal numbers, not as names or hexadecimal codes.
    Col1->setText(QString::number(state.paneColour));
    text2->setText(QString::number(state.windowColour));
}

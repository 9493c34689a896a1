#include "app/form2_taskbar_window.h"

#include "app/windows.h"
#include "app/x11_window_hints.h"
#include "assets/asset_paths.h"
#include "reader/twips.h"

#include <QCloseEvent>
#include <QIcon>
#include <QLabel>

namespace {

// Wholly left of the screen: only the taskbar entry is ever seen.
constexpr TwipRect ClientArea { -4935, 420, 3810, 1905 };
constexpr TwipRect Label1Place { 480, 960, 975, 615 };

} // namespace

Form2::Form2(QWidget *parent)
    : FormWindow(parent)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QStringLiteral("Българска класика"));
    setWindowIcon(QIcon(QString(assets::TaskbarIcon)));
    createControls();
    placeControls();
}

void Form2::createControls()
{
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
}

void Form2::placeControls()
{
    setGeometry(toPixels(ClientArea));
    Label1->setGeometry(toPixels(Label1Place));
}

void Form2::Form_Load()
{
    RestoreToggle = 1;
    showToggle();
}

void Form2::standIn()
{
    if (x11hints::windowManagerRuns())
        showMinimized();
    else
        show();
}

void Form2::showToggle() { Label1->setText(QString::number(RestoreToggle)); }

FormWindow *Form2::hiddenReader() const
{
    FormWindow *reader = Windows::the().window(WindowName::Reader);
    return reader && !reader->isVisible() ? reader : nullptr;
}

void Form2::bringBack(FormWindow *reader)
{
    reader->bringForward();
    hide();
}

void Form2::bringReaderBack()
{
    if (FormWindow *reader = hiddenReader())
        bringBack(reader);
}

void Form2::Form_Resize()
{
    showToggle();
    if (FormWindow *reader = hiddenReader()) {
        bringBack(reader);
        RestoreToggle = static_cast<qint16>(-RestoreToggle);
    }
}

void Form2::Form_GotFocus()
{
    // A minimised window holds no focus. Showing a minimised Form2 activates it on some platforms
    // before the user has touched it; acting on that would undo the reader's hide at once.
    if (isMinimized() || RestoreToggle != -1 || !hiddenReader())
        return;
    RestoreToggle = 1;
    showToggle();
    setWindowState(windowState() | Qt::WindowMinimized);
}

bool Form2::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        Form_GotFocus();
    return FormWindow::event(event);
}

void Form2::changeEvent(QEvent *event)
{
    // Minimising and restoring change the window's size as the user sees it, even where the
    // platform reports no new geometry.
    if (event->type() == QEvent::WindowStateChange)
        Form_Resize();
    FormWindow::changeEvent(event);
}

void Form2::resizeEvent(QResizeEvent *event)
{
    Form_Resize();
    FormWindow::resizeEvent(event);
}

void Form2::closeEvent(QCloseEvent *event)
{
    // The entry is the hidden reader's only way back; closing it brings the reader back instead of
    // leaving a program with no window at all.
    if (FormWindow *reader = hiddenReader()) {
        event->ignore();
        bringBack(reader);
        return;
    }
    FormWindow::closeEvent(event);
}

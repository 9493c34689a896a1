#include "relauncher/revo_window.h"

#include "app/x11_window_hints.h"
#include "assets/asset_paths.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QProcess>
#include <QRadialGradient>
#include <QScreen>
#include <QTextLayout>
#include <QTimer>
#include <QtMath>
#include <algorithm>
#include <cstdio>

namespace {

#ifdef Q_OS_WIN
constexpr QLatin1String VelarionFileName { "VELARION.exe" };
#else
constexpr QLatin1String VelarionFileName { "VELARION" };
#endif

constexpr int StartDelayMs = 3000;
// Long enough to read the failure twice over; then REVO ends without anyone having to act.
constexpr int FailureShownMs = 8000;

// The window's client area is 5295 x 2325 twips; the notice picture is five pixels larger each way.
constexpr int TwipsPerPixel = 15;
constexpr QSize ClientSize { 5295 / TwipsPerPixel, 2325 / TwipsPerPixel };

// The failure is drawn in the notice's own colours, so it reads as the same program speaking.
const QColor GroundCentre(255, 250, 150);
const QColor GroundEdge(255, 226, 64);
const QColor FrameColour(190, 120, 0);
const QColor TitleColour(210, 0, 0);
const QColor TextColour(0, 40, 200);
constexpr int FailureMargin = 18;
constexpr int FailureGap = 8;

QFont pixelFont(int pixels, bool bold)
{
    QFont font = QGuiApplication::font();
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QFont failureTitleFont() { return pixelFont(16, true); }
QFont failureTextFont() { return pixelFont(13, true); }

// Lays text out centred in a column of the given width, breaking a long path anywhere if it must,
// and draws it when a painter is given. Returns the height it takes.
qreal layOutCentred(
    QPainter *painter, const QString &text, const QFont &font, const QPointF &topLeft, qreal width)
{
    QString lines = text;
    lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(lines, font);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    if (painter)
        layout.draw(painter, topLeft);
    return height;
}

const QString &closingNote()
{
    static const QString note = QStringLiteral("Този прозорец ще се затвори сам след няколко секунди.");
    return note;
}

} // namespace

REVO::REVO(QWidget *parent)
    : QWidget(parent)
    , Timer1(new QTimer(this))
    , m_failureTimer(new QTimer(this))
{
    createControls();
    placeWindow();
    connectHandlers();
    // The three seconds count from REVO's own start, not from the end of the VELARION that started it.
    Timer1->start();
}

void REVO::createControls()
{
    setObjectName(QStringLiteral("REVO"));
    setWindowTitle(QStringLiteral("Разархивиране на ВЕЛАРИОНА"));
    // A borderless tool window has no title bar and no taskbar entry.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    QIcon icon;
    icon.addFile(assets::RevoIcon32, assets::LargeIconSize);
    icon.addFile(assets::RevoIcon16, assets::SmallIconSize);
    setWindowIcon(icon);
    m_notice = QPixmap(assets::RevoNotice);

    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(StartDelayMs);
    m_failureTimer->setSingleShot(true);
    m_failureTimer->setInterval(FailureShownMs);
}

void REVO::placeWindow()
{
    setFixedSize(ClientSize);
    centreOnScreen();
}

void REVO::connectHandlers()
{
    connect(Timer1, &QTimer::timeout, this, &REVO::Timer1_Timer);
    connect(m_failureTimer, &QTimer::timeout, this, &QWidget::close);
}

void REVO::centreOnScreen()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame(QPoint(), size());
    frame.moveCenter(screen->geometry().center());
    move(frame.topLeft());
}

void REVO::Timer1_Timer()
{
    Timer1->stop();
    // Joined by QDir, so a program folder at the root gives one separator, not two.
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(VelarionFileName);
    if (!QProcess::startDetached(path, {})) {
        showStartFailure(path);
        return;
    }
    close();
}

void REVO::showStartFailure(const QString &path)
{
    m_exitCode = StartFailed;
    m_failureTitle = QStringLiteral("ВЕЛАРИОН не може да бъде стартиран.");
    m_failureText = QFileInfo::exists(path)
        ? QStringLiteral("Файлът не може да бъде стартиран:\n%1").arg(QDir::toNativeSeparators(path))
        : QStringLiteral("Липсва файлът:\n%1").arg(QDir::toNativeSeparators(path));
    // Also for whoever started REVO from a terminal.
    std::fprintf(stderr, "%s\n%s\n", qPrintable(m_failureTitle), qPrintable(m_failureText));

    // A long path wraps; the window grows downwards to hold it, and stays centred.
    const qreal width = ClientSize.width() - 2 * FailureMargin;
    const qreal needed = 2 * FailureMargin + 2 * FailureGap
        + layOutCentred(nullptr, m_failureTitle, failureTitleFont(), {}, width)
        + layOutCentred(nullptr, m_failureText, failureTextFont(), {}, width)
        + layOutCentred(nullptr, closingNote(), failureTextFont(), {}, width);
    int height = std::max(ClientSize.height(), qCeil(needed));
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        height = std::min(height, screen->availableGeometry().height());
    setFixedSize(ClientSize.width(), height);
    centreOnScreen();
    update();
    m_failureTimer->start();
}

void REVO::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_failureTitle.isEmpty()) {
        painter.drawPixmap(0, 0, m_notice);
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = rect();
    QRadialGradient ground(area.center(), area.width() * 0.62);
    ground.setColorAt(0, GroundCentre);
    ground.setColorAt(1, GroundEdge);
    painter.fillRect(area, ground);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(FrameColour, 2));
    painter.drawRect(area.adjusted(4, 4, -4, -4));
    painter.setPen(QPen(FrameColour, 1));
    painter.drawRect(area.adjusted(8.5, 8.5, -8.5, -8.5));

    const qreal width = area.width() - 2 * FailureMargin;
    qreal top = FailureMargin;
    painter.setPen(TitleColour);
    top += layOutCentred(&painter, m_failureTitle, failureTitleFont(), { FailureMargin, top }, width)
        + FailureGap;
    painter.setPen(TextColour);
    top += layOutCentred(&painter, m_failureText, failureTextFont(), { FailureMargin, top }, width)
        + FailureGap;
    layOutCentred(&painter, closingNote(), failureTextFont(), { FailureMargin, top }, width);
}

void REVO::showEvent(QShowEvent *event)
{
    x11hints::keepOutOfTaskbar(this);
    QWidget::showEvent(event);
}

void REVO::closeEvent(QCloseEvent *event)
{
    // Closed before the timer fired (by the window system): end without starting anything.
    Timer1->stop();
    m_failureTimer->stop();
    event->accept();
    emit ended(m_exitCode);
}

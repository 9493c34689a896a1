/*
 * Prepares the surroundings of a window test and drives or reads its widgets. reset() registers
 * the scripted platform with the shared window registry, so it comes before startReader(), which
 * fetches the reader from that registry; unloadWindows() ends the round.
 */
#include "program_folder.h"

#include "app/windows.h"
#include "helper_check.h"
#include "reader/display_pane.h"
#include "reader/form1_reader_window.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

void ProgramFolder::reset()
{
    m_dir = std::make_unique<QTemporaryDir>();
    // Assigning in place clears old answers and records but keeps the object's address; the paths
    // are set afterwards because this wipes them.
    platform = ScriptedPlatform();
    platform.folder = m_dir->path();
    platform.executables = platform.folder;
    m_runtime = std::make_unique<QTemporaryDir>();
    platform.runtime = m_runtime->path();
    Windows::the().setPlatform(&platform);
}

void ProgramFolder::unloadWindows()
{
    Windows::the().unloadAll();
    // Carries out pending deleteLater() calls now, so no old widget lingers into the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString ProgramFolder::writeFile(const QString &name, const QByteArray &bytes) const
{
    QFile file(filePath(name));
    // A short write fails the case too, yet the path is still returned.
    HELPER_VERIFY2(
        file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size(), "cannot write a test file");
    return file.fileName();
}

QStringList comboEntries(const QComboBox *combo)
{
    QStringList list;
    for (int i = 0; i < combo->count(); ++i)
        list << combo->itemText(i);
    return list;
}

void wheelNotch(QWidget *widget)
{
    const QPointF centre = QRectF(widget->rect()).center();
    // The pixel delta is empty and the angle delta is one negative step, which means downwards.
    QWheelEvent notch(centre, widget->mapToGlobal(centre), QPoint(),
        QPoint(0, -QWheelEvent::DefaultDeltasPerStep), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
        false);
    QCoreApplication::sendEvent(widget, &notch);
}

QString numberedTale(int paragraphs)
{
    QStringList lines;
    for (int i = 1; i <= paragraphs; ++i)
        lines << QStringLiteral(
            "%1. Имало едно време един беден човек, който живеел в малка къщурка накрай "
            "селото и всеки ден ходел в гората за дърва, а вечер разказвал приказки на децата.")
                     .arg(i);
    return lines.join(QLatin1Char('\n'));
}

QString spreadOnShow(const Form1 &reader)
{
    // The numbers run S1 then S2, but the texts l2 then l1: "1-2:" is followed by l2's page, "|"
    // and l1's.
    return reader.S1->text() + QLatin1Char('-') + reader.S2->text() + QLatin1Char(':') + reader.l2->pageText()
        + QLatin1Char('|') + reader.l1->pageText();
}

Form1 &startReader()
{
    Form1 &reader = Windows::the().form1();
    // qWaitFor keeps handling events, so the timer can fire; after 2000 ms the case fails but the
    // reader is still returned.
    HELPER_VERIFY2(QTest::qWaitFor([&] { return !reader.Timer->isActive(); }, 2000),
        "the reader did not finish its layout");
    return reader;
}

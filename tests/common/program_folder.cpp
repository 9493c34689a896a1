#include "program_folder.h"

#include "app/windows.h"
#include "reader/form1_reader_window.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QTest>
#include <QTimer>

void ProgramFolder::reset()
{
    m_dir = std::make_unique<QTemporaryDir>();
    platform = ScriptedPlatform();
    platform.folder = m_dir->path();
    Windows::the().setPlatform(&platform);
}

void ProgramFolder::unloadWindows()
{
    Windows::the().unloadAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString ProgramFolder::writeFile(const QString &name, const QByteArray &bytes) const
{
    QFile file(filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write a test file");
    return file.fileName();
}

QStringList comboEntries(const QComboBox *combo)
{
    QStringList list;
    for (int i = 0; i < combo->count(); ++i)
        list << combo->itemText(i);
    return list;
}

Form1 &startReader()
{
    Form1 &reader = Windows::the().form1();
    if (!QTest::qWaitFor([&] { return !reader.Timer->isActive(); }, 2000))
        qFatal("the reader did not finish its layout");
    return reader;
}

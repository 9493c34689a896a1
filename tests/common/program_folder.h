#pragma once

#include "scripted_platform.h"

#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class Form1;
class QComboBox;
class QWidget;

// What every window test stands on: a fresh, empty program folder answered for by a scripted
// platform, registered with the window registry; and every window unloaded after the test.
class ProgramFolder {
public:
    ScriptedPlatform platform;

    void reset(); // call in init()
    static void unloadWindows(); // call in cleanup()

    QString path() const { return m_dir->path(); }
    QString filePath(const QString &name) const { return m_dir->filePath(name); }
    QString catalogue() const { return filePath(QStringLiteral("BAZA.mdb")); }
    // Writes a file into the folder and gives its path.
    QString writeFile(const QString &name, const QByteArray &bytes) const;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QTemporaryDir> m_runtime;
};

QStringList comboEntries(const QComboBox *combo);
// One notch of the mouse wheel over the middle of a widget (downwards: towards the later entries).
void wheelNotch(QWidget *widget);

// A Bulgarian text of numbered paragraphs, several pages long; paragraph 1 starts "1. Имало".
QString numberedTale(int paragraphs);

// What the reader shows: both page numbers and both pages, in one comparable text.
QString spreadOnShow(const Form1 &reader);

// The reader once both layout stages have run, with the catalogue in front.
Form1 &startReader();

#include "app/program_folder_setup.h"

#include "catalogue/catalogue_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace programfolder {

namespace {

    // A copy appears under its own name whole or not at all: a start killed while copying leaves
    // only the temporary file, which the next start replaces.
    // Two first starts at once may race for the same file; the one that finds it made by the other
    // has what it wanted.
    bool copyWhole(const QString &from, const QString &to)
    {
        const QString partial = to + QStringLiteral(".part");
        QFile::remove(partial);
        if (!QFile::copy(from, partial))
            return QFileInfo::exists(to);
        if (!QFile::rename(partial, to)) {
            QFile::remove(partial);
            return QFileInfo::exists(to);
        }
        return true;
    }

} // namespace

QString dataHome(const QString &xdgDataHome, const QString &home)
{
    if (!xdgDataHome.isEmpty() && QDir::isAbsolutePath(xdgDataHome))
        return QDir::cleanPath(xdgDataHome);
    return QDir(home).filePath(QStringLiteral(".local/share"));
}

QString installedDemoFolder(const QString &executableFolder)
{
    return QDir::cleanPath(QDir(executableFolder).filePath(QStringLiteral("../../share/velarion/demo")));
}

Choice choose(const QString &executableFolder, const QString &dataHome)
{
    if (QFileInfo::exists(QDir(executableFolder).filePath(CatalogueFileName)))
        return { executableFolder, {} };
    const QString demo = installedDemoFolder(executableFolder);
    if (QFileInfo(QDir(demo).filePath(CatalogueFileName)).isFile())
        return { QDir(dataHome).filePath(QStringLiteral("velarion")), demo };
    // A missing catalogue is reported by the catalogue window, in the executable's folder.
    return { executableFolder, {} };
}

QStringList filesToCopy(const QString &demo, const QString &folder)
{
    const QDir target(folder);
    if (QFileInfo::exists(target.filePath(CatalogueFileName)))
        return {};
    QStringList names;
    const QStringList works = QDir(demo).entryList({ QStringLiteral("*.txt") }, QDir::Files, QDir::Name);
    for (const QString &name : works) {
        if (!QFileInfo::exists(target.filePath(name)))
            names << name;
    }
    names << CatalogueFileName;
    return names;
}

QString prepare(const Choice &choice)
{
    if (choice.demo.isEmpty())
        return {};
    if (!QDir().mkpath(choice.folder) || !QFileInfo(choice.folder).isDir())
        return QStringLiteral("Папката на програмата %1 не може да бъде създадена.").arg(choice.folder);
    const QDir demo(choice.demo);
    const QDir folder(choice.folder);
    for (const QString &name : filesToCopy(choice.demo, choice.folder)) {
        if (!copyWhole(demo.filePath(name), folder.filePath(name)))
            return QStringLiteral("Файлът %1 не може да бъде копиран в папката на програмата %2.")
                .arg(demo.filePath(name), choice.folder);
    }
    return {};
}

} // namespace programfolder

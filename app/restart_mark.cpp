#include "app/restart_mark.h"

#include "app/program_folder_key.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace restartmark {

QString markPath(const QString &programFolder)
{
    return QDir(QDir::tempPath())
        .filePath(QStringLiteral("velarion-restart-%1").arg(programFolderKey(programFolder)));
}

bool record(const QString &programFolder, const QDateTime &now)
{
    QSaveFile file(markPath(programFolder));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QByteArray::number(now.toMSecsSinceEpoch()));
    return file.commit();
}

bool takeRecent(const QString &programFolder, const QDateTime &now)
{
    QFile file(markPath(programFolder));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bool ok = false;
    const qint64 at = file.readAll().trimmed().toLongLong(&ok);
    file.close();
    file.remove();
    const qint64 age = now.toMSecsSinceEpoch() - at;
    return ok && age >= 0 && age < qint64(WindowSeconds) * 1000;
}

} // namespace restartmark

/*
 * Hashes the folder's canonical path, which Qt can resolve only while the folder exists, and keeps
 * the first 16 hex digits.
 */
#include "app/program_folder_key.h"

#include <QCryptographicHash>
#include <QDir>

QString programFolderKey(const QString &programFolder)
{
    const QByteArray folder = QDir(programFolder).canonicalPath().toUtf8();
    return QString::fromLatin1(QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex().left(16));
}

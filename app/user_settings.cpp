#include "app/user_settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <cerrno>
#include <unistd.h>

namespace usersettings {

namespace {

    const QString BookTypographyKey = QStringLiteral("bookTypography");

    QString quoted(const QString &path) { return QStringLiteral("„%1“").arg(QDir::toNativeSeparators(path)); }

    // The nearest folder on the way to `path` that exists: where the settings' folder would be made.
    QString nearestExisting(const QString &path)
    {
        QString existing = QFileInfo(path).absolutePath();
        while (!QFileInfo::exists(existing) && !QDir(existing).isRoot())
            existing = QFileInfo(existing).absolutePath();
        return existing;
    }

    // The settings are written whole beside the file and then put in its place, so the folder must
    // take new files and an existing file must be writable. QSettings says only that the write
    // failed; the reason is found by asking the system the same questions.
    QString whyNotWritten(const QString &file)
    {
        const QFileInfo info(file);
        if (info.isDir())
            return QStringLiteral("на мястото на файла има папка");
        if (info.exists() && !info.isFile())
            return QStringLiteral("на мястото на файла има нещо, което не е файл");
        const QString folder = nearestExisting(file);
        if (!QFileInfo(folder).isDir())
            return QStringLiteral("%1 е файл, а не папка").arg(quoted(folder));
        if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0) {
            switch (errno) {
            case EROFS: return QStringLiteral("папката %1 е само за четене").arg(quoted(folder));
            case EACCES:
            case EPERM: return QStringLiteral("нямате право да пишете в папката %1").arg(quoted(folder));
            default:
                return QStringLiteral("папката %1 не може да бъде променена (%2)")
                    .arg(quoted(folder), qt_error_string(errno));
            }
        }
        if (info.exists() && ::access(QFile::encodeName(file).constData(), W_OK) != 0)
            return QStringLiteral("нямате право да променяте файла");
        return QStringLiteral("записът не успя");
    }

} // namespace

QString defaultFile()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Velarion.conf"));
}

QString SaveFailure::message() const
{
    return QStringLiteral("Изборът на книжен набор не може да бъде запазен в %1: %2. "
                          "Той ще важи само докато програмата работи.")
        .arg(quoted(file), reason);
}

bool bookTypography(const QString &file)
{
    const QSettings settings(file, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return true;
    // Only the word the program writes turns it off: "0", "no" or a typo never do.
    return settings.value(BookTypographyKey).toString() != QLatin1String("false");
}

std::optional<SaveFailure> setBookTypography(const QString &file, bool on)
{
    QSettings settings(file, QSettings::IniFormat);
    settings.setValue(BookTypographyKey, on ? QStringLiteral("true") : QStringLiteral("false"));
    settings.sync();
    if (settings.status() == QSettings::NoError)
        return std::nullopt;
    return SaveFailure { file, whyNotWritten(file) };
}

} // namespace usersettings

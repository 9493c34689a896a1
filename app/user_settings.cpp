#include "app/user_settings.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

namespace usersettings {

namespace {

    const QString BookTypographyKey = QStringLiteral("bookTypography");

} // namespace

QString defaultFile()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Velarion.conf"));
}

bool bookTypography(const QString &file)
{
    const QSettings settings(file, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return true;
    // Only the word the program writes turns it off: "0", "no" or a typo never do.
    return settings.value(BookTypographyKey).toString() != QLatin1String("false");
}

bool setBookTypography(const QString &file, bool on)
{
    QSettings settings(file, QSettings::IniFormat);
    settings.setValue(BookTypographyKey, on ? QStringLiteral("true") : QStringLiteral("false"));
    settings.sync();
    return settings.status() == QSettings::NoError;
}

} // namespace usersettings

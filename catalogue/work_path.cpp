#include "catalogue/work_path.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <algorithm>
#include <sys/stat.h>

namespace {

constexpr int MaximumTitleLength = 200;
// A file name's limit (NAME_MAX) less ".txt" and the ".XXXXXX" of QSaveFile's temporary file.
constexpr int MaximumTitleBytes = 255 - 4 - 7;

bool isReservedDeviceName(const QString &title)
{
    // Names that Windows keeps for devices, with or without an extension; the works'
    // folder may be shared with that system.
    static const QStringList reserved { QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
        QStringLiteral("NUL"), QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3"),
        QStringLiteral("COM4"), QStringLiteral("COM5"), QStringLiteral("COM6"), QStringLiteral("COM7"),
        QStringLiteral("COM8"), QStringLiteral("COM9"), QStringLiteral("LPT1"), QStringLiteral("LPT2"),
        QStringLiteral("LPT3"), QStringLiteral("LPT4"), QStringLiteral("LPT5"), QStringLiteral("LPT6"),
        QStringLiteral("LPT7"), QStringLiteral("LPT8"), QStringLiteral("LPT9") };
    const QString stem = title.section(QLatin1Char('.'), 0, 0).trimmed();
    return reserved.contains(stem, Qt::CaseInsensitive);
}

} // namespace

bool titleFitsAFileName(const QString &title)
{
    return title.size() <= MaximumTitleLength && title.toUtf8().size() <= MaximumTitleBytes;
}

int maximumTitleLetters(int bytesPerLetter)
{
    return std::min(MaximumTitleLength, MaximumTitleBytes / bytesPerLetter);
}

bool isUsableTitle(const QString &title)
{
    if (title.isEmpty() || !titleFitsAFileName(title))
        return false;
    if (title == QLatin1String(".") || title == QLatin1String(".."))
        return false;
    for (const QChar c : title) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return false;
    }
    return !isReservedDeviceName(title);
}

std::optional<QString> workPath(const QString &programFolder, const QString &title)
{
    // Joined by hand: QDir::filePath() gives back a name that it takes for absolute as it is, and
    // to Qt ":x.txt" is a resource. A folder that is not plainly absolute would tie the path to
    // the working folder or to the resources.
    if (!isUsableTitle(title) || !programFolder.startsWith(QLatin1Char('/')))
        return std::nullopt;
    QString folder = QDir::cleanPath(programFolder);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + title + QStringLiteral(".txt");
}

bool mayWriteWorkFile(const QString &path)
{
    struct stat status { };
    // Not the link's target but the name itself. Any other failure to look (no permission) is the
    // write's to report, with its own reason.
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return true;
    return S_ISREG(status.st_mode);
}

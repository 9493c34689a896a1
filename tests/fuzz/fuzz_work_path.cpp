// A work's title comes from the catalogue, which another program may have written, and from what
// the user types. Whatever it holds, the work's path is a file directly inside the program folder:
// absolute, clean (no "." or ".." step), never a resource, never leaning on the working folder.
// An input with a byte 0x01 names the program folder before it and the title after it; any other
// input is a title for each of a few folders.
#include "fuzz_check.h"

#include "catalogue/work_path.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>

namespace {

void check(const QString &folder, const QString &title)
{
    const auto path = workPath(folder, title);
    if (!path)
        return;
    fuzzRequire(folder.startsWith(QLatin1Char('/')), "only an absolute folder gives a path");
    fuzzRequire(isUsableTitle(title), "only a usable title gives a path");
    fuzzRequire(path->startsWith(QLatin1Char('/')), "the path is absolute, never a resource");
    fuzzRequire(
        QDir::cleanPath(*path) == *path, "the path is clean: no \".\" or \"..\" step, no doubled slash");
    const QFileInfo info(*path);
    fuzzRequire(info.absoluteFilePath() == *path, "the path does not depend on the working folder");
    fuzzRequire(
        info.absolutePath() == QDir::cleanPath(folder), "the file stands directly in the program folder");
    fuzzRequire(info.fileName() == title + QStringLiteral(".txt"), "the file is named by the whole title");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype split = input.indexOf('\x01');
    if (split >= 0) {
        // A folder comes from the system (the executable's folder, the data home), which cannot
        // name one with a NUL byte in it.
        const QByteArray folder = input.left(split);
        if (!folder.contains('\0'))
            check(QString::fromUtf8(folder), QString::fromUtf8(input.mid(split + 1)));
        return 0;
    }
    const QString title = QString::fromUtf8(input);
    for (const char *folder : { "/program", "/home/читател/.local/share/velarion/", "/", "//a/./b/../c//" })
        check(QString::fromUtf8(folder), title);
    return 0;
}

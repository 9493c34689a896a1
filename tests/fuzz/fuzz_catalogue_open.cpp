// A catalogue file may come from anywhere: a damaged copy, or one crafted to do harm. Opening it
// and reading every row never crashes or hangs, a refusal always says why, and the file is left
// exactly as it was.
#include "fuzz_check.h"

#include "catalogue/catalogue_store.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(CatalogueFileName);
    // A journal left by an earlier input would be rolled back into this one.
    for (const char *suffix : { "", "-journal", "-wal", "-shm" })
        QFile::remove(path + QLatin1String(suffix));
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    {
        QFile file(path);
        fuzzRequire(
            file.open(QIODevice::WriteOnly) && file.write(input) == input.size(), "the input is written");
    }

    {
        auto opened = CatalogueStore::open(path);
        if (opened.store) {
            CatalogueStore &store = *opened.store;
            int walked = 0;
            for (store.MoveFirst(); !store.isEOF(); store.MoveNext()) {
                fuzzRequire(
                    store.currentEntry() == store.row(walked), "the cursor reads the row it stands on");
                fuzzRequire(store.indexOfId(store.rowId(walked)) == walked, "a row is found by its key");
                ++walked;
            }
            fuzzRequire(walked == store.rowCount(), "the walk meets every row once");
        } else {
            fuzzRequire(opened.error.has_value() && !opened.error->message().isEmpty(), "a refusal says why");
        }
    }
    fuzzRequire(readAll(path) == input, "opening and reading leaves the file as it was");
    return 0;
}

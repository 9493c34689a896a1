/*
 * Times the catalogue window on a generated catalogue. The rows are first written through
 * CatalogueStore into a temporary folder, which a QtPlatform then hands to the shared Windows
 * object. Three steps are timed apart on the one form: getting it, Spisak(), and Combo2_Click()
 * with an entry chosen. The figures are read from the form's own lists and store, so they must be
 * taken before the windows are unloaded.
 */
#include "bench/catalogue_bench.h"

#include "app/qt_platform.h"
#include "app/windows.h"
#include "bench/bench_support.h"
#include "catalogue/catalogue_store.h"
#include "catalogue/formb_catalogue_window.h"

#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

bool buildCatalogue(const QString &path, int rows, int authors)
{
    auto created = CatalogueStore::create(path);
    if (!created.store)
        return false;
    const int perAuthor = std::max(1, rows / std::max(1, authors));
    for (int i = 0; i < rows; ++i) {
        created.store->AddNew();
        created.store->setField(CatalogueField::Name, QStringLiteral("Произведение %1").arg(i + 1));
        // Rows left over by the division go to the last author: 5000 rows and 400 authors give
        // runs of 12, and the last run has 212.
        created.store->setField(
            CatalogueField::Number, QStringLiteral("Автор %1").arg(std::min(i / perAuthor, authors - 1) + 1));
        created.store->setField(
            CatalogueField::Avtor, QStringLiteral("%1/Arial/14.25/12640511/8438015").arg(i % 300));
        if (!created.store->Update())
            return false;
    }
    // A catalogue that has been opened before ends with its blank row.
    created.store->AddNew();
    return created.store->Update();
}

} // namespace

int runCatalogueBench(const QStringList &args)
{
    const int rows = flagValue(args, QStringLiteral("--rows"), QStringLiteral("5000")).toInt();
    const int authors = flagValue(args, QStringLiteral("--authors"), QStringLiteral("400")).toInt();
    QTemporaryDir dir;
    // Text that is no number becomes 0 and is refused here, before anything is built.
    if (rows < 1 || authors < 1
        || !buildCatalogue(QDir(dir.path()).filePath(QStringLiteral("BAZA.mdb")), rows, authors)) {
        QTextStream(stderr) << "cannot build the catalogue\n";
        return 1;
    }
    QtPlatform platform(dir.path(), dir.path());
    Windows::the().setPlatform(&platform);

    QElapsedTimer timer;
    timer.start();
    FormB &form = Windows::the().formB();
    const double loadMs = elapsedMs(timer);

    timer.restart();
    form.Spisak();
    const double spisakMs = elapsedMs(timer);

    // An entry from the middle of the list, and never entry 0: 401 entries give 200.
    const int author = std::max(1, form.Combo2->count() / 2);
    form.Combo2->setCurrentIndex(author);
    timer.restart();
    form.Combo2_Click();
    const double spisakAvMs = elapsedMs(timer);

    // Untimed; works_listed below is counted with entry 0 chosen again.
    form.Combo2->setCurrentIndex(0);
    form.Combo2_Click();

    printFigures({
        { QStringLiteral("rows"), rows },
        { QStringLiteral("authors"), form.Combo2->count() - 1 },
        { QStringLiteral("load_ms"), loadMs },
        { QStringLiteral("spisak_ms"), spisakMs },
        { QStringLiteral("spisakav_ms"), spisakAvMs },
        { QStringLiteral("works_listed"), form.Combo1->count() },
        { QStringLiteral("rows_written_by_walks"), form.store()->writeCount() },
    });
    // The platform and the folder are locals, so the windows must go before this function returns.
    Windows::the().unloadAll();
    return 0;
}

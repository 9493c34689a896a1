// velarion-make-catalogue BAZA.mdb ROWS.tsv: makes a new catalogue file from rows of
// title, author and reading state separated by tabs, one row a line, in that order.
#include "catalogue/catalogue_store.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

// Turns each non-empty line into one row by AddNew, three setField calls and Update, in that
// order. The first failure ends the run with status 1 and a message on stderr; a wrong argument
// count gives 2.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() != 3) {
        err << "usage: velarion-make-catalogue BAZA.mdb ROWS.tsv\n";
        return 2;
    }
    // Opened before the catalogue is created, so an unreadable rows file stops the run with no new
    // catalogue made.
    QFile rows(args[2]);
    if (!rows.open(QIODevice::ReadOnly | QIODevice::Text)) {
        err << args[2] << ": " << rows.errorString() << "\n";
        return 1;
    }
    auto created = CatalogueStore::create(args[1]);
    if (!created.store) {
        err << created.error->message() << "\n";
        return 1;
    }
    QTextStream in(&rows);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.isEmpty())
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        created.store->AddNew();
        // value() gives an empty string past the list's end: a line with two fields stores an
        // empty Avtor, and a fourth field is ignored.
        created.store->setField(CatalogueField::Name, fields.value(0));
        created.store->setField(CatalogueField::Number, fields.value(1));
        created.store->setField(CatalogueField::Avtor, fields.value(2));
        if (!created.store->Update()) {
            err << args[1] << ": " << created.store->lastError() << "\n";
            return 1;
        }
    }
    return 0;
}

// velarion-bench: timings of the program's costly paths, printed as one JSON line at the end.
//   velarion-bench catalogue --rows N --authors M
//   velarion-bench paginate FILE --screen WxH --font NAME --size PT [--pages N|all] [--verify]
//                  [--typography book|plain]
//   velarion-bench hyphenate FILE
#include "app/font_substitutes.h"
#include "app/memory_tuning.h"
#include "bench/catalogue_bench.h"
#include "bench/hyphenation_bench.h"
#include "bench/paginate_bench.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    keepLayoutMemory();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    installFontSubstitutes();
    const QStringList args = app.arguments();
    const QString command = args.value(1);
    if (command == QLatin1String("catalogue"))
        return runCatalogueBench(args.mid(2));
    if (command == QLatin1String("paginate"))
        return runPaginateBench(args.mid(2));
    if (command == QLatin1String("hyphenate"))
        return runHyphenationBench(args.mid(2));
    QTextStream(stderr) << "usage: velarion-bench catalogue --rows N --authors M\n"
                           "       velarion-bench paginate FILE --screen WxH --font NAME --size PT "
                           "[--pages N|all] [--verify] [--typography book|plain]\n"
                           "       velarion-bench hyphenate FILE\n";
    return 2;
}

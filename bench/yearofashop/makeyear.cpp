// year_of_a_shop <folder>: makes the database of a year of a busy shop in
// the folder, replacing what is there (see yearofashop.h). Point the benches
// at it with RERODADU_YEAR=<folder>.

#include "app/heaptuning.h"
#include "bench/yearofashop/yearofashop.h"

#include <QApplication>

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    keepFreedMemoryForReuse();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2) {
        std::fprintf(stderr, "usage: year_of_a_shop <folder>\n");
        return 2;
    }
    try {
        makeYearOfAShop(arguments[1], [](const QString& line) { std::fprintf(stderr, "%s\n", qPrintable(line)); });
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}

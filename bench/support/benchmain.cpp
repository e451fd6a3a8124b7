// The one main of the benches: the heap kept as the program keeps it, and an
// offscreen application for the benches that lay out text or open windows.
#include "app/heaptuning.h"

#include <benchmark/benchmark.h>
#include <QApplication>

int main(int argc, char** argv) {
    keepFreedMemoryForReuse();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

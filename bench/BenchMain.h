#pragma once

#include "foundation/integration/BelvixIntegration.h"
#include "kit/core/Debug.h"

#include <QApplication>
#include <QCoreApplication>

#include <benchmark/benchmark.h>

// The main of a benchmark program whose code needs Qt's event loop: the app's integration, a
// QCoreApplication, no debug lines, then the benchmarks named on the command line.
//
//   int main(int argc, char **argv) { return runBenchmarksWithCoreApplication(argc, argv); }
//
// runBenchmarksWithApplication() does the same with a QApplication, for benchmarks that lay out
// and draw pages (offscreen unless QT_QPA_PLATFORM says otherwise).
template <class App = QCoreApplication>
inline int runBenchmarksWithCoreApplication(int argc, char **argv)
{
    registerBelvixIntegration();
    App app(argc, argv);
    kit::setDebugEnabled(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

inline int runBenchmarksWithApplication(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    return runBenchmarksWithCoreApplication<QApplication>(argc, argv);
}

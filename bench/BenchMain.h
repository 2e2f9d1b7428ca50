#pragma once

#include "foundation/integration/BelvixIntegration.h"
#include "kit/core/Debug.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

// The main of a benchmark program whose code needs Qt's event loop: the app's integration, a
// QCoreApplication, no debug lines, then the benchmarks named on the command line.
//
//   int main(int argc, char **argv) { return runBenchmarksWithCoreApplication(argc, argv); }
inline int runBenchmarksWithCoreApplication(int argc, char **argv)
{
    registerBelvixIntegration();
    QCoreApplication app(argc, argv);
    kit::setDebugEnabled(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

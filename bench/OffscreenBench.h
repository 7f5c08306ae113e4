#pragma once

#include "ui/app/Startup.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <functional>

// main() of a benchmark program over windows: offscreen unless a platform is
// named, the application set up as the program does it, then `before` (for
// what must live through every benchmark) and the benchmarks.
inline int runOffscreenBenchmarks(int argc, char** argv, const std::function<void()>& before = {})
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    app::initApplication();
    if (before)
        before();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

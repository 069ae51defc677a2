#pragma once

// The main function every benchmark program shares: an application object of the kind it needs, the
// benchmarks named on the command line, then whatever the program must release before that object goes.

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <functional>

namespace kaplo::bench {

template <typename Application = QCoreApplication>
int runBenchmarks(int argc, char** argv, const std::function<void()>& beforeExit = {})
{
    Application application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (beforeExit)
        beforeExit();
    return 0;
}

}  // namespace kaplo::bench

// Runs the benchmarks and prints every figure beside its reference, measured in the same run.
// With "--load-profile <path>" it only loads that profile, as the child whose memory is measured.
#include "BenchFiles.h"
#include "Benchmarks.h"
#include "GoalTable.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <cstring>
#include <filesystem>

int main(int argc, char* argv[])
{
    if (argc == 3 && std::strcmp(argv[1], "--load-profile") == 0)
        return loadProfileOnce(argv[2]);

    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 2;

    BenchFiles files;
    registerProfileBenchmarks(files, std::filesystem::read_symlink("/proc/self/exe").string());
    registerStartupBenchmarks(files);

    GoalTable::Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    GoalTable::instance().print();
    return 0;
}

// Runs the benchmarks and prints every figure beside its reference, measured in the same run.
// With "--load-profile <path>" it only loads that profile, as the child whose memory is measured;
// with "--instructions" it counts instructions under callgrind instead of timing.
#include "BenchFiles.h"
#include "Benchmarks.h"
#include "GoalTable.h"

#include <QCoreApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstring>
#include <filesystem>
#include <vector>

int main(int argc, char* argv[])
{
    if (argc == 3 && std::strcmp(argv[1], "--load-profile") == 0)
        return loadProfileOnce(argv[2]);

    QCoreApplication app(argc, argv);
    if (argc == 2 && std::strcmp(argv[1], "--instructions") == 0) {
        BenchFiles files;
        return countInstructions(files) == 0 ? 0 : 1;
    }
    // Repetitions of all benchmarks run in random order, so that a figure and its reference meet
    // the same conditions of a machine that is busy with other work; an explicit flag wins.
    std::vector<char*> arguments(argv, argv + argc);
    char interleave[] = "--benchmark_enable_random_interleaving=true";
    if (std::none_of(argv + 1, argv + argc,
                     [](const char* a) { return std::strstr(a, "benchmark_enable_random_interleaving"); }))
        arguments.insert(arguments.begin() + 1, interleave);
    int count = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    benchmark::Initialize(&count, arguments.data());
    if (benchmark::ReportUnrecognizedArguments(count, arguments.data()))
        return 2;

    BenchFiles files;
    registerProfileBenchmarks(files, std::filesystem::read_symlink("/proc/self/exe").string());
    registerLanguageBenchmarks(files);
    registerStartupBenchmarks(files);

    GoalTable::Reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    GoalTable::instance().print();
    return 0;
}

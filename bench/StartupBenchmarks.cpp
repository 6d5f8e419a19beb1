// Start-up to the first shown frame under the offscreen platform: the editor with a default
// profile beside an empty main window built the same way.
#include "Benchmarks.h"
#include "ChildProcess.h"
#include "GoalTable.h"

#include <QFile>
#include <benchmark/benchmark.h>

namespace {

void startProgram(benchmark::State& state, const std::string& program, const std::string& home)
{
    // The same environment for both: offscreen, quit at the first frame, a home with a profile.
    const ChildProcess::Environment environment{
        {"QT_QPA_PLATFORM", "offscreen"},
        {"ORVANE_EXIT_AFTER_FIRST_FRAME", "1"},
        {"HOME", home},
        {"XDG_CONFIG_HOME", home + "/.config"},
        {"LANG", "C.UTF-8"},
    };
    for (auto _ : state) {
        const ChildProcess::Result child = ChildProcess::run({program}, environment, 20);
        if (child.exitCode != 0) {
            state.SkipWithError("the program did not quit by itself after its first frame");
            break;
        }
        state.SetIterationTime(child.seconds);
    }
}

} // namespace

void registerStartupBenchmarks(BenchFiles& files)
{
    using benchmark::RegisterBenchmark;
    const auto home = [&files] { return QFile::encodeName(files.homeWithDefaultProfile()).toStdString(); };

    RegisterBenchmark("startup/bare QMainWindow",
                      [home](benchmark::State& state) { startProgram(state, ORVANE_BARE_WINDOW, home()); })
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->MinTime(1)
        ->Repetitions(3)
        ->ReportAggregatesOnly();
#ifdef ORVANE_EDITOR
    RegisterBenchmark("startup/orvane-profile-editor",
                      [home](benchmark::State& state) { startProgram(state, ORVANE_EDITOR, home()); })
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->MinTime(1)
        ->Repetitions(3)
        ->ReportAggregatesOnly();
#endif
    GoalTable::instance().addRatio("Start-up to the first frame", "startup/orvane-profile-editor",
                                   "startup/bare QMainWindow", 1.3);
}

// Start-up to the first shown frame under the offscreen platform: the editor with a default
// profile beside two windows built the same way, an empty one and one with a list and a form
// like the editor's but no language pack and no profile.
#include "Benchmarks.h"
#include "ChildProcess.h"
#include "GoalTable.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <string>
#include <utility>

namespace {

void startProgram(benchmark::State& state, const std::string& program, const std::string& home)
{
    const ChildProcess::Environment environment = startupEnvironment(home);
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

ChildProcess::Environment startupEnvironment(const std::string& home)
{
    // The same environment for all: offscreen, quit at the first frame, a home with a profile.
    return {
        {"QT_QPA_PLATFORM", "offscreen"},
        {"ORVANE_EXIT_AFTER_FIRST_FRAME", "1"},
        {"HOME", home},
        {"XDG_CONFIG_HOME", home + "/.config"},
        {"LANG", "C.UTF-8"},
    };
}

std::vector<std::pair<std::string, std::string>> startupPrograms()
{
    return {
        {"startup/bare QMainWindow", ORVANE_BARE_WINDOW},
        {"startup/list and form window", ORVANE_LIST_FORM_WINDOW},
#ifdef ORVANE_EDITOR
        {"startup/orvane-profile-editor", ORVANE_EDITOR},
#endif
    };
}

void registerStartupBenchmarks(BenchFiles& files)
{
    using benchmark::RegisterBenchmark;
    const auto home = [&files] { return QFile::encodeName(files.homeWithDefaultProfile()).toStdString(); };

    for (const auto& [name, program] : startupPrograms()) {
        RegisterBenchmark(name.c_str(),
                          [home, program](benchmark::State& state) { startProgram(state, program, home()); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->MinTime(1)
            ->Repetitions(3)
            ->ReportAggregatesOnly();
    }
    GoalTable::instance().addRatio("Start-up to the first frame", "startup/orvane-profile-editor",
                                   "startup/list and form window", 1.25);
    GoalTable::instance().addRatio("  the same against an empty window", "startup/orvane-profile-editor",
                                   "startup/bare QMainWindow", 0);
}

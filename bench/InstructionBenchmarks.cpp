// The instruction-count mode: each program runs under callgrind, whose counts hold on a machine
// busy with other work where times do not. The tool's edit against its show of the same profile,
// and the editor's start-up against the reference windows.
#include "Benchmarks.h"
#include "Callgrind.h"
#include "GoalTable.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cstdio>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int Runs = 3;

// The median of `Runs` counts of `command`; `prepare` runs before each, e.g. to put back a file
// the command changes. The first run is not counted: it fills the caches a program writes into
// its home, such as fontconfig's, which every later run only reads.
std::optional<double> medianCount(const std::function<std::vector<std::string>()>& prepare,
                                  const ChildProcess::Environment& environment)
{
    if (ChildProcess::run(prepare(), environment, 60).exitCode != 0)
        return std::nullopt;
    std::vector<double> counts;
    for (int run = 0; run < Runs; ++run) {
        const std::optional<double> count = Callgrind::instructions(prepare(), environment);
        if (!count)
            return std::nullopt;
        counts.push_back(*count);
    }
    std::sort(counts.begin(), counts.end());
    return counts[counts.size() / 2];
}

void count(const std::string& figure, const std::function<std::vector<std::string>()>& prepare,
           const ChildProcess::Environment& environment)
{
    std::printf("%-44s ", figure.c_str());
    std::fflush(stdout);
    if (const std::optional<double> instructions = medianCount(prepare, environment)) {
        std::printf("%14.0f instructions\n", *instructions);
        GoalTable::instance().recordInstructions(figure, *instructions);
    } else {
        std::printf("%14s\n", "failed");
    }
}

std::string local(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

} // namespace

int countInstructions(BenchFiles& files)
{
    const QString home = files.homeWithDefaultProfile();
    // The edit checks whether the game runs, which reads every process of the machine.
    const qsizetype processes =
        QDir(u"/proc"_s).entryList({u"[0-9]*"_s}, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted).size();
    std::printf("Instructions, median of %d callgrind runs each; %lld processes running\n\n", Runs,
                static_cast<long long>(processes));

    const ChildProcess::Environment toolEnvironment{
        {"HOME", local(home)}, {"XDG_CONFIG_HOME", local(home + u"/.config"_s)}, {"LANG", "C.UTF-8"}};
    const std::string shown = local(files.typicalProfile());
    count(
        "tool/show",
        [&] {
            return std::vector<std::string>{ORVANE_TOOL, "--profile", shown, "show"};
        },
        toolEnvironment);
    // Each edit gets the profile as it was, so that each has the same change to write.
    count(
        "tool/achieve",
        [&] {
            const std::string edited = local(files.typicalCopy(u"Edited.MassEffectProfile"_s));
            QFile::remove(files.path(u"Edited.MassEffectProfile.backup"_s));
            QFile::remove(files.path(u"Edited.MassEffectProfile.original"_s));
            return std::vector<std::string>{ORVANE_TOOL, "--profile", edited, "achieve", "1"};
        },
        toolEnvironment);

    const ChildProcess::Environment environment = startupEnvironment(local(home));
    for (const auto& [name, program] : startupPrograms())
        count(
            name, [&program] { return std::vector<std::string>{program}; }, environment);

    GoalTable& goals = GoalTable::instance();
    goals.addRatio("An edit against showing the profile", "tool/achieve", "tool/show", 1.3);
    goals.addRatio("Start-up to the first frame", "startup/orvane-profile-editor", "startup/list and form window",
                   1.15);
    goals.addRatio("  the same against an empty window", "startup/orvane-profile-editor", "startup/bare QMainWindow",
                   0);
    return goals.print();
}

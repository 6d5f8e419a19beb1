// A language switch with a profile loaded, as the window makes one: the new language's texts
// read from the embedded archive, every row's calculated texts made again, the table refreshed.
#include "Benchmarks.h"
#include "GoalTable.h"
#include "lang/LanguagePack.h"
#include "profile/AchievementTable.h"
#include "profile/ProfileLoader.h"
#include "support/RecordingMessages.h"

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

void switchLanguage(benchmark::State& state, const QString& profile)
{
    AchievementTable table;
    RecordingMessages messages;
    if (messages.take(ProfileLoader(table).LoadFile(profile)) != LoadResult::Loaded) {
        state.SkipWithError("the profile did not load");
        return;
    }
    // Something must listen for the refresh, as the window's views do.
    qint64 refreshed = 0;
    QObject::connect(&table, &AchievementTable::dataChanged, [&refreshed] { ++refreshed; });

    const ZipResult<QStringList> listed = LanguagePack::languages();
    if (!listed || listed.value().isEmpty()) {
        state.SkipWithError("no languages in the pack");
        return;
    }
    const QStringList& languages = listed.value();
    qsizetype next = 0;
    for (auto _ : state) {
        LanguagePack::loadLanguage(languages[next]);
        next = (next + 1) % languages.size();
        for (int row = 0; row < table.recordCount(); ++row) {
            for (const auto column :
                 {AchievementTable::cName, AchievementTable::cDescription, AchievementTable::cTooltip})
                benchmark::DoNotOptimize(AchievementTable::calculatedText(column, table.record(row)));
        }
        table.refresh();
    }
    if (refreshed != state.iterations())
        state.SkipWithError("the table was not refreshed");
    state.counters["languages"] = static_cast<double>(languages.size());
}

} // namespace

void registerLanguageBenchmarks(BenchFiles& files)
{
    benchmark::RegisterBenchmark("language/switch",
                                 [&files](benchmark::State& state) { switchLanguage(state, files.typicalProfile()); })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Repetitions(5)
        ->ReportAggregatesOnly();
    GoalTable::instance().addTimeLimit("Language switch, 46 rows re-texted", "language/switch", 5e-3);
}

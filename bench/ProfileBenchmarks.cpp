// Loading, saving and scanning profiles, each beside what the same work costs without the editor.
#include "Benchmarks.h"
#include "ChildProcess.h"
#include "GoalTable.h"
#include "profile/AchievementTable.h"
#include "profile/ProfileDocument.h"
#include "profile/ProfileLoader.h"
#include "profile/ProfileReader.h"
#include "storage/DiskSync.h"
#include "support/AnsweredSave.h"
#include "support/RecordingMessages.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <string>

using namespace Qt::Literals::StringLiterals;

namespace {

void loadProfile(benchmark::State& state, const QString& path)
{
    AchievementTable table;
    RecordingMessages messages;
    ProfileLoader reader(table);
    for (auto _ : state) {
        if (messages.take(reader.LoadFile(path)) != LoadResult::Loaded) {
            state.SkipWithError("the profile did not load");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
}

void readAll(benchmark::State& state, const QString& path)
{
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("cannot open the profile");
            break;
        }
        benchmark::DoNotOptimize(file.readAll());
    }
}

void grepAnchor(benchmark::State& state, const QString& path)
{
    const std::string file = QFile::encodeName(path).toStdString();
    for (auto _ : state) {
        // grep -c exits with 0 when it found the name.
        if (ChildProcess::run({"grep", "-c", "-F", "-a", "PistolKills", file}).exitCode != 0) {
            state.SkipWithError("grep did not find the anchor");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * QFile(path).size());
}

// The reader's string-by-string scan over a buffer already in memory: what the scan costs
// without reading the file.
void memchrWalk(benchmark::State& state, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("cannot open the profile");
        return;
    }
    const QByteArray bytes = file.readAll();
    const QByteArray anchor = ProfileReader::anchorName();
    for (auto _ : state) {
        const char* cursor = bytes.constData();
        const char* const end = cursor + bytes.size();
        const char* found = nullptr;
        while (cursor < end && !found) {
            const auto scan = static_cast<size_t>(std::min<qsizetype>(end - cursor, 256));
            const auto* zero = static_cast<const char*>(std::memchr(cursor, 0, scan));
            if (!zero) {
                cursor += scan;
                continue;
            }
            if (QByteArrayView(cursor, zero - cursor) == anchor)
                found = cursor;
            cursor = zero + 1;
        }
        if (!found) {
            state.SkipWithError("the anchor was not found");
            break;
        }
        benchmark::DoNotOptimize(found);
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
}

// The peak resident set of a fresh process that loads the profile once. The child reports its
// own high-water mark: the kernel's figure for a spawned child also counts the parent's memory,
// which the child shares until it starts the new program.
void measurePeakMemory(benchmark::State& state, const std::string& self, const QString& path)
{
    const ChildProcess::Result child =
        ChildProcess::run({self, "--load-profile", QFile::encodeName(path).toStdString()});
    if (child.exitCode != 0) {
        state.SkipWithError("the profile did not load in a child process");
        return;
    }
    state.counters["peak_rss_MiB"] = std::stod(child.output) / 1024.0;
}

void saveProfile(benchmark::State& state, const QString& path)
{
    AchievementTable table;
    RecordingMessages messages;
    messages.answerOk = true;
    ProfileDocument document(table);
    if (messages.take(document.load(path)) != LoadResult::Loaded) {
        state.SkipWithError("the profile did not load");
        return;
    }
    // Each save changes one flag, as a save after an edit does, so that its journal is timed too.
    table.locateId(3);
    qint32 flag = table.currentRecord().isSet.value_or(0);
    for (auto _ : state) {
        flag = flag == 0 ? 1 : 0;
        table.locateId(3);
        table.setField(AchievementTable::IsSet, flag);
        if (saveAnswering(document, messages) != SaveResult::Saved) {
            state.SkipWithError("the profile was not saved");
            break;
        }
    }
}

// `durable`: the copy and then its folder are also flushed to the disk, as the save flushes its
// backup and the folder that holds the backup's new name.
void copyProfile(benchmark::State& state, const QString& path, bool durable)
{
    // QFile::copy never replaces a file; the save's backup does, so removing it is part of the copy.
    const QString target = path + u".copy"_s;
    for (auto _ : state) {
        QFile::remove(target);
        if (!QFile::copy(path, target)) {
            state.SkipWithError("the copy failed");
            break;
        }
        if (durable) {
            QFile copy(target);
            if (!copy.open(QIODevice::ReadOnly) || !DiskSync::syncDescriptor(copy.handle())) {
                state.SkipWithError("the copy could not be flushed");
                break;
            }
            DiskSync::syncFolderOf(target);
        }
    }
}

} // namespace

int loadProfileOnce(const char* path)
{
    AchievementTable table;
    RecordingMessages messages;
    if (messages.take(ProfileLoader(table).LoadFile(QFile::decodeName(path))) != LoadResult::Loaded)
        return 1;
    // The peak resident set so far, in KiB.
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("VmHWM:")) {
            std::printf("%s\n", line.mid(6).trimmed().chopped(3).trimmed().constData());
            return 0;
        }
    }
    return 1;
}

void registerProfileBenchmarks(BenchFiles& files, const std::string& self)
{
    using benchmark::RegisterBenchmark;
    GoalTable& goals = GoalTable::instance();

    RegisterBenchmark("load/LoadFile",
                      [&files](benchmark::State& state) { loadProfile(state, files.typicalProfile()); })
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime()
        ->Repetitions(5)
        ->ReportAggregatesOnly();
    RegisterBenchmark("load/QFile::readAll",
                      [&files](benchmark::State& state) { readAll(state, files.typicalProfile()); })
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime()
        ->Repetitions(5)
        ->ReportAggregatesOnly();
    goals.addRatio("Load of a 20 KB profile", "load/LoadFile", "load/QFile::readAll", 1.5);

    const std::pair<BenchFiles::Preamble, std::string> variants[] = {
        {BenchFiles::Preamble::ShortStrings, "strings"},
        {BenchFiles::Preamble::LongRuns, "runs"},
    };
    for (const auto& [preamble, label] : variants) {
        const std::string prefix = "scan-" + label + '/';
        const BenchFiles::Preamble kind = preamble;
        RegisterBenchmark((prefix + "LoadFile").c_str(),
                          [&files, kind, self](benchmark::State& state) {
                              const QString path = files.largeProfile(kind);
                              loadProfile(state, path);
                              measurePeakMemory(state, self, path);
                          })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Repetitions(3)
            ->ReportAggregatesOnly();
        RegisterBenchmark((prefix + "grep").c_str(),
                          [&files, kind](benchmark::State& state) { grepAnchor(state, files.largeProfile(kind)); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Repetitions(3)
            ->ReportAggregatesOnly();
        RegisterBenchmark((prefix + "memchr").c_str(),
                          [&files, kind](benchmark::State& state) { memchrWalk(state, files.largeProfile(kind)); })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Repetitions(3)
            ->ReportAggregatesOnly();

        const std::string title =
            "Anchor scan, 256 MiB of " +
            std::string(kind == BenchFiles::Preamble::ShortStrings ? "short strings" : "256-byte runs");
        goals.addRatio(title, prefix + "LoadFile", prefix + "grep", 2.0);
        goals.addRatio(title, prefix + "LoadFile", prefix + "memchr", 0);
        goals.addCounterLimit("  peak resident set of that load", prefix + "LoadFile", "peak_rss_MiB", 64, "MiB");
    }

    RegisterBenchmark(
        "save/Save",
        [&files](benchmark::State& state) { saveProfile(state, files.typicalCopy(u"Save.MassEffectProfile"_s)); })
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime()
        ->Repetitions(5)
        ->ReportAggregatesOnly();
    RegisterBenchmark("save/QFile::copy",
                      [&files](benchmark::State& state) {
                          copyProfile(state, files.typicalCopy(u"Copy.MassEffectProfile"_s), false);
                      })
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime()
        ->Repetitions(5)
        ->ReportAggregatesOnly();
    RegisterBenchmark(
        "save/QFile::copy+fsync+folder",
        [&files](benchmark::State& state) { copyProfile(state, files.typicalCopy(u"Copy.MassEffectProfile"_s), true); })
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime()
        ->Repetitions(5)
        ->ReportAggregatesOnly();
    // A save that changes something flushes four times (the backup, the journal, the folder, the
    // profile), the plain copy once: its goal is held against the copy made as durable as the
    // save's backup.
    goals.addRatio("Save of a 20 KB profile", "save/Save", "save/QFile::copy+fsync+folder", 2.0);
    goals.addRatio("  the same against the plain copy", "save/Save", "save/QFile::copy", 0);
}

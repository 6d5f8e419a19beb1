#pragma once

#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <vector>

// What each figure is held against. Collects the runs as they are reported and prints, at the
// end, every figure beside its reference from the same run, the ratio, the goal and the verdict.
class GoalTable
{
public:
    static GoalTable& instance();

    // figure / reference at most `maxRatio`; a `maxRatio` of 0 shows the ratio without a goal.
    void addRatio(const std::string& title, const std::string& figure, const std::string& reference, double maxRatio);
    // The figure's time per iteration below `limitSeconds`.
    void addTimeLimit(const std::string& title, const std::string& figure, double limitSeconds);
    // A user counter of the figure below `limit`.
    void addCounterLimit(const std::string& title, const std::string& figure, const std::string& counter, double limit,
                         const std::string& unit);
    // A figure counted in instructions rather than timed; its ratios compare counts.
    void recordInstructions(const std::string& figure, double instructions);

    // The console output of Google Benchmark, which also hands every run to the table.
    class Reporter : public benchmark::ConsoleReporter
    {
    public:
        void ReportRuns(const std::vector<Run>& reports) override;
    };

    // Returns the number of goals missed; figures that did not run count as neither.
    int print() const;

private:
    enum class Kind { Ratio, TimeLimit, CounterLimit };
    struct Goal
    {
        Kind kind;
        std::string title;
        std::string figure;
        std::string reference; // the reference benchmark, or the counter
        double limit;
        std::string unit;
    };
    struct Figure
    {
        // Seconds per iteration, or instructions where `instructions` is set.
        double value = 0;
        bool instructions = false;
        benchmark::UserCounters counters;
        bool failed = false;
        bool median = false;
    };

    void record(const benchmark::BenchmarkReporter::Run& run);
    const Figure* find(const std::string& name) const;

    std::vector<Goal> m_goals;
    std::map<std::string, Figure> m_figures;
};

#include "GoalTable.h"

#include <cstdio>

namespace {

std::string formatSeconds(double seconds)
{
    char text[32];
    // The unit is chosen before rounding: 0.0000025 s gives "2.5 us", and 0.00099996 s, just under
    // the next step, gives "1000.0 us".
    if (seconds < 1e-6)
        std::snprintf(text, sizeof text, "%.0f ns", seconds * 1e9);
    else if (seconds < 1e-3)
        std::snprintf(text, sizeof text, "%.1f us", seconds * 1e6);
    else if (seconds < 1)
        std::snprintf(text, sizeof text, "%.2f ms", seconds * 1e3);
    else
        std::snprintf(text, sizeof text, "%.2f s", seconds);
    return text;
}

std::string formatInstructions(double instructions)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f M", instructions / 1e6);
    return text;
}

} // namespace

GoalTable& GoalTable::instance()
{
    static GoalTable table;
    return table;
}

void GoalTable::addRatio(const std::string& title, const std::string& figure, const std::string& reference,
                         double maxRatio)
{
    m_goals.push_back({Kind::Ratio, title, figure, reference, maxRatio, {}});
}

void GoalTable::addTimeLimit(const std::string& title, const std::string& figure, double limitSeconds)
{
    m_goals.push_back({Kind::TimeLimit, title, figure, {}, limitSeconds, {}});
}

void GoalTable::addCounterLimit(const std::string& title, const std::string& figure, const std::string& counter,
                                double limit, const std::string& unit)
{
    // The counter's name goes where a ratio keeps its reference benchmark; print() tells them
    // apart by kind.
    m_goals.push_back({Kind::CounterLimit, title, figure, counter, limit, unit});
}

void GoalTable::recordInstructions(const std::string& figure, double instructions)
{
    m_figures[figure] = Figure{instructions, true, {}, false, false};
}

void GoalTable::Reporter::ReportRuns(const std::vector<Run>& reports)
{
    // The base class still prints its usual lines; recording comes on top.
    ConsoleReporter::ReportRuns(reports);
    for (const Run& run : reports)
        instance().record(run);
}

void GoalTable::record(const benchmark::BenchmarkReporter::Run& run)
{
    // With repetitions, the median stands for the figure: the machine may be busy with other work.
    const bool aggregate = run.run_type == benchmark::BenchmarkReporter::Run::RT_Aggregate;
    if (aggregate && run.aggregate_name != "median")
        return;
    Figure& figure = m_figures[run.run_name.function_name];
    if (!aggregate && figure.median)
        return;
    figure.median = aggregate;
    figure.failed = run.error_occurred;
    figure.value = run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    figure.counters = run.counters;
}

const GoalTable::Figure* GoalTable::find(const std::string& name) const
{
    const auto it = m_figures.find(name);
    // A failed benchmark looks the same as one that never ran, so its goals print as "not run".
    return it == m_figures.end() || it->second.failed ? nullptr : &it->second;
}

int GoalTable::print() const
{
    int missed = 0;
    int met = 0;
    std::printf("\n%-44s %11s  %-30s %11s  %8s  %-10s %s\n", "Figure", "measured", "reference", "measured", "ratio",
                "goal", "result");
    std::printf("%s\n", std::string(130, '-').c_str());
    for (const Goal& goal : m_goals) {
        const Figure* figure = find(goal.figure);
        if (goal.kind == Kind::Ratio) {
            const Figure* reference = find(goal.reference);
            if (!figure || !reference) {
                std::printf("%-44s %11s  %-30s %11s  %8s  %-10s %s\n", goal.title.c_str(), "-", goal.reference.c_str(),
                            "-", "-", "", "not run");
                continue;
            }
            const auto shown = [](const Figure& f) {
                return f.instructions ? formatInstructions(f.value) : formatSeconds(f.value);
            };
            const double ratio = figure->value / reference->value;
            char goalText[32] = "";
            const char* result = "";
            if (goal.limit > 0) {
                std::snprintf(goalText, sizeof goalText, "<= %gx", goal.limit);
                result = ratio <= goal.limit ? "PASS" : "MISS";
                (ratio <= goal.limit ? met : missed)++;
            }
            std::printf("%-44s %11s  %-30s %11s  %7.2fx  %-10s %s\n", goal.title.c_str(), shown(*figure).c_str(),
                        goal.reference.c_str(), shown(*reference).c_str(), ratio, goalText, result);
            continue;
        }

        double value = 0;
        std::string valueText;
        std::string limitText;
        if (figure && goal.kind == Kind::TimeLimit) {
            value = figure->value;
            valueText = formatSeconds(value);
            limitText = "< " + formatSeconds(goal.limit);
        } else if (figure && figure->counters.count(goal.reference)) {
            value = figure->counters.at(goal.reference).value;
            char text[32];
            std::snprintf(text, sizeof text, "%.1f %s", value, goal.unit.c_str());
            valueText = text;
            std::snprintf(text, sizeof text, "< %.0f %s", goal.limit, goal.unit.c_str());
            limitText = text;
        } else {
            std::printf("%-44s %11s  %-30s %11s  %8s  %-10s %s\n", goal.title.c_str(), "-", "", "", "", "", "not run");
            continue;
        }
        const bool pass = value < goal.limit;
        (pass ? met : missed)++;
        std::printf("%-44s %11s  %-30s %11s  %8s  %-10s %s\n", goal.title.c_str(), valueText.c_str(), "", "", "",
                    limitText.c_str(), pass ? "PASS" : "MISS");
    }
    std::printf("\n%d goals met, %d missed.\n", met, missed);
    return missed;
}

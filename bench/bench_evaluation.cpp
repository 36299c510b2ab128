// EvaluateSelection over all 1,200 selections the lists allow, per evaluation, against a
// reference measured in the same run: the least any evaluation must do, which is to write
// the number with printf and append the unit phrase.

#include "core/colourcode.h"
#include "core/evaluation.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace makimakin;

namespace {

std::vector<BandSelection> AllSelections()
{
    std::vector<BandSelection> selections;
    for (const auto first : DigitList())
        for (const auto second : DigitList())
            for (const auto multiplier : MultiplierList())
                selections.push_back(
                        { std::string(first), std::string(second), std::string(multiplier) });
    return selections;
}

// Counts each pass over the selections as 1,200 evaluations, reported as time per one.
void PerEvaluation(benchmark::State &state, std::size_t count)
{
    state.counters["per_evaluation"] = benchmark::Counter(
            static_cast<double>(count),
            benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_EvaluateSelection(benchmark::State &state)
{
    const std::vector<BandSelection> selections = AllSelections();
    for (auto _ : state)
        for (const BandSelection &selection : selections)
            benchmark::DoNotOptimize(EvaluateSelection(selection));
    PerEvaluation(state, selections.size());
}
BENCHMARK(BM_EvaluateSelection);

void BM_Reference_PrintfAndPhrase(benchmark::State &state)
{
    std::vector<double> values;
    for (const BandSelection &selection : AllSelections())
        values.push_back((*DigitOfColour(selection.first) * 10 + *DigitOfColour(selection.second))
                         * *MultiplierOfColour(selection.multiplier));
    for (auto _ : state) {
        for (const double value : values) {
            char buffer[32];
            std::snprintf(buffer, sizeof buffer, "%.15g", value);
            std::string text = buffer;
            text += MicrohenryPhrase;
            benchmark::DoNotOptimize(text);
        }
    }
    PerEvaluation(state, values.size());
}
BENCHMARK(BM_Reference_PrintfAndPhrase);

// Keeps each benchmark's CPU time per evaluation (as the counters report it), for the
// ratio at the end.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) { }

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                perEvaluation[run.run_name.function_name] = run.GetAdjustedCPUTime() / 1200.0;
    }
    std::map<std::string, double> perEvaluation;
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto evaluation = reporter.perEvaluation.find("BM_EvaluateSelection");
    const auto reference = reporter.perEvaluation.find("BM_Reference_PrintfAndPhrase");
    if (evaluation != reporter.perEvaluation.end() && reference != reporter.perEvaluation.end())
        std::printf("EvaluateSelection / reference, CPU time per evaluation: %.2f\n",
                    evaluation->second / reference->second);
    benchmark::Shutdown();
    return 0;
}

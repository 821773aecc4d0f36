#ifndef LANTERN_BENCH_SUPPORT_COUNTERREPORTER_H
#define LANTERN_BENCH_SUPPORT_COUNTERREPORTER_H

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace lantern {
namespace bench {

/** Console output, plus one counter of every benchmark kept by run name for the ratios a
 *  binary prints at the end. With repetitions the median is kept. */
class CounterReporter : public benchmark::ConsoleReporter
{
public:
    explicit CounterReporter(std::string counter) : m_counter(std::move(counter)) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
        {
            auto it = run.counters.find(m_counter);
            if (it == run.counters.end())
                continue;
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
                values[run.run_name.str()] = it->second.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    /** The counter of the run, or a negative value when there was none. */
    double value(const std::string& runName) const
    {
        auto it = values.find(runName);
        return it == values.end() ? -1 : it->second;
    }

    std::map<std::string, double> values;

private:
    std::string m_counter;
};

}  // namespace bench
}  // namespace lantern

#endif

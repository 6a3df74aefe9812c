// SPDX-License-Identifier: GPL-3.0-or-later
// The conversions between numbers and texts, and the whole Start computation built on them,
// against the C and C++ library conversions doing the same work.

#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bench/figure.h"
#include "experiment/form1.h"
#include "experiment/number_text.h"
#include "experiment/reference_data.h"

namespace {

// What the window shows during a default run: the mean diameter, the viscosity, the fall time,
// the densities read back, a stopwatch digit, and a small number in exponent form.
const std::vector<double>& shownValues() {
    // Built on the first call and handed out by reference afterwards, so the timed loops do not
    // pay for filling the vector.
    static const std::vector<double> values = [] {
        // 18 * 1 * 1.393 = 25.074 over 0.000016 * 9.81 * 10090 = 1.5837 gives about 15.83, a value
        // with no short decimal form, so it exercises the full 15 digits while its neighbours are
        // short.
        const double fallTime = 18 * 1 * 1.393 / (0.004 * 0.004 * 9.81 * (11350 - 1260));
        return std::vector<double>{0.004, 1.393, fallTime, 11350, 1260, 7, 3e-05};
    }();
    return values;
}

const std::vector<std::string>& shownTexts() {
    // Made with FormatNumber from the same seven values, so the reading benchmarks get exactly
    // what the formatting one writes.
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> result;
        for (const double value : shownValues()) {
            result.push_back(experiment::FormatNumber(value));
        }
        return result;
    }();
    return texts;
}

// What a student types into the boxes.
const std::vector<std::string>& typedTexts() {
    static const std::vector<std::string> texts{"0.004", "1", "0.0041", "0.5", "4e-3", "1.25"};
    return texts;
}

// One iteration converts the whole set, so the reported time is for seven numbers. snprintfG15
// walks the same set, which is what makes their ratio meaningful.
void formatNumber(benchmark::State& state) {
    for (auto _ : state) {
        for (const double value : shownValues()) {
            std::string text = experiment::FormatNumber(value);
            benchmark::DoNotOptimize(text);
        }
    }
}
BENCHMARK(formatNumber)->Name("FormatNumber");

// The same digits from the C library; the text ends up in a std::string, as the window needs it.
void snprintfG15(benchmark::State& state) {
    for (auto _ : state) {
        for (const double value : shownValues()) {
            // "%.15G" needs at most 22 characters for a finite double (a sign, 15 digits, a point
            // and an exponent such as E-308), so 32 hold it with the terminator.
            char buffer[32];
            const int length = std::snprintf(buffer, sizeof buffer, "%.15G", value);
            std::string text(buffer, static_cast<std::size_t>(length));
            benchmark::DoNotOptimize(text);
        }
    }
}
BENCHMARK(snprintfG15)->Name("SnprintfG15");

void readNumber(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& text : shownTexts()) {
            benchmark::DoNotOptimize(experiment::ReadNumber(text));
        }
    }
}
BENCHMARK(readNumber)->Name("ReadNumber");

void readLeadingNumber(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& text : typedTexts()) {
            benchmark::DoNotOptimize(experiment::ReadLeadingNumber(text));
        }
    }
}
BENCHMARK(readLeadingNumber)->Name("ReadLeadingNumber");

// The text set is a template argument, so one body serves both sets. The names registered below
// must stay equal to those main passes to printRatio, because the medians are looked up by name.
template <const std::vector<std::string>& (*Texts)()>
void fromCharsOf(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& text : Texts()) {
            // from_chars leaves its target unchanged when it finds no number, so a text it cannot
            // read would count as 0.
            double value = 0;
            std::from_chars(text.data(), text.data() + text.size(), value);
            benchmark::DoNotOptimize(value);
        }
    }
}
BENCHMARK(fromCharsOf<shownTexts>)->Name("FromChars/shown");
BENCHMARK(fromCharsOf<typedTexts>)->Name("FromChars/typed");

template <const std::vector<std::string>& (*Texts)()>
void strtodOf(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& text : Texts()) {
            benchmark::DoNotOptimize(std::strtod(text.c_str(), nullptr));
        }
    }
}
BENCHMARK(strtodOf<shownTexts>)->Name("Strtod/shown");
BENCHMARK(strtodOf<typedTexts>)->Name("Strtod/typed");

// Start followed by Reset on the store, every property write told to no one.
void startAndReset(benchmark::State& state) {
    // Constructed and loaded once, outside the timed loop; each iteration then runs the two clicks
    // as a pair on the same store.
    experiment::Form1 form;
    form.form1_Load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(form.k1_Click());
        form.k2_Click();
    }
}
BENCHMARK(startAndReset)->Name("StartAndReset");

// The same steps as Start and Reset on plain strings, converting with strtod and "%.15G": the
// reads of the typed boxes, the mean diameter through `d`, the densities and the viscosity
// through their texts, the fall time into `t`, then Reset's writes.
struct PlainForm {
    std::string r1 = "0.004", r2 = "0.004", r3 = "0.004";
    std::string ro1 = "Свинец", ro2 = "Глицерин", L = "1";
    std::string d = "0", v, t, l1 = "L";
    std::array<std::string, 4> digits{"0", "0", "0", "0"};
    float top = 720;
    bool ballTimer = false, stopwatchTimer = false, start = true, reset = false;
};

std::string plainText(double value) {
    char buffer[32];
    const int length = std::snprintf(buffer, sizeof buffer, "%.15G", value);
    return {buffer, static_cast<std::size_t>(length)};
}

double plainNumber(const std::string& text) {
    return std::strtod(text.c_str(), nullptr);
}

// With one matching liquid this makes eight text reads and five formats. The order matters: `d` is
// written before it is read back for the square, and `v` before the numerator reads it, since
// plainReset leaves "0" there.
void plainStart(PlainForm& form) {
    form.stopwatchTimer = true;
    form.top = 1200;
    form.ballTimer = true;
    form.l1 = form.L;
    const double mean = (plainNumber(form.r1) + plainNumber(form.r2) + plainNumber(form.r3)) / 3;
    form.d = plainText(mean);
    const double diameterSquared = std::pow(plainNumber(form.d), 2);
    double ballDensity = 0;
    // The whole table is compared without an early exit; a name that matches nothing leaves the
    // density at 0.
    for (const auto& material : experiment::kMaterials) {
        if (form.ro1 == material.name) {
            ballDensity = material.density;
        }
    }
    double liquidDensity = 0;
    for (const auto& liquid : experiment::kLiquids) {
        if (form.ro2 == liquid.name) {
            liquidDensity = liquid.density;
            form.v = plainText(liquid.storedViscosity / 100);
        }
    }
    const double distance = plainNumber(form.L);
    const double numerator = distance * 18 * plainNumber(form.v);
    const double difference =
        plainNumber(plainText(ballDensity)) - plainNumber(plainText(liquidDensity));
    form.t = plainText(numerator / (diameterSquared * 9.81 * difference));
    form.reset = true;
    form.start = false;
}

void plainReset(PlainForm& form) {
    // Assigned to strings that already exist, so a Reset copies one character instead of building
    // new strings. `d` is not restored, because plainStart overwrites it before reading it.
    static const std::string zero = "0";
    for (std::string& digit : form.digits) {
        digit = zero;
    }
    form.stopwatchTimer = false;
    form.ballTimer = false;
    form.top = 720;
    form.start = true;
    form.reset = false;
    form.v = zero;
    form.t = zero;
}

void plainStartAndReset(benchmark::State& state) {
    PlainForm form;
    for (auto _ : state) {
        plainStart(form);
        // `t` is handed over before plainReset overwrites it; the other way round only the "0"
        // would be kept.
        benchmark::DoNotOptimize(form.t);
        plainReset(form);
    }
}
BENCHMARK(plainStartAndReset)->Name("PlainStartAndReset");

// Shows the median of each benchmark's repetitions and keeps it for the ratios.
class CollectingReporter : public benchmark::ConsoleReporter {
  public:
    CollectingReporter() : ConsoleReporter(OO_Tabular) {}
    // The library calls this with finished runs. Of these only the median aggregates are printed
    // and stored, under the registered name without the aggregate's suffix, which is the key
    // median() expects.
    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> shown;
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                // The time is in the benchmark's own unit, nanoseconds by default, and printRatio
                // labels it "ns".
                medians_[run.run_name.function_name] = run.GetAdjustedRealTime();
                shown.push_back(run);
            }
        }
        ConsoleReporter::ReportRuns(shown);
    }
    double median(const std::string& name) const {
        const auto found = medians_.find(name);
        // A benchmark without a median, for example one left out by a filter on the command line,
        // gives NaN. The ratio is then NaN too, its comparison with the limit is false, and the
        // line reads MISSED.
        return found == medians_.end() ? NAN : found->second;
    }

  private:
    std::map<std::string, double> medians_;
};

void printRatio(const CollectingReporter& reporter, const std::string& name,
                const std::string& against) {
    // The first name is the numerator: 110 ns against 100 ns is 1.10 and meets the goal of 1.2,
    // while 130 ns against 100 ns is 1.30 and misses it.
    const double ours = reporter.median(name);
    const double theirs = reporter.median(against);
    bench::printFigure(bench::atMost(
        name, ours / theirs, against, 1.2,
        bench::format("%.1f ns against %.1f ns per set, median of the repetitions", ours, theirs)));
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> arguments(argv, argv + argc);
    // These strings must outlive Initialize, since `arguments` only points into them. Repetitions
    // are needed for the medians: a single run yields no aggregates, and every ratio would be NaN.
    std::string repetitions = "--benchmark_repetitions=5";
    std::string aggregates = "--benchmark_report_aggregates_only=true";
    // Placed right after the program name, ahead of the caller's own flags, so that the same flag
    // given on the command line is parsed later and wins.
    arguments.insert(arguments.begin() + 1, {repetitions.data(), aggregates.data()});
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    CollectingReporter reporter;
    // Fills the reporter's medians, so it has to finish before the first printRatio.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    printRatio(reporter, "FormatNumber", "SnprintfG15");
    printRatio(reporter, "ReadNumber", "FromChars/shown");
    printRatio(reporter, "ReadNumber", "Strtod/shown");
    printRatio(reporter, "ReadLeadingNumber", "FromChars/typed");
    printRatio(reporter, "ReadLeadingNumber", "Strtod/typed");
    printRatio(reporter, "StartAndReset", "PlainStartAndReset");
    benchmark::Shutdown();
    return 0;
}

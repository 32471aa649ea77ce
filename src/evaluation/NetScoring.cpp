/*
 * Turns a complex and its day summaries into a score. complexBaseline gives the reference value,
 * complexInputVector subtracts it from the configured day measures, and scoreWithNet passes the
 * resulting vector through the runtime's open, fire and close calls. scoreFromOutput then reduces
 * the net's first output to a 16-bit integer. The day ranges come from one helper, so baseline and
 * inputs agree on where each period lies.
 */
#include "evaluation/NetScoring.h"

#include <cfenv>
#include <cmath>
#include <limits>

#include "platform/Files.h"

namespace vanto {

namespace {

struct DayRange {
    int first = 0;  // 0-based day index
    int count = 0;
};

// The three periods of the complex in the day list.
std::array<DayRange, 3> periodsOf(const SignificanceElement& complex) {
    const int start = complex.startDay;
    return {DayRange{start, complex.length1}, DayRange{start + complex.length1, complex.length2},
            DayRange{start + complex.length1 + complex.length2, complex.length3}};
}

// The sign tests come first because the casts to size_t would turn a negative number into a huge
// one. In a list of 12 days, a range from 10 with 5 days fails, as 15 > 12.
bool inList(const DayRange& range, const DaySummaryList& days) {
    return range.count > 0 && range.first >= 0 &&
           static_cast<std::size_t>(range.first) + static_cast<std::size_t>(range.count) <= days.size();
}

double nearest(double value) {
    // The halves go to the even neighbour, whatever mode another part of the program left set.
    const int mode = std::fegetround();
    // nearbyint obeys the current mode, so it is set for this one call and then put back: 2.5
    // gives 2 and 3.5 gives 4.
    std::fesetround(FE_TONEAREST);
    const double rounded = std::nearbyint(value);
    std::fesetround(mode);
    return rounded;
}

// Sum of the day means over the days of the ranges / their number of days, rounded.
double roundedAverage(std::initializer_list<DayRange> ranges, const DaySummaryList& days) {
    double sum = 0;
    int count = 0;
    for (const DayRange& range : ranges) {
        for (int day = range.first; day < range.first + range.count; ++day) {
            sum += days[static_cast<std::size_t>(day)].mean;
        }
        count += range.count;
    }
    return nearest(sum / count);
}

bool hasReadings(const DaySummary& day) {
    return day.count > 0;
}

double measureOf(const DaySummary& day, std::int16_t measure) {
    switch (measure) {
        case static_cast<std::int16_t>(DayMeasure::Maximum):
            return day.max;
        case static_cast<std::int16_t>(DayMeasure::Minimum):
            return day.min;
        // Any other measure value falls back to the mean.
        default:
            return day.mean;
    }
}

}  // namespace

std::optional<double> complexBaseline(const SignificanceElement& complex, const DaySummaryList& days,
                                      int type) {
    const std::array<DayRange, 3> periods = periodsOf(complex);
    for (const DayRange& period : periods) {
        if (!inList(period, days)) {
            return std::nullopt;
        }
    }
    switch (type) {
        case 2:
            return roundedAverage({periods[1]}, days);
        case 3:
            // The days are pooled, so a longer period weighs more than it would in a mean of three
            // averages.
            return roundedAverage({periods[0], periods[1], periods[2]}, days);
        case 4: {
            double sum = 0;
            int count = 0;
            for (const DayRange& period : {periods[0], periods[2]}) {
                for (int day = period.first; day < period.first + period.count; ++day) {
                    const std::int32_t mean = days[static_cast<std::size_t>(day)].mean;
                    // A zero mean is left out of both sum and divisor: 100, 0 and 110 give 105
                    // here, and the result is not rounded.
                    if (mean != 0) {
                        sum += mean;
                        ++count;
                    }
                }
            }
            return count > 0 ? std::optional<double>(sum / count) : std::nullopt;
        }
        default:
            // Each side is rounded before the halving, and the result is not rounded again:
            // averages of 100 and 101 give 100.5.
            return (roundedAverage({periods[0]}, days) + roundedAverage({periods[2]}, days)) / 2;
    }
}

std::int16_t configurationTypeOf(const SignificanceElement& complex) {
    return complex.elementType == kRestWorkRest ? kConfigurationRwr : kConfigurationWrw;
}

std::optional<std::vector<double>> complexInputVector(const SignificanceElement& complex,
                                                      const DaySummaryList& days,
                                                      const std::vector<InputItem>& items, double baseline) {
    const std::array<DayRange, 3> periods = periodsOf(complex);
    std::vector<double> inputs;
    for (const InputItem& item : items) {
        if (item.period < 1 || item.period > 3) {
            return std::nullopt;
        }
        const DayRange& period = periods[static_cast<std::size_t>(item.period - 1)];
        const int first = item.firstDay;
        // With 5 days and an end offset of -1 the last day is 4. Both day numbers are 1-based
        // within the period.
        const int last = item.endRelative() ? period.count + item.endOffset : item.lastDay;
        // Days beyond the period belong to another period (or to no day at all).
        if (!inList(period, days) || first < 1 || last < first || last > period.count) {
            return std::nullopt;
        }
        // The input numbers are only compared with each other. A value's place in the vector comes
        // from the order of the items and their days.
        const bool averaged = item.firstInput == item.lastInput;
        double sum = 0;
        int counted = 0;
        for (int day = first; day <= last; ++day) {
            // Both bases meet here: day 1 of a period that starts at index 8 is days[8].
            const DaySummary& summary = days[static_cast<std::size_t>(period.first + day - 1)];
            if (!hasReadings(summary)) {
                if (!averaged) {
                    return std::nullopt;
                }
                continue;
            }
            const double value = measureOf(summary, item.measure);
            if (averaged) {
                sum += value;
                ++counted;
            } else {
                inputs.push_back(value - baseline);
            }
        }
        if (averaged) {
            if (counted == 0) {
                return std::nullopt;
            }
            // Only days with readings divide the sum: 120, a day without readings and 130 average
            // 125, which with a baseline of 100 feeds 25.
            inputs.push_back(sum / counted - baseline);
        }
    }
    return inputs;
}

// When no file matches, the plain joined path is returned, so the caller gets a path in either
// case. The cut to 8 characters comes before the suffix: "trainednet" looks for "trainednrwr.def".
NetFiles netFilesIn(const std::string& directory, const std::string& netName) {
    const std::string name = netName.substr(0, 8);
    const auto find = [&](const std::string& file) {
        return files::findInDirectory(directory, file).value_or(files::join(directory, file));
    };
    return {find(name + "rwr.def"), find(name + "wrw.def")};
}

std::optional<std::int16_t> scoreFromOutput(double output) {
    if (!std::isfinite(output)) {
        return std::nullopt;
    }
    const double rounded = nearest(output);
    // The range is tested after rounding and before the cast, because converting a double that
    // does not fit is undefined. 32767.4 passes as 32767, while 32767.6 becomes 32768 and is
    // refused.
    if (rounded < std::numeric_limits<std::int16_t>::min() ||
        rounded > std::numeric_limits<std::int16_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int16_t>(rounded);
}

NetScore scoreWithNet(const NetRuntime* runtime, const std::string& netPath,
                      const std::vector<double>& inputs) {
    NetScore result;
    if (runtime == nullptr) {
        result.problem = NetScoreProblem::NoRuntime;
        return result;
    }
    std::int16_t handle = NSHELL2_ANY_HANDLE;
    // The -1 values let the code tell whether open filled the counts in.
    std::int16_t inputCount = -1;
    std::int16_t outputCount = -1;
    result.code = runtime->open(netPath.c_str(), &handle, &inputCount, &outputCount);
    if (result.code != NSHELL2_OK) {
        result.problem = NetScoreProblem::NoNet;
        return result;
    }
    if (inputCount < 0 || outputCount < 1) {
        // Counts left unset: the net was already open for someone else, and is theirs to close.
        result.problem = NetScoreProblem::NetFailed;
        return result;
    }
    // fire gets bare pointers without lengths, so the vector must be known to be long enough
    // before the call. From here on, each path closes the handle.
    if (static_cast<std::size_t>(inputCount) > inputs.size()) {
        result.problem = NetScoreProblem::ShortInput;
        runtime->close(&handle);
        return result;
    }
    const std::vector<double> netInputs(inputs.begin(), inputs.begin() + inputCount);
    std::vector<double> outputs(static_cast<std::size_t>(outputCount), 0.0);
    result.code = runtime->fire(&handle, netInputs.data(), outputs.data());
    // Closing before the result is examined covers success and failure alike. result.code keeps
    // what fire returned.
    runtime->close(&handle);
    if (result.code != NSHELL2_OK) {
        result.problem = NetScoreProblem::NetFailed;
        return result;
    }
    result.score = scoreFromOutput(outputs.front());
    if (!result.score) {
        // An unusable output is reported with code still at NSHELL2_OK, so callers must look at
        // problem and not at code alone.
        result.problem = NetScoreProblem::NetFailed;
    }
    return result;
}

}  // namespace vanto

/*
 * Gathers what an analysis needs: a record with its days and factors, the method that scores it,
 * and the tables from the configuration directory. loadAnalysisInput works in a fixed order, since
 * the days come from the record and the factors are checked against the number of days. A loader
 * that cannot go on returns an empty result, while problems with factors or score groups are
 * reported and the work continues without them. The parsers at the end turn option text into
 * numbers and accept it only as a whole.
 */
#include "AnalysisInput.h"

#include <charconv>
#include <ostream>

#include "RecordInput.h"
#include "analysis/FactorFile.h"
#include "platform/Files.h"
#include "records/RecordFile.h"

namespace vanto::cli {

std::unique_ptr<AnalysisInput> loadAnalysisInput(Context& context, const std::string& path,
                                                 const DecisionTable& table, bool solarDays) {
    auto input = std::make_unique<AnalysisInput>();
    if (!loadRecordForCommand(context, path, input->record)) {
        return nullptr;
    }
    std::ostream& err = context.err;
    input->days = deriveRecordDays(input->record, table, solarDays,
                                   [&err](const std::string& line) { err << line << '\n'; });
    // Without days there is nothing to analyse, so this ends the load, unlike the factor problems
    // below.
    if (!input->days.ok) {
        context.err << path << ": " << input->days.message << '\n';
        return nullptr;
    }
    // For solar days the factor file is not read, and factors and significance stay as they were
    // constructed.
    if (!solarDays) {
        const FactorFileRead factors = loadFactorFile(input->record);
        if (factors.status == FactorLoad::Corrupted) {
            context.err << path << ": " << kFactorFileCorruptedMessage << '\n'
                        << factorFileFault(factors) << '\n';
        } else {
            const auto days = static_cast<long>(input->days.summaries.size());
            // The factors are compared with the number of days before they are attached, so a set
            // that reaches past the last day is reported and left out as a whole.
            if (factorsBeyondDays(factors.factors, days)) {
                context.err << factorsOfAnotherRecordMessage(factors.path, days) << '\n';
            } else {
                attachFactors(factors.factors, input->factors, input->significance);
            }
        }
    }
    return input;
}

DecisionTable loadDecisionTable(const Context& context) {
    return loadDecisionTableFile(context.configurationFile(kDecisionTableFileName));
}

std::optional<DiscriminantModel> loadModel(Context& context, const std::optional<std::string>& modelPath) {
    const std::string path = modelPath ? *modelPath : context.configurationFile("da1.vda");
    DiscriminantModelLoad load = loadDiscriminantModel(path);
    if (!load.ok) {
        context.err << kDiscriminantModelMissingMessage << '\n' << path << ": " << load.error << '\n';
        return std::nullopt;
    }
    // The model is a member of a local object, so returning it without the move would copy it.
    return std::move(load.model);
}

bool loadNetMethod(Context& context, const std::optional<std::string>& configPath, AnalysisMethod& method) {
    // The configuration comes first, and the runtime is not loaded without it. A null runtime then
    // stands for either failure, so one test at the end covers both.
    method.configuration = loadNetConfiguration(context, configPath);
    method.runtime = method.configuration ? loadRuntime(context) : nullptr;
    return method.runtime != nullptr;
}

std::optional<AnalysisMethod> loadAnalysisMethod(Context& context, bool byNet,
                                                 const std::optional<std::string>& modelPath,
                                                 const std::optional<std::string>& configPath) {
    AnalysisMethod method;
    // One side is filled and the other stays empty: byNet ignores modelPath, and the discriminant
    // model ignores configPath.
    if (byNet) {
        if (!loadNetMethod(context, configPath, method)) {
            return std::nullopt;
        }
    } else {
        method.model = loadModel(context, modelPath);
        if (!method.model) {
            return std::nullopt;
        }
    }
    return method;
}

RangeTable loadRangeTable(const Context& context) {
    RangeTable table;
    const std::string path = context.configurationFile("range.dta");
    ScoreGroupsLoad load = loadScoreGroups(path);
    if (load.ok) {
        table.groups = std::move(load.groups);
        // The count follows the lines read, so a shorter table weighs fewer groups.
        table.count = load.linesRead;
    } else if (files::exists(path)) {
        context.err << load.error << "; using the default groups\n";
    }
    return table;
}

std::optional<double> parseNumber(const std::string& text) {
    double value = 0;
    const auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number has to use up the whole text: "1.5" gives 1.5, but "1.5x" stops at the x and is
    // refused, as are a leading space or plus sign.
    if (text.empty() || error != std::errc() || rest != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::optional<long> parseWhole(const std::string& text) {
    long value = 0;
    const auto [rest, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // "12" gives 12; "1.5" stops at the point, and a value too large for long sets the error, so
    // both give none.
    if (text.empty() || error != std::errc() || rest != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

bool parseRange(const std::string& text, double& low, double& high) {
    // The search starts at the second character so that a leading minus stays a sign: "-2-5"
    // splits at index 2 into -2 and 5. A single "3" sets both ends to 3.
    const std::size_t dash = text.find('-', 1);
    if (dash == std::string::npos) {
        const auto value = parseNumber(text);
        if (!value) {
            return false;
        }
        low = high = *value;
        return true;
    }
    const auto first = parseNumber(text.substr(0, dash));
    const auto second = parseNumber(text.substr(dash + 1));
    // "5-2" is refused because its ends are reversed. low and high are written only on success, so
    // the caller's values survive a refusal.
    if (!first || !second || *second < *first) {
        return false;
    }
    low = *first;
    high = *second;
    return true;
}

}  // namespace vanto::cli

#pragma once
// What the analysis subcommands share: a record loaded from its file and
// divided into interpreted or solar days as a record window does, its
// confounding factors, and the configuration files of the analysis.

#include <memory>
#include <optional>
#include <string>

#include "Cli.h"
#include "NetInput.h"
#include "analysis/ConfoundingFactor.h"
#include "analysis/DiscriminantModel.h"
#include "analysis/RecordDays.h"
#include "formula/ScoreGroups.h"
#include "interpretation/DecisionTable.h"
#include "records/PefRecord.h"

namespace vanto::cli {

struct AnalysisInput {
    PefRecord record;
    RecordDays days;
    ConfoundingFactors factors;
    SignificanceList significance;  // the factors' elements, before an analysis
};

// Loads the record and derives its days; nullptr with the message on
// context.err when the file does not load or cannot be divided into days.
// The record's factor file is read as a window of interpreted days reads it:
// when it is damaged "Comments file corrupted" goes to context.err and the
// record is analysed without factors.
std::unique_ptr<AnalysisInput> loadAnalysisInput(Context& context, const std::string& path,
                                                 const DecisionTable& table, bool solarDays);

DecisionTable loadDecisionTable(const Context& context);

// The discriminant model of --model FILE, else da1.vda of the installation
// directory (or the bundled one); nullopt with the analysis command's
// message on context.err.
std::optional<DiscriminantModel> loadModel(Context& context, const std::optional<std::string>& modelPath);

// What scores the complexes: the discriminant model, or for --method net the
// neural input configuration and the net runtime.
struct AnalysisMethod {
    std::optional<DiscriminantModel> model;
    std::optional<NeuralInputConfiguration> configuration;
    std::shared_ptr<const NetRuntime> runtime;
};

// Loads the configuration (--config FILE, else the installed one) and then
// the runtime into `method`; false with the message on context.err when
// either does not load.
bool loadNetMethod(Context& context, const std::optional<std::string>& configPath, AnalysisMethod& method);

// The net method when `byNet`, else the discriminant model alone; nullopt
// with the message on context.err when it does not load.
std::optional<AnalysisMethod> loadAnalysisMethod(Context& context, bool byNet,
                                                 const std::optional<std::string>& modelPath,
                                                 const std::optional<std::string>& configPath);

// The score groups of range.dta and the number of groups the index weighs
// (4 when the file does not load).
struct RangeTable {
    ScoreGroups groups;
    int count = kDefaultScoreGroupCount;
};
RangeTable loadRangeTable(const Context& context);

// "1.5" and "2" as a number; "LOW-HIGH" as a range.
std::optional<double> parseNumber(const std::string& text);
std::optional<long> parseWhole(const std::string& text);
bool parseRange(const std::string& text, double& low, double& high);

}  // namespace vanto::cli

#pragma once
// How "vanto batch --reports" draws each record's report: the drawing
// program sets the writer when it starts; in the program that draws nothing
// it stays empty and the run is handed to the drawing program.

#include <functional>
#include <memory>
#include <string>

#include "batch/BatchAnalysis.h"

namespace vanto::cli {

// Writes the analysis report of the record as PDF at `path`; returns the
// error text, empty on success. Called on the run's worker threads (the
// writer draws one report at a time).
using BatchReportWriter = std::function<std::string(
    const batch::AnalysedRecord& analysed, const batch::BatchSettings& settings, const std::string& path)>;

struct BatchReports {
    // On the main thread before the run; what it returns is kept until the
    // run ends (the drawing's application object).
    std::function<std::shared_ptr<void>()> prepare;
    BatchReportWriter write;
};

struct BatchReportsRegistration {
    explicit BatchReportsRegistration(BatchReports reports);
};

// Empty functions in the program that draws nothing.
const BatchReports& batchReports();

}  // namespace vanto::cli

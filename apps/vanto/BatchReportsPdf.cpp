// The PDF reports of "vanto batch --reports": the pages "vanto report" draws,
// one file per record.

#include <memory>
#include <mutex>

#include "BatchReports.h"
#include "DrawingApplication.h"
#include "analysis/DiscriminantAnalysis.h"
#include "platform/qt/Render.h"
#include "report/AnalysisReport.h"
#include "report/ReportPages.h"

namespace vanto::cli {

namespace {

// Fonts and paint devices need the application object, made on the main
// thread.
std::shared_ptr<void> prepare() {
    return std::make_shared<DrawingApplication>();
}

std::string writeReport(const batch::AnalysedRecord& analysed, const batch::BatchSettings& settings,
                        const std::string& path) {
    AnalysisReportOptions options;
    options.daysUsed = settings.solarDays ? ReportDaysUsed::Solar : ReportDaysUsed::Interpreted;
    options.complexes = analysed.result.complexes;
    options.daysInAnalysis = analysed.result.daysInAnalysis;
    const DaySummaryTable table = buildDaySummaryTable(analysed.summaries);
    const AnalysisReport report = makeAnalysisReport(analysed.record, table, analysed.result.periods,
                                                     analysed.result.workEffectIndex, options);
    // Fonts, text shaping and the PDF writer's clock are not safe on several
    // threads at once: one report is drawn at a time, the analyses go on.
    static std::mutex drawing;
    const std::lock_guard lock(drawing);
    const std::vector<DrawFunction> pages = reportPageDrawings(report, a4PageGeometry());
    const WriteResult written = renderPagesToPdfFile(path, pages, a4PageRenderSize(300));
    return written.ok ? std::string() : "report not written: " + written.error;
}

const BatchReportsRegistration registration{{prepare, writeReport}};

}  // namespace

}  // namespace vanto::cli

/*
 * Holds the report functions in a function-local static, so a registration during static
 * initialisation finds them already constructed.
 */
#include "BatchReports.h"

namespace vanto::cli {

namespace {

BatchReports& slot() {
    static BatchReports reports;
    return reports;
}

}  // namespace

BatchReportsRegistration::BatchReportsRegistration(BatchReports reports) {
    slot() = std::move(reports);
}

const BatchReports& batchReports() {
    return slot();
}

}  // namespace vanto::cli

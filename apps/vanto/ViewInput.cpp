#include "ViewInput.h"

#include <ostream>

#include "RecordInput.h"
#include "interpretation/MarkerCheck.h"
#include "records/RecordFile.h"

namespace vanto::cli {

std::optional<ViewMode> viewModeNamed(Context& context, const std::string& command, const std::string& name) {
    if (name == "solar") {
        return ViewMode::Solar;
    }
    if (name == "interpreted") {
        return ViewMode::Interpreted;
    }
    if (name == "intraday") {
        return ViewMode::IntraDay;
    }
    context.err << "vanto " << command << ": unknown view " << name << " (intraday, solar or interpreted)\n";
    return std::nullopt;
}

bool loadRecordForView(Context& context, const std::string& command, const std::string& path, ViewMode mode,
                       PefRecord& record, DecisionTable& table) {
    if (!loadRecordForCommand(context, path, record)) {
        return false;
    }
    if (IsChainEmpty(record)) {
        context.err << "vanto " << command << ": " << path << " holds no events\n";
        return false;
    }
    if (mode == ViewMode::Interpreted) {
        // What the frame checks before it opens an interpreted view.
        table = loadDecisionTableFile(context.configurationFile(kDecisionTableFileName));
        if (!table.isLoaded()) {
            context.err << DecisionTableMessage(table, "\n") << '\n';
            return false;
        }
        if (!CheckMarkerSequence(record)) {
            context.err << kMissingMarkersMessage << '\n' << markerCheckFault(record) << '\n';
            return false;
        }
    }
    record.title = recordCaption(record);
    return true;
}

}  // namespace vanto::cli

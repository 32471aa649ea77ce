#pragma once
// The configuration loaded at start-up that commands need later: the
// day-interpretation decision table and the discriminant-analysis file.

#include <optional>
#include <string>

#include "analysis/DiscriminantModel.h"
#include "interpretation/DecisionTable.h"

namespace vanto::shell {

// The decision table of the installation, with its load state.
DecisionTable loadDecisionTableAtStartUp(const std::string& installed);
// The message a day-interpretation command shows for a failed load state,
// with the caption "Decision Table File Error"; none when it loaded.
std::optional<std::string> decisionTableMessage(DecisionTableState state);

// installed + "/" + DAFileName + ".vda".
std::string discriminantFilePath(const std::string& installed, const std::string& daFileName);
// Loads the discriminant-analysis file and keeps it for the analysis
// command; false when it is missing or invalid (the old model is dropped then,
// so an analysis never runs on a file the user has replaced).
bool loadDiscriminantAnalysisFile(const std::string& path);
// The model of the last successful load, or null.
const DiscriminantModel* loadedDiscriminantModel();

// The start-up message when the discriminant-analysis file did not load.
std::string discriminantStartUpMessage(const std::string& installed, const std::string& daFileName);

}  // namespace vanto::shell

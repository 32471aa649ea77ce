#pragma once
// The configuration loaded at start-up that commands need later: the
// day-interpretation decision table and where the discriminant-analysis file
// is (FrameCommands holds the model).

#include <optional>
#include <string>

#include "analysis/DiscriminantModel.h"
#include "interpretation/DecisionTable.h"
#include "shell/Settings.h"

namespace vanto::shell {

// The decision table of the installation, else the delivered one, with its
// load state.
DecisionTable loadDecisionTableAtStartUp(const Settings& settings);
// The decision table of that installation directory only.
DecisionTable loadDecisionTableAtStartUp(const std::string& installed);
// The message a day-interpretation command shows for a failed load state,
// with the caption "Decision Table File Error"; none when it loaded.
std::optional<std::string> decisionTableMessage(const DecisionTable& table);

// installed + "/" + DAFileName + ".vda".
std::string discriminantFilePath(const std::string& installed, const std::string& daFileName);
// DAFileName + ".vda" of the installation, else the delivered copy.
std::string discriminantFilePath(const Settings& settings, const std::string& daFileName);

// The start-up message when the discriminant-analysis file did not load.
std::string discriminantStartUpMessage(const std::string& installed, const std::string& daFileName);

}  // namespace vanto::shell

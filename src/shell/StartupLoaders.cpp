#include "shell/StartupLoaders.h"

#include "platform/Files.h"

namespace vanto::shell {

DecisionTable loadDecisionTableAtStartUp(const std::string& installed) {
    return LoadDecisionTable(installed);
}

std::optional<std::string> decisionTableMessage(DecisionTableState state) {
    std::string message = DecisionTableMessage(state);
    if (message.empty()) {
        return std::nullopt;
    }
    return message;
}

std::string discriminantFilePath(const std::string& installed, const std::string& daFileName) {
    return files::join(installed, daFileName + ".vda");
}

namespace {

// Loaded once at start-up and again from SETUP, read by every analysis: one
// model for the whole program, as the settings are.
std::optional<DiscriminantModel>& discriminantModelSlot() {
    static std::optional<DiscriminantModel> model;
    return model;
}

}  // namespace

bool loadDiscriminantAnalysisFile(const std::string& path) {
    DiscriminantModelLoad load = loadDiscriminantModel(path);
    if (!load.ok) {
        discriminantModelSlot().reset();
        return false;
    }
    discriminantModelSlot() = std::move(load.model);
    return true;
}

const DiscriminantModel* loadedDiscriminantModel() {
    auto& model = discriminantModelSlot();
    return model ? &*model : nullptr;
}

std::string discriminantStartUpMessage(const std::string& installed, const std::string& daFileName) {
    return "Discriminatory analysis file : " + discriminantFilePath(installed, daFileName) +
           " was corrupted or not found. This will mean you cannot use the analysis option.";
}

}  // namespace vanto::shell

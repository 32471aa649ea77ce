/*
 * Finds and loads the configuration files needed at start-up and words the messages about them.
 * The overloads taking Settings search through configurationFile(), which falls back on the
 * delivered folders; discriminantFilePath() with a plain directory just joins the path.
 */
#include "shell/StartupLoaders.h"

#include "platform/Files.h"

namespace vanto::shell {

DecisionTable loadDecisionTableAtStartUp(const std::string& installed) {
    return LoadDecisionTable(installed);
}

DecisionTable loadDecisionTableAtStartUp(const Settings& settings) {
    return loadDecisionTableFile(configurationFile(settings, kDecisionTableFileName));
}

std::optional<std::string> decisionTableMessage(const DecisionTable& table) {
    std::string message = DecisionTableMessage(table, "\r");
    if (message.empty()) {
        return std::nullopt;
    }
    return message;
}

std::string discriminantFilePath(const std::string& installed, const std::string& daFileName) {
    return files::join(installed, daFileName + ".vda");
}

// Only the folders come from the settings; the name is the one passed in, not settings.DAFileName.
std::string discriminantFilePath(const Settings& settings, const std::string& daFileName) {
    return configurationFile(settings, daFileName + ".vda");
}

// Builds the text without looking at the file, and names the path in the installation directory
// even if delivered folders were searched as well.
std::string discriminantStartUpMessage(const std::string& installed, const std::string& daFileName) {
    return "Discriminatory analysis file : " + discriminantFilePath(installed, daFileName) +
           " was corrupted or not found. This will mean you cannot use the analysis option.";
}

}  // namespace vanto::shell

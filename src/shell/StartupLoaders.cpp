#include "shell/StartupLoaders.h"

#include <sstream>

#include "platform/Files.h"

namespace vanto::shell {

int loadDecisionTableAtStartUp(const std::string& installed) {
    // Until the interpretation library's loader is linked here, check the
    // file's shape the same way: 125 lines, each starting with two numbers.
    std::optional<std::string> path = files::findExisting(files::join(installed, "decision.dtf"));
    std::optional<std::string> text = path ? files::readFile(*path) : std::nullopt;
    if (!text) {
        return 2;
    }
    std::istringstream in(*text);
    int entries = 0;
    int start = 0;
    int end = 0;
    while (in >> start >> end) {
        ++entries;
        std::string rest;
        std::getline(in, rest);
    }
    return entries == 125 ? 0 : 1;
}

std::optional<std::string> decisionTableMessage(int state) {
    if (state == 1) {
        return "Cannot day interpret because file corrupted";
    }
    if (state == 2) {
        return "Cannot day interpret because file could not be located";
    }
    return std::nullopt;
}

std::string discriminantFilePath(const std::string& installed, const std::string& daFileName) {
    return files::join(installed, daFileName + ".vda");
}

bool loadDiscriminantAnalysisFile(const std::string& /*path*/) {
    // The analysis library brings the reader of this file; until then the
    // analysis commands stay unavailable, as with a missing file.
    return false;
}

std::string discriminantStartUpMessage(const std::string& installed, const std::string& daFileName) {
    return "Discriminatory analysis file : " + discriminantFilePath(installed, daFileName) +
           " was corrupted or not found. This will mean you cannot use the analysis option.";
}

}  // namespace vanto::shell

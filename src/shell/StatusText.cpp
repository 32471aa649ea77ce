#include "shell/StatusText.h"

#include <cstdio>

#include "shell/HintTexts.h"

namespace vanto::shell {

std::string defaultStatusText(const std::string& notice) {
    char version[32];
    std::snprintf(version, sizeof version, "%i.%02i%c", 1, 0, '0');
    return std::string("VANTO-2 Oct95 beta ") + version + " " + notice;
}

std::string limitStatusText(const std::string& text) {
    return text.size() > kStatusTextLimit ? text.substr(0, kStatusTextLimit) : text;
}

}  // namespace vanto::shell

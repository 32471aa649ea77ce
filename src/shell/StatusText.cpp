/*
 * Builds the default status text, whose version part comes out as "1.000", and cuts longer texts
 * while shorter ones pass unchanged.
 */
#include "shell/StatusText.h"

#include "platform/Text.h"
#include "shell/HintTexts.h"

namespace vanto::shell {

std::string defaultStatusText(const std::string& notice) {
    return "VANTO-2 Oct95 beta " + text::format("%i.%02i%c", 1, 0, '0') + " " + notice;
}

std::string limitStatusText(const std::string& text) {
    return text.size() > kStatusTextLimit ? text.substr(0, kStatusTextLimit) : text;
}

}  // namespace vanto::shell

#pragma once
// Texts of the status line.

#include <string>

namespace vanto::shell {

// The notice that ends the default status text.
inline constexpr const char* kStatusNotice = "Occupational asthma PEF analysis";

// "VANTO-2 Oct95 beta 1.000 " followed by the notice.
std::string defaultStatusText(const std::string& notice = kStatusNotice);

// The text as the status line keeps it: at most 110 characters.
std::string limitStatusText(const std::string& text);

}  // namespace vanto::shell

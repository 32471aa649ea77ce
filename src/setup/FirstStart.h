#pragma once
// The first start of a packaged vgraph: with no settings file yet, the
// delivered files (the system's data folder, listed in its FILES.LST) are
// copied into the default installation directory, so a new user starts with
// the configuration files and the example record.

#include <optional>
#include <string>

namespace vanto::setup {

// Copies the listed files of dataDirectory into installed when the settings
// file does not exist; files already there are kept. Returns the example
// record's path when this start made the installation, else nullopt.
std::optional<std::string> prepareFirstStart(const std::string& profilePath, const std::string& installed,
                                             const std::string& dataDirectory);

}  // namespace vanto::setup

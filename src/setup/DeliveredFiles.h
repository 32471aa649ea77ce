#pragma once
// Where the delivered files are found at run time: the packaged data folder
// beside the programs (<program directory>/../share/vanto) and the HTML
// manual of an installation.

#include <string>
#include <vector>

namespace vanto::setup {

// The directory of the running program; empty when it cannot be told.
std::string programDirectory();
// <program directory>/../share/vanto, normalised; empty when unknown.
std::string packagedDataDirectory();

// The manual's first page: manual/index.html in the first of the folders
// that has one; empty when none has.
std::string findManual(const std::vector<std::string>& folders);

}  // namespace vanto::setup

#pragma once
// The settings of the profile section "vanto": read once at start-up (with
// defaults written back for the keys that must exist afterwards) and changed
// only by the System Setup dialog.

#include <string>
#include <vector>

namespace vanto {
class Profile;
}

namespace vanto::shell {

inline constexpr const char* kProfileSection = "vanto";

struct Settings {
    std::string installed;       // installation directory, kept in the case it was given
    std::string HospitalPrefix;  // at most 5 characters
    std::string BaseLetter;      // 1 character
    bool BaseSystem = false;
    std::string DAFileName;  // at most 8 characters
    std::string NNFileName;  // at most 8 characters
    bool vdbase = false;
    std::string UserName;  // at most 5 characters; not read at start-up
    // Folders of the delivered configuration files (the packaged data, the
    // sources' data), looked in for a file the installation lacks.
    std::vector<std::string> delivered;
};

// The installation's configuration file of that name (any letter case), else
// the first delivered copy, else the installation's path for it.
std::string configurationFile(const Settings& settings, const std::string& name);

// $HOME/VANTO: where the installation lives when the profile names none.
std::string defaultInstalledDirectory();

// Start-up read of the profile in the order the keys are listed: defaults for
// missing or empty keys, and the write-backs that leave a first-start profile
// with installed, HospitalPrefixed, BaseLetter, DAFileName, NNFileName and
// vdbase. Write failures are ignored.
Settings readStartUpSettings(Profile& profile, const std::string& defaultInstalled);

// A profile flag is set only by the value "1".
bool profileFlag(const std::string& value);

}  // namespace vanto::shell

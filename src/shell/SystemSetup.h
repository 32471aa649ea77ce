#pragma once
// The System Setup dialog's logic: what it shows when it opens and what "Ok"
// stores. The dialog window itself only moves these values to and from its
// controls.

#include <functional>
#include <string>

#include "frame/GlobalOptions.h"
#include "shell/Settings.h"

namespace vanto {
class Profile;
class Prompter;
}  // namespace vanto

namespace vanto::shell {

struct SetupValues {
    std::string BaseLetter;      // control 101
    std::string HospitalPrefix;  // 102
    std::string UserName;        // 103
    std::string installed;       // 104
    bool BaseSystem = false;     // 105
    bool vdbase = false;         // 106
    std::string DAFileName;      // 107
    std::string NNFileName;      // 108
};

// Field limits of the dialog.
inline constexpr int kBaseLetterLength = 1;
inline constexpr int kHospitalPrefixLength = 5;
inline constexpr int kUserNameLength = 5;
inline constexpr int kDAFileNameLength = 8;
inline constexpr int kNNFileNameLength = 8;

// Opening: the profile's values with the dialog's defaults for absent keys.
// Also reloads HospitalPrefix, UserName and BaseLetter of the settings from
// the profile, whether or not the dialog is confirmed later.
SetupValues openSystemSetup(const Profile& profile, Settings& settings, const std::string& defaultInstalled);

// Checks of the edits: letters only, letters and digits, and an absolute
// installation path.
bool isLettersOnly(const std::string& text);
bool isLettersAndDigits(const std::string& text);
bool isAcceptedInstallationPath(const std::string& text);

// Discriminant-analysis file reload, injected so tests need no analysis file.
struct DiscriminantReload {
    std::function<void()> free;
    std::function<bool(const std::string& path)> load;
};

// "Ok": writes every value to the profile (names upper case, the installation
// path as typed), updates the settings, reloads the discriminant-analysis file
// when it was loaded before, and checks that both neural-net files exist.
// installed and vdbase act from the next start.
void confirmSystemSetup(const SetupValues& values, Profile& profile, Settings& settings,
                        frame::GlobalOptions& options, const DiscriminantReload& reload, Prompter& prompter);

}  // namespace vanto::shell

#pragma once
// The installer's change to the settings: the section "vanto" is emptied and
// `installed` written. The old section is first kept in a backup file beside
// the settings file, so a reinstall never loses the user's name and prefixes
// without a trace.

#include <string>

namespace vanto {
class Profile;
}

namespace vanto::setup {

// settings file + ".bak"
std::string settingsBackupPath(const std::string& profilePath);

struct SettingsChangeResult {
    bool backedUp = false;  // the old section went to the backup file
    bool emptied = false;   // the section's old keys were removed
    bool written = false;   // `installed` was written
};

// Keeps the old keys (when there are any) in the backup file, removes them
// and writes `installed`. When the backup cannot be written the old keys stay
// and only `installed` changes. The directory keeps the case it was typed in.
SettingsChangeResult writeInstalledSettings(Profile& profile, const std::string& targetDirectory);

}  // namespace vanto::setup

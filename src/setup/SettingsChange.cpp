/*
 * Replaces the old settings section with a single `installed` entry in three steps, back up, empty
 * and write, and reports the outcome of each.
 */
#include "setup/SettingsChange.h"

#include "platform/AtomicFile.h"
#include "platform/Profile.h"
#include "platform/ProfileText.h"

namespace vanto::setup {

namespace {
constexpr const char* kSection = "vanto";
}

std::string settingsBackupPath(const std::string& profilePath) {
    return profilePath + ".bak";
}

SettingsChangeResult writeInstalledSettings(Profile& profile, const std::string& targetDirectory) {
    SettingsChangeResult result;
    const std::vector<std::string> keys = profile.keys(kSection);
    // Without old keys nothing can be lost, so backup and removal are both skipped and their flags
    // stay false.
    bool mayEmpty = keys.empty();
    if (!keys.empty()) {
        ProfileText backup("; The settings before the last installation.\r\n");
        for (const std::string& key : keys) {
            backup.setValue(kSection, key, profile.readString(kSection, key));
        }
        result.backedUp =
            static_cast<bool>(writeFileAtomically(settingsBackupPath(profile.path()), backup.text()));
        mayEmpty = result.backedUp;
    }
    if (mayEmpty && !keys.empty()) {
        result.emptied = profile.removeSection(kSection);
    }
    // Runs whatever became of the steps above, so `installed` is attempted even when the old keys
    // had to stay.
    result.written = profile.writeString(kSection, "installed", targetDirectory);
    return result;
}

}  // namespace vanto::setup

#include "shell/Settings.h"

#include <cstdlib>
#include <optional>

#include "platform/Files.h"
#include "platform/Profile.h"

namespace vanto::shell {

namespace {

std::string cut(std::string text, std::size_t limit) {
    if (text.size() > limit) {
        text.resize(limit);
    }
    return text;
}

// Reads a key; when it is missing or empty, takes the default and, when asked,
// writes the default back so the next program finds it.
std::string readWithDefault(Profile& profile, const char* key, const std::string& fallback, bool writeBack) {
    std::string value = profile.readString(kProfileSection, key);
    if (!value.empty()) {
        return value;
    }
    if (writeBack) {
        profile.writeString(kProfileSection, key, fallback);
    }
    return fallback;
}

}  // namespace

std::string configurationFile(const Settings& settings, const std::string& name) {
    if (std::optional<std::string> found = files::findInDirectory(settings.installed, name)) {
        return *found;
    }
    for (const std::string& folder : settings.delivered) {
        if (std::optional<std::string> found =
                folder.empty() ? std::nullopt : files::findInDirectory(folder, name)) {
            return *found;
        }
    }
    return files::join(settings.installed, name);
}

std::string defaultInstalledDirectory() {
    const char* home = std::getenv("HOME");
    return files::join(home && *home ? home : ".", "VANTO");
}

bool profileFlag(const std::string& value) {
    return value == "1";
}

Settings readStartUpSettings(Profile& profile, const std::string& defaultInstalled) {
    Settings settings;
    settings.installed = readWithDefault(profile, "installed", defaultInstalled, true);

    std::string prefix = profile.readString(kProfileSection, "HospitalPrefix");
    if (prefix.empty()) {
        // The key itself is left for the installer or the setup dialog; the
        // marker key tells them the prefix was never chosen.
        profile.writeString(kProfileSection, "HospitalPrefixed", "???");
        prefix = "HPX";
    }
    settings.HospitalPrefix = cut(prefix, 5);

    settings.BaseLetter = cut(readWithDefault(profile, "BaseLetter", "A", true), 1);
    settings.BaseSystem = profileFlag(profile.readString(kProfileSection, "BaseSystem"));
    settings.DAFileName = cut(readWithDefault(profile, "DAFileName", "da1", true), 8);
    settings.NNFileName = cut(readWithDefault(profile, "NNFileName", "nn1", true), 8);
    settings.vdbase = profileFlag(readWithDefault(profile, "vdbase", "0", true));
    return settings;
}

}  // namespace vanto::shell

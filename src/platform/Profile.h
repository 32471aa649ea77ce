#pragma once
// Settings in an INI file with the semantics of a desktop profile: sections
// and keys match without regard to case, a missing key reads like an empty
// one, and writing a key leaves every other line of the file as it was.

#include <optional>
#include <string>
#include <vector>

namespace vanto {

class Profile {
public:
    explicit Profile(std::string path);

    // $VANTO_INI when set, else $XDG_CONFIG_HOME/vanto/vanto.ini, else
    // $HOME/.config/vanto/vanto.ini.
    static std::string defaultPath();
    // Whether $VANTO_INI names the file (set and not empty): such a file
    // should be there, while the default one appears on first start.
    static bool pathNamedByEnvironment();

    const std::string& path() const { return m_path; }

    // The value of a key, or fallback when the key is missing or empty.
    std::string readString(const std::string& section, const std::string& key,
                           const std::string& fallback = "") const;
    // Decimal integer at the start of the value, else fallback.
    int readInt(const std::string& section, const std::string& key, int fallback) const;
    std::vector<std::string> keys(const std::string& section) const;

    // Writes or replaces one key; the file and its directory are created on
    // first write. Returns false (file untouched) when the file cannot be written.
    bool writeString(const std::string& section, const std::string& key, const std::string& value);
    // Removes one key.
    bool removeKey(const std::string& section, const std::string& key);
    // Removes every key of a section (the section header goes too).
    bool removeSection(const std::string& section);

private:
    std::string m_path;
};

// What keeps the profile file from giving the settings of `section`:
// "PATH: REASON; using the defaults", or nullopt when it gives them. A
// missing file is no fault (the first start makes it) unless `mustExist`.
std::optional<std::string> profileProblem(const Profile& profile, const std::string& section, bool mustExist);

}  // namespace vanto

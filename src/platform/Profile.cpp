/*
 * Reads and changes single settings of an INI file, holding nothing but its path between calls. A
 * read loads the file into a ProfileText and asks that for the value. A write loads the text,
 * edits a copy in memory and stores the whole text again, so a later call sees whatever the file
 * holds by then. The change functions give up before store() when load() yields nullopt.
 * profileProblem() takes its own route to the file, because it has to say what went wrong rather
 * than fall back silently.
 */
#include "platform/Profile.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/Files.h"
#include "platform/ProfileText.h"
#include "platform/Text.h"

namespace vanto {

namespace {

// An unset variable and one set to nothing both come back empty, so callers need a single test for
// the two.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

// $HOME, else the home directory of the account: without it the profile
// would land in whatever directory the program was started from.
std::string homeDirectory() {
    std::string home = environment("HOME");
    if (!home.empty()) {
        return home;
    }
    // sysconf gives -1 when the system states no limit, hence the fixed size as a substitute.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    struct passwd entry {};
    struct passwd* found = nullptr;
    // A return of 0 with found still null means the account has no entry. pw_dir points into
    // buffer, so it must be copied into the returned string before buffer goes away.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr) {
        return found->pw_dir;
    }
    return home;
}

// The file as it stands; a missing file reads as empty. nullopt when the file
// exists but cannot be read, so that a write never replaces settings it could
// not see.
std::optional<ProfileText> load(const std::string& path) {
    if (!files::exists(path)) {
        return ProfileText();
    }
    std::optional<std::string> contents = files::readFile(path);
    if (!contents) {
        return std::nullopt;
    }
    return ProfileText(*contents);
}

// A bare file name has no directory part, and then there is no directory to create. The error text
// of the write is dropped here; callers learn success or failure.
bool store(const std::string& path, const ProfileText& text) {
    std::string directory = files::directoryOf(path);
    if (!directory.empty() && !files::makeDirectory(directory)) {
        return false;
    }
    return writeFileAtomically(path, text.text()).ok;
}

}  // namespace

Profile::Profile(std::string path) : m_path(std::move(path)) {}

// With HOME=/home/u and neither of the other variables set, this gives
// /home/u/.config/vanto/vanto.ini.
std::string Profile::defaultPath() {
    std::string explicitPath = environment("VANTO_INI");
    if (!explicitPath.empty()) {
        return explicitPath;
    }
    std::string config = environment("XDG_CONFIG_HOME");
    // The XDG rules ignore a relative directory.
    if (config.empty() || config.front() != '/') {
        config = files::join(homeDirectory(), ".config");
    }
    return files::join(files::join(config, "vanto"), "vanto.ini");
}

bool Profile::pathNamedByEnvironment() {
    return !environment("VANTO_INI").empty();
}

std::string Profile::readString(const std::string& section, const std::string& key,
                                const std::string& fallback) const {
    // An unreadable file ends in the fallback just as a missing key does; profileProblem() is what
    // tells them apart.
    std::optional<ProfileText> text = load(m_path);
    if (!text) {
        return fallback;
    }
    std::optional<std::string> value = text->value(section, key);
    return (value && !value->empty()) ? *value : fallback;
}

// Digits are read up to the first other character: "12px" gives 12 and "-5" gives -5, while "px",
// "-" and a missing key give the fallback.
int Profile::readInt(const std::string& section, const std::string& key, int fallback) const {
    std::string value = readString(section, key);
    std::size_t position = 0;
    bool negative = false;
    if (position < value.size() && (value[position] == '-' || value[position] == '+')) {
        negative = value[position] == '-';
        ++position;
    }
    if (position >= value.size() || value[position] < '0' || value[position] > '9') {
        return fallback;
    }
    long long number = 0;
    for (; position < value.size() && value[position] >= '0' && value[position] <= '9'; ++position) {
        number = number * 10 + (value[position] - '0');
        // Checking after each digit keeps number small enough that the next multiplication cannot
        // overflow long long. The extra 1 lets the magnitude of INT_MIN through.
        if (number > static_cast<long long>(INT_MAX) + 1) {
            return fallback;  // out of range: not a number we can use
        }
    }
    number = negative ? -number : number;
    // With a 32-bit int, 2147483648 passes the loop and is turned down here, while -2147483648 is
    // accepted.
    if (number > INT_MAX || number < INT_MIN) {
        return fallback;
    }
    return static_cast<int>(number);
}

std::vector<std::string> Profile::keys(const std::string& section) const {
    std::optional<ProfileText> text = load(m_path);
    return text ? text->keys(section) : std::vector<std::string>{};
}

// False covers an unreadable file, a name or value that setValue() refuses, and a failed store. In
// the first two cases store() is not reached.
bool Profile::writeString(const std::string& section, const std::string& key, const std::string& value) {
    const std::optional<ProfileText> before = load(m_path);
    if (!before) {
        return false;
    }
    ProfileText after = *before;
    if (!after.setValue(section, key, value)) {
        return false;
    }
    return store(m_path, after);
}

bool Profile::removeKey(const std::string& section, const std::string& key) {
    const std::optional<ProfileText> before = load(m_path);
    if (!before) {
        return false;
    }
    ProfileText after = *before;
    if (!after.removeKey(section, key)) {
        // Returning before store() also means that removing from a missing file does not create
        // it.
        return true;  // nothing to remove
    }
    return store(m_path, after);
}

bool Profile::removeSection(const std::string& section) {
    const std::optional<ProfileText> before = load(m_path);
    if (!before) {
        return false;
    }
    ProfileText after = *before;
    if (!after.removeSection(section)) {
        // An absent section already is the wanted state, so it counts as success and the file is
        // not rewritten.
        return true;
    }
    return store(m_path, after);
}

std::optional<std::string> profileProblem(const Profile& profile, const std::string& section,
                                          bool mustExist) {
    const std::string& path = profile.path();
    auto problem = [&path](const std::string& reason) {
        return path + ": " + reason + "; using the defaults";
    };
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        // Only a missing path can be excused; other stat failures, such as a denied directory, are
        // reported even when mustExist is false.
        if (errno == ENOENT && !mustExist) {
            return std::nullopt;
        }
        return problem(std::strerror(errno));
    }
    if (S_ISDIR(status.st_mode)) {
        return problem("a directory, not a settings file");
    }
    files::ReadResult read = files::readRegularFile(path);
    if (!read) {
        // The path already leads the message, so the reader's own prefix is cut to avoid naming it
        // twice: "Unable to open P: Permission denied" becomes "P: Permission denied; using the
        // defaults". An error without that prefix is reported as not a regular file.
        const std::string prefix = "Unable to open " + path + ": ";
        return problem(read.error.rfind(prefix, 0) == 0 ? read.error.substr(prefix.size())
                                                        : "not a regular file");
    }
    if (read.contents.empty()) {
        return problem("the file is empty");
    }
    ProfileText text(read.contents);
    for (const std::string& name : text.sections()) {
        // The local variable text does not get in the way here, since a name before :: is looked
        // up as a namespace or type.
        if (text::lower(name) == text::lower(section)) {
            return std::nullopt;
        }
    }
    return problem("no [" + section + "] section");
}

}  // namespace vanto

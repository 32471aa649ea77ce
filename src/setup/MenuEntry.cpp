/*
 * Builds the three files that put the program in the desktop's menu: a launcher, a folder
 * description and a menu file that joins them. MenuLocations turns the environment into base
 * directories and full paths; the text functions build the contents without touching the disk, and
 * writeMenuEntry() brings both together. menuLocationsWritable() looks at the folders of the same
 * paths beforehand and creates nothing.
 */
#include "setup/MenuEntry.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/AtomicFile.h"
#include "platform/Files.h"
#include "setup/SetupTexts.h"

namespace vanto::setup {

namespace {

// menuText() names both files without a folder, so the paths and the menu have to use the same
// constants.
constexpr const char* kLauncherName = "vanto-graph.desktop";
constexpr const char* kDirectoryName = "vanto-system.directory";

std::string environmentOr(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    // A relative or empty value is ignored, as the XDG base directory rules ask, and the fallback
    // is used.
    return value != nullptr && *value == '/' ? std::string(value) : fallback;
}

// A string value of a desktop entry: backslash and line breaks escaped.
std::string escapeValue(const std::string& value) {
    std::string out;
    for (char c : value) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                out += c;
        }
    }
    return out;
}

bool writableOrCreatable(const std::string& directory) {
    std::string path = directory;
    // Climbs to the nearest path that exists, because the missing folders below it can be made
    // later. With just /home/u present, /home/u/.local/share/applications is judged by /home/u.
    // The parent == path test ends the climb where there is no higher parent.
    while (!path.empty() && !files::exists(path)) {
        const std::string parent = files::directoryOf(path);
        if (parent == path) {
            break;
        }
        path = parent;
    }
    // Creating an entry needs both write and search permission on the directory; a plain file in
    // the way fails isDirectory().
    return !path.empty() && files::isDirectory(path) && ::access(path.c_str(), W_OK | X_OK) == 0;
}

bool writeIn(const std::string& path, const std::string& text) {
    return files::makeDirectory(files::directoryOf(path)) &&
           static_cast<bool>(writeFileAtomically(path, text));
}

}  // namespace

MenuLocations MenuLocations::fromEnvironment() {
    const char* home = std::getenv("HOME");
    const std::string homeDirectory = home != nullptr && *home != '\0' ? home : ".";
    return {environmentOr("XDG_DATA_HOME", files::join(homeDirectory, ".local/share")),
            environmentOr("XDG_CONFIG_HOME", files::join(homeDirectory, ".config"))};
}

std::string MenuLocations::launcherPath() const {
    return files::join(files::join(dataHome, "applications"), kLauncherName);
}

std::string MenuLocations::directoryPath() const {
    return files::join(files::join(dataHome, "desktop-directories"), kDirectoryName);
}

std::string MenuLocations::menuPath() const {
    return files::join(files::join(configHome, "menus/applications-merged"), "vanto-system.menu");
}

bool menuLocationsWritable(const MenuLocations& locations) {
    return writableOrCreatable(files::directoryOf(locations.launcherPath())) &&
           writableOrCreatable(files::directoryOf(locations.directoryPath())) &&
           writableOrCreatable(files::directoryOf(locations.menuPath()));
}

std::string quoteExecArgument(const std::string& argument) {
    std::string out = "\"";
    for (char c : argument) {
        // These four characters keep a special meaning inside the double quotes of an Exec line.
        // The path /opt/a$b becomes "/opt/a\$b", and /opt/50% becomes "/opt/50%%".
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            out += '\\';
        }
        if (c == '%') {
            out += '%';  // a field code otherwise
        }
        out += c;
    }
    out += '"';
    return out;
}

std::string launcherText(const std::string& programPath, const std::string& workingDirectory,
                         const std::string& icon) {
    std::string text = "[Desktop Entry]\n";
    text += "Type=Application\n";
    text += "Version=1.0\n";
    text += std::string("Name=") + kLauncherTitle + "\n";
    text += "Comment=View and analyse serial peak-flow records\n";
    // Quoting comes first and value escaping second, since a reader undoes them in the reverse
    // order. The backslash added for a dollar sign is doubled, so /opt/a$b is written as
    // "/opt/a\\$b".
    text += "Exec=" + escapeValue(quoteExecArgument(programPath)) + "\n";
    text += "Path=" + escapeValue(workingDirectory) + "\n";
    text += "Icon=" + escapeValue(icon) + "\n";
    text += "Terminal=false\n";
    text += "Categories=Science;MedicalSoftware;X-VANTO-System;\n";
    return text;
}

std::string directoryText() {
    return std::string("[Desktop Entry]\nType=Directory\nName=") + kMenuTitle + "\nIcon=vanto\n";
}

std::string menuText() {
    return std::string(
               "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
               " \"http://www.freedesktop.org/standards/menu-spec/menu-1.0.dtd\">\n"
               "<Menu>\n"
               "  <Name>Applications</Name>\n"
               "  <Menu>\n"
               "    <Name>") +
           kMenuTitle + "</Name>\n    <Directory>" + kDirectoryName +
           "</Directory>\n"
           "    <Include>\n      <Filename>" +
           kLauncherName +
           "</Filename>\n    </Include>\n"
           "  </Menu>\n"
           "</Menu>\n";
}

bool writeMenuEntry(const MenuLocations& locations, const std::string& programPath,
                    const std::string& workingDirectory, const std::string& icon) {
    // The menu file goes last, so it is written once the two files it names are in place. The
    // first failure ends the chain, and files already written stay.
    return writeIn(locations.directoryPath(), directoryText()) &&
           writeIn(locations.launcherPath(), launcherText(programPath, workingDirectory, icon)) &&
           writeIn(locations.menuPath(), menuText());
}

}  // namespace vanto::setup

#pragma once
// The desktop menu entry: a launcher "VANTO-Graph" filed under a menu
// "VANTO System", as freedesktop desktop environments read them from the
// user's data and configuration directories.

#include <string>

namespace vanto::setup {

struct MenuLocations {
    std::string dataHome;    // $XDG_DATA_HOME, else ~/.local/share
    std::string configHome;  // $XDG_CONFIG_HOME, else ~/.config

    static MenuLocations fromEnvironment();

    std::string launcherPath() const;   // dataHome/applications/vanto-graph.desktop
    std::string directoryPath() const;  // dataHome/desktop-directories/vanto-system.directory
    std::string menuPath() const;       // configHome/menus/applications-merged/vanto-system.menu
};

// Whether the three files can be written: each folder exists and is
// writable, or can be made in the nearest existing folder above it.
bool menuLocationsWritable(const MenuLocations& locations);

// An Exec argument in the desktop-entry syntax: quoted, with the characters
// the launcher would otherwise interpret escaped, so a folder name can never
// become part of a command.
std::string quoteExecArgument(const std::string& argument);

std::string launcherText(const std::string& programPath, const std::string& workingDirectory,
                         const std::string& icon);
std::string directoryText();
std::string menuText();

// Writes the three files; false when any of them cannot be written.
bool writeMenuEntry(const MenuLocations& locations, const std::string& programPath,
                    const std::string& workingDirectory, const std::string& icon);

}  // namespace vanto::setup

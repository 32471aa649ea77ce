/*
 * Finds the running program through the /proc/self/exe link, derives the data folder from it as
 * plain text, and searches a list of folders in order for the manual.
 */
#include "setup/DeliveredFiles.h"

#include <filesystem>

#include "platform/Files.h"

namespace vanto::setup {

std::string programDirectory() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.parent_path().string();
}

std::string packagedDataDirectory() {
    const std::string directory = programDirectory();
    if (directory.empty()) {
        return "";
    }
    // The ".." is resolved without touching the disk: /usr/bin gives /usr/share/vanto whether or
    // not that folder exists.
    return std::filesystem::path(directory + "/../share/vanto").lexically_normal().string();
}

std::string findManual(const std::vector<std::string>& folders) {
    for (const std::string& folder : folders) {
        if (folder.empty()) {
            continue;
        }
        const std::string page = files::join(files::join(folder, "manual"), "index.html");
        if (files::exists(page)) {
            return page;
        }
    }
    return "";
}

}  // namespace vanto::setup

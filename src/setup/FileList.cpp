/*
 * Cuts the list into lines, and tells an unreadable list (nullopt) from an empty one (no lines).
 */
#include "setup/FileList.h"

#include "platform/Files.h"
#include "platform/Text.h"

namespace vanto::setup {

std::vector<std::string> parseFileList(std::string_view contents) {
    std::vector<std::string> lines;
    for (std::string_view line : text::splitLines(contents)) {
        // The views point into contents, so the lines are copied to outlive it.
        lines.emplace_back(line.substr(0, kFileListLineLimit));
    }
    return lines;
}

std::optional<std::vector<std::string>> readFileList(const std::string& path) {
    std::optional<std::string> text = files::readFile(path);
    if (!text) {
        return std::nullopt;
    }
    return parseFileList(*text);
}

}  // namespace vanto::setup

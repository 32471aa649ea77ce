#include "setup/FileList.h"

#include "platform/Files.h"

namespace vanto::setup {

std::vector<std::string> parseFileList(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(begin, end - begin);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.emplace_back(line.substr(0, kFileListLineLimit));
        begin = next;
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

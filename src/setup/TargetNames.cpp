/*
 * Works out, by string and path arithmetic alone, where the files of a distribution land. The
 * typed directory is first made absolute; each list line is then checked, its expanded name
 * derived, and both are joined under that directory. No function here looks at the disk or keeps
 * state, so the results depend only on the arguments.
 */
#include "setup/TargetNames.h"

#include <algorithm>
#include <filesystem>

#include "platform/Files.h"
#include "platform/Text.h"

namespace vanto::setup {

namespace {

// Name part and extension as the old path splitter gave them: the extension
// starts at the last "." of the file name.
std::string namePart(const std::string& fileName) {
    const std::size_t dot = fileName.rfind('.');
    return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

std::string extensionPart(const std::string& fileName) {
    const std::size_t dot = fileName.rfind('.');
    return dot == std::string::npos ? std::string() : fileName.substr(dot);
}

}  // namespace

std::optional<std::string> normaliseTargetDirectory(const std::string& typed,
                                                    const std::string& workingDirectory,
                                                    const std::string& home) {
    std::string path(text::trim(typed, text::isSpace));
    if (path.empty()) {
        return std::nullopt;
    }
    // Only a bare "~" or a leading "~/" means home; "~abc" stays an ordinary relative name.
    if (path == "~" || path.rfind("~/", 0) == 0) {
        if (home.empty()) {
            return std::nullopt;
        }
        path = home + path.substr(1);
    }
    std::filesystem::path full(path);
    if (full.is_relative()) {
        full = std::filesystem::path(workingDirectory) / full;
    }
    // Resolves "." and ".." textually: "/opt/a/../vanto/" becomes "/opt/vanto/", and the loop then
    // drops the final slash. The size test keeps the root "/" from becoming empty.
    std::string normal = full.lexically_normal().string();
    while (normal.size() > 1 && normal.back() == '/') {
        normal.pop_back();
    }
    return normal;
}

std::string expandedNameOf(const std::string& fileName, char missingCharacter) {
    if (fileName.empty() || fileName.back() != '_') {
        return fileName;
    }
    // With 'e' kept in the header, "VGRAPH.EX_" becomes "VGRAPH.EXE"; with 'T', "readme.tx_"
    // becomes "readme.txt". One lower-case letter anywhere in the name is enough to choose lower
    // case.
    std::string expanded = fileName.substr(0, fileName.size() - 1);
    if (missingCharacter != '\0') {
        // Keep the case the rest of the name is written in.
        const bool lower =
            std::any_of(expanded.begin(), expanded.end(), [](char c) { return c != text::upper(c); });
        expanded.push_back(lower ? text::lower(missingCharacter) : text::upper(missingCharacter));
    }
    return expanded;
}

std::string targetFileName(const std::string& sourceFileName, const std::string& expandedFileName) {
    if (extensionPart(sourceFileName).empty()) {
        return expandedFileName;
    }
    return namePart(sourceFileName) + extensionPart(expandedFileName);
}

bool isSafeListName(const std::string& line) {
    if (line.empty() || line.front() == '/' || line.back() == '/') {
        return false;
    }
    // Whole components are compared, so "a/../b" is refused while "a..b" passes.
    for (const auto& part : std::filesystem::path(line)) {
        if (part == ".." || part == ".") {
            return false;
        }
    }
    return line.find('\0') == std::string::npos;
}

std::string targetPathFor(const std::string& targetDirectory, const std::string& line,
                          const std::string& expandedFileName) {
    // The line's folders are kept below the target: "DATA/1.VD_" expanded to "1.VDF" goes to
    // DATA/1.VDF there.
    const std::string folders = files::directoryOf(line);
    const std::string name = targetFileName(files::fileNameOf(line), expandedFileName);
    const std::string directory =
        folders.empty() || folders == "." ? targetDirectory : files::join(targetDirectory, folders);
    return files::join(directory, name);
}

}  // namespace vanto::setup

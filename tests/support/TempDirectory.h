#pragma once
// A fresh directory for one test, removed with everything in it afterwards,
// with the few file helpers tests need to lay out a tree in it.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Text.h"

namespace vanto::testing {

class TempDirectory {
public:
    TempDirectory() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/vanto-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (::mkdtemp(name.data()) == nullptr) {
            throw std::runtime_error("cannot create a temporary directory under " + pattern);
        }
        m_path = name.data();
    }
    ~TempDirectory() {
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::string& path() const { return m_path; }
    std::string path(const std::string& relative) const { return m_path + "/" + relative; }
    std::string operator/(const std::string& name) const { return path(name); }

    void directory(const std::string& relative) const { std::filesystem::create_directories(path(relative)); }
    // Writes a file below the directory, making the folders on its way.
    void file(const std::string& relative, const std::string& contents = "x") const {
        std::filesystem::create_directories(std::filesystem::path(path(relative)).parent_path());
        std::ofstream(path(relative), std::ios::binary) << contents;
    }
    bool exists(const std::string& relative) const { return std::filesystem::exists(path(relative)); }
    std::string read(const std::string& relative) const;

private:
    std::string m_path;
};

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out.good()) {
        throw std::runtime_error("cannot write " + path);
    }
}

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string TempDirectory::read(const std::string& relative) const {
    return readBytes(path(relative));
}

// The lines of a file's text (CR LF or LF), without their line ends.
inline std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (std::string_view line : text::splitLines(text)) {
        lines.emplace_back(line);
    }
    return lines;
}

inline std::vector<std::string> entriesOf(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A valid record file: a header and one reading.
inline std::string recordFile(const std::string& identifier, const std::string& name) {
    std::string header = "07 03 1994 02 05 1994 " + identifier;
    header.append(16 - identifier.size(), ' ');
    return header + "520 1 " + name + "\r\n07 03 1994 06 42 00 05 480\r\n";
}

}  // namespace vanto::testing

/*
 * Gives tests a private directory and small helpers that write, read and list files byte for byte,
 * so that expectations can be exact. The directory lives as long as its TempDirectory object.
 */
#pragma once
// A fresh directory for one test, removed with everything in it afterwards.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vanto::testing {

class TempDirectory {
public:
    TempDirectory() {
        const char* base = std::getenv("TMPDIR");
        // An empty TMPDIR counts as unset; otherwise the pattern would point to the root
        // directory.
        std::string pattern = std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/vanto-XXXXXX";
        // mkdtemp overwrites the X characters in place, so it needs a writable buffer with a
        // terminating NUL.
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        if (::mkdtemp(name.data()) == nullptr) {
            ADD_FAILURE() << "cannot create a temporary directory";
        }
        m_path = name.data();
    }
    ~TempDirectory() {
        // The overload with an error code does not throw on file system errors, which a destructor
        // must not let out.
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
    // A copy would delete the directory while the other object still uses it.
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    const std::string& path() const { return m_path; }
    std::string operator/(const std::string& name) const { return m_path + "/" + name; }

private:
    std::string m_path;
};

inline void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    // ASSERT leaves only this helper; the calling test is marked as failed but runs on.
    ASSERT_TRUE(out.good()) << path;
}

// A file that cannot be opened reads as an empty string.
inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::vector<std::string> entriesOf(const std::string& directory) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no fixed order, so the names are sorted to make comparisons stable.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace vanto::testing

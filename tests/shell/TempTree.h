/*
 * Gives a test its own directory tree: the constructor creates the root, the methods take paths
 * relative to it, and the destructor removes everything. A separate function builds the text of a
 * small record file.
 */
#pragma once
// A temporary directory for one test, removed afterwards.

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace vanto::test {

class TempTree {
public:
    TempTree() {
        std::random_device random;
        // The random number keeps tests running at the same time out of each other's trees.
        m_root = std::filesystem::temp_directory_path() / ("vanto-shell-" + std::to_string(random()));
        std::filesystem::create_directories(m_root);
    }
    ~TempTree() {
        // The overload with an error code does not throw on a failed removal, which would end the
        // program inside a destructor.
        std::error_code error;
        std::filesystem::remove_all(m_root, error);
    }
    // A copy would remove the same directory while the other object still uses it.
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    std::string path() const { return m_root.string(); }
    std::string path(const std::string& relative) const { return (m_root / relative).string(); }
    void directory(const std::string& relative) const {
        std::filesystem::create_directories(m_root / relative);
    }
    void file(const std::string& relative, const std::string& contents = "x") const {
        std::filesystem::create_directories((m_root / relative).parent_path());
        // Binary mode keeps line ends such as "\r\n" exactly as given.
        std::ofstream(m_root / relative, std::ios::binary) << contents;
    }
    bool exists(const std::string& relative) const { return std::filesystem::exists(m_root / relative); }
    std::string read(const std::string& relative) const {
        // A file that cannot be opened reads as an empty string.
        std::ifstream in(m_root / relative, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path m_root;
};

// A valid record file: a header and one reading.
inline std::string recordFile(const std::string& identifier, const std::string& name) {
    // The identifier is padded to 16 characters, so "AB12" gets 12 blanks. It may not be longer
    // than 16, since the subtraction is unsigned.
    std::string header = "07 03 1994 02 05 1994 " + identifier;
    header.append(16 - identifier.size(), ' ');
    return header + "520 1 " + name + "\r\n07 03 1994 06 42 00 05 480\r\n";
}

}  // namespace vanto::test

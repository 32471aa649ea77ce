#include "platform/AtomicFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <vector>

#include "platform/Files.h"

namespace vanto {

namespace {

std::string describe(const std::string& what, const std::string& path, int error) {
    return what + " " + path + ": " + std::strerror(error);
}

// The process's umask without changing it (umask() would, for a moment,
// for every thread); old kernels lack the status line, then assume 022.
mode_t currentUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("Umask:", 0) == 0) {
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8)) & 0777;
        }
    }
    return 022;
}

constexpr std::size_t kUniqueSuffixLength = 6;  // mkstemp's XXXXXX
constexpr std::time_t kStaleAfterSeconds = 60;

// The temporary files seen in each directory when it was first listed, by
// the name of their target.
struct TemporaryFileIndex {
    std::mutex mutex;
    std::set<std::string> listedDirectories;
    std::map<std::string, std::vector<std::string>> byTarget;  // target path -> temporary paths
};

TemporaryFileIndex& temporaryFileIndex() {
    static TemporaryFileIndex index;
    return index;
}

void listTemporaryFiles(TemporaryFileIndex& index, const std::string& directory) {
    DIR* listing = ::opendir(directory.empty() ? "." : directory.c_str());
    if (listing == nullptr) {
        return;
    }
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        // ".NAME.XXXXXX" with a NAME of at least one character.
        if (name.size() < kUniqueSuffixLength + 3 || name[0] != '.' ||
            name[name.size() - kUniqueSuffixLength - 1] != '.') {
            continue;
        }
        const std::string target = name.substr(1, name.size() - kUniqueSuffixLength - 2);
        index.byTarget[files::join(directory, target)].push_back(files::join(directory, name));
    }
    ::closedir(listing);
}

// Left by a write that died: a regular file, untouched for a while, that no
// live writer holds.
bool isStale(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat info {};
    bool stale = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
                 info.st_mtime + kStaleAfterSeconds < std::time(nullptr) &&
                 ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return stale;
}

}  // namespace

void holdTemporaryFile(int fd) {
    ::flock(fd, LOCK_EX | LOCK_NB);
}

void removeStaleTemporaryFiles(const std::string& path, FileSystem& system) {
    TemporaryFileIndex& index = temporaryFileIndex();
    std::vector<std::string> candidates;
    {
        std::lock_guard<std::mutex> lock(index.mutex);
        const std::string directory = files::directoryOf(path);
        if (index.listedDirectories.insert(directory).second) {
            listTemporaryFiles(index, directory);
        }
        auto found = index.byTarget.find(files::join(directory, files::fileNameOf(path)));
        if (found == index.byTarget.end()) {
            return;
        }
        candidates = std::move(found->second);
        index.byTarget.erase(found);
    }
    for (const std::string& candidate : candidates) {
        if (isStale(candidate)) {
            system.remove(candidate.c_str());
        }
    }
}

std::string unableToSaveMessage(const std::string& path, const std::string& error) {
    const std::size_t colon = error.rfind(": ");
    const std::string reason = colon == std::string::npos ? error : error.substr(colon + 2);
    return "Unable to save " + path + (reason.empty() ? "" : ": " + reason);
}

std::string atomicWriteTarget(const std::string& path) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
        return path;
    }
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) == nullptr) {
        return path;
    }
    return resolved;
}

mode_t replacementMode(const std::string& path) {
    struct stat target {};
    return (::stat(path.c_str(), &target) == 0) ? (target.st_mode & 07777) : (0666 & ~currentUmask());
}

bool writeAll(FileSystem& system, int fd, std::string_view contents) {
    const char* data = contents.data();
    std::size_t left = contents.size();
    while (left > 0) {
        ssize_t written = system.write(fd, data, left);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        if (written == 0) {
            errno = EIO;
            return false;
        }
        data += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

WriteResult writeFileAtomically(const std::string& requestedPath, std::string_view contents,
                                FileSystem& system) {
    WriteResult result;
    if (requestedPath.empty()) {
        result.error = "no file name";
        return result;
    }
    const std::string path = atomicWriteTarget(requestedPath);
    const std::string directory = files::directoryOf(path);
    // Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) on "." + name.
    std::string hiddenName = ".";
    hiddenName.append(files::fileNameOf(path)).append(".XXXXXX");
    std::string pattern = files::join(directory, hiddenName);
    std::vector<char> tempName(pattern.begin(), pattern.end());
    tempName.push_back('\0');

    int fd = system.createUnique(tempName.data());
    if (fd < 0) {
        result.error = describe("cannot create a temporary file for", path, errno);
        return result;
    }
    const std::string temp(tempName.data());
    holdTemporaryFile(fd);
    auto fail = [&](const std::string& what, int error) {
        if (fd >= 0) {
            system.close(fd);
        }
        system.remove(temp.c_str());
        result.error = describe(what, path, error);
        return result;
    };

    // mkstemp makes the file private; give it the mode the target has, or
    // the mode a newly created file would get.
    if (system.setMode(fd, replacementMode(path)) != 0) {
        return fail("cannot set the permissions of", errno);
    }
    if (!writeAll(system, fd, contents)) {
        return fail("cannot write", errno);
    }
    if (system.sync(fd) != 0) {
        return fail("cannot flush", errno);
    }
    int closed = system.close(fd);
    fd = -1;
    if (closed != 0) {
        return fail("cannot close", errno);
    }
    if (system.rename(temp.c_str(), path.c_str()) != 0) {
        return fail("cannot replace", errno);
    }
    removeStaleTemporaryFiles(path, system);
    // Make the rename itself durable. The new contents are in place by now,
    // so a file system that cannot sync a directory is no failure.
    int directoryFd = system.openDirectory(directory.empty() ? "." : directory.c_str());
    if (directoryFd >= 0) {
        system.sync(directoryFd);
        system.close(directoryFd);
    }
    result.ok = true;
    return result;
}

}  // namespace vanto

#include "platform/AtomicFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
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

}  // namespace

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

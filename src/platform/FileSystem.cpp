/*
 * Forwards the calls of FileSystem to the operating system, passing arguments and results through
 * unchanged, so errno is still the system's when the caller reads it. Nothing is retried here:
 * short writes and EINTR go back to the caller, where writeAll handles them.
 */
#include "platform/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace vanto {

int SystemFileSystem::createUnique(char* nameTemplate) {
    return ::mkstemp(nameTemplate);
}

int SystemFileSystem::openDirectory(const char* path) {
    // O_DIRECTORY makes a path to something other than a directory fail with ENOTDIR.
    return ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

int SystemFileSystem::setMode(int fd, mode_t mode) {
    return ::fchmod(fd, mode);
}

ssize_t SystemFileSystem::write(int fd, const void* data, std::size_t size) {
    return ::write(fd, data, size);
}

int SystemFileSystem::sync(int fd) {
    return ::fsync(fd);
}

int SystemFileSystem::close(int fd) {
    return ::close(fd);
}

int SystemFileSystem::rename(const char* from, const char* to) {
    return ::rename(from, to);
}

int SystemFileSystem::remove(const char* path) {
    return ::unlink(path);
}

FileSystem& systemFileSystem() {
    // Holds no state: one shared instance is no program-wide value.
    static SystemFileSystem system;
    return system;
}

}  // namespace vanto

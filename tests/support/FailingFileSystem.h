#pragma once
// The machine's file system with one call made to fail, or its writes made
// short or interrupted, for tests of what a writer does when the disk
// refuses: what a root test run cannot provoke through permissions.

#include <cerrno>
#include <cstddef>

#include "platform/FileSystem.h"

namespace vanto::testing {

class FailingFileSystem : public SystemFileSystem {
public:
    enum class Call { None, CreateUnique, SetMode, Write, Sync, Close, Rename, OpenDirectory };

    explicit FailingFileSystem(Call failing = Call::None, int error = EIO)
        : m_failing(failing), m_error(error) {}

    // Every write takes at most this many bytes (0: as many as asked).
    std::size_t writeLimit = 0;
    // So many writes fail with EINTR before one goes through.
    int interruptedWrites = 0;
    // Writes take nothing and report 0 bytes written.
    bool stalledWrites = false;
    int writeCalls = 0;

    int createUnique(char* nameTemplate) override {
        return fails(Call::CreateUnique) ? -1 : SystemFileSystem::createUnique(nameTemplate);
    }
    int openDirectory(const char* path) override {
        return fails(Call::OpenDirectory) ? -1 : SystemFileSystem::openDirectory(path);
    }
    int setMode(int fd, mode_t mode) override {
        return fails(Call::SetMode) ? -1 : SystemFileSystem::setMode(fd, mode);
    }
    ssize_t write(int fd, const void* data, std::size_t size) override {
        ++writeCalls;
        if (interruptedWrites > 0) {
            --interruptedWrites;
            errno = EINTR;
            return -1;
        }
        if (stalledWrites) {
            return 0;
        }
        if (fails(Call::Write)) {
            return -1;
        }
        return SystemFileSystem::write(fd, data, writeLimit > 0 && size > writeLimit ? writeLimit : size);
    }
    int sync(int fd) override { return fails(Call::Sync) ? -1 : SystemFileSystem::sync(fd); }
    int close(int fd) override {
        // The descriptor goes either way, as it does when close() fails.
        const int closed = SystemFileSystem::close(fd);
        return fails(Call::Close) ? -1 : closed;
    }
    int rename(const char* from, const char* to) override {
        return fails(Call::Rename) ? -1 : SystemFileSystem::rename(from, to);
    }

private:
    bool fails(Call call) const {
        if (call != m_failing) {
            return false;
        }
        errno = m_error;
        return true;
    }

    Call m_failing;
    int m_error;
};

}  // namespace vanto::testing

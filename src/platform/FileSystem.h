#pragma once
// The system calls by which files are written, behind an interface: tests
// give a writer a file system whose writes come short or whose sync, close
// or rename fail, and see that nothing is lost and the failure is reported.

#include <sys/types.h>

#include <cstddef>

namespace vanto {

// Each call does what the system call of its name does and answers as it
// does: -1 (with errno set) on failure.
class FileSystem {
public:
    virtual ~FileSystem() = default;
    // mkstemp(): creates and opens a new file from a name ending in XXXXXX,
    // which it changes to the name it chose.
    virtual int createUnique(char* nameTemplate) = 0;
    // open() of a directory, read-only, to sync it.
    virtual int openDirectory(const char* path) = 0;
    virtual int setMode(int fd, mode_t mode) = 0;
    virtual ssize_t write(int fd, const void* data, std::size_t size) = 0;
    virtual int sync(int fd) = 0;
    virtual int close(int fd) = 0;
    virtual int rename(const char* from, const char* to) = 0;
    virtual int remove(const char* path) = 0;
};

// The real calls; tests derive from it and change the one call they fail.
class SystemFileSystem : public FileSystem {
public:
    int createUnique(char* nameTemplate) override;
    int openDirectory(const char* path) override;
    int setMode(int fd, mode_t mode) override;
    ssize_t write(int fd, const void* data, std::size_t size) override;
    int sync(int fd) override;
    int close(int fd) override;
    int rename(const char* from, const char* to) override;
    int remove(const char* path) override;
};

// The file system of the machine, for every writer not given another.
FileSystem& systemFileSystem();

}  // namespace vanto

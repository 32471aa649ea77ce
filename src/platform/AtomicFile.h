#pragma once
// Files that hold user data are written whole to a temporary file beside the
// target, flushed and synced, then renamed over it: a failed write leaves the
// old file intact.

#include <string>
#include <string_view>

#include "platform/FileSystem.h"

namespace vanto {

struct WriteResult {
    bool ok = false;
    std::string error;  // what failed, for logs and tests; users see the caller's message
    explicit operator bool() const { return ok; }
};

// "Unable to save PATH: REASON", REASON the system's (the end of `error`);
// the message of every failed save of user data.
std::string unableToSaveMessage(const std::string& path, const std::string& error);

// What the atomic writers share. The file a write replaces: a symbolic link
// is written through, so the link itself survives.
std::string atomicWriteTarget(const std::string& path);
// The mode the target has, or the mode a newly created file would get
// (the temporary file is made private).
mode_t replacementMode(const std::string& path);
// Writes everything; short writes continue where they stopped, a write that
// makes no progress at all is a failure (errno EIO).
bool writeAll(FileSystem& system, int fd, std::string_view contents);

// Marks a temporary file as being written by a live process (an advisory
// lock on it, which goes with the process).
void holdTemporaryFile(int fd);
// After `path` was written: removes the hidden temporary files of ours
// beside it (".NAME.XXXXXX") that a killed write left behind, those that no
// live writer holds and that were not touched for a minute. Each directory is
// listed once per process.
void removeStaleTemporaryFiles(const std::string& path, FileSystem& system = systemFileSystem());

WriteResult writeFileAtomically(const std::string& path, std::string_view contents,
                                FileSystem& system = systemFileSystem());

// Collects the contents, then commits them atomically.
class AtomicFile {
public:
    explicit AtomicFile(std::string path, FileSystem& system = systemFileSystem())
        : m_path(std::move(path)), m_system(&system) {}
    void write(std::string_view text) { m_contents.append(text); }
    // Writes text followed by CR LF.
    void writeLine(std::string_view text) {
        m_contents.append(text);
        m_contents.append("\r\n");
    }
    WriteResult commit() const { return writeFileAtomically(m_path, m_contents, *m_system); }
    const std::string& contents() const { return m_contents; }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
    FileSystem* m_system;
    std::string m_contents;
};

}  // namespace vanto

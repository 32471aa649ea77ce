/*
 * Writes a long output through a stream into a temporary file and puts it in place of the target
 * at the end. The calls go open(), then writes to stream(), then commit(). Buffer sits between the
 * stream and the file descriptor and remembers the first write error, which commit() turns into a
 * message. m_fd and m_temporary record what is still to be cleaned up, and the destructor goes by
 * them.
 */
#include "platform/StreamingAtomicFile.h"

#include <cerrno>
#include <cstring>
#include <streambuf>
#include <vector>

#include "platform/Files.h"

namespace vanto {

// Collects what is written and hands it to the file system in large pieces.
class StreamingAtomicFile::Buffer : public std::streambuf {
public:
    Buffer(FileSystem& system, int fd) : m_system(system), m_fd(fd), m_space(1 << 16) {
        setp(m_space.data(), m_space.data() + m_space.size());
    }
    int error() const { return m_error; }

protected:
    // Called when the space is full: the pending bytes go out first, then c becomes the first byte
    // of the emptied space.
    int_type overflow(int_type c) override {
        if (sync() != 0) {
            return traits_type::eof();
        }
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override {
        const std::string_view pending(pbase(), static_cast<std::size_t>(pptr() - pbase()));
        // After one failure nothing more is written, so the file does not continue past a gap, and
        // the first error is the one kept.
        if (m_error != 0 || !writeAll(m_system, m_fd, pending)) {
            m_error = m_error != 0 ? m_error : errno;
            return -1;
        }
        setp(m_space.data(), m_space.data() + m_space.size());
        return 0;
    }

private:
    FileSystem& m_system;
    int m_fd;
    std::vector<char> m_space;
    int m_error = 0;
};

StreamingAtomicFile::StreamingAtomicFile(std::string path, FileSystem& system)
    : m_path(std::move(path)), m_system(&system) {}

// Bytes still in the buffer are dropped, not written. After a successful commit() both tests fail
// and nothing is left to do.
StreamingAtomicFile::~StreamingAtomicFile() {
    if (m_fd >= 0) {
        m_system->close(m_fd);
    }
    if (!m_temporary.empty()) {
        m_system->remove(m_temporary.c_str());
    }
}

WriteResult StreamingAtomicFile::open() {
    WriteResult result;
    if (m_path.empty()) {
        result.error = "no file name";
        return result;
    }
    m_path = atomicWriteTarget(m_path);
    std::string hiddenName = ".";
    hiddenName.append(files::fileNameOf(m_path)).append(".XXXXXX");
    // The name lies in the target's directory so that the rename need not cross file systems. For
    // out.txt the pattern is .out.txt.XXXXXX.
    const std::string pattern = files::join(files::directoryOf(m_path), hiddenName);
    // createUnique() gets a writable, null-terminated array, and the name is read back from that
    // array afterwards.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    m_fd = m_system->createUnique(name.data());
    if (m_fd < 0) {
        result.error = "cannot create a temporary file for " + m_path + ": " + std::strerror(errno);
        return result;
    }
    m_temporary = name.data();
    holdTemporaryFile(m_fd);
    if (m_system->setMode(m_fd, replacementMode(m_path)) != 0) {
        result.error = "cannot set the permissions of " + m_path + ": " + std::strerror(errno);
        return result;
    }
    m_buffer = std::make_unique<Buffer>(*m_system, m_fd);
    // The stream starts without a buffer and therefore in a failed state; setting one clears that
    // state.
    m_stream.rdbuf(m_buffer.get());
    result.ok = true;
    return result;
}

WriteResult StreamingAtomicFile::commit() {
    WriteResult result;
    auto fail = [&](const char* what, int error) {
        result.error = std::string(what) + " " + m_path + ": " + std::strerror(error);
        return result;
    };
    // m_fd is also negative once a commit has closed the file, so a second commit ends here.
    if (m_fd < 0) {
        result.error = "not open: " + m_path;
        return result;
    }
    m_stream.flush();
    if (!m_stream || m_buffer->error() != 0) {
        // The stream can be bad without a recorded write error; EIO then stands in as the reason.
        return fail("cannot write", m_buffer->error() != 0 ? m_buffer->error() : EIO);
    }
    // The data is synced before the rename, so that the target's name does not come to refer to
    // contents not yet on disk.
    if (m_system->sync(m_fd) != 0) {
        return fail("cannot flush", errno);
    }
    const int closed = m_system->close(m_fd);
    // Reset even when close fails, so the destructor does not close the same number again.
    m_fd = -1;
    if (closed != 0) {
        return fail("cannot close", errno);
    }
    if (m_system->rename(m_temporary.c_str(), m_path.c_str()) != 0) {
        return fail("cannot replace", errno);
    }
    // Cleared only after the rename worked; until then the destructor still has to remove the
    // file.
    m_temporary.clear();
    removeStaleTemporaryFiles(m_path, *m_system);
    // The new contents are in place; a directory that cannot be synced is no failure.
    const std::string directory = files::directoryOf(m_path);
    const int directoryFd = m_system->openDirectory(directory.empty() ? "." : directory.c_str());
    if (directoryFd >= 0) {
        m_system->sync(directoryFd);
        m_system->close(directoryFd);
    }
    result.ok = true;
    return result;
}

}  // namespace vanto

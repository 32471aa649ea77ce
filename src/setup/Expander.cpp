/*
 * Tells compressed from plain sources by their first eight bytes and copies either kind into a
 * temporary file, which replaces the target once it is whole. copyExpanded() drives the path:
 * inspectSource() picks the branch, copyPlain() writes through the temporary file's descriptor,
 * and expandCompressed() lets libmspack write the same file by its path. The libmspack callbacks
 * share a StopSystem, which remembers a stop or a write error because the library's result code
 * does not tell the two apart. Leaving copyExpanded() without a commit makes TemporaryTarget's
 * destructor remove the temporary file.
 */
#include "setup/Expander.h"

#include <fcntl.h>
#include <mspack.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/AtomicFile.h"
#include "platform/Files.h"
#include "setup/TargetNames.h"

namespace vanto::setup {

namespace {

constexpr std::array<unsigned char, 8> kSzddSignature = {'S', 'Z', 'D', 'D', 0x88, 0xF0, 0x27, 0x33};
constexpr std::array<unsigned char, 8> kQBasicSignature = {'S', 'Z', ' ', 0x88, 0xF0, 0x27, 0x33, 0xD1};
constexpr std::size_t kBlockSize = 64 * 1024;

// A file system for libmspack over stdio whose writes ask the stop check, so
// a long expansion can be abandoned between blocks.
struct StopSystem {
    // Must stay the first member: libmspack hands back the address of base, and openFile() casts
    // it to StopSystem.
    mspack_system base;
    // Borrowed, so the function must outlive the expansion. It may be null (header reading) or
    // empty (the default of copyExpanded()); calling an empty one would throw, so writeFile()
    // tests for both.
    const std::function<bool()>* shouldStop;
    bool stopped;
    bool writeFailed;  // a short write or a failed flush at close
};

struct StopFile {
    std::FILE* file;
    StopSystem* system;
    bool writing;
};

mspack_file* openFile(mspack_system* self, const char* name, int mode) {
    const char* how = nullptr;
    switch (mode) {
        case MSPACK_SYS_OPEN_READ:
            how = "rb";
            break;
        case MSPACK_SYS_OPEN_WRITE:
            how = "wb";
            break;
        default:
            return nullptr;  // the decompressor never updates or appends
    }
    std::FILE* file = std::fopen(name, how);
    if (file == nullptr) {
        return nullptr;
    }
    auto* handle = new StopFile{file, reinterpret_cast<StopSystem*>(self), mode == MSPACK_SYS_OPEN_WRITE};
    return reinterpret_cast<mspack_file*>(handle);
}

void closeFile(mspack_file* file) {
    auto* handle = reinterpret_cast<StopFile*>(file);
    if (handle == nullptr) {
        return;
    }
    // Buffered data may reach the disk only here, so a failing close can be the first sign of a
    // full disk. For a file that was read it loses nothing and is ignored.
    if (std::fclose(handle->file) != 0 && handle->writing) {
        handle->system->writeFailed = true;
    }
    delete handle;
}

int readFile(mspack_file* file, void* buffer, int bytes) {
    auto* handle = reinterpret_cast<StopFile*>(file);
    const std::size_t got = std::fread(buffer, 1, static_cast<std::size_t>(bytes), handle->file);
    if (got == 0 && std::ferror(handle->file)) {
        return -1;
    }
    return static_cast<int>(got);
}

int writeFile(mspack_file* file, void* buffer, int bytes) {
    auto* handle = reinterpret_cast<StopFile*>(file);
    StopSystem* system = handle->system;
    if (system->shouldStop != nullptr && *system->shouldStop && (*system->shouldStop)()) {
        system->stopped = true;
        return -1;
    }
    const std::size_t put = std::fwrite(buffer, 1, static_cast<std::size_t>(bytes), handle->file);
    if (put != static_cast<std::size_t>(bytes)) {
        system->writeFailed = true;
        return -1;
    }
    return bytes;
}

int seekFile(mspack_file* file, off_t offset, int mode) {
    auto* handle = reinterpret_cast<StopFile*>(file);
    const int whence = mode == MSPACK_SYS_SEEK_START ? SEEK_SET
                       : mode == MSPACK_SYS_SEEK_CUR ? SEEK_CUR
                                                     : SEEK_END;
    return fseeko(handle->file, offset, whence);
}

off_t tellFile(mspack_file* file) {
    return ftello(reinterpret_cast<StopFile*>(file)->file);
}

void message(mspack_file*, const char*, ...) {}

void* allocate(mspack_system*, size_t bytes) {
    return std::malloc(bytes);
}

void release(void* memory) {
    std::free(memory);
}

void copyMemory(void* source, void* destination, size_t bytes) {
    // libmspack passes the source first, memmove wants the destination first.
    std::memmove(destination, source, bytes);
}

// A temporary file beside the target; removed again unless committed. Its
// system calls go through the file system it is given, as the atomic saves' do.
class TemporaryTarget {
public:
    TemporaryTarget(const std::string& target, FileSystem& system) : m_system(system) {
        // Staying in the target's directory keeps both names on one file system, which rename()
        // needs. For /opt/v/a.txt the pattern is /opt/v/.a.txt.XXXXXX.
        std::string pattern =
            files::join(files::directoryOf(target), "." + files::fileNameOf(target) + ".XXXXXX");
        // createUnique() fills in the pattern in place, so it gets a writable, terminated copy,
        // and the final name is read back from it.
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        m_fd = m_system.createUnique(name.data());
        if (m_fd >= 0) {
            m_path = name.data();
        }
    }
    ~TemporaryTarget() {
        if (m_fd >= 0) {
            m_system.close(m_fd);
        }
        if (!m_path.empty() && !m_committed) {
            m_system.remove(m_path.c_str());
        }
    }
    TemporaryTarget(const TemporaryTarget&) = delete;
    TemporaryTarget& operator=(const TemporaryTarget&) = delete;

    bool ok() const { return m_fd >= 0; }
    int fd() const { return m_fd; }
    const std::string& path() const { return m_path; }
    bool write(std::string_view data) { return writeAll(m_system, m_fd, data); }

    // Flushes to disk, sets the mode and renames over the target.
    bool commit(const std::string& target, mode_t mode) {
        // The data is synced before the rename, so that after a crash the target's name does not
        // point at unwritten contents. The sync covers an expansion too: libmspack wrote to the
        // same file through a handle of its own.
        const bool flushed = m_system.setMode(m_fd, mode) == 0 && m_system.sync(m_fd) == 0;
        // Closed even when the flush failed; the descriptor is then forgotten so the destructor
        // does not close it a second time. A failure leaves m_committed false, and the destructor
        // removes the file.
        const bool closed = m_system.close(m_fd) == 0;
        m_fd = -1;
        if (!flushed || !closed || m_system.rename(m_path.c_str(), target.c_str()) != 0) {
            return false;
        }
        m_committed = true;
        return true;
    }

private:
    FileSystem& m_system;
    int m_fd = -1;
    std::string m_path;
    bool m_committed = false;
};

// Copies in blocks of at most 64 KiB and asks for a stop before each read. A 150000-byte file read
// in full blocks takes 65536, 65536 and 18928 bytes, then a read of 0 ends it; an empty file ends
// at the first read and counts as copied.
CopyOutcome copyPlain(int in, TemporaryTarget& out, const std::function<bool()>& shouldStop) {
    std::vector<char> block(kBlockSize);
    for (;;) {
        if (shouldStop && shouldStop()) {
            return CopyOutcome::Cancelled;
        }
        const ssize_t got = ::read(in, block.data(), block.size());
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return CopyOutcome::ExpandFailed;
        }
        if (got == 0) {
            return CopyOutcome::Copied;
        }
        if (!out.write(std::string_view(block.data(), static_cast<std::size_t>(got)))) {
            return CopyOutcome::ExpandFailed;
        }
    }
}

// A libmspack file system over stdio whose writes ask `shouldStop`.
void prepareSystem(StopSystem& system, const std::function<bool()>* shouldStop) {
    system = StopSystem{};
    system.base.open = openFile;
    system.base.close = closeFile;
    system.base.read = readFile;
    system.base.write = writeFile;
    system.base.seek = seekFile;
    system.base.tell = tellFile;
    system.base.message = message;
    system.base.alloc = allocate;
    system.base.free = release;
    system.base.copy = copyMemory;
    system.base.null_ptr = nullptr;
    system.shouldStop = shouldStop;
    system.stopped = false;
    system.writeFailed = false;
}

// The character the SZDD header keeps for the name's last letter ('\0' for
// none), as libmspack reads it; nullopt when the header cannot be read.
std::optional<char> missingCharacterOf(const std::string& path) {
    StopSystem system;
    prepareSystem(system, nullptr);
    msszdd_decompressor* decompressor = mspack_create_szdd_decompressor(&system.base);
    if (decompressor == nullptr) {
        return std::nullopt;
    }
    std::optional<char> missing;
    if (msszddd_header* header = decompressor->open(decompressor, path.c_str())) {
        // The other SZDD variant has no such field and yields '\0', which stays distinct from the
        // nullopt of an unreadable header.
        missing = header->format == MSSZDD_FMT_NORMAL ? header->missing_char : '\0';
        decompressor->close(decompressor, header);
    }
    mspack_destroy_szdd_decompressor(decompressor);
    return missing;
}

CopyOutcome expandCompressed(const std::string& source, TemporaryTarget& out,
                             const std::function<bool()>& shouldStop) {
    StopSystem system;
    prepareSystem(system, &shouldStop);

    int selfTest = 0;
    // Checks that the library was built with the same off_t size as this program; otherwise
    // lengths and offsets would be misread across the interface.
    MSPACK_SYS_SELFTEST(selfTest);
    if (selfTest != MSPACK_ERR_OK) {
        return CopyOutcome::ExpandFailed;
    }
    msszdd_decompressor* decompressor = mspack_create_szdd_decompressor(&system.base);
    if (decompressor == nullptr) {
        return CopyOutcome::ExpandFailed;
    }
    // These starting values stand when the header cannot be opened: an error result, and a length
    // of -1 that no file size equals.
    int result = MSPACK_ERR_OPEN;
    off_t expectedLength = -1;
    if (msszddd_header* header = decompressor->open(decompressor, source.c_str())) {
        expectedLength = header->length;
        result = decompressor->extract(decompressor, header, out.path().c_str());
        decompressor->close(decompressor, header);
    }
    mspack_destroy_szdd_decompressor(decompressor);
    // Asked first, because a stop also makes extract() return an error and would otherwise be
    // reported as ExpandFailed.
    if (system.stopped) {
        return CopyOutcome::Cancelled;
    }
    // The decompressor stops quietly at the end of a cut-off file: only the
    // length the header promises makes the copy whole.
    struct stat written {};
    // The size is taken after extract() has closed its own handle and so flushed stdio's buffer.
    // With a header length of 5000 and 4096 bytes written, the copy fails even though result is
    // MSPACK_ERR_OK.
    const bool whole = ::fstat(out.fd(), &written) == 0 && written.st_size == expectedLength;
    return result == MSPACK_ERR_OK && !system.writeFailed && whole ? CopyOutcome::Copied
                                                                   : CopyOutcome::ExpandFailed;
}

struct OpenSource {
    int fd = -1;
    ~OpenSource() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

}  // namespace

std::optional<SourceFile> inspectSource(const std::string& path) {
    OpenSource source;
    source.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (source.fd < 0 || ::fstat(source.fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        return std::nullopt;
    }
    std::array<unsigned char, 8> header{};
    std::size_t got = 0;
    // read() may return fewer bytes than asked, so it is repeated until eight are in or the file
    // ends. A file of five bytes leaves got at 5, matches neither signature and is plain.
    while (got < header.size()) {
        const ssize_t n = ::read(source.fd, header.data() + got, header.size() - got);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        got += static_cast<std::size_t>(n);
    }
    SourceFile file;
    const std::string name = files::fileNameOf(path);
    const auto starts = [&](const auto& signature) {
        return got >= signature.size() && std::equal(signature.begin(), signature.end(), header.begin());
    };
    file.compressed = starts(kSzddSignature) || starts(kQBasicSignature);
    // A damaged header still names the file as compressed: its copy then fails.
    file.expandedName =
        file.compressed ? expandedNameOf(name, missingCharacterOf(path).value_or('\0')) : name;
    return file;
}

CopyOutcome copyExpanded(const std::string& source, const std::string& target,
                         const std::function<bool()>& shouldStop, FileSystem& system) {
    std::optional<SourceFile> kind = inspectSource(source);
    OpenSource in;
    // Opened before the temporary file is made, so a missing source leaves nothing beside the
    // target. In the compressed branch this descriptor serves just for the permission bits, as
    // libmspack opens the source by its path.
    in.fd = kind ? ::open(source.c_str(), O_RDONLY | O_CLOEXEC) : -1;
    struct stat info {};
    if (in.fd < 0 || ::fstat(in.fd, &info) != 0) {
        return CopyOutcome::SourceMissing;
    }
    TemporaryTarget out(target, system);
    if (!out.ok()) {
        return CopyOutcome::TargetFailed;
    }
    const CopyOutcome outcome =
        kind->compressed ? expandCompressed(source, out, shouldStop) : copyPlain(in.fd, out, shouldStop);
    if (outcome != CopyOutcome::Copied) {
        return outcome;
    }
    // The mask drops the set-user-ID, set-group-ID and sticky bits, and the owner gains read and
    // write: 0555 becomes 0755, 0444 becomes 0644.
    const mode_t mode = (info.st_mode & 0777) | S_IRUSR | S_IWUSR;
    return out.commit(target, mode) ? CopyOutcome::Copied : CopyOutcome::ExpandFailed;
}

}  // namespace vanto::setup

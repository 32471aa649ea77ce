#pragma once
// An output too long to hold in memory, written atomically all the same: it
// goes piece by piece to a temporary file beside the target through
// stream(), and commit() renames that over the target. A file never
// committed is removed with its temporary name; the target stays as it was.

#include <memory>
#include <ostream>
#include <string>

#include "platform/AtomicFile.h"

namespace vanto {

class StreamingAtomicFile {
public:
    explicit StreamingAtomicFile(std::string path, FileSystem& system = systemFileSystem());
    ~StreamingAtomicFile();
    StreamingAtomicFile(const StreamingAtomicFile&) = delete;
    StreamingAtomicFile& operator=(const StreamingAtomicFile&) = delete;

    WriteResult open();
    // Valid after a successful open(); a failed write sets its badbit.
    std::ostream& stream() { return m_stream; }
    WriteResult commit();

private:
    class Buffer;
    std::string m_path;  // the target, links resolved by open()
    FileSystem* m_system;
    std::string m_temporary;
    int m_fd = -1;
    std::unique_ptr<Buffer> m_buffer;
    std::ostream m_stream{nullptr};
};

}  // namespace vanto

// The three exports and the table of open nets. Everything else in the
// library is hidden; nothing of C++ crosses the interface.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "evaluation/nshell2/BackPropagationNet.h"
#include "evaluation/nshell2/NetFile.h"
#include "evaluation/nshell2/nshell2.h"

#define NSHELL2_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using vanto::nshell2::BackPropagationNet;

struct OpenNet {
    std::string path;  // as resolved, so that two spellings of one file are one net
    BackPropagationNet net;
};

std::mutex tableLock;
std::array<std::unique_ptr<OpenNet>, NSHELL2_MAX_NETS> table;

std::string resolvedPath(const char* path) {
    char resolved[PATH_MAX];
    return ::realpath(path, resolved) != nullptr ? std::string(resolved) : std::string(path);
}

// The whole file, or the code saying why not. Nets are small; a file
// beyond this size is not a net of ours and would only exhaust memory.
constexpr long kLargestNetFile = 64L * 1024 * 1024;

int16_t readWholeFile(const char* path, std::vector<std::uint8_t>& bytes) {
    // Without blocking: a pipe or a device named as a net would otherwise
    // hold the caller until someone writes to it. Only a regular file is a net.
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return NSHELL2_BAD_FILE;
    }
    struct stat status {};
    int16_t code = NSHELL2_OK;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        code = NSHELL2_BAD_FILE;
    } else if (status.st_size > kLargestNetFile) {
        code = NSHELL2_NO_MEMORY;
    } else {
        bytes.resize(static_cast<std::size_t>(status.st_size));
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                code = NSHELL2_BAD_FILE;  // shorter than it said, or unreadable
                break;
            }
            done += static_cast<std::size_t>(got);
        }
    }
    ::close(fd);
    return code;
}

bool validHandle(int16_t handle) {
    return handle >= 0 && handle < NSHELL2_MAX_NETS;
}

}  // namespace

NSHELL2_EXPORT int16_t OPENNET(const char* path, int16_t* handle, int16_t* inputs, int16_t* outputs) {
    if (path == nullptr || handle == nullptr) {
        return NSHELL2_NULL_ARGUMENT;
    }
    const int16_t wanted = *handle;
    if (wanted != NSHELL2_ANY_HANDLE && !validHandle(wanted)) {
        return NSHELL2_BAD_HANDLE;
    }
    try {
        const std::lock_guard<std::mutex> lock(tableLock);
        const std::string resolved = resolvedPath(path);
        for (std::size_t slot = 0; slot < table.size(); ++slot) {
            if (table[slot] && table[slot]->path == resolved) {
                *handle = static_cast<int16_t>(slot);
                return NSHELL2_OK;
            }
        }
        std::size_t slot = 0;
        if (wanted == NSHELL2_ANY_HANDLE) {
            while (slot < table.size() && table[slot]) {
                ++slot;
            }
            if (slot == table.size()) {
                return NSHELL2_HANDLE_IN_USE;
            }
        } else {
            slot = static_cast<std::size_t>(wanted);
            if (table[slot]) {
                return NSHELL2_HANDLE_IN_USE;
            }
        }
        std::vector<std::uint8_t> bytes;
        if (const int16_t code = readWholeFile(path, bytes); code != NSHELL2_OK) {
            return code;
        }
        const vanto::nshell2::NetFileRead read = vanto::nshell2::readNetFile(bytes);
        if (read.code != NSHELL2_OK) {
            return read.code;
        }
        auto open = std::make_unique<OpenNet>();
        if (const int16_t code = open->net.build(read.net); code != NSHELL2_OK) {
            return code;
        }
        open->path = resolved;
        *handle = static_cast<int16_t>(slot);
        if (inputs != nullptr) {
            *inputs = static_cast<int16_t>(open->net.inputCount());
        }
        if (outputs != nullptr) {
            *outputs = static_cast<int16_t>(open->net.outputCount());
        }
        table[slot] = std::move(open);
        return NSHELL2_OK;
    } catch (const std::bad_alloc&) {
        return NSHELL2_NO_MEMORY;
    } catch (...) {
        // No exception may leave a C interface.
        return NSHELL2_NO_MEMORY;
    }
}

NSHELL2_EXPORT int16_t FIRENET(const int16_t* handle, const double* inputs, double* outputs) {
    if (handle == nullptr || inputs == nullptr || outputs == nullptr) {
        return NSHELL2_NULL_ARGUMENT;
    }
    if (!validHandle(*handle)) {
        return NSHELL2_BAD_HANDLE;
    }
    try {
        const std::lock_guard<std::mutex> lock(tableLock);
        const auto& open = table[static_cast<std::size_t>(*handle)];
        if (!open) {
            return NSHELL2_NOT_OPEN;
        }
        return open->net.fire(inputs, outputs);
    } catch (...) {
        return NSHELL2_NO_MEMORY;
    }
}

NSHELL2_EXPORT int16_t CLOSENET(const int16_t* handle) {
    if (handle == nullptr) {
        return NSHELL2_NULL_ARGUMENT;
    }
    if (!validHandle(*handle)) {
        return NSHELL2_BAD_HANDLE;
    }
    const std::lock_guard<std::mutex> lock(tableLock);
    auto& open = table[static_cast<std::size_t>(*handle)];
    if (!open) {
        return NSHELL2_NOT_OPEN;
    }
    open.reset();
    return NSHELL2_OK;
}

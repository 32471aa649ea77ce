#pragma once
// Reading the distribution's files: SZDD-compressed files (the format of the
// old LZ expansion library) are expanded through libmspack, plain files are
// copied as they are. The target is written under a temporary name beside it
// and renamed when complete, so a failed or cancelled copy never leaves a
// half-written file under the real name.

#include <functional>
#include <optional>
#include <string>

#include "platform/FileSystem.h"

namespace vanto::setup {

struct SourceFile {
    bool compressed = false;
    // The name the file expands to (its own name when it is plain).
    std::string expandedName;
};

// What the source's header says; nullopt when it cannot be opened for reading.
std::optional<SourceFile> inspectSource(const std::string& path);

enum class CopyOutcome {
    Copied,
    SourceMissing,  // the source cannot be opened
    TargetFailed,   // the target cannot be created
    ExpandFailed,   // reading, decompressing or writing failed on the way
    Cancelled,      // shouldStop answered true during the copy
};

// Copies or expands source to target (replacing an existing target). The
// target gets the source's permission bits, so programs stay executable.
// shouldStop is asked between blocks; a stop removes the partial copy.
// The temporary file is made, written (plain copies), synced and renamed
// through `system`; libmspack writes an expansion itself, by the file's name.
CopyOutcome copyExpanded(const std::string& source, const std::string& target,
                         const std::function<bool()>& shouldStop = {},
                         FileSystem& system = systemFileSystem());

}  // namespace vanto::setup

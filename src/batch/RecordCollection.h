#pragma once
// The records of a run: every record file below the paths given, in sorted
// path order, and the share of them one shard of a cluster job takes.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace vanto::batch {

struct RecordEntry {
    std::string path;      // as found: the path given, then the names below it
    std::string relative;  // below the path given; the file name for a file given itself
};

struct RecordCollection {
    bool ok = false;
    std::string error;  // why the run cannot start: a path that does not exist or cannot be read
    std::vector<RecordEntry> records;
};

// Whether a file name ends in .VDF or .VD1, in any letter case.
bool isRecordFileName(const std::string& name);

// Files named themselves are taken whatever their name; directories are
// searched through, following links to directories but never into one
// already searched (a link that loops is skipped), for files whose names end
// in .VDF or .VD1 in any letter case. The list is sorted by path (byte
// order) and holds each path once. Unreadable directories below a path
// given are skipped.
RecordCollection findRecordFiles(const std::vector<std::string>& paths);

struct Shard {
    std::size_t index = 1;  // K, from 1
    std::size_t count = 1;  // N
};

// "K/N" with 1 <= K <= N.
std::optional<Shard> parseShard(const std::string& text);

// The positions in a list of `count` records that the shard takes: every
// N-th from the K-th on, in order.
std::vector<std::size_t> shardPositions(std::size_t count, const Shard& shard);

}  // namespace vanto::batch

#pragma once
// The index of the record directory tree: the installation directory, its
// numbered record directories D<n> and the record files in them, kept sorted
// by number (duplicates allowed; -1 for names that hold no number). New
// record names are numbered from it.

#include <cstdint>
#include <string>
#include <vector>

#include "records/EventTime.h"

namespace vanto {

struct IndexEntry {
    std::int32_t number = -1;
    std::string path;  // a directory's path ends with "/"
    bool isDirectory = false;
    bool numbered = false;  // directories named D<digits>
    bool scanned = false;   // a directory whose entries are in the index; files count as scanned
    bool inTree = true;
    std::int32_t fileCount = 0;  // directories: record files found in or moved into it
    EventTime timeStamp;         // last modification; the time of indexing for saved files
};

class RecordIndex {
public:
    RecordIndex() { m_entries.reserve(600); }

    bool built() const { return m_built; }
    void markBuilt() { m_built = true; }
    void clear();

    const std::vector<IndexEntry>& entries() const { return m_entries; }
    IndexEntry& at(std::size_t position) { return m_entries.at(position); }
    // Inserts after every entry with a number not above it; returns its position.
    std::size_t add(IndexEntry entry);
    void removeAt(std::size_t position);
    // Re-sorts by number, keeping the order of equal numbers.
    void sort();

private:
    std::vector<IndexEntry> m_entries;
    bool m_built = false;
};

// The number a record or directory name stands for: the whole text read as a
// decimal number, else -1. "D12" as a directory and, with the system letter
// given, "A12" as a file give 12.
std::int32_t numberOfName(const std::string& name);

// Scans the tree below `installed` into a fresh index. Directories whose name
// begins with "D" are followed (numbered when the rest is a number); files
// with the extension .VDF are counted and indexed, the system letter in front
// of a file number being ignored.
void BuildRecordIndex(RecordIndex& index, const std::string& installed, const std::string& baseLetter);

// The smallest n >= 1 after the unbroken run 1 ... n - 1 of record-file numbers.
std::int32_t NextFreeFileNumber(const RecordIndex& index);
// The same over directory numbers.
std::int32_t NextFreeDirectoryNumber(const RecordIndex& index);

// Name part (file name without extension) of an index path.
std::string indexNamePart(const std::string& path);

}  // namespace vanto

/*
 * Keeps a list of a directory tree in ascending number order, for finding entries and for
 * numbering new ones. BuildRecordIndex puts in the root and then uses the list itself as its work
 * queue: it takes the first directory not yet scanned, lets scanDirectory add that directory's
 * children, and repeats until none is left. Both next-free functions stop at the first gap they
 * meet, so they rely on the sorted order that RecordIndex::add preserves. Code that changes a
 * number through at() has to call sort() before adding or asking for a free number.
 */
#include "records/RecordIndex.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <set>

#include "platform/Files.h"
#include "platform/Text.h"

namespace vanto {

namespace {

bool hasRecordExtension(const std::string& name) {
    return files::equalsIgnoringCase(files::extensionOf(name), "VDF");
}

EventTime stampOf(const std::string& path) {
    EventTime time;
    if (auto stamp = files::modificationTime(path)) {
        time.year = static_cast<std::int16_t>(stamp->year);
        time.month = static_cast<std::int16_t>(stamp->month);
        time.day = static_cast<std::int16_t>(stamp->day);
        time.hour = static_cast<std::int16_t>(stamp->hour);
        time.minute = static_cast<std::int16_t>(stamp->minute);
        time.second = static_cast<std::int16_t>(stamp->second);
    }
    return time;
}

// scanDirectory forms child paths by plain concatenation, so the root has to end in a slash just
// as the directory entries added later do.
std::string withSlash(std::string directory) {
    if (directory.empty() || directory.back() != '/') {
        directory += '/';
    }
    return directory;
}

// Resolves links, so that two routes to the same directory give the same text in the seen set. If
// the path cannot be resolved, it stands for itself.
std::string canonicalOf(const std::string& path) {
    std::error_code error;
    std::filesystem::path canonical = std::filesystem::canonical(path, error);
    return error ? path : canonical.string();
}

// Lists one directory into the index (directories D*, record files).
void scanDirectory(RecordIndex& index, std::size_t position, const std::string& baseLetter,
                   std::set<std::string>& seen) {
    const std::string directory = index.at(position).path;
    // Set before the duplicate check on purpose: a directory skipped as already listed must count
    // as scanned too, or BuildRecordIndex would pick it again without end.
    index.at(position).scanned = true;
    if (!seen.insert(canonicalOf(directory)).second) {
        return;  // a link back into the tree: already listed
    }

    // Directories and files in one name order, as the directory listing gives them.
    std::vector<std::pair<std::string, bool>> names;
    for (const std::string& name : files::listDirectories(directory, "*")) {
        names.emplace_back(name, true);
    }
    for (const std::string& name : files::list(directory, "*")) {
        names.emplace_back(name, false);
    }
    // Pairs compare by name first. The order matters because add places an entry after those of
    // equal number, so duplicates within one directory stay in name order.
    std::sort(names.begin(), names.end());

    int recordFiles = 0;
    std::vector<IndexEntry> found;
    for (const auto& [name, isDirectory] : names) {
        if (name == "." || name == "..") {
            continue;
        }
        if (isDirectory) {
            if (text::upper(name.front()) != 'D') {
                continue;
            }
            IndexEntry entry;
            // The letter is replaced by a zero rather than dropped: "D12" becomes "012" and gives
            // 12, while "D" alone becomes "0" and gives 0. "Data" becomes "0ata" and gives -1;
            // such a directory is still followed but not marked as numbered.
            entry.number = numberOfName("0" + name.substr(1));
            entry.numbered = entry.number != -1;
            entry.isDirectory = true;
            entry.path = directory + name + "/";
            found.push_back(std::move(entry));
        } else if (hasRecordExtension(name)) {
            ++recordFiles;
            std::string stem = files::baseNameOf(name);
            // With the letter A, "A12" and "a12" both turn into "012" and give 12, while "B12"
            // stays as it is and gives -1. An empty letter leaves each stem unchanged, so only
            // purely numeric names get a number.
            if (!baseLetter.empty() && !stem.empty() &&
                text::upper(stem.front()) == text::upper(baseLetter.front())) {
                stem = "0" + stem.substr(1);
            }
            IndexEntry entry;
            entry.number = numberOfName(stem);
            entry.path = directory + name;
            entry.scanned = true;
            entry.timeStamp = stampOf(entry.path);
            found.push_back(std::move(entry));
        }
    }
    // The count must be booked before the children go in. A child with a lower number is inserted
    // in front of this directory, for example file 3 ahead of D12, and `position` would then name
    // another entry.
    index.at(position).fileCount += recordFiles;
    for (IndexEntry& entry : found) {
        index.add(std::move(entry));
    }
}

}  // namespace

void RecordIndex::clear() {
    m_entries.clear();
    m_built = false;
}

std::size_t RecordIndex::add(IndexEntry entry) {
    // Assumes the list is already sorted. upper_bound finds the first larger number, which puts a
    // new entry behind its duplicates.
    auto place = std::upper_bound(m_entries.begin(), m_entries.end(), entry.number,
                                  [](std::int32_t number, const IndexEntry& e) { return number < e.number; });
    // Inserting moves later entries and may reallocate, so references from at() and iterators from
    // before the call must not be used afterwards.
    auto inserted = m_entries.insert(place, std::move(entry));
    return static_cast<std::size_t>(inserted - m_entries.begin());
}

void RecordIndex::removeAt(std::size_t position) {
    if (position < m_entries.size()) {
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(position));
    }
}

void RecordIndex::sort() {
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const IndexEntry& a, const IndexEntry& b) { return a.number < b.number; });
}

// The whole name has to be consumed: "007" gives 7, but "12a" stops early and gives -1. from_chars
// accepts a minus sign, hence the test for negative values, and it reports a number too large for
// 32 bits as an error. Leading blanks and a plus sign are refused as well.
std::int32_t numberOfName(const std::string& name) {
    std::int32_t value = 0;
    const char* end = name.data() + name.size();
    auto [rest, error] = std::from_chars(name.data(), end, value);
    if (name.empty() || error != std::errc() || rest != end || value < 0) {
        return -1;
    }
    return value;
}

void BuildRecordIndex(RecordIndex& index, const std::string& installed, const std::string& baseLetter) {
    index.clear();
    IndexEntry root;
    root.path = withSlash(installed);
    root.isDirectory = true;
    index.add(std::move(root));
    // Shared by all scans of this build, so a directory reached by a second route is not listed
    // twice and a link cycle comes to an end.
    std::set<std::string> seen;
    for (;;) {
        const auto& entries = index.entries();
        // The search restarts from the front in each round because the last scan may have inserted
        // entries anywhere and invalidated the iterators. For the same reason the directory is
        // handed on as a position.
        auto next = std::find_if(entries.begin(), entries.end(),
                                 [](const IndexEntry& e) { return e.isDirectory && !e.scanned; });
        if (next == entries.end()) {
            break;
        }
        scanDirectory(index, static_cast<std::size_t>(next - entries.begin()), baseLetter, seen);
    }
    index.markBuilt();
}

// Works in one pass over the sorted numbers. A number equal to `last` is a duplicate and does not
// end the run: files 1, 2, 2, 4 leave `last` at 2 and give 3. If the lowest number is 2, or there
// are no numbered files, the result is 1.
std::int32_t NextFreeFileNumber(const RecordIndex& index) {
    std::int32_t last = 0;
    for (const IndexEntry& entry : index.entries()) {
        if (entry.isDirectory || entry.number < 1) {
            continue;
        }
        if (entry.number != last && entry.number != last + 1) {
            break;
        }
        last = entry.number;
    }
    return last + 1;
}

// `next` is the number expected at this point of the run. Directories 1, 2 and 4 raise it to 3,
// where 4 ends the search; without numbered directories it stays 1.
std::int32_t NextFreeDirectoryNumber(const RecordIndex& index) {
    std::int32_t next = 1;
    for (const IndexEntry& entry : index.entries()) {
        if (!entry.isDirectory || entry.number < 1) {
            continue;
        }
        if (entry.number != next) {
            break;
        }
        ++next;
    }
    return next;
}

// The trailing slash is what tells a directory path from a file path here; directories have no
// name part.
std::string indexNamePart(const std::string& path) {
    if (!path.empty() && path.back() == '/') {
        return {};
    }
    return files::baseNameOf(path);
}

}  // namespace vanto

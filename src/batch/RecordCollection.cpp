/*
 * Turns the paths of a run into one sorted list of record files and picks a shard's share of it.
 * findRecordFiles checks each path given and hands directories to searchDirectory, which calls
 * itself for subdirectories; both add to one set of directory identities and one list. Sorting
 * comes last, because shardPositions works on positions alone: shards of one job divide the
 * records correctly only if each process builds the same list.
 */
#include "batch/RecordCollection.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <set>
#include <system_error>
#include <utility>

#include "platform/Files.h"

namespace vanto::batch {

namespace {

namespace fs = std::filesystem;

using DirectoryIdentity = std::pair<dev_t, ino_t>;

// Device and inode number name a directory whatever path leads to it. stat follows links, so a
// link and its target give the same pair.
std::optional<DirectoryIdentity> identityOf(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return std::nullopt;
    }
    return DirectoryIdentity{status.st_dev, status.st_ino};
}

// Depth first, by hand rather than with recursive_directory_iterator, which
// would follow a link back to a parent for ever.
void searchDirectory(const std::string& directory, const std::string& relative,
                     std::set<DirectoryIdentity>& seen, std::vector<RecordEntry>& found) {
    std::error_code error;
    fs::directory_iterator it(directory, error);
    if (error) {
        return;
    }
    // The listing is read to its end before any subdirectory is entered, so deep trees do not keep
    // a half-read listing at each level.
    std::vector<std::string> names;
    for (const fs::directory_iterator end; it != end; it.increment(error)) {
        if (error) {
            break;
        }
        names.push_back(it->path().filename().string());
    }
    for (const std::string& name : names) {
        const std::string path = files::join(directory, name);
        const std::string below = relative.empty() ? name : relative + "/" + name;
        std::error_code typeError;
        const fs::file_status status = fs::status(path, typeError);  // follows links
        if (typeError) {
            continue;  // a dangling link
        }
        if (fs::is_directory(status)) {
            const auto identity = identityOf(path);
            // The identity goes into the set before the descent, so a link below that leads back
            // here finds it taken and the recursion ends.
            if (identity && seen.insert(*identity).second) {
                searchDirectory(path, below, seen, found);
            }
        } else if (fs::is_regular_file(status) && isRecordFileName(name)) {
            found.push_back({path, below});
        }
    }
}

}  // namespace

bool isRecordFileName(const std::string& name) {
    const std::string extension = files::extensionOf(name);
    return files::equalsIgnoringCase(extension, "VDF") || files::equalsIgnoringCase(extension, "VD1");
}

RecordCollection findRecordFiles(const std::vector<std::string>& paths) {
    RecordCollection collection;
    std::set<DirectoryIdentity> seen;
    for (const std::string& path : paths) {
        std::error_code error;
        const fs::file_status status = fs::status(path, error);
        if (error || !fs::exists(status)) {
            collection.error = path + ": no such file or directory";
            return collection;
        }
        if (fs::is_directory(status)) {
            std::error_code listError;
            // Opened only for its error: searchDirectory returns silently when a directory cannot
            // be listed, which is right below a path given but would hide an unreadable path the
            // user named.
            fs::directory_iterator probe(path, listError);
            if (listError) {
                collection.error = path + ": cannot read the directory: " + listError.message();
                return collection;
            }
            // The set spans all paths given, so a directory already reached through an earlier
            // path adds nothing, and its records keep the paths found first.
            if (const auto identity = identityOf(path); identity && seen.insert(*identity).second) {
                searchDirectory(path, "", seen, collection.records);
            }
        } else {
            collection.records.push_back({path, fs::path(path).filename().string()});
        }
    }
    std::sort(collection.records.begin(), collection.records.end(),
              [](const RecordEntry& a, const RecordEntry& b) { return a.path < b.path; });
    // std::unique drops only neighbours, so it relies on the sort just above.
    collection.records.erase(
        std::unique(collection.records.begin(), collection.records.end(),
                    [](const RecordEntry& a, const RecordEntry& b) { return a.path == b.path; }),
        collection.records.end());
    collection.ok = true;
    return collection;
}

std::optional<Shard> parseShard(const std::string& text) {
    const std::size_t slash = text.find('/');
    if (slash == std::string::npos) {
        return std::nullopt;
    }
    Shard shard;
    const char* begin = text.data();
    const char* middle = begin + slash;
    const char* end = begin + text.size();
    const auto first = std::from_chars(begin, middle, shard.index);
    const auto second = std::from_chars(middle + 1, end, shard.count);
    // Both numbers must fill their side of the slash: "2/4" passes, while "2/4x", "/4", "2/",
    // "0/4" and "5/4" are refused.
    if (slash == 0 || first.ec != std::errc() || first.ptr != middle || second.ec != std::errc() ||
        second.ptr != end || middle + 1 == end || shard.count == 0 || shard.index == 0 ||
        shard.index > shard.count) {
        return std::nullopt;
    }
    return shard;
}

std::vector<std::size_t> shardPositions(std::size_t count, const Shard& shard) {
    std::vector<std::size_t> taken;
    // Starts at index - 1 because shards count from 1: shard 2/4 of 10 records takes positions 1,
    // 5 and 9. A shard index beyond the count gives an empty list.
    for (std::size_t i = shard.index - 1; i < count; i += shard.count) {
        taken.push_back(i);
    }
    return taken;
}

}  // namespace vanto::batch

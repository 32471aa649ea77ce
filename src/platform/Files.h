#pragma once
// File-system helpers. Record files come from systems whose file names ignore
// case, so every lookup of an existing file matches names case-insensitively.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vanto::files {

struct FileStamp {
    int year, month, day, hour, minute, second;
};

bool exists(const std::string& path);
bool isDirectory(const std::string& path);
// The real path of `name` inside `directory`, matched without regard to case
// (an exact match wins); nullopt when there is none.
std::optional<std::string> findInDirectory(const std::string& directory, const std::string& name);
// `path` itself when it exists, else its case-insensitive match in its
// directory, else nullopt.
std::optional<std::string> findExisting(const std::string& path);

// While one lives on a thread, the lookups above on that thread list each
// directory once and answer from that listing, for runs that read many
// records and write none of their files: a directory of ten thousand records
// would otherwise be listed again for every companion file looked for.
// Files created or removed meanwhile are not seen (an exact name still is).
// The listings of the last few directories are kept.
class DirectoryListingCache {
public:
    DirectoryListingCache();
    ~DirectoryListingCache();
    DirectoryListingCache(const DirectoryListingCache&) = delete;
    DirectoryListingCache& operator=(const DirectoryListingCache&) = delete;

    struct Listing;

private:
    DirectoryListingCache* m_outer;
    std::vector<std::unique_ptr<Listing>> m_listings;  // most recently used last

    friend std::optional<std::string> findInDirectory(const std::string&, const std::string&);
};
// Names (not paths) of the regular files in `directory` that match a DOS
// pattern such as "*.VDF", "*.*" or "1?.DID", case-insensitively, sorted.
std::vector<std::string> list(const std::string& directory, const std::string& pattern);
// Names of the subdirectories of `directory` matching the pattern, sorted.
std::vector<std::string> listDirectories(const std::string& directory, const std::string& pattern);
bool matchesPattern(const std::string& name, const std::string& pattern);
// Whether two names are the same but for the case of their letters (A-Z),
// as the lookups above compare them.
bool equalsIgnoringCase(std::string_view a, std::string_view b);
// Local modification time.
std::optional<FileStamp> modificationTime(const std::string& path);
// Creates the directory and its parents; true when it exists afterwards.
bool makeDirectory(const std::string& path);
// Renames without ever replacing an existing target; false on failure.
bool renameNoReplace(const std::string& from, const std::string& to);
// Moves a damaged file out of the way before a new one is written, as
// PATH.damaged (PATH.damaged2, ... when that is taken), never replacing one;
// the name it now has, or nullopt when it could not be moved.
std::optional<std::string> keepAsDamaged(const std::string& path);
bool removeFile(const std::string& path);
struct ReadResult {
    bool ok = false;
    std::string contents;
    std::string error;  // "PATH: not a regular file" or "Unable to open PATH: REASON"
    explicit operator bool() const { return ok; }
};
// The whole of a regular file. Anything else (a FIFO, a device, a socket) is
// refused without waiting on it, so no reader of outside files can hang on a
// pipe put in a file's place; a directory or a missing file gives the
// system's reason.
ReadResult readRegularFile(const std::string& path);
// The same without the reason; nullopt when the file cannot be read.
std::optional<std::string> readFile(const std::string& path);
// Whether two paths name one existing file (the same device and inode).
bool sameFile(const std::string& a, const std::string& b);
// "PATH: not a regular file" when the path names something other than a
// regular file or a directory (a FIFO, a device, a socket), else nullopt.
std::optional<std::string> notRegularFileError(const std::string& path);

// Path helpers, as std::filesystem splits paths: "/" joins (a joined name
// stays inside the directory, even one that starts with "/"); the extension
// is the part after the last "." of the file name, without the dot, and a
// name whose only dot leads it (".profile") has none.
std::string join(const std::string& directory, const std::string& name);
std::string directoryOf(const std::string& path);
std::string fileNameOf(const std::string& path);
std::string baseNameOf(const std::string& path);  // file name without extension
std::string extensionOf(const std::string& path);
std::string replaceExtension(const std::string& path, const std::string& extension);

}  // namespace vanto::files

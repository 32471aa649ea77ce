/*
 * Finds, lists, reads, renames and removes files, reporting file-system failures through return
 * values rather than exceptions. Lookups try the exact spelling first and then compare lower-case
 * forms, either by scanning the directory or through the DirectoryListingCache that is innermost
 * on the thread. Listings run through listMatching, which filters by file type and then by DOS
 * pattern. For both, an empty directory string means the current directory, which is also what
 * directoryOf gives for a bare file name.
 */
#include "platform/Files.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "platform/Text.h"

namespace vanto::files {

namespace fs = std::filesystem;

namespace {

// Iterative wildcard match with one back-tracking point: linear in practice
// and never exponential, whatever the pattern.
bool wildcardMatch(const std::string& name, const std::string& pattern) {
    std::size_t n = 0, p = 0;
    // The last "*" seen and the position in the name up to which it has swallowed characters; npos
    // means there is no star to fall back on.
    std::size_t starPattern = std::string::npos, starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == '?' || text::lower(pattern[p]) == text::lower(name[n]))) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == '*') {
            starPattern = p++;
            starName = n;
        } else if (starPattern != std::string::npos) {
            // Mismatch after a star: let it swallow one more character and retry the rest of the
            // pattern. For "A.B.VDF" against "*.VDF" the first "." matches, "B" fails against "V",
            // and the star grows until it covers "A.B".
            p = starPattern + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    // The name is used up, so what remains of the pattern may only be stars, which match nothing:
    // "A" fits "A*" but not "A?".
    while (p < pattern.size() && pattern[p] == '*') {
        ++p;
    }
    return p == pattern.size();
}

template <typename Keep>
std::vector<std::string> listMatching(const std::string& directory, const std::string& pattern, Keep keep) {
    std::vector<std::string> names;
    // A directory that cannot be opened yields an empty list, which the caller cannot tell from
    // one without matches.
    std::error_code error;
    // Stepping with an error code: the range-for form throws when reading
    // the directory fails half-way.
    for (fs::directory_iterator it(directory.empty() ? "." : directory, error), end; !error && it != end;
         it.increment(error)) {
        // Kept apart from `error`, which ends the loop: an entry whose type cannot be read is
        // skipped and the listing goes on.
        std::error_code statusError;
        if (!keep(*it, statusError) || statusError) {
            continue;
        }
        std::string name = it->path().filename().string();
        if (matchesPattern(name, pattern)) {
            names.push_back(std::move(name));
        }
    }
    // Directory order is unspecified. This sort is by byte, so "B" comes before "a".
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return text::lower(x) == text::lower(y);
           });
}

bool exists(const std::string& path) {
    // The error-code overload does not throw; a path that cannot be examined counts as absent.
    // Links are followed, so a dangling one is absent too.
    std::error_code error;
    return !path.empty() && fs::exists(path, error);
}

bool isDirectory(const std::string& path) {
    std::error_code error;
    return !path.empty() && fs::is_directory(path, error);
}

namespace {

// The innermost live cache of this thread, or null. Being per thread, it and its listings need no
// lock.
thread_local DirectoryListingCache* activeListingCache = nullptr;
constexpr std::size_t kCachedDirectories = 8;

}  // namespace

// The names of one directory by their lower-case form; of names that differ
// only in case, the first in byte order.
struct DirectoryListingCache::Listing {
    std::string directory;
    std::unordered_map<std::string, std::string> names;
};

// Caches nest as a stack: the new one starts empty and hides the outer one until it is destroyed.
// They must therefore be destroyed in reverse order, on the thread that made them.
DirectoryListingCache::DirectoryListingCache() : m_outer(activeListingCache) {
    activeListingCache = this;
}

DirectoryListingCache::~DirectoryListingCache() {
    activeListingCache = m_outer;
}

std::optional<std::string> findInDirectory(const std::string& directory, const std::string& name) {
    if (name.empty()) {
        return std::nullopt;
    }
    std::string exact = join(directory, name);
    // Asked of the disk even while a cache is active, so a newly created file is found under its
    // exact name.
    if (exists(exact)) {
        return exact;
    }
    // Directory entries are single names, so one containing "/" could never match in the scans
    // below.
    if (name.find('/') != std::string::npos) {
        return std::nullopt;
    }
    const std::string listed = directory.empty() ? "." : directory;
    if (DirectoryListingCache* cache = activeListingCache) {
        auto& listings = cache->m_listings;
        auto found = std::find_if(listings.begin(), listings.end(),
                                  [&](const auto& listing) { return listing->directory == listed; });
        if (found == listings.end()) {
            auto listing = std::make_unique<DirectoryListingCache::Listing>();
            listing->directory = listed;
            std::error_code error;
            for (fs::directory_iterator it(listed, error), end; !error && it != end; it.increment(error)) {
                std::string candidate = it->path().filename().string();
                // The candidate is copied in, so it can still be compared when the key was taken.
                // With "Ab" and "AB" both under "ab", "AB" stays, as "B" sorts before "b"; this
                // gives the same answer as the uncached scan.
                auto [entry, added] = listing->names.try_emplace(text::lower(candidate), candidate);
                if (!added && candidate < entry->second) {
                    entry->second = std::move(candidate);
                }
            }
            // The front is the least recently used listing, because hits move to the back. With
            // eight held, a ninth directory drops the first.
            if (listings.size() == kCachedDirectories) {
                listings.erase(listings.begin());
            }
            listings.push_back(std::move(listing));
            // Erasing and appending invalidate iterators, so `found` is taken anew.
            found = listings.end() - 1;
        } else {
            std::rotate(found, found + 1, listings.end());  // the most recently used last
            found = listings.end() - 1;
        }
        const auto& names = (*found)->names;
        const auto match = names.find(text::lower(name));
        return match == names.end() ? std::nullopt
                                    : std::optional<std::string>(join(directory, match->second));
    }
    // Several names may differ only in case; take the first in byte order so
    // the answer does not depend on the order of the directory.
    std::optional<std::string> best;
    std::error_code error;
    for (fs::directory_iterator it(listed, error), end; !error && it != end; it.increment(error)) {
        std::string candidate = it->path().filename().string();
        if (equalsIgnoringCase(candidate, name) && (!best || candidate < *best)) {
            best = candidate;
        }
    }
    if (!best) {
        return std::nullopt;
    }
    return join(directory, *best);
}

std::optional<std::string> findExisting(const std::string& path) {
    if (path.empty()) {
        return std::nullopt;
    }
    if (exists(path)) {
        return path;
    }
    // Only the last component is matched without regard to case; the directory part must be
    // spelled as it is on disk. A path ending in "/" has an empty file name and finds nothing.
    return findInDirectory(directoryOf(path), fileNameOf(path));
}

std::vector<std::string> list(const std::string& directory, const std::string& pattern) {
    return listMatching(directory, pattern, [](const fs::directory_entry& entry, std::error_code& error) {
        // Follows symbolic links, so a link to a regular file is listed under the link's own name.
        return entry.is_regular_file(error);
    });
}

std::vector<std::string> listDirectories(const std::string& directory, const std::string& pattern) {
    return listMatching(directory, pattern, [](const fs::directory_entry& entry, std::error_code& error) {
        return entry.is_directory(error);
    });
}

bool matchesPattern(const std::string& name, const std::string& pattern) {
    if (wildcardMatch(name, pattern)) {
        return true;
    }
    // In DOS patterns a trailing ".*" also takes names without an extension
    // ("*.*" lists "README"), and a trailing "." asks for exactly those.
    if (name.find('.') == std::string::npos) {
        // "README" against "READ*.*" is retried as "READ*". Names with a dot do not get here, so
        // "A.TXT" does not match "*.".
        if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0) {
            return wildcardMatch(name, pattern.substr(0, pattern.size() - 2));
        }
        if (!pattern.empty() && pattern.back() == '.') {
            return wildcardMatch(name, pattern.substr(0, pattern.size() - 1));
        }
    }
    return false;
}

std::optional<FileStamp> modificationTime(const std::string& path) {
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    std::time_t seconds = info.st_mtime;
    std::tm local{};
    // Fills the caller's buffer, unlike localtime(), whose result is shared between threads; null
    // means the time cannot be represented.
    if (localtime_r(&seconds, &local) == nullptr) {
        return std::nullopt;
    }
    // tm_year counts from 1900 and tm_mon from 0: 124 and 2 become 2024 and 3.
    return FileStamp{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                     local.tm_hour,        local.tm_min,     local.tm_sec};
}

bool makeDirectory(const std::string& path) {
    if (path.empty()) {
        return false;
    }
    std::error_code error;
    // Returns false for a directory that already existed as well, so the result is ignored and the
    // disk is asked instead.
    fs::create_directories(path, error);
    return isDirectory(path);
}

bool renameNoReplace(const std::string& from, const std::string& to) {
    if (from.empty() || to.empty()) {
        return false;
    }
    // The kernel checks and renames in one step, so a target created by another process at the
    // last moment is still not replaced.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return true;
    }
    // These codes can mean that the flag is unsupported. Others, such as EEXIST for a taken
    // target, are final and must not reach the fallback.
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP && errno != EOPNOTSUPP) {
        return false;
    }
    // The file system cannot rename without replacing: a hard link also
    // refuses an existing target, then the old name goes.
    struct stat info {};
    // Directories cannot be hard-linked, so they have no fallback. lstat looks at a link itself,
    // not at what it points to.
    if (::lstat(from.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) {
        return false;
    }
    if (::link(from.c_str(), to.c_str()) != 0) {
        return false;
    }
    // For a moment the file has both names. If the old one cannot go, the new one is taken back,
    // so a failure leaves the file where it was.
    if (::unlink(from.c_str()) != 0) {
        ::unlink(to.c_str());
        return false;
    }
    return true;
}

std::optional<std::string> keepAsDamaged(const std::string& path) {
    std::string kept = path + ".damaged";
    // Tries ".damaged", ".damaged2" and so on up to ".damaged999". The test only picks a likely
    // free name; renameNoReplace makes the decision, and a name taken meanwhile gives nullopt.
    for (int copy = 2; exists(kept) && copy < 1000; ++copy) {
        kept = path + ".damaged" + std::to_string(copy);
    }
    if (!renameNoReplace(path, kept)) {
        return std::nullopt;
    }
    return kept;
}

bool removeFile(const std::string& path) {
    return !path.empty() && ::unlink(path.c_str()) == 0;
}

namespace {

std::string unableToOpen(const std::string& path, int error) {
    return "Unable to open " + path + ": " + std::strerror(error);
}

std::string notRegular(const std::string& path) {
    return path + ": not a regular file";
}

}  // namespace

bool sameFile(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    // Inode numbers are unique only within a device, so both are compared. Links are followed, and
    // two missing paths are not the same file.
    return !a.empty() && !b.empty() && ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

std::optional<std::string> notRegularFileError(const std::string& path) {
    struct stat info {};
    // A missing or empty path also gives nullopt, so that answer does not mean the file can be
    // read.
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)) {
        return std::nullopt;
    }
    return notRegular(path);
}

ReadResult readRegularFile(const std::string& path) {
    ReadResult result;
    if (path.empty()) {
        result.error = unableToOpen(path, ENOENT);
        return result;
    }
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        result.error = unableToOpen(path, errno);
        return result;
    }
    // Refused before open(), since merely opening a device can have effects.
    if (S_ISDIR(info.st_mode)) {
        result.error = unableToOpen(path, EISDIR);
        return result;
    }
    if (!S_ISREG(info.st_mode)) {
        result.error = notRegular(path);
        return result;
    }
    // Opened without blocking and checked again: the path may have been
    // replaced by a pipe since the look above.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        result.error = unableToOpen(path, errno);
        return result;
    }
    // Closes the descriptor on every return below. unique_ptr needs a pointer, hence the int on
    // the heap.
    std::unique_ptr<int, void (*)(int*)> closer(new int(descriptor), [](int* fd) {
        ::close(*fd);
        delete fd;
    });
    // Examines the opened file itself, which later changes to the path cannot swap, and refreshes
    // the size used below.
    if (::fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        result.error = notRegular(path);
        return result;
    }
    // O_NONBLOCK was needed only for the open; the reads should wait for data in the usual way.
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags >= 0) {
        ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK);
    }
    // One allocation where the size is known; the reads below still decide
    // how much there is.
    if (info.st_size > 0) {
        result.contents.reserve(static_cast<std::size_t>(info.st_size));
    }
    char buffer[65536];
    for (;;) {
        // Reads until end of file whatever st_size said: the file may have grown, and files under
        // /proc report size 0 yet have contents.
        const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
        if (count > 0) {
            result.contents.append(buffer, static_cast<std::size_t>(count));
        } else if (count == 0) {
            // An interrupted read (EINTR) matches no branch and simply goes round again.
            break;
        } else if (errno != EINTR) {
            result.error = unableToOpen(path, errno);
            // Drops what was read so far, so a failed result never carries part of a file.
            result.contents.clear();
            return result;
        }
    }
    result.ok = true;
    return result;
}

std::optional<std::string> readFile(const std::string& path) {
    ReadResult read = readRegularFile(path);
    if (!read) {
        return std::nullopt;
    }
    // A member of a local is not moved on return by itself; without std::move the contents would
    // be copied.
    return std::move(read.contents);
}

// The path helpers follow std::filesystem, with two choices of their own:
// a name joined to a directory stays inside it even when it starts with "/",
// and results are plain strings in the caller's own spelling.

std::string join(const std::string& directory, const std::string& name) {
    if (directory.empty()) {
        return name;
    }
    // relative_path() drops the leading "/": "data" and "/x.vdf" give "data/x.vdf", where the
    // plain operator would discard "data".
    return (fs::path(directory) / fs::path(name).relative_path()).string();
}

std::string directoryOf(const std::string& path) {
    return fs::path(path).parent_path().string();
}

std::string fileNameOf(const std::string& path) {
    return fs::path(path).filename().string();
}

std::string baseNameOf(const std::string& path) {
    return fs::path(path).stem().string();
}

std::string extensionOf(const std::string& path) {
    std::string extension = fs::path(path).extension().string();
    // Removes the dot: ".vdf" becomes "vdf", and a lone "." from "name." becomes empty.
    return extension.empty() ? extension : extension.substr(1);
}

std::string replaceExtension(const std::string& path, const std::string& extension) {
    // Takes the extension with or without its dot; an empty one removes what was there.
    return fs::path(path).replace_extension(extension).string();
}

}  // namespace vanto::files

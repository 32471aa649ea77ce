/*
 * Finds and loads the neural-net shared library at run time. runningProgramDirectory gives the
 * folder that netRuntimeCandidates turns into an ordered list of paths, and loadNetRuntime tries
 * them until one opens and exports the needed functions. The resulting NetRuntime owns the library
 * handle, so its function pointers may be called only while that object lives.
 */
#include "evaluation/NetRuntime.h"

#include <dlfcn.h>

#include <filesystem>

#include "platform/Files.h"

namespace vanto {

NetRuntime::NetRuntime(void* library, nshell2_opennet open, nshell2_firenet fire, nshell2_closenet close)
    : open(open), fire(fire), close(close), m_library(library) {}

// A null handle is allowed and leaves nothing to unload.
NetRuntime::~NetRuntime() {
    if (m_library != nullptr) {
        ::dlclose(m_library);
    }
}

std::vector<std::string> netRuntimeCandidates(const std::string& programDirectory) {
    std::vector<std::string> candidates;
    if (!programDirectory.empty()) {
        candidates.push_back(files::join(programDirectory, kNetRuntimeName));
        const std::string architecture = VANTO_LIBRARY_ARCHITECTURE;
        if (!architecture.empty()) {
            candidates.push_back(
                files::join(programDirectory, "../lib/" + architecture + "/vanto/" + kNetRuntimeName));
        }
        candidates.push_back(files::join(programDirectory, std::string("../lib/vanto/") + kNetRuntimeName));
        candidates.push_back(files::join(programDirectory, std::string("../lib/") + kNetRuntimeName));
    }
    // Without a slash dlopen uses the system's search; an empty programDirectory leaves this as
    // the sole candidate.
    candidates.emplace_back(kNetRuntimeName);
    return candidates;
}

std::string runningProgramDirectory() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string() : self.parent_path().string();
}

NetRuntimeLoad loadNetRuntime(const std::vector<std::string>& candidates) {
    NetRuntimeLoad load;
    for (const std::string& candidate : candidates) {
        // A path with a slash is taken as it is; only the bare name is searched for.
        if (candidate.find('/') != std::string::npos && !files::exists(candidate)) {
            // load.error stays as it was, so the reason given by an earlier file that did exist is
            // kept.
            continue;
        }
        // RTLD_NOW makes unresolved symbols fail here, where the next candidate can still be
        // tried, and not at a later call.
        void* library = ::dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            // The text must be fetched before another dl call can replace it.
            const char* reason = ::dlerror();
            load.error = reason != nullptr ? reason : candidate + ": cannot be loaded";
            continue;
        }
        auto open = reinterpret_cast<nshell2_opennet>(::dlsym(library, "OPENNET"));
        auto fire = reinterpret_cast<nshell2_firenet>(::dlsym(library, "FIRENET"));
        auto close = reinterpret_cast<nshell2_closenet>(::dlsym(library, "CLOSENET"));
        if (open == nullptr || fire == nullptr || close == nullptr) {
            load.error = candidate + ": OPENNET, FIRENET or CLOSENET is missing";
            ::dlclose(library);
            continue;
        }
        load.runtime = std::make_shared<const NetRuntime>(library, open, fire, close);
        load.error.clear();
        return load;
    }
    // Covers an empty list and one whose paths were all skipped.
    if (load.error.empty()) {
        load.error = std::string(kNetRuntimeName) + " was not found";
    }
    return load;
}

std::string netRuntimeMissingMessage(const std::string& error) {
    return std::string("The neural-net runtime ") + kNetRuntimeName +
           " could not be loaded: neural-net scoring is unavailable. (" + error + ")";
}

}  // namespace vanto

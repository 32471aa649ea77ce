#pragma once
// The neural-net runtime libnshell2.so, loaded by name when the program
// starts: from the program's library directory, then wherever the system
// finds shared libraries. Without it, net scoring is unavailable and
// everything else works.

#include <memory>
#include <string>
#include <vector>

#include "evaluation/nshell2/nshell2.h"

namespace vanto {

inline constexpr const char* kNetRuntimeName = "libnshell2.so";

// The three entry points of a loaded runtime; the library stays loaded for
// as long as the object lives.
class NetRuntime {
public:
    NetRuntime(void* library, nshell2_opennet open, nshell2_firenet fire, nshell2_closenet close);
    ~NetRuntime();
    NetRuntime(const NetRuntime&) = delete;
    NetRuntime& operator=(const NetRuntime&) = delete;

    const nshell2_opennet open;
    const nshell2_firenet fire;
    const nshell2_closenet close;

private:
    void* m_library;
};

struct NetRuntimeLoad {
    std::shared_ptr<const NetRuntime> runtime;  // null when no candidate loaded
    std::string error;                          // why the last candidate failed
};

// Where to look, in order: the program's directory, its
// ../lib/<multiarch triple>/vanto (where the package puts it), ../lib/vanto
// and ../lib, then the bare name for the system's search.
std::vector<std::string> netRuntimeCandidates(const std::string& programDirectory);

// The directory of the running program ("" when unknown).
std::string runningProgramDirectory();

// The first candidate that loads and has the three entry points.
NetRuntimeLoad loadNetRuntime(const std::vector<std::string>& candidates);

// "The neural-net runtime libnshell2.so could not be loaded: neural-net
// scoring is unavailable." with the loader's reason.
std::string netRuntimeMissingMessage(const std::string& error);

}  // namespace vanto

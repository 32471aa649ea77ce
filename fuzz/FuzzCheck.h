#pragma once
// The fuzz targets' own assertion: a property that does not hold stops the
// run as a crash, which the fuzzer keeps with its input. Unlike assert it is
// on in every build. (Fuzz targets build with clang only.)

#include <cstdio>
#include <cstdlib>

namespace vanto::fuzz {

inline void check(bool holds, const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
    if (!holds) {
        std::fprintf(stderr, "check failed at %s:%d\n", file, line);
        std::abort();
    }
}

}  // namespace vanto::fuzz

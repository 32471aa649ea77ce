#pragma once
// A distribution made on the spot: files compressed with the real SZDD
// compressor (mscompress) beside plain ones, and a FILES.LST naming them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/TempDirectory.h"

namespace vanto::testing {

inline bool haveMscompress() {
    return std::system("command -v mscompress >/dev/null 2>&1") == 0;
}

// Compresses `name` in `directory` to name + "_" and removes the original.
// (mscompress garbles files shorter than about 16 bytes: give it more.)
inline void compressInPlace(const std::string& directory, const std::string& name) {
    const std::string command = "cd '" + directory + "' && mscompress '" + name + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::filesystem::remove(directory + "/" + name);
}

// Gives a compressed file the old naming: its last letter replaced by "_"
// and that letter kept in the header, as the DOS compressor wrote them.
inline void useOldNaming(const std::string& directory, const std::string& compressedName) {
    std::string bytes = readBytes(directory + "/" + compressedName);
    const std::string full = compressedName.substr(0, compressedName.size() - 1);  // drop the appended "_"
    bytes[9] = full.back();
    std::filesystem::remove(directory + "/" + compressedName);
    writeBytes(directory + "/" + full.substr(0, full.size() - 1) + "_", bytes);
}

// Text long enough for several write blocks of the copy.
inline std::string longText(std::size_t size) {
    std::string text;
    for (std::size_t i = 0; text.size() < size; ++i) {
        text += std::to_string(i * 7919 % 100003) + (i % 13 == 0 ? "\r\n" : " ");
    }
    return text;
}

}  // namespace vanto::testing

#define REQUIRE_MSCOMPRESS()                                                          \
    if (!vanto::testing::haveMscompress()) {                                          \
        GTEST_SKIP() << "mscompress is not installed (scripts/install-deps adds it)"; \
    }

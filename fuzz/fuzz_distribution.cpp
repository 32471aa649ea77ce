// Readers of the distribution: FILES.LST and the SZDD expansion of a file.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "setup/Expander.h"
#include "setup/FileList.h"

using vanto::fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const std::string& line : vanto::setup::parseFileList(text)) {
        // The newline is searched for as well as the length, since a short entry could still hold
        // two lines.
        check(line.size() <= vanto::setup::kFileListLineLimit && line.find('\n') == std::string::npos);
    }

    // Made once per process and reused by every input. mkdtemp writes the final name over the X's,
    // so the pattern has to be a writable array and not a string literal.
    static const std::string directory = [] {
        char pattern[] = "/tmp/vanto-fuzz-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        check(made != nullptr);
        return std::string(made);
    }();
    const std::string source = directory + "/input.bi_";
    const std::string target = directory + "/input.bin";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before inspectSource opens it. Truncation drops the tail of a longer earlier input.
    std::ofstream(source, std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(size));
    const auto kind = vanto::setup::inspectSource(source);
    check(kind.has_value());
    const vanto::setup::CopyOutcome outcome = vanto::setup::copyExpanded(source, target);
    // Only an uncompressed source has a known result, its own bytes; for a compressed one the run
    // checks no content.
    if (outcome == vanto::setup::CopyOutcome::Copied && !kind->compressed) {
        std::ifstream in(target, std::ios::binary);
        check(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()) == text);
    }
    ::unlink(target.c_str());
    return 0;
}

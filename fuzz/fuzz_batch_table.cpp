// Reader of batch tables (the shards' outputs that --merge joins).
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "FuzzCheck.h"
#include "batch/BatchTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const vanto::batch::ParsedTable table = vanto::batch::parseTable(text);
    if (table.ok) {
        // A table that reads merges alone, and the merge reads back with the same rows.
        std::ostringstream merged;
        const vanto::batch::MergeResult result = vanto::batch::mergeTables({text}, merged);
        if (result.ok) {
            const vanto::batch::ParsedTable again = vanto::batch::parseTable(merged.str());
            vanto::fuzz::check(again.ok && again.rows.size() == table.rows.size() &&
                               again.failedRows == table.failedRows);
        }
    }
    return 0;
}

// The decision.dtf reader on arbitrary bytes: never crashes, a loaded table
// has read exactly 125 entries, and a table written back line by line loads
// again with the same entries.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzCheck.h"
#include "interpretation/DecisionTable.h"

namespace {

using vanto::fuzz::check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vanto;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const DecisionTable table = DecisionTable::Parse(text);
    check(table.state() != DecisionTableState::NotFound);
    check(table.entriesRead() >= 0 && table.entriesRead() <= kDecisionEntryCount);
    check(!table.isLoaded() || table.entriesRead() == kDecisionEntryCount);
    if (table.isLoaded()) {
        std::string written;
        for (int i = 0; i < kDecisionEntryCount; ++i) {
            written += std::to_string(table.entry(i).startRule) + " " +
                       std::to_string(table.entry(i).endRule) + "\r\n";
        }
        const DecisionTable again = DecisionTable::Parse(written);
        check(again.isLoaded());
        for (int i = 0; i < kDecisionEntryCount; ++i) {
            check(again.entry(i).startRule == table.entry(i).startRule);
            check(again.entry(i).endRule == table.entry(i).endRule);
        }
    }
    return 0;
}

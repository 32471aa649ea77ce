// Reader of the score groups file (range.dta).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "formula/ScoreGroups.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The view borrows the input bytes and copies nothing.
    std::string_view text(reinterpret_cast<const char*>(data), size);
    vanto::ScoreGroupsLoad load = vanto::readScoreGroups(text);
    if (load.ok) {
        // A successful load must hold at least one group, no more than kScoreGroupLimit, and the
        // groups must be contiguous.
        if (load.groups.empty() || load.groups.size() > vanto::kScoreGroupLimit ||
            !load.groups.contiguous()) {
            std::abort();
        }
        // Groups written out must load again; the comparison covers their number, not their
        // bounds.
        vanto::ScoreGroupsLoad again = vanto::readScoreGroups(vanto::formatScoreGroups(load.groups));
        if (!again.ok || again.groups.size() != load.groups.size()) {
            std::abort();
        }
        // Both ends of a group's range must belong to some group numbered 1 or higher.
        for (const vanto::ScoreGroup& group : load.groups.groups()) {
            if (load.groups.groupOf(group.lowest) < 1 || load.groups.groupOf(group.highest) < 1) {
                std::abort();
            }
        }
    }
    return 0;
}

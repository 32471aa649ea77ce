#pragma once
// Score groups (range.dta): contiguous ranges of complex scores, numbered from
// 1, that map a score to a group such as "no work effect" or "definite work
// effect". The first and the last group weigh double in the work effect index.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/AtomicFile.h"

namespace vanto {

inline constexpr std::size_t kScoreGroupLimit = 10;
// Shown as the number of groups before any file was read.
inline constexpr int kDefaultScoreGroupCount = 4;

struct ScoreGroup {
    std::int32_t lowest = 0;
    std::int32_t highest = 0;
};

// Groups held sorted by their lowest score.
class ScoreGroups {
public:
    // Inserts in sorted place; refused (false) when a group with the same
    // lowest score is already held.
    bool insert(ScoreGroup group);
    void erase(std::size_t index);
    void clear() { m_groups.clear(); }

    const std::vector<ScoreGroup>& groups() const { return m_groups; }
    std::size_t size() const { return m_groups.size(); }
    bool empty() const { return m_groups.empty(); }

    // 1-based number of the first group with lowest <= score <= highest; 0
    // when none holds it; 1 when no groups are held.
    int groupOf(std::int64_t score) const;
    // True when some group holds the value (lowest <= value <= highest).
    bool holds(std::int64_t value) const;
    // True when the groups run without gap from `from` to `to`: the first
    // starts at `from`, each next one one above the end of the one before,
    // the last ends at `to`, and no group ends below its start.
    bool contiguous(std::int64_t from, std::int64_t to) const;
    // The same from the first group's lowest to the last one's highest; false
    // when there are no groups.
    bool contiguous() const;

private:
    std::vector<ScoreGroup> m_groups;
};

struct ScoreGroupsLoad {
    bool ok = false;
    ScoreGroups groups;  // empty when the load failed
    int linesRead = 0;   // group lines read; on success the number of groups to remember
    std::string error;   // what is wrong, when the load failed (loadScoreGroups: "PATH: REASON")
    explicit operator bool() const { return ok; }
};

// Reads range.dta text: each non-blank line starts with the lowest and the
// highest score as 32-bit decimal integers, separated by blanks or tabs; the
// rest of the line is skipped. Fails on a line that does not start so, and
// unless 1 to 10 contiguous groups are held.
ScoreGroupsLoad readScoreGroups(std::string_view text);
// Reads the file (its name matched without regard to case); fails when it
// cannot be opened.
ScoreGroupsLoad loadScoreGroups(const std::string& path);

// range.dta text: "lowest<TAB>highest" CR LF per group, in order.
std::string formatScoreGroups(const ScoreGroups& groups);
WriteResult saveScoreGroups(const std::string& path, const ScoreGroups& groups);

}  // namespace vanto

#pragma once
// The day-interpretation decision table, decision.dtf: 125 (start rule, end
// rule) pairs, one per line, indexed by the kinds of three consecutive waking
// periods. It is read once at start-up; its load state decides whether the
// interpreting commands may run.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vanto {

enum class DecisionTableState : int {
    Loaded = 0,
    Corrupted = 1,  // not exactly 125 readable entries
    NotFound = 2,   // the file could not be opened
};

struct DecisionEntry {
    std::uint8_t startRule = 0;
    std::uint8_t endRule = 0;
};

inline constexpr int kDecisionEntryCount = 125;
inline constexpr const char* kDecisionTableFileName = "decision.dtf";
inline constexpr const char* kDecisionTableCaption = "Decision Table File Error";
inline constexpr const char* kDecisionTableCorruptedMessage = "Cannot day interpret because file corrupted";
inline constexpr const char* kDecisionTableNotFoundMessage =
    "Cannot day interpret because file could not be located";

class DecisionTable {
public:
    // Not loaded (state NotFound), every entry zero.
    DecisionTable() = default;

    // Reads the text of a decision.dtf: each line starts with two whole
    // numbers separated by blanks (their low 8 bits are kept), the rest of
    // the line is skipped; reading stops at the first line that does not
    // start so. Loaded when exactly 125 entries were read and nothing but
    // blank lines follows them, else Corrupted.
    static DecisionTable Parse(std::string_view text);

    DecisionTableState state() const { return m_state; }
    bool isLoaded() const { return m_state == DecisionTableState::Loaded; }
    // Entries read before a corrupted table stopped are kept.
    int entriesRead() const { return m_entriesRead; }

    // Entry 0-124; a zero entry for any other index.
    DecisionEntry entry(int index) const;

    // The file it was read from and, when not loaded, what was wrong with it
    // ("PATH: REASON"); empty for a table not read from a file.
    const std::string& path() const { return m_path; }
    const std::string& fault() const { return m_fault; }

    // For tests and tools: a loaded table with the given entries.
    static DecisionTable fromEntries(const std::array<DecisionEntry, kDecisionEntryCount>& entries);

private:
    std::array<DecisionEntry, kDecisionEntryCount> m_entries{};
    DecisionTableState m_state = DecisionTableState::NotFound;
    int m_entriesRead = 0;
    std::string m_path;
    std::string m_fault;

    friend DecisionTable loadDecisionTableFile(const std::string& path);
    friend DecisionTable LoadDecisionTable(const std::string& installationDirectory);
};

// Reads decision.dtf from the installation directory (the name matched
// without regard to case). A file that cannot be opened gives NotFound.
DecisionTable LoadDecisionTable(const std::string& installationDirectory);
// Reads a decision table from a file path.
DecisionTable loadDecisionTableFile(const std::string& path);

// The message the interpreting commands show for a table that is not loaded
// (caption kDecisionTableCaption, exclamation icon); empty when it is loaded.
std::string DecisionTableMessage(DecisionTableState state);
// The same followed by the line that names the file and says what is wrong
// with it, `lineBreak` between them; empty when the table is loaded.
std::string DecisionTableMessage(const DecisionTable& table, const char* lineBreak);

}  // namespace vanto

/*
 * Turns the decision table's text into 125 rule pairs and records how that went. LoadDecisionTable
 * finds the file; loadDecisionTableFile reads it, hands the contents to Parse, then adds the path
 * and a fault text. The state starts as NotFound, becomes Corrupted once there is text to parse,
 * and turns Loaded only after the full count and the end of the text are checked.
 * DecisionTableMessage turns that state into what the user reads.
 */
#include "interpretation/DecisionTable.h"

#include <cstddef>

#include "platform/Files.h"
#include "platform/Text.h"

namespace vanto {

namespace {

// A whole number with an optional sign, after blanks; its low 8 bits, kept
// while reading so that any length of digits is safe.
bool readLowByte(std::string_view line, std::size_t& pos, std::uint8_t& value) {
    while (pos < line.size() && text::isSpace(line[pos])) {
        ++pos;
    }
    bool negative = false;
    if (pos < line.size() && (line[pos] == '-' || line[pos] == '+')) {
        negative = line[pos] == '-';
        ++pos;
    }
    // A sign with no digit directly after it fails as well, so "-" or "+ 5" is not a number.
    if (pos >= line.size() || !text::isDigit(line[pos])) {
        return false;
    }
    unsigned low = 0;
    while (pos < line.size() && text::isDigit(line[pos])) {
        // Masking at each step gives the same low byte as masking at the end: 300 goes 3, 30, 300
        // & 0xFF = 44.
        low = (low * 10 + static_cast<unsigned>(line[pos] - '0')) & 0xFFu;
        ++pos;
    }
    // Negation within eight bits: -1 gives 0x100 - 1 = 255, and the outer mask brings -0 back from
    // 0x100 to 0.
    value = static_cast<std::uint8_t>(negative ? (0x100u - low) & 0xFFu : low);
    return true;
}

}  // namespace

DecisionTable DecisionTable::Parse(std::string_view contents) {
    DecisionTable table;
    table.m_state = DecisionTableState::Corrupted;
    bool moreThanTable = false;
    for (std::string_view line : text::splitLines(contents)) {
        if (table.m_entriesRead == kDecisionEntryCount) {
            // A file with more lines than the table has is corrupted too.
            if (!text::trim(line, text::isSpace).empty()) {
                moreThanTable = true;
                break;
            }
            continue;
        }
        std::size_t pos = 0;
        DecisionEntry entry;
        // pos carries over, so the second number is looked for where the first ended. A blank line
        // inside the table fails here too and leaves it Corrupted.
        if (!readLowByte(line, pos, entry.startRule) || !readLowByte(line, pos, entry.endRule)) {
            break;
        }
        table.m_entries[static_cast<std::size_t>(table.m_entriesRead++)] = entry;
    }
    if (table.m_entriesRead == kDecisionEntryCount && !moreThanTable) {
        table.m_state = DecisionTableState::Loaded;
    }
    return table;
}

DecisionEntry DecisionTable::entry(int index) const {
    if (index < 0 || index >= kDecisionEntryCount) {
        return {};
    }
    return m_entries[static_cast<std::size_t>(index)];
}

DecisionTable DecisionTable::fromEntries(const std::array<DecisionEntry, kDecisionEntryCount>& entries) {
    DecisionTable table;
    table.m_entries = entries;
    table.m_entriesRead = kDecisionEntryCount;
    table.m_state = DecisionTableState::Loaded;
    return table;
}

DecisionTable loadDecisionTableFile(const std::string& path) {
    files::ReadResult read = files::readRegularFile(path);
    if (!read) {
        DecisionTable table;
        table.m_path = path;
        table.m_fault = read.error;
        return table;
    }
    DecisionTable table = DecisionTable::Parse(read.contents);
    table.m_path = path;
    if (!table.isLoaded()) {
        // With all 125 entries read, a further non-blank line is the one remaining reason for not
        // being loaded; otherwise the count tells where reading stopped.
        table.m_fault =
            table.m_entriesRead == kDecisionEntryCount
                ? path + ": more lines than the " + std::to_string(kDecisionEntryCount) + " entries"
                : path + ": " + std::to_string(table.m_entriesRead) + " of " +
                      std::to_string(kDecisionEntryCount) + " entries could be read";
    }
    return table;
}

DecisionTable LoadDecisionTable(const std::string& installationDirectory) {
    std::optional<std::string> path = files::findInDirectory(installationDirectory, kDecisionTableFileName);
    if (!path) {
        // Without a match the loader still runs on the plain name, so the table gets a path and
        // the read error for the message.
        return loadDecisionTableFile(files::join(installationDirectory, kDecisionTableFileName));
    }
    return loadDecisionTableFile(*path);
}

std::string DecisionTableMessage(const DecisionTable& table, const char* lineBreak) {
    std::string message = DecisionTableMessage(table.state());
    if (!message.empty() && !table.fault().empty()) {
        message += lineBreak + table.fault();
    }
    return message;
}

std::string DecisionTableMessage(DecisionTableState state) {
    switch (state) {
        case DecisionTableState::Loaded:
            return {};
        case DecisionTableState::Corrupted:
            return kDecisionTableCorruptedMessage;
        case DecisionTableState::NotFound:
            return kDecisionTableNotFoundMessage;
    }
    return {};
}

}  // namespace vanto

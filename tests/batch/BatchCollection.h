#pragma once
// A small collection of records for the batch command: good records, one
// with a saved interpretation, one with a damaged one, a bad header, an
// empty file and a file that is no record.

#include <string>
#include <vector>

#include "../support/RunVanto.h"
#include "../support/TempDirectory.h"
#include "analysis/RecordDays.h"
#include "batch/BatchAnalysis.h"
#include "interpretation/InterpretedDayStore.h"
#include "records/RecordFile.h"

namespace vanto::testing {

inline Outcome runBatch(std::vector<std::string> arguments) {
    // The configuration files delivered with the system, whatever the user's installation holds.
    arguments.insert(arguments.begin(), {"--installed", VANTO_DATA_DIR, "batch"});
    return runVanto(arguments);
}

// The saved interpretation of the record with every day made a rest day, so
// that a run that reads it shows no work days.
inline void saveAllRestInterpretation(const std::string& recordPath) {
    PefRecord record;
    if (!loadRecordFromPath(record, recordPath).ok) {
        throw std::runtime_error("cannot load " + recordPath);
    }
    const DecisionTable table = loadDecisionTableFile(std::string(VANTO_DATA_DIR) + "/decision.dtf");
    RecordDays days = deriveRecordDays(record, table, false);
    for (InterpretedDay& day : days.days) {
        day.dayType = DayType::Off;
    }
    if (!SaveDays(days.days, record).ok()) {
        throw std::runtime_error("cannot save the interpretation of " + recordPath);
    }
}

inline void makeCollection(const TempDirectory& tree, const std::string& top = "") {
    const std::string example = readBytes(std::string(VANTO_DATA_DIR) + "/1.VDF");
    tree.file(top + "site1/1.VDF", example);
    tree.file(top + "site1/2.vdf", example);
    saveAllRestInterpretation(tree / (top + "site1/2.vdf"));
    tree.file(top + "site1/bad.VDF", readBytes(std::string(VANTO_FIXTURES_DIR) + "/records/bad_header.vdf"));
    tree.file(top + "site2/3.VD1", example);
    tree.file(top + "site2/3.DID", "not an interpretation\r\n");
    tree.file(top + "site2/empty.VD1", "");
    tree.file(top + "site2/notes.txt", "not a record");
}

// The cells of each line of a TSV table.
inline std::vector<std::vector<std::string>> tsvRows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find("\r\n", start);
        const std::string line = text.substr(start, end - start);
        std::vector<std::string> cells;
        std::size_t from = 0;
        while (true) {
            const std::size_t tab = line.find('\t', from);
            cells.push_back(line.substr(from, tab - from));
            if (tab == std::string::npos) {
                break;
            }
            from = tab + 1;
        }
        rows.push_back(cells);
        start = end == std::string::npos ? text.size() : end + 2;
    }
    return rows;
}

}  // namespace vanto::testing

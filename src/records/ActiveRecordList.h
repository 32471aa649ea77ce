#pragma once
// All records in memory, in creation order. The frame owns one; windows hold
// plain pointers to the records they show (valid until the record is deleted).

#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "records/PefRecord.h"

namespace vanto {

class ActiveRecordList {
public:
    // A record with the start values, appended at the end; its position is the
    // number of records already in the list. nullptr when memory is exhausted.
    PefRecord* CreateRecord();
    // The record at that list position (0-based), or nullptr.
    PefRecord* RecordAt(std::size_t position);
    const PefRecord* RecordAt(std::size_t position) const;
    // Frees the record at that list position; nothing beyond the end.
    void DeleteRecordAt(std::size_t position);
    // Frees this record if it is in the list.
    void deleteRecord(const PefRecord* record);
    void DeleteAllRecords();
    bool IsListEmpty() const { return m_records.empty(); }
    std::size_t size() const { return m_records.size(); }
    // List position of a record; size() when it is not in the list.
    std::size_t positionOf(const PefRecord* record) const;
    std::vector<std::string> RecordTitles() const;

private:
    std::list<std::unique_ptr<PefRecord>> m_records;
};

}  // namespace vanto

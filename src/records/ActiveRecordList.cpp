/*
 * Owns the records in a std::list of unique_ptr, so adding or erasing one leaves pointers to the
 * others valid. Positions are found by walking the list, which makes each lookup linear in its
 * length.
 */
#include "records/ActiveRecordList.h"

#include <iterator>
#include <new>

namespace vanto {

PefRecord* ActiveRecordList::CreateRecord() {
    try {
        auto record = std::make_unique<PefRecord>();
        // Set once, at creation. Deleting an earlier record does not renumber this field, so
        // positionOf() is the way to get the current place.
        record->position = static_cast<std::int16_t>(m_records.size());
        m_records.push_back(std::move(record));
        return m_records.back().get();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

PefRecord* ActiveRecordList::RecordAt(std::size_t position) {
    if (position >= m_records.size()) {
        return nullptr;
    }
    return std::next(m_records.begin(), static_cast<long>(position))->get();
}

const PefRecord* ActiveRecordList::RecordAt(std::size_t position) const {
    // The cast only shares the lookup; the overload it calls does not change the list.
    return const_cast<ActiveRecordList*>(this)->RecordAt(position);
}

void ActiveRecordList::DeleteRecordAt(std::size_t position) {
    if (position < m_records.size()) {
        m_records.erase(std::next(m_records.begin(), static_cast<long>(position)));
    }
}

void ActiveRecordList::deleteRecord(const PefRecord* record) {
    // An unknown record gives size() from positionOf(), which DeleteRecordAt() ignores as out of
    // range.
    DeleteRecordAt(positionOf(record));
}

void ActiveRecordList::DeleteAllRecords() {
    m_records.clear();
}

std::size_t ActiveRecordList::positionOf(const PefRecord* record) const {
    std::size_t position = 0;
    for (const auto& held : m_records) {
        if (held.get() == record) {
            return position;
        }
        ++position;
    }
    return m_records.size();
}

std::vector<std::string> ActiveRecordList::RecordTitles() const {
    std::vector<std::string> titles;
    titles.reserve(m_records.size());
    for (const auto& record : m_records) {
        titles.push_back(record->title);
    }
    return titles;
}

}  // namespace vanto

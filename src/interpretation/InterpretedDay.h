#pragma once
// One interpreted (or solar) day and the list that holds a record's days.
//
// A day refers to events of one record: `start` and `end` are its first and
// last reading (solar days may start and end at markers), `substituteWakingReading`
// is filled by the daily summaries. "None" is std::nullopt; these fields never
// hold record.events.end(). The events belong to the record: freeing a list
// leaves them alone, and a list must not outlive its record's events.

#include <cstddef>
#include <cstdint>
#include <list>
#include <optional>

#include "interpretation/DayType.h"
#include "records/EventTime.h"
#include "records/PefRecord.h"

namespace vanto {

struct InterpretedDay {
    std::optional<EventRef> start;
    std::optional<EventRef> end;
    std::optional<EventRef> substituteWakingReading;
    // 1 when the end reading is the first reading after the next period's
    // start-of-work marker, standing in for a waking reading.
    std::uint8_t firstReadingAsow = 0;
    DayType dayType = DayType::None;
    // From the start reading (a night shift: from the end reading); all zero
    // when unknown.
    EventTime dateTime{};
};

// The interpreted days of a record window or of the record's day editor, in
// list order. Days are appended at the end; the day editor also inserts and
// removes days in the middle.
class InterpretedDayList : public RecordAttachment {
public:
    using List = std::list<InterpretedDay>;
    using iterator = List::iterator;
    using const_iterator = List::const_iterator;

    List days;

    iterator begin() { return days.begin(); }
    iterator end() { return days.end(); }
    const_iterator begin() const { return days.begin(); }
    const_iterator end() const { return days.end(); }
    std::size_t size() const { return days.size(); }
    bool empty() const { return days.empty(); }
};

// Copies the day into a new element at the end of the list.
void AppendDay(InterpretedDayList& list, const InterpretedDay& day);
// Frees every element; the list becomes empty.
void FreeDays(InterpretedDayList& list);

// The record's own interpreted-day list (the day editor's), created empty on
// first use and freed with the record.
InterpretedDayList& recordInterpretedDays(PefRecord& record);

}  // namespace vanto

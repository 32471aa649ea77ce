/*
 * Appends to and empties day lists, and finds the one attached to a record; an empty attachment or
 * one of another type is replaced by a new list.
 */
#include "interpretation/InterpretedDay.h"

#include <memory>

namespace vanto {

void AppendDay(InterpretedDayList& list, const InterpretedDay& day) {
    list.days.push_back(day);
}

void FreeDays(InterpretedDayList& list) {
    list.days.clear();
}

InterpretedDayList& recordInterpretedDays(PefRecord& record) {
    if (auto* list = dynamic_cast<InterpretedDayList*>(record.interpretedDays.get())) {
        return *list;
    }
    auto list = std::make_unique<InterpretedDayList>();
    InterpretedDayList& result = *list;
    record.interpretedDays = std::move(list);
    return result;
}

}  // namespace vanto

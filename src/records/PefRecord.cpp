/*
 * Keeps a record's events in a linked list and finds where an event stands or belongs in it.
 * EventChain looks after the walking cursor and a lazily renumbered position cache; the record
 * functions wrap it and also maintain the copies of the first and last event, so changes made on
 * the chain directly miss those copies. FindEventPlace yields the neighbours InsertEvent takes.
 * Nothing here sorts events.
 */
#include "records/PefRecord.h"

#include <algorithm>
#include <iterator>

#include "records/DateText.h"

namespace vanto {

// EventChain -------------------------------------------------------------

EventChain::EventChain(const EventChain& other) : m_events(other.m_events), m_indicesValid(false) {
    // The copied nodes are new, so the cursor is carried over by its distance from the head. The
    // source's cached positions may be stale, hence the copy starts with its numbering invalid.
    cursor = m_events.end();
    if (other.cursor != other.m_events.end()) {
        cursor =
            std::next(m_events.begin(), std::distance(other.m_events.begin(), const_iterator(other.cursor)));
    }
}

EventChain::EventChain(EventChain&& other) noexcept
    : m_events(std::move(other.m_events)), m_indicesValid(other.m_indicesValid) {
    // A moved list keeps its nodes, but end() belongs to each list object.
    bool cursorAtEnd = other.cursor == other.m_events.end();
    cursor = cursorAtEnd ? m_events.end() : other.cursor;
    // Leaves the source an empty, reusable chain whose cursor no longer points at a node owned by
    // this one.
    other.m_events.clear();
    other.cursor = other.m_events.end();
    other.m_indicesValid = true;
}

EventChain& EventChain::operator=(const EventChain& other) {
    if (this != &other) {
        // Copying first means a failed allocation leaves this chain unchanged.
        EventChain copy(other);
        *this = std::move(copy);
    }
    return *this;
}

EventChain& EventChain::operator=(EventChain&& other) noexcept {
    if (this != &other) {
        bool cursorAtEnd = other.cursor == other.m_events.end();
        iterator otherCursor = other.cursor;
        m_events = std::move(other.m_events);
        cursor = cursorAtEnd ? m_events.end() : otherCursor;
        m_indicesValid = other.m_indicesValid;
        other.m_events.clear();
        other.cursor = other.m_events.end();
        other.m_indicesValid = true;
    }
    return *this;
}

// An append to a numbered chain shifts no other event: the third simply gets 2. Any other
// insertion leaves the renumbering to the next indexOf. The cursor is not touched.
EventChain::iterator EventChain::insert(const_iterator position, const RecordEvent& event) {
    bool atEnd = position == m_events.end();
    iterator inserted = m_events.emplace(position, event);
    if (atEnd && m_indicesValid) {
        // Appending keeps the numbering valid, so loading stays linear.
        inserted->chainIndex = m_events.size() - 1;
    } else {
        m_indicesValid = false;
    }
    return inserted;
}

// The position must be a real event, not end(). Removing the last one shifts no other, but
// removing the middle of 0, 1, 2 leaves a 2 that should be 1, so the numbering is dropped. The
// cursor is compared before the erase, which invalidates iterators to the event.
EventChain::iterator EventChain::erase(const_iterator position) {
    bool wasLast = std::next(position) == m_events.cend();
    bool cursorHere = cursor != m_events.end() && const_iterator(cursor) == position;
    iterator following = m_events.erase(position);
    if (!wasLast) {
        m_indicesValid = false;
    }
    if (cursorHere) {
        cursor = following;
    }
    return following;
}

void EventChain::clear() {
    m_events.clear();
    cursor = m_events.end();
    m_indicesValid = true;
}

// Although const, the first call after a change that upset the numbering writes new numbers into
// the nodes; later calls just read them. end() gives the size, one past the last position.
std::size_t EventChain::indexOf(const_iterator position) const {
    if (position == m_events.end()) {
        return m_events.size();
    }
    if (!m_indicesValid) {
        std::size_t index = 0;
        for (const ChainedEvent& event : m_events) {
            const_cast<ChainedEvent&>(event).chainIndex = index++;
        }
        m_indicesValid = true;
    }
    return position->chainIndex;
}

// Event chain operations ------------------------------------------------

namespace {

void refreshEndCopies(PefRecord& record) {
    if (record.events.empty()) {
        record.firstEvent = RecordEvent{};
        record.lastEvent = RecordEvent{};
        return;
    }
    record.firstEvent = *record.events.begin();
    record.lastEvent = *std::prev(record.events.end());
}

}  // namespace

// Times are not compared: with the cursor inside the chain the event lands in the middle, so the
// caller must place the cursor first. In an empty chain the event becomes both first and last, and
// both copies are set.
EventRef AppendEvent(PefRecord& record, const RecordEvent& event) {
    EventChain& chain = record.events;
    EventRef position = chain.cursor == chain.end() ? chain.end() : std::next(chain.cursor);
    EventRef added = chain.insert(position, event);
    added->mark = 0;
    chain.cursor = added;
    if (added == chain.begin()) {
        record.firstEvent = *added;
    }
    if (std::next(added) == chain.end()) {
        record.lastEvent = *added;
    }
    return added;
}

// No `before` means the head of the chain, so adding at the end needs the last event as `before`.
// Unlike AppendEvent, this leaves the cursor and the event's mark alone.
EventRef InsertEvent(PefRecord& record, EventRef before, EventRef /*after*/, const RecordEvent& event) {
    EventChain& chain = record.events;
    // The list knows the neighbours; `before` alone fixes the place.
    EventRef position = before == chain.end() ? chain.begin() : std::next(before);
    EventRef added = chain.insert(position, event);
    if (added == chain.begin()) {
        record.firstEvent = *added;
    }
    if (std::next(added) == chain.end()) {
        record.lastEvent = *added;
    }
    return added;
}

EventRef DeleteEvent(PefRecord& record, EventRef event) {
    EventChain& chain = record.events;
    if (event == chain.end()) {
        return event;
    }
    // Asked before the erase, because the iterator is dead afterwards.
    bool wasHead = event == chain.begin();
    bool wasLast = std::next(event) == chain.end();
    EventRef following = chain.erase(event);
    if (chain.empty()) {
        refreshEndCopies(record);
    } else {
        if (wasHead) {
            record.firstEvent = *chain.begin();
        }
        if (wasLast) {
            record.lastEvent = *std::prev(chain.end());
        }
    }
    return following;
}

// The walk only goes forward, so the start must not lie behind the place wanted. With keys 10, 20,
// 20, 30, a start at the head and key 20, it takes 3 steps, stops between the second 20 and the
// 30, and reports exact. Equal times thus go after those already there.
EventPlace FindEventPlace(PefRecord& record, EventRef start, const EventTime& time) {
    EventChain& chain = record.events;
    EventPlace place;
    if (start == chain.end()) {
        place.before = chain.end();
        place.after = chain.begin();
        return place;
    }
    place.before = start == chain.begin() ? chain.end() : std::prev(start);
    place.after = start;
    TimeKey key = TimeKeyOf(time);
    while (place.after != chain.end() && key >= TimeKeyOf(place.after->time)) {
        place.before = place.after;
        ++place.after;
        ++place.steps;
    }
    place.exact = place.before != chain.end() && TimeKeyOf(place.before->time) == key;
    return place;
}

std::size_t EventIndexOf(const PefRecord& record, ConstEventRef event) {
    return record.events.indexOf(event);
}

EventRef LastEvent(PefRecord& record) {
    return record.events.empty() ? record.events.end() : std::prev(record.events.end());
}

bool IsChainEmpty(const PefRecord& record) {
    return record.events.empty();
}

void FreeEvents(PefRecord& record) {
    record.events.clear();
    refreshEndCopies(record);
}

EventRef nextEvent(PefRecord& record, EventRef event) {
    return event == record.events.end() ? event : std::next(event);
}

// Stepping back from end() gives end(), not the last event; a backward walk starts from LastEvent.
EventRef previousEvent(PefRecord& record, EventRef event) {
    if (event == record.events.end() || event == record.events.begin()) {
        return record.events.end();
    }
    return std::prev(event);
}

ConstEventRef nextEvent(const PefRecord& record, ConstEventRef event) {
    return event == record.events.end() ? event : std::next(event);
}

ConstEventRef previousEvent(const PefRecord& record, ConstEventRef event) {
    if (event == record.events.end() || event == record.events.begin()) {
        return record.events.end();
    }
    return std::prev(event);
}

void cursorFirst(PefRecord& record) {
    record.events.cursor = record.events.begin();
}

// Stepping off the last event leaves the cursor at end(), where the next AppendEvent adds at the
// end.
bool cursorNext(PefRecord& record) {
    EventChain& chain = record.events;
    if (chain.cursor == chain.end()) {
        return false;
    }
    ++chain.cursor;
    return chain.cursor != chain.end();
}

bool cursorIsLast(const PefRecord& record) {
    const EventChain& chain = record.events;
    ConstEventRef cursor = chain.cursor;
    return cursor != chain.end() && std::next(cursor) == chain.end();
}

EventRef cursorEvent(PefRecord& record) {
    return record.events.cursor;
}

// Day comments ------------------------------------------------------------

DayComment& AddDayComment(PefRecord& record, int dayIndex, std::string_view text) {
    // A second comment for the same day is appended too, though FindDayComment returns the first.
    // The reference survives later additions because the comments are in a std::list.
    DayComment comment;
    comment.dayIndex = static_cast<std::int16_t>(dayIndex);
    comment.text = std::string(text.substr(0, kDayCommentLength));
    record.dayComments.push_back(std::move(comment));
    return record.dayComments.back();
}

DayComment* FindDayComment(PefRecord& record, int dayIndex) {
    for (DayComment& comment : record.dayComments) {
        if (comment.dayIndex == dayIndex) {
            return &comment;
        }
    }
    return nullptr;
}

const DayComment* FindDayComment(const PefRecord& record, int dayIndex) {
    return FindDayComment(const_cast<PefRecord&>(record), dayIndex);
}

void FreeDayComments(PefRecord& record) {
    record.dayComments.clear();
}

// Statistics --------------------------------------------------------------

void RecomputeStatistics(PefRecord& record) {
    // Readings 400, 450 and 456 give count 3, sum 1306 and mean 435. The chain functions do not
    // call this, so the figures stay as they were until it runs again.
    std::int32_t count = 0;
    std::int64_t sum = 0;
    std::int32_t maximum = 0;
    std::int32_t minimum = kNoPefMinimum;
    for (const RecordEvent& event : record.events) {
        if (event.kind != EventKind::Reading) {
            continue;
        }
        ++count;
        sum += event.value;
        maximum = std::max<std::int32_t>(maximum, event.value);
        minimum = std::min<std::int32_t>(minimum, event.value);
    }
    record.pefCount = count;
    record.pefSum = sum;
    record.pefMaximum = maximum;
    record.pefMinimum = minimum;
    record.pefMean = count > 0 ? static_cast<std::int32_t>(sum / count) : 0;
}

// Uses the stored end copies, so a time edited in place in the chain shows here only once they are
// renewed.
std::string recordCaption(const PefRecord& record) {
    return record.patientIdentifier + " : " + FormatDateShort(record.firstEvent.time, "/") + "-" +
           FormatDateShort(record.lastEvent.time, "/");
}

}  // namespace vanto

#pragma once
// One patient's PEF record in memory: the header, the time-ordered chain of
// events (readings and markers), the day comments and the whole-record PEF
// statistics.
//
// Holding a reference to an event
// -------------------------------
// The chain is a std::list, so an `EventRef` (an iterator into
// `record.events`) stays valid while other events are inserted or deleted; it
// dies only when that very event is deleted. Interpreted days, day summaries
// and windows keep EventRefs to the events they start and end at.
//   - "none" is `record.events.end()`; it is the same value for the whole
//     life of the record, in both directions.
//   - walk with NextEvent / previousEvent (or ++/-- on the iterator, checking
//     against begin() and end() yourself);
//   - the 0-based position of an event is EventIndexOf: O(1) while the chain
//     is not changed between calls (positions are renumbered lazily, once,
//     after an insertion or deletion), so loops over positions stay linear.
// Do not keep EventRefs across DeleteEvent of that event or FreeEvents.
// A PefRecord lives in the ActiveRecordList behind a unique_ptr and is never
// copied; pointers and references to it stay valid until it is deleted.

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>

#include "records/EventTime.h"

namespace vanto {

enum class EventKind : std::int16_t {
    StartOfWork = 0,
    WakeUp = 1,
    Bed = 2,
    EndOfWork = 3,
    ReliefInhaler = 4,
    Reading = 5,  // a PEF reading in l/min, the only kind with a value
};

// Kinds 0-4; files may also hold other codes, which are kept as markers.
inline bool isMarker(EventKind kind) {
    return kind != EventKind::Reading;
}
inline bool isReading(EventKind kind) {
    return kind == EventKind::Reading;
}

struct RecordEvent {
    EventTime time;
    EventKind kind = EventKind::StartOfWork;
    std::int16_t value = 0;  // PEF in l/min for readings; no meaning for markers
    std::int16_t mark = 0;   // -1 when the marker check finds the marker out of sequence
    // For readings: 1 when the meter found the blows not reproducible;
    // markers created by loading carry 1.
    std::int16_t reproducibilityFlag = 0;
    std::int16_t reproducibilityValue = 5;  // the meter's percentage; 5 when the source gives none

    friend bool operator==(const RecordEvent&, const RecordEvent&) = default;
};

// An event as it sits in a record's chain. It is a RecordEvent; the extra
// field is the chain's cached position, read it through EventIndexOf.
struct ChainedEvent : RecordEvent {
    ChainedEvent() = default;
    explicit ChainedEvent(const RecordEvent& event) : RecordEvent(event) {}
    std::size_t chainIndex = 0;
};

// The event chain of a record, in time order (as loaded or entered).
class EventChain {
public:
    using List = std::list<ChainedEvent>;
    using iterator = List::iterator;
    using const_iterator = List::const_iterator;

    EventChain() = default;
    EventChain(const EventChain& other);
    EventChain(EventChain&& other) noexcept;
    EventChain& operator=(const EventChain& other);
    EventChain& operator=(EventChain&& other) noexcept;

    iterator begin() { return m_events.begin(); }
    iterator end() { return m_events.end(); }
    const_iterator begin() const { return m_events.begin(); }
    const_iterator end() const { return m_events.end(); }
    std::size_t size() const { return m_events.size(); }
    bool empty() const { return m_events.empty(); }

    // Inserts a copy of the event before `position` (end() appends).
    iterator insert(const_iterator position, const RecordEvent& event);
    // Removes the event; returns the one after it. The cursor moves on with it.
    iterator erase(const_iterator position);
    void clear();
    // 0-based position; renumbers the chain once after a change.
    std::size_t indexOf(const_iterator position) const;

private:
    List m_events;
    mutable bool m_indicesValid = true;

public:
    // The record's walking cursor; end() when it stands on no event.
    iterator cursor = m_events.end();
};

using EventRef = EventChain::iterator;
using ConstEventRef = EventChain::const_iterator;

// A comment on one day of the record (the day's position in the day list).
struct DayComment {
    std::int16_t dayIndex = 0;
    std::string text;  // up to 255 characters
};

inline constexpr std::size_t kPatientIdentifierLength = 15;
inline constexpr std::size_t kPatientNameLength = 29;
inline constexpr std::size_t kTitleLength = 255;
inline constexpr std::size_t kDayCommentLength = 255;
inline constexpr std::int32_t kNoPefMinimum = 1999;

// Where a record came from; also the number in the record file header.
enum RecordSource : std::int16_t {
    kSourceUnspecified = 0,
    kSourceHandEntered = 1,
    kSourceIncrementalHour = 2,
    kSourceSuMergVm2 = 3,
    kSourceDssPef = 4,
    kSourceCorrected = 5,  // also Micro Medical files; always saved as .VD1
};

// Base of what other layers attach to a record (the day editor's interpreted
// days); the record owns it and frees it with itself.
struct RecordAttachment {
    virtual ~RecordAttachment() = default;
};

struct PefRecord {
    std::int16_t position = 0;  // position in the active list when created
    std::string title = "Untitled";
    std::string filePath = "new.vdf";
    std::string patientIdentifier = "Unknown";  // up to 15 characters
    std::string patientName = "Unknown";        // up to 29 characters
    std::int16_t predictedPef = 0;              // l/min; 0 = not entered
    std::int16_t source = kSourceUnspecified;
    RecordEvent firstEvent{};  // copy of the chain's first event
    RecordEvent lastEvent{};   // copy of the chain's last event
    DayNumber startDay = -1;   // -1: no start date set
    DayNumber endDay = -1;
    std::int16_t analysisState = 0;  // not 0 while complexes are scored: no companion files are saved
    std::unique_ptr<RecordAttachment> interpretedDays;
    EventChain events;
    std::list<DayComment> dayComments;
    std::int32_t pefMaximum = 0;
    std::int32_t pefMinimum = kNoPefMinimum;
    std::int32_t pefMean = 0;
    std::int32_t pefCount = 0;
    // The reader takes files of any length, so the sum is held wider than
    // 32 bits: 65 536 readings of the largest value would overflow them.
    std::int64_t pefSum = 0;

    PefRecord() = default;
    PefRecord(PefRecord&&) = default;
    PefRecord& operator=(PefRecord&&) = default;
};

// Event chain ------------------------------------------------------------

// Adds a copy after the cursor (at the end when the cursor stands on no
// event) and moves the cursor onto it; its mark is set to 0. Keeps the
// first- and last-event copies.
EventRef AppendEvent(PefRecord& record, const RecordEvent& event);
// Links a copy between `before` and `after` (neighbours; either may be none,
// i.e. events.end()); returns it. Keeps the first- and last-event copies.
EventRef InsertEvent(PefRecord& record, EventRef before, EventRef after, const RecordEvent& event);
// Unlinks and frees the event; returns the event that followed it.
EventRef DeleteEvent(PefRecord& record, EventRef event);

struct EventPlace {
    EventRef before;  // none = events.end()
    EventRef after;   // none = events.end()
    int steps = 0;
    bool exact = false;  // before's TimeKey equals the time's
};
// Walks forward from `start` while the time's TimeKey is at or after the
// next event's. With no start (events.end()) there is no walk: before is
// none, after the head.
EventPlace FindEventPlace(PefRecord& record, EventRef start, const EventTime& time);

std::size_t EventIndexOf(const PefRecord& record, ConstEventRef event);
// The last event, or events.end() for an empty chain.
EventRef LastEvent(PefRecord& record);
bool IsChainEmpty(const PefRecord& record);
void FreeEvents(PefRecord& record);
// Neighbours; events.end() when there is none.
EventRef nextEvent(PefRecord& record, EventRef event);
EventRef previousEvent(PefRecord& record, EventRef event);
ConstEventRef nextEvent(const PefRecord& record, ConstEventRef event);
ConstEventRef previousEvent(const PefRecord& record, ConstEventRef event);

// Cursor moves: to the head; one forward (false when it leaves the chain);
// whether it stands on the last event; the event under it (end() for none).
void cursorFirst(PefRecord& record);
bool cursorNext(PefRecord& record);
bool cursorIsLast(const PefRecord& record);
EventRef cursorEvent(PefRecord& record);

// Day comments ---------------------------------------------------------

// Appends; a text longer than 255 characters is cut.
DayComment& AddDayComment(PefRecord& record, int dayIndex, std::string_view text);
// The first comment of that day, or nullptr.
DayComment* FindDayComment(PefRecord& record, int dayIndex);
const DayComment* FindDayComment(const PefRecord& record, int dayIndex);
void FreeDayComments(PefRecord& record);

// Statistics -----------------------------------------------------------

// Count, sum, maximum, minimum (1999 without readings) and mean (sum / count,
// integer division, 0 without readings) of the readings.
void RecomputeStatistics(PefRecord& record);

// The record's display caption: identifier, " : ", first and last event date
// (day/month/two-digit year).
std::string recordCaption(const PefRecord& record);

}  // namespace vanto

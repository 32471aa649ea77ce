#pragma once
// Marker letters and the marker check that decides whether a record's
// markers are complete and ordered enough to be interpreted.

#include <cstdint>
#include <string>
#include <vector>

#include "records/PefRecord.h"

namespace vanto {

// The frame's refusal of an interpreted max/min/mean view (exclamation icon).
inline constexpr const char* kMissingMarkersMessage =
    "Data does not have the required markers for interpretation. Use the edit option which indicates the "
    "sections of data with the missing marker/s using ?? symbols";
// The day editor's refusal ("Interpret" button).
inline constexpr const char* kCapitalisedMarkersMessage =
    "Check capitalised markers e.g W or E, which indicate missing markers between";
inline constexpr const char* kCapitalisedMarkersCaption = "Unable to interpret";

// "s", "w", "b", "e", "i" for start of work, wake-up, bed, end of work and
// relief inhaler; the capital when the marker check flagged the event (mark
// -1); '\0' for readings and unknown kinds.
char MarkerLetter(EventKind kind, std::int16_t mark = 0);
inline char MarkerLetter(const RecordEvent& event) {
    return MarkerLetter(event.kind, event.mark);
}

// True when the record is suitable for interpretation. Resets every event's
// mark to 0 and sets -1 on each marker that breaks the sequence; moves the
// record's cursor.
bool CheckMarkerSequence(PefRecord& record);

// The events the last marker check flagged, in chain order.
std::vector<EventRef> flaggedMarkers(PefRecord& record);

// Said after kMissingMarkersMessage: the record's file and where the check
// failed, "PATH: N markers out of sequence, the first on DD/MM/YYYY at HH:MM".
std::string markerCheckFault(PefRecord& record);

}  // namespace vanto

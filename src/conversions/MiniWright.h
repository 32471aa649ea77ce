#pragma once
// The Mini-Wright linearisation (Rendal correction): Mini-Wright meters read
// high in the middle of their scale and low at its ends; a fixed quadratic
// corrects every PEF reading. A corrected record has source 5 and is never
// corrected twice.

#include <string>

#include "records/PefRecord.h"

namespace vanto {

inline constexpr const char* kAlreadyCorrectedMessage = "This record has already been corrected";
inline constexpr const char* kCorrectionQuestion =
    "Do you wish to correct PEF record in memory - Yes ? Otherwise into a seperate file - No";
inline constexpr const char* kCorrectionCaption = "PEF Correction - Mini-Wright Data";
inline constexpr const char* kMiniWrightWarning =
    "These corrections are only valid for PEF records recorded by Mini-Wright Meters !";
inline constexpr const char* kMiniWrightWarningCaption = "**** Warning ****";

// The nearest integer (halves to even) to 0.000859 x^2 + 0.400892 x + 31.2,
// computed exactly; held at 32767, the top of a reading's value.
int rendalCorrection(int pef);

// Corrects every reading (markers keep their values); false, with nothing
// changed, for a record of source 5.
bool correctReadings(PefRecord& record);

// Correcting the record in memory: the readings, the statistics, source 5
// and the path with the extension ".VD1". False for a record of source 5.
bool correctRecordInMemory(PefRecord& record);

// Correcting into a separate file: the stored record file is read again (so
// unsaved changes stay out), corrected and written to its ".VD1" file with
// source 5. The record in memory is not touched.
struct SeparateCorrection {
    enum class Outcome { Written, AlreadyCorrected, LoadFailed, NoEvents, WriteFailed };
    Outcome outcome = Outcome::LoadFailed;
    unsigned loadFlags = 0;  // for the load report when the file did not load
    std::string path;        // the file read, or the file written
    std::string error;
    bool ok() const { return outcome == Outcome::Written; }
    explicit operator bool() const { return ok(); }
};
SeparateCorrection correctIntoSeparateFile(const PefRecord& record);

}  // namespace vanto

#pragma once
// The "RECORD_DETAILS" dialog's fields and checks ("Enter Record Details"),
// and the predicted PEF from a published reference equation.

#include <optional>
#include <string>

#include "records/PefRecord.h"

namespace vanto {
class Prompter;
}

namespace vanto::entry {

struct RecordDetailsFields {
    std::string identifier;    // 101 "Patient identifier e.g HPX 123/4646"
    std::string predictedPef;  // 102 "Predicted PEF e.g 560"
    std::string startDate;     // 103 "Record start date e.g 14/10/1993"
    std::string name;          // 104 "Patient Name"
};

inline constexpr std::size_t kPredictedPefDigits = 3;
inline constexpr const char* kInvalidStartDateMessage = "Invalid start date";

// What the dialog shows: a new record starts with the hospital prefix, "0",
// today and "Unknown"; a record with events shows its first event's date.
RecordDetailsFields initialRecordDetails(const PefRecord& record, bool isNew,
                                         const std::string& hospitalPrefix, const CalendarDate& today);

// The date typed as d/m/yy: one or two digits, "/", one or two, "/", two or
// four; nullopt when it does not match or is no valid date.
std::optional<CalendarDate> parseStartDate(const std::string& text);

// "Ok": identifier (15 characters) and name (29) are cut to their fields;
// the predicted PEF must be a whole number 0-999. A new record needs a valid
// start date ("Invalid start date"), which becomes its start day. The
// display caption becomes identifier " : " date " - " date. False (record
// unchanged) when the dialog must stay open; the prompter has said why.
bool acceptRecordDetails(PefRecord& record, const RecordDetailsFields& fields, bool isNew,
                         Prompter& prompter);

// Predicted PEF --------------------------------------------------------------
// The ECSC/ERS summary equations for adults of European descent, aged 18 to 70:
//   men    PEF (l/s) = 6.14 H - 0.043 A + 0.15
//   women  PEF (l/s) = 5.50 H - 0.030 A - 1.11
// H height in metres, A age in years (Quanjer PH, Tammeling GJ, Cotes JE et
// al. Lung volumes and forced ventilatory flows. Eur Respir J 1993; 6 Suppl
// 16: 5-40). The result is given in l/min (x 60), rounded.
inline constexpr const char* kPredictedPefEquation = "ECSC/ERS 1993 summary equation";
inline constexpr const char* kPredictedPefSource =
    "Quanjer PH et al. Lung volumes and forced ventilatory flows. Eur Respir J 1993; 6 Suppl 16: 5-40";

enum class Sex { Male, Female };

struct PredictedPefResult {
    int litresPerMinute = 0;
    // Age or height outside the ranges the equation was derived from (age
    // 18-70; height 155-195 cm for men, 145-180 cm for women).
    bool outsideReferenceRange = false;
};
// nullopt for an age or height no adult has (age 1-120, height 100-250 cm).
std::optional<PredictedPefResult> PredictedPef(Sex sex, int ageYears, int heightCm);

}  // namespace vanto::entry

#pragma once
// The line rules of the meter data files the import reads through the
// generic reader: DSS PEF (code 4), SU-MERG VM2 (2), Micro Medical (7) and
// Canadian data (9); the incremental-hour rule (1) lives with its writer.

#include <memory>

#include "records/GenericReader.h"

namespace vanto {

std::unique_ptr<FormatRules> makeDssPefRules();
std::unique_ptr<FormatRules> makeSuMergVm2Rules();
std::unique_ptr<FormatRules> makeMicroMedicalRules();
std::unique_ptr<FormatRules> makeCanadianDataRules();

// Registers the five formats with the generic reader (once is enough; again
// does no harm). Opening an ".IH" file as a record needs it too.
void registerConversionFormats();

// A year of two digits, as meters write them, taken as the latest year with
// those digits that is not after `thisYear` (95 in 2026 is 1995, 26 is 2026).
int widenMeterYear(int year, int thisYear);

// A blow of the Micro Medical meter, litres per second with two decimals,
// in l/min: 60 x whole + the nearest integer to hundredths x 60 / 100.
int microMedicalBlow(int whole, int hundredths);

// Closing a blow group: the value is the best blow; the group is flagged not
// reproducible when best - 20 and best - 5 x (best div 100) both exceed the
// second best, with 99 when there was no second blow, else the format's
// percentage (Micro Medical: 100 x (best - second) / best; VM2: 100 x best /
// second), rounded to the nearest, halves to even.
enum class BlowFormula { MicroMedical, SuMergVm2 };
void closeBlowGroup(RecordEvent& reading, int best, int secondBest, BlowFormula formula);

}  // namespace vanto

#pragma once
// The confounding-factor file beside a record (extension .CFF): the
// factors of the record, one per line, as five integers separated by single
// blanks:
//   factorId factorKind firstDay endDay excludeInAnalysis
// e.g. "0 0 12 15 1" is factor 0, a respiratory tract infection over days
// 12 to 14 (0-based day indices, end excluded), left out of the analysis.
// Kinds: 0 respiratory tract infection, 1 laze effect, 2 learning effect.
// Lines end with CR LF; LF alone and blank lines are accepted. The file is
// read when a window of interpreted days opens and written when the window
// saves its significance list.

#include <string>
#include <string_view>

#include "analysis/ConfoundingFactor.h"
#include "platform/AtomicFile.h"
#include "records/PefRecord.h"

namespace vanto {

inline constexpr const char* kFactorFileExtension = ".CFF";
inline constexpr const char* kFactorFileCorruptedMessage = "Comments file corrupted";
// More factors than ids can name is damage.
inline constexpr std::size_t kFactorFileLimit = 256;

enum class FactorLoad { Loaded, Missing, Corrupted };

struct FactorFileRead {
    FactorLoad status = FactorLoad::Missing;
    ConfoundingFactors factors;  // empty unless Loaded
    std::size_t badLine = 0;     // 1-based line that made it corrupted
    std::string path;            // the file read (set by loadFactorFile)
    std::string error;           // why it could not be read at all
};
// "PATH: line K is no factor" (or why the file could not be read): said
// after kFactorFileCorruptedMessage.
std::string factorFileFault(const FactorFileRead& read);

// Parses the text. Corrupted, with no factors at all, on any line that is
// not five integers, a kind other than 0-2, a day range with endDay before
// firstDay or a negative day, an exclusion mark other than 0 or 1, an id
// outside 0-255 or used twice.
FactorFileRead readFactors(std::string_view text);

// Whether a factor reaches past the record's last day: the file belongs to
// another record and is not used; factorsOfAnotherRecordMessage says so.
bool factorsBeyondDays(const ConfoundingFactors& factors, long days);
std::string factorsOfAnotherRecordMessage(const std::string& path, long days);

std::string factorFilePath(const PefRecord& record);
FactorFileRead loadFactorFile(const PefRecord& record);

// Adds the factors read to a window: the collection and, for each factor,
// its element in the significance list.
void attachFactors(const ConfoundingFactors& factors, ConfoundingFactors& collection, SignificanceList& list);

std::string formatFactors(const ConfoundingFactors& factors);

struct FactorSaveResult {
    bool ok = false;
    std::string error;
    std::string keptDamaged;  // where a damaged file that was in the way now is
    explicit operator bool() const { return ok; }
};
// Writes the record's factor file. With no factors an existing file is
// emptied (so discarded factors stay discarded) and a missing one is not
// created. A damaged file is not written over: it is first renamed to
// NAME.CFF.damaged (NAME.CFF.damaged2, ... when that exists).
FactorSaveResult saveFactorFile(const PefRecord& record, const ConfoundingFactors& factors);

}  // namespace vanto

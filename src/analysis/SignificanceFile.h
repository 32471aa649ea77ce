#pragma once
// The significance file beside a record (.SDF, read also as .ADF): one line
// per element of the significance list, "startDay endDay length1 length2
// length3 elementType" each right-aligned in 3 characters and followed by a
// blank, then the score.

#include <string>
#include <string_view>

#include "analysis/SignificanceElement.h"
#include "platform/AtomicFile.h"
#include "records/PefRecord.h"

namespace vanto {

enum class SignificanceFileKind { Significance, Analysis };  // .SDF, .ADF

enum class SignificanceLoad : int {
    Loaded = 0,
    Missing = -1,  // no such file beside the record
    Damaged = -4,  // a number could not be read; the elements before it were loaded
};

inline constexpr const char* kSignificanceFileDamagedMessage =
    "Significance file corrupted, VANTO(Graph) will attempt to load as many elements as possible.";

// The companion path: the record's directory and name with ".SDF" or ".ADF",
// and "1" after it for a corrected record (an extension holding "1").
std::string significanceFilePath(const PefRecord& record, SignificanceFileKind kind);

inline constexpr std::size_t kSignificanceElementLimit = 32767;

// Appends the elements the text holds to the list, each with shown set, a
// zero groupDetail and screenRect, and a display row chosen against the list.
// Damaged when a number cannot be read (or does not fit 16 bits), the text
// ends inside an element, or it holds more than 32767 elements.
// Choosing the rows compares each element with all before it; readers that
// do not draw pass DisplayRows::Skip (rows stay 0) and read in linear time.
enum class DisplayRows { Choose, Skip };
SignificanceLoad readSignificanceElements(std::string_view text, SignificanceList& list,
                                          DisplayRows rows = DisplayRows::Choose);
// Reads the record's file of that kind (name matched without regard to case).
SignificanceLoad loadSignificanceFile(const PefRecord& record, SignificanceFileKind kind,
                                      SignificanceList& list, DisplayRows rows = DisplayRows::Choose);

// The file text: one CR LF line per element in list order. Confounding
// factors are never written.
std::string formatSignificanceElements(const SignificanceList& list);

enum class SignificanceSave { Written, NothingToWrite, Failed };
struct SignificanceSaveResult {
    SignificanceSave status = SignificanceSave::NothingToWrite;
    std::string path;
    std::string error;
    bool ok() const { return status != SignificanceSave::Failed; }
    explicit operator bool() const { return ok(); }
};
// Rewrites the record's .SDF whole; a list with nothing to write leaves the
// file untouched.
SignificanceSaveResult saveSignificanceFile(const PefRecord& record, const SignificanceList& list);
SignificanceSaveResult saveSignificanceFile(const std::string& path, const SignificanceList& list);

}  // namespace vanto

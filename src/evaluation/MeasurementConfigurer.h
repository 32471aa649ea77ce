#pragma once
// The "Measurements Configurer" dialog (MEASUREMENT) apart from any window
// system: the work-rest-work and rest-work-rest formula lists of dac.vda,
// the formula library of dacplus.vda, the score groups of range.dta, the
// syntax check of a typed formula, and the checks before saving.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formula/Formula.h"
#include "formula/ScoreGroups.h"
#include "platform/AtomicFile.h"

namespace vanto {

inline constexpr const char* kConfigurationFilesMessage =
    "Error in measurements configuration files (dac.vda, range.dta)";
inline constexpr const char* kInvalidFormulaMessage = "Invalid formula";
inline constexpr const char* kOutsideBoundsMessage = "This is outside the range bounds";
inline constexpr const char* kOverlappingRangeMessage = "This range overlaps with an existing range";
inline constexpr const char* kIncorrectRangeCountMessage = "Incorrect no. of ranges";
inline constexpr const char* kInvalidRangeDataMessage = "Invalid range data";

class MeasurementConfigurer {
public:
    MeasurementConfigurer(std::vector<Formula> formulas, ScoreGroups groups, int rememberedCount,
                          std::vector<Formula> library);

    // Reads dac.vda and range.dta of the directory (dacplus.vda too, when
    // present); nullopt when either of the first two does not load.
    static std::optional<MeasurementConfigurer> load(const std::string& installed);

    // List 101 (wrw) holds the kind-0 formulas, list 102 every other kind.
    std::vector<std::string> listTexts(bool wrw) const;
    std::vector<std::string> libraryTexts() const;
    const std::vector<Formula>& formulas() const { return m_formulas; }

    // "+ wrw" / "+ rwr": the row of the appended formula, or the message.
    std::optional<std::string> add(bool wrw, std::string_view text, int& row);
    // "> wrw" / "> rwr": replaces the formula of that row in place.
    std::optional<std::string> replace(bool wrw, int row, std::string_view text);
    // "- wrw" / "- rwr".
    void remove(bool wrw, int row);

    // "Groupings": "low to high" per group.
    std::vector<std::string> groupTexts() const;
    const ScoreGroups& groups() const { return m_groups; }
    // The defaults of edits 110, 111 and 112.
    long lowestBound() const;
    long highestBound() const;
    int rememberedCount() const { return m_rememberedCount; }
    // "+": the group low..high within the bounds; its row, or the message.
    std::optional<std::string> addGroup(long low, long high, long lowestBound, long highestBound, int& row);
    void removeGroup(int row);

    // "Save": the message when the groups do not fit edits 110 to 112.
    std::optional<std::string> checkSave(long count, long lowestBound, long highestBound) const;
    // Both files, each atomically; the first failure.
    WriteResult save(const std::string& installed) const;

private:
    // Position in m_formulas of a row of a list; -1 when there is none.
    int indexOf(bool wrw, int row) const;

    std::vector<Formula> m_formulas;
    ScoreGroups m_groups;
    int m_rememberedCount;
    std::vector<Formula> m_library;
};

}  // namespace vanto

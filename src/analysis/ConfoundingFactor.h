#pragma once
// Confounding factors: stretches of days on which something other than work
// may have changed the patient's PEF (a respiratory tract infection, the
// patient growing careless with the meter, or learning to blow harder). The
// analysis can leave their days out; while it runs they are shown as
// elements of the significance list.
//
// A factor's element carries the factor's factorId as its score, and every
// step (exclusion, appending, the dialog) finds the factor by that id, so an
// element always stands for the same factor.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/SignificanceElement.h"
#include "summaries/DaySummary.h"

namespace vanto {

enum class ConfoundingKind : std::uint8_t {
    RespiratoryTractInfection = 0,
    LazeEffect = 1,
    LearningEffect = 2,
};

struct ConfoundingFactor {
    std::uint8_t factorId = 0;
    ConfoundingKind factorKind = ConfoundingKind::RespiratoryTractInfection;
    std::int16_t firstDay = 0;  // 0-based first day
    std::int16_t endDay = 0;    // 0-based day one past the last; equal to firstDay for a one-day factor
    bool excludeInAnalysis = false;

    friend bool operator==(const ConfoundingFactor&, const ConfoundingFactor&) = default;
};

// A record window's factors, in the order they were added.
using ConfoundingFactors = std::vector<ConfoundingFactor>;

struct ConfoundingKindText {
    std::string_view dialogType;     // "Type :" in the factor dialog
    std::string_view plotMark;       // on the date and time plot
    std::string_view pageMark;       // on the max/min/mean page
    std::string_view reportHeading;  // in the analysis report
};

// The texts of a kind.
const ConfoundingKindText& confoundingKindText(ConfoundingKind kind);
// The dialog's type text for an element type: the kind's text for 3, 4 and
// 5, "Unknown" for any other.
std::string_view elementTypeText(int elementType);
// The kind an element type stands for (3, 4, 5), if any.
std::optional<ConfoundingKind> confoundingKindOfElementType(int elementType);
inline std::int16_t elementTypeOf(ConfoundingKind kind) {
    return static_cast<std::int16_t>(static_cast<int>(kind) + 3);
}

// The factor with that id, or nullptr.
ConfoundingFactor* findFactor(ConfoundingFactors& factors, int factorId);
const ConfoundingFactor* findFactor(const ConfoundingFactors& factors, int factorId);

// The significance element that shows a factor: its kind's type, its day
// range and its id as the score; display row chosen when inserted.
SignificanceElement factorElement(const ConfoundingFactor& factor);

// Adds a factor of the kind over the days [firstDay, endDay) (endDay equal to
// firstDay for one day) with the lowest unused id, and places its element in
// the significance list. Refused (nullptr) for a day range that is not a
// range, a kind that is not one, or when all 256 ids are taken.
ConfoundingFactor* addConfoundingFactor(ConfoundingFactors& factors, SignificanceList& list,
                                        ConfoundingKind kind, int firstDay, int endDay,
                                        bool excludeInAnalysis);

// First step of the analysis, over the factor elements of the list. With
// excludeAllFactors (menu option 412): each element's factor gets
// excludeInAnalysis set and its days are marked not included. Otherwise the
// days of every factor element are included again, then the days of every
// factor with excludeInAnalysis set are left out. A factor's days are
// startDay <= d < endDay, or the one day startDay when startDay = endDay;
// days beyond the day list are ignored.
void applyFactorExclusions(DaySummaryList& days, const SignificanceList& list, ConfoundingFactors& factors,
                           bool excludeAllFactors);

// Last step of the analysis: an element for each factor, in collection
// order, whose excludeInAnalysis is set.
void appendFactorElements(const ConfoundingFactors& factors, SignificanceList& list);

// Takes every factor element out of the list and empties the collection;
// done before the significance list is saved.
void removeFactorElements(SignificanceList& list, ConfoundingFactors& factors);

// The "Confounding factor" dialog.
struct FactorDialogContent {
    std::string typeText;
    std::string candidature = "Uncalculated";
    std::string featureChecks = "None calculated";  // read-only, up to 1000 characters
    bool excludeInAnalysis = false;
    bool discard = false;
};
struct FactorDialogAnswer {
    bool excludeInAnalysis = false;
    bool discard = false;
};
// What detection found for a factor: the dialog's "Candidature :" and
// "Feature checks :-" texts in place of the fixed ones.
struct FactorFindings {
    std::string candidature;
    std::string featureChecks;
};
// Shows the dialog; nullopt is "Cancel".
using FactorDialog = std::function<std::optional<FactorDialogAnswer>(const FactorDialogContent&)>;

// Opens the dialog for a factor element: nothing happens without a factor
// of the element's id. On "Ok" the factor takes the exclusion box; with
// "Discard" ticked the factor and its element are deleted. Returns whether
// the significance list changed (the element was deleted; it is then
// invalid). `findings`: detection's texts for the factor, if any.
bool editFactor(ConfoundingFactors& factors, SignificanceList& list, SignificanceList::iterator element,
                const FactorDialog& dialog, const FactorFindings* findings = nullptr);

}  // namespace vanto

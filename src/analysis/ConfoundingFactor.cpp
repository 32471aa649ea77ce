/*
 * Keeps confounding factors in step with their elements in the significance list and carries their
 * exclusions over to the days. The two lists are joined by the factor id, which an element holds
 * in its score field. Adding a factor writes to both lists and discarding one removes it from
 * both, while applyFactorExclusions turns the stored choices into the included flags of the day
 * summaries. Changing a factor's choice does not touch the days until that function runs.
 */
#include "analysis/ConfoundingFactor.h"

#include <algorithm>
#include <array>

namespace vanto {

namespace {

// Rows are indexed by the numeric value of ConfoundingKind, so their order must follow it.
constexpr std::array<ConfoundingKindText, 3> kKindTexts{{
    {"Respiratory tract infection", "R.T.I.", "R", "D. Respiratory tract infections. (RTI)"},
    {"Laze effect", "Laze", "Z", "C. Laze effects. (LZ)"},
    {"Learning effect", "Learn", "L", "B. Learning effects. (LE)"},
}};

// Ids run from 0 to 255, the range of the std::uint8_t they are stored in.
constexpr int kFactorIdCount = 256;
constexpr std::size_t kFeatureChecksLength = 1000;

// Marks the days of a range; a range whose start equals its end is its one
// start day. Days outside the list are ignored.
void markDays(DaySummaryList& days, int startDay, int endDay, bool included) {
    const int size = static_cast<int>(days.size());
    // The end day is exclusive: 4 to 6 marks days 4 and 5, while 4 to 4 marks day 4.
    const int last = startDay == endDay ? startDay + 1 : endDay;
    for (int d = std::max(startDay, 0); d < std::min(last, size); ++d) {
        days[static_cast<std::size_t>(d)].included = included;
    }
}

}  // namespace

const ConfoundingKindText& confoundingKindText(ConfoundingKind kind) {
    const auto index = static_cast<std::size_t>(kind);
    // A kind outside the table gets the first row, so the reference is valid for any value.
    return kKindTexts[index < kKindTexts.size() ? index : 0];
}

std::optional<ConfoundingKind> confoundingKindOfElementType(int elementType) {
    // The subtraction below relies on the factor element types being consecutive and in the order
    // of ConfoundingKind.
    if (elementType < kRespiratoryTractInfection || elementType > kLearningEffect) {
        return std::nullopt;
    }
    return static_cast<ConfoundingKind>(elementType - kRespiratoryTractInfection);
}

std::string_view elementTypeText(int elementType) {
    const auto kind = confoundingKindOfElementType(elementType);
    return kind ? confoundingKindText(*kind).dialogType : std::string_view("Unknown");
}

ConfoundingFactor* findFactor(ConfoundingFactors& factors, int factorId) {
    const auto found = std::find_if(factors.begin(), factors.end(), [factorId](const ConfoundingFactor& f) {
        return f.factorId == factorId;
    });
    return found == factors.end() ? nullptr : &*found;
}

const ConfoundingFactor* findFactor(const ConfoundingFactors& factors, int factorId) {
    // The other overload only searches, so casting const away changes nothing, and the result is
    // const again.
    return findFactor(const_cast<ConfoundingFactors&>(factors), factorId);
}

SignificanceElement factorElement(const ConfoundingFactor& factor) {
    SignificanceElement element;
    element.score = factor.factorId;
    element.startDay = factor.firstDay;
    element.endDay = factor.endDay;
    element.elementType = elementTypeOf(factor.factorKind);
    element.shown = true;
    return element;
}

ConfoundingFactor* addConfoundingFactor(ConfoundingFactors& factors, SignificanceList& list,
                                        ConfoundingKind kind, int firstDay, int endDay,
                                        bool excludeInAnalysis) {
    // The range is tested before the days are narrowed to 16 bits. Equal first and end days are
    // accepted and mean one day.
    if (static_cast<int>(kind) > static_cast<int>(ConfoundingKind::LearningEffect) || firstDay < 0 ||
        endDay < firstDay || endDay > INT16_MAX) {
        return nullptr;
    }
    int id = 0;
    // Takes the lowest free id, so ids of discarded factors are used again: with 0, 1 and 3 taken,
    // the new one is 2. When all are taken, neither list is changed.
    while (id < kFactorIdCount && findFactor(factors, id) != nullptr) {
        ++id;
    }
    if (id == kFactorIdCount) {
        return nullptr;
    }
    ConfoundingFactor factor;
    factor.factorId = static_cast<std::uint8_t>(id);
    factor.factorKind = kind;
    factor.firstDay = static_cast<std::int16_t>(firstDay);
    factor.endDay = static_cast<std::int16_t>(endDay);
    factor.excludeInAnalysis = excludeInAnalysis;
    factors.push_back(factor);
    insertElement(list, factorElement(factor));
    return &factors.back();
}

void applyFactorExclusions(DaySummaryList& days, const SignificanceList& list, ConfoundingFactors& factors,
                           bool excludeAllFactors) {
    if (excludeAllFactors) {
        for (const SignificanceElement& element : list) {
            if (!isConfoundingFactorElement(element)) {
                continue;
            }
            // The choice is stored in the factor as well, so it outlasts this call. An element
            // without a matching factor still has its days excluded.
            if (ConfoundingFactor* factor = findFactor(factors, element.score)) {
                factor->excludeInAnalysis = true;
            }
            markDays(days, element.startDay, element.endDay, false);
        }
        return;
    }
    // All factor days are included first and the exclusions follow, so overlaps end up excluded.
    // With an excluded factor on 2 to 5 and an included one on 4 to 7, day 4 stays out; a single
    // pass could bring it back.
    for (const SignificanceElement& element : list) {
        if (isConfoundingFactorElement(element)) {
            markDays(days, element.startDay, element.endDay, true);
        }
    }
    for (const ConfoundingFactor& factor : factors) {
        if (factor.excludeInAnalysis) {
            markDays(days, factor.firstDay, factor.endDay, false);
        }
    }
}

void appendFactorElements(const ConfoundingFactors& factors, SignificanceList& list) {
    for (const ConfoundingFactor& factor : factors) {
        // Factors that are not excluded get no element here, and there is no check for one already
        // in the list.
        if (factor.excludeInAnalysis) {
            insertElement(list, factorElement(factor));
        }
    }
}

void removeFactorElements(SignificanceList& list, ConfoundingFactors& factors) {
    list.remove_if([](const SignificanceElement& element) { return isConfoundingFactorElement(element); });
    factors.clear();
}

bool editFactor(ConfoundingFactors& factors, SignificanceList& list, SignificanceList::iterator element,
                const FactorDialog& dialog, const FactorFindings* findings) {
    if (element == list.end()) {
        return false;
    }
    // The element must be a factor's: in a complex the same field is a score, which could match an
    // unrelated id.
    ConfoundingFactor* factor = findFactor(factors, element->score);
    if (factor == nullptr || !dialog) {
        return false;
    }
    FactorDialogContent content;
    content.typeText = std::string(elementTypeText(element->elementType));
    content.excludeInAnalysis = factor->excludeInAnalysis;
    if (findings != nullptr) {
        content.candidature = findings->candidature;
        content.featureChecks = findings->featureChecks.substr(0, kFeatureChecksLength);
    }
    const auto answer = dialog(content);
    if (!answer) {
        return false;
    }
    factor->excludeInAnalysis = answer->excludeInAnalysis;
    // False means that nothing was removed, not that nothing changed: the exclusion choice has
    // already been stored.
    if (!answer->discard) {
        return false;
    }
    // The id is copied first because factor points into the list that the removal rearranges.
    const std::uint8_t id = factor->factorId;
    factors.erase(std::remove_if(factors.begin(), factors.end(),
                                 [id](const ConfoundingFactor& f) { return f.factorId == id; }),
                  factors.end());
    list.erase(element);
    return true;
}

}  // namespace vanto

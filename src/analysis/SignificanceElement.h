#pragma once
// The significance list of a record window: the scored work-rest complexes,
// the regions a user draws, splice stretches and confounding factors, each
// with its day range and the row it is drawn in.

#include <array>
#include <cstdint>
#include <list>

namespace vanto {

// elementType values.
enum ElementType : std::int16_t {
    kWorkRestWork = 0,
    kRestWorkRest = 2,
    kRespiratoryTractInfection = 3,
    kLazeEffect = 4,
    kLearningEffect = 5,
};

// One (group, discriminant value) pair of a scored complex; group counted from 0.
struct GroupScore {
    int group = 0;
    double value = 0;
    friend bool operator==(const GroupScore&, const GroupScore&) = default;
};

inline constexpr int kMaximumGroups = 4;

struct ScreenRect {
    std::int16_t left = 0;
    std::int16_t top = 0;
    std::int16_t right = 0;
    std::int16_t bottom = 0;
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

struct SignificanceElement {
    // Complex: its group 1..G (-1 when none could be chosen); confounding
    // factor: its number among the factors; user region: 0-100 per cent.
    std::int16_t score = 0;
    // Sorted by decreasing value; zero for anything but a scored complex.
    std::array<GroupScore, kMaximumGroups> groupDetail{};
    std::int16_t startDay = 0;  // 0-based first day
    std::int16_t endDay = 0;    // 0-based day one past the last
    std::int16_t length1 = 0;
    std::int16_t length2 = 0;
    std::int16_t length3 = 0;
    std::int16_t elementType = kWorkRestWork;
    bool shown = true;
    std::int16_t displayRow = 0;
    ScreenRect screenRect{};

    friend bool operator==(const SignificanceElement&, const SignificanceElement&) = default;
};

// A doubly linked list, so that windows may hold on to an element while
// others are added or removed.
using SignificanceList = std::list<SignificanceElement>;

inline bool isComplex(const SignificanceElement& element) {
    return element.elementType == kWorkRestWork || element.elementType == kRestWorkRest;
}
inline bool isConfoundingFactorElement(const SignificanceElement& element) {
    return element.elementType >= kRespiratoryTractInfection && element.elementType <= kLearningEffect;
}

// Whether two day ranges overlap for the choice of a display row: a start or
// an end of one lies strictly inside the other, or the first covers the
// second entirely.
bool elementsOverlap(const SignificanceElement& added, const SignificanceElement& existing);

// The lowest row in which no element of the list overlaps `element`.
std::int16_t displayRowFor(const SignificanceList& list, const SignificanceElement& element);

// Appends the element with its display row chosen against the list; returns it.
SignificanceElement& insertElement(SignificanceList& list, SignificanceElement element);

}  // namespace vanto

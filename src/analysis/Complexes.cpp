/*
 * Slides a window of three neighbouring periods along the list and turns each uninterrupted triple
 * into an element.
 */
#include "analysis/Complexes.h"

namespace vanto {

void buildComplexes(const WorkRestPeriods& periods, SignificanceList& list) {
    list.clear();
    const WorkRestPeriod* twoBack = nullptr;
    const WorkRestPeriod* oneBack = nullptr;
    int counter = 0;
    for (const WorkRestPeriod& current : periods) {
        if (current.kind != PeriodKind::Excluded) {
            if (counter >= 2 && twoBack != nullptr && oneBack != nullptr &&
                twoBack->kind != PeriodKind::Excluded && oneBack->kind != PeriodKind::Excluded) {
                SignificanceElement element;
                element.score = 0;
                element.startDay = static_cast<std::int16_t>(twoBack->firstDay - 1);
                element.endDay = current.lastDay;
                element.length1 = static_cast<std::int16_t>(periodLength(*twoBack));
                element.length2 = static_cast<std::int16_t>(periodLength(*oneBack));
                element.length3 = static_cast<std::int16_t>(periodLength(current));
                element.elementType = oneBack->kind == PeriodKind::Work ? kRestWorkRest : kWorkRestWork;
                element.shown = true;
                insertElement(list, element);
                // The increment below makes this 2, so the next period can close another complex:
                // four unbroken periods give two overlapping ones.
                counter = 1;
            }
            ++counter;
        }
        // Excluded periods enter the window too, which is how the kind tests above stop a triple
        // from reaching across one.
        twoBack = oneBack;
        oneBack = &current;
    }
}

}  // namespace vanto

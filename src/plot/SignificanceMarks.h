#pragma once
// The mark of one element of the significance list in its band: a line
// across the band at half its height, a small circle at each end, and the
// element's text centred over the line. Complexes and hand-made regions show
// their score, confounding factors the mark of their kind. The screen view,
// its clipboard picture and the printed page all draw marks with this.

#include <string>

#include "analysis/SignificanceElement.h"
#include "graphics/Canvas.h"

namespace vanto {

// Which of a factor kind's marks: the plot's ("R.T.I.") or the page's ("R").
enum class MarkTexts { Plot, Page };

std::string significanceMarkText(const SignificanceElement& element, MarkTexts texts = MarkTexts::Plot);

// Draws the mark in `band` (logical, corners in either order) with circles
// of radius `size`; the text stands 3 units above the line, whichever way
// the mapping turns y.
void DrawSignificanceMark(Canvas& canvas, const SignificanceElement& element, const Rect& band, int size,
                          MarkTexts texts = MarkTexts::Plot);

}  // namespace vanto

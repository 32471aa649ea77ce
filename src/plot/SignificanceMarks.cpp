#include "plot/SignificanceMarks.h"

#include <algorithm>

#include "analysis/ConfoundingFactor.h"

namespace vanto {

namespace {

constexpr int kTextGap = 3;

}  // namespace

std::string significanceMarkText(const SignificanceElement& element, MarkTexts texts) {
    if (const auto kind = confoundingKindOfElementType(element.elementType)) {
        const ConfoundingKindText& kindText = confoundingKindText(*kind);
        return std::string(texts == MarkTexts::Plot ? kindText.plotMark : kindText.pageMark);
    }
    return std::to_string(element.score);
}

void DrawSignificanceMark(Canvas& canvas, const SignificanceElement& element, const Rect& band, int size,
                          MarkTexts texts) {
    const int left = std::min(band.left, band.right);
    const int right = std::max(band.left, band.right);
    const int line = (band.top + band.bottom) / 2;
    // "Above" on the device: up the page whichever sign the y axis has.
    const int above = canvas.mapping().yPointsUp() ? kTextGap : -kTextGap;

    canvas.setPen(Pen::solid(Colour::black()));
    canvas.setBrush(Brush::none());
    canvas.setBackgroundMode(BackgroundMode::Transparent);
    canvas.setTextColour(Colour::black());
    canvas.moveTo({left, line});
    canvas.lineTo({right, line});
    const int radius = std::max(size, 1);
    for (const int end : {left, right}) {
        canvas.ellipse({end - radius, line - radius, end + radius, line + radius});
    }
    // The text stands on that point (it reads upright either way), so it never crosses the line.
    canvas.text({(left + right) / 2, line + above}, significanceMarkText(element, texts),
                {HorizontalAlign::Centre, VerticalAlign::Bottom});
}

}  // namespace vanto

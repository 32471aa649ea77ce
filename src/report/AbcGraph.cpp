/*
 * Draws the mean values of rest and work over the time bins and shades the area between them. The
 * used bins first fix the value range, and the scale made from it places shading and curves alike.
 * The shading goes down first and the curves on top, both clipped to the plot area; frame, labels
 * and time axis follow once the clipping is lifted. Without a used bin, frame and axis still
 * appear, with a note in the middle.
 */
#include "report/AbcGraph.h"

#include <algorithm>
#include <vector>

#include "report/GraphScale.h"

namespace vanto {

namespace {

struct Curves {
    bool any = false;
    double smallest = 0;
    double largest = 0;
};

Curves extentOf(const AbcScore& abc) {
    Curves curves;
    for (const AbcBin& bin : abc.bins) {
        if (!bin.used) {
            continue;
        }
        for (double mean : {bin.rest.mean, bin.work.mean}) {
            // The first mean seeds both limits; comparing it with the initial 0 would drag the
            // smallest value down to 0. `any` is set inside the inner loop, so the work mean of
            // that same bin is already compared.
            curves.smallest = curves.any ? std::min(curves.smallest, mean) : mean;
            curves.largest = curves.any ? std::max(curves.largest, mean) : mean;
            curves.any = true;
        }
    }
    return curves;
}

void shade(Canvas& canvas, std::initializer_list<Point> points, bool restAbove) {
    canvas.setBrush(Brush::solid(restAbove ? kAbcAreaColour : kAbcReversedAreaColour));
    canvas.polygon(points);
}

// The area between the curves from bin centre x0 to x1, split where they cross.
void shadeSegment(Canvas& canvas, const ValueScale& scale, int x0, int x1, const AbcBin& a, const AbcBin& b) {
    const double d0 = a.difference;
    const double d1 = b.difference;
    const Point r0{x0, scale.toY(a.rest.mean)};
    const Point r1{x1, scale.toY(b.rest.mean)};
    const Point w0{x0, scale.toY(a.work.mean)};
    const Point w1{x1, scale.toY(b.work.mean)};
    // Differences on the same side of zero need one four-sided area, its corners given in outline
    // order so that the edges do not cross. Equal differences also end here, which keeps the
    // division below away from zero.
    if ((d0 >= 0) == (d1 >= 0) || d0 == d1) {
        shade(canvas, {r0, r1, w1, w0}, d0 + d1 >= 0);
        return;
    }
    // The share of the way at which the interpolated difference reaches zero. With d0 = 30 and d1
    // = -10, f is 30 / 40 = 0.75; between x0 = 100 and x1 = 140 the crossing lies at 130. The rest
    // line alone gives its height, since both lines meet there.
    const double f = d0 / (d0 - d1);
    const double pef = a.rest.mean + f * (b.rest.mean - a.rest.mean);
    const Point cross{x0 + static_cast<int>((x1 - x0) * f + 0.5), scale.toY(pef)};
    shade(canvas, {r0, cross, w0}, d0 >= 0);
    shade(canvas, {cross, r1, w1}, d1 >= 0);
}

}  // namespace

void drawAbcGraph(ReportGrid& grid, const AbcScore& abc, const GraphFrame& frame) {
    Canvas& canvas = grid.canvas();
    const auto [left, right, top, bottom, binWidth] = timeBinArea(grid, frame);
    // Captured by value: clang before 16 cannot capture a structured binding.
    const auto centre = [left = left, binWidth = binWidth](std::size_t bin) {
        // The middle of a bin in whole pixels: with left = 100 and binWidth = 31, bin 2 gives 100
        // + 62 + 15 = 177.
        return left + static_cast<int>(bin) * binWidth + binWidth / 2;
    };

    const Curves curves = extentOf(abc);
    // Without data the range 0 to 1 keeps the scale from having zero height.
    const ValueScale scale{curves.any ? static_cast<double>(pefScaleBottom(curves.smallest)) : 0.0,
                           curves.any ? static_cast<double>(pefScaleTop(curves.largest)) : 1.0, bottom, top};

    if (curves.any) {
        canvas.save();
        canvas.setClipRect({left, top, right + 1, bottom + 1});
        // An outline would show as a seam wherever two shaded segments meet.
        canvas.setPen(Pen::none());
        for (std::size_t bin = 0; bin < abc.bins.size(); ++bin) {
            const AbcBin& here = abc.bins[bin];
            if (!here.used) {
                continue;
            }
            const bool next = bin + 1 < abc.bins.size() && abc.bins[bin + 1].used;
            const bool previous = bin > 0 && abc.bins[bin - 1].used;
            // Each bin shades towards its right neighbour, so the last bin of a run is already
            // covered from the left and draws nothing. With bins 2, 3 and 5 used, bin 2 shades up
            // to 3, bin 3 does nothing and bin 5 gets its own band.
            if (next) {
                shadeSegment(canvas, scale, centre(bin), centre(bin + 1), here, abc.bins[bin + 1]);
            } else if (!previous) {
                // A bin on its own: a band a third of the bin wide.
                const int x = centre(bin);
                // Half the band on either side of the centre: a bin 30 wide gives 5, so the band
                // is 10 wide. The minimum of 1 keeps it visible in very narrow bins.
                const int half = std::max(1, binWidth / 6);
                const int y0 = scale.toY(here.rest.mean);
                const int y1 = scale.toY(here.work.mean);
                shade(canvas,
                      {Point{x - half, y0}, Point{x + half, y0}, Point{x + half, y1}, Point{x - half, y1}},
                      here.difference >= 0);
            }
        }
        std::vector<SeriesPoint> rest;
        std::vector<SeriesPoint> work;
        // Unused bins are passed on as well, flagged as such, so both series keep one point per
        // bin.
        for (std::size_t bin = 0; bin < abc.bins.size(); ++bin) {
            const AbcBin& here = abc.bins[bin];
            rest.push_back({centre(bin), here.rest.mean, here.used});
            work.push_back({centre(bin), here.work.mean, here.used});
        }
        drawSeries(grid, scale, rest, SeriesStyle::Rest);
        drawSeries(grid, scale, work, SeriesStyle::Work);
        canvas.restore();
    }

    // Drawn after restore, so the border lies over the edge of the shading and the labels outside
    // the plot area are not clipped.
    canvas.setPen(Pen::solid(Colour::black()));
    canvas.setBrush(Brush::none());
    canvas.rectangle({left, top, right + 1, bottom + 1});
    grid.text(frame.top - 1.5, frame.left - 8, kTimeOfDayPefCaption, ReportFont::Small);
    if (curves.any) {
        drawValueLabels(grid, scale, left, labelStep(scale, 20, grid.font(ReportFont::Small).height), {});
    } else {
        grid.text((frame.top + frame.bottom) / 2, (frame.left + frame.right) / 2 - 8, "No bin used");
    }

    drawTimeBinAxis(grid, frame, TimeBase::SinceWaking);
}

}  // namespace vanto

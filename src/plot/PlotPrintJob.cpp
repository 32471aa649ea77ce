/*
 * Turns a plot window's model into a print job, either Intra-Day or max/min/mean. The page count
 * is settled first, and the drawing functions keep their own copies of the page input, which still
 * points into the model's data. Only the max/min/mean branch depends on the sheet width and can
 * end in an error.
 */
#include "plot/PlotPrintJob.h"

namespace vanto {

MaxMinMeanPageInput maxMinMeanPageInputOf(PlotWindowModel& model, const frame::MmmPrintSettings& settings) {
    const MaxMinMeanInput view = model.maxMinMeanInput();
    MaxMinMeanPageInput input;
    input.summaries = view.summaries;
    input.record = view.record;
    input.statistics = view.statistics;
    input.options = view.options;
    input.key = model.toggles().isActive(toggle::Key);
    input.details = model.toggles().isActive(toggle::PrintDetails);
    // The creation mode is used because the current mode changes while the window is zoomed.
    input.interpreted = model.creationMode() != ViewMode::Solar;
    input.significance = view.significance;
    input.styles = view.styles;
    input.settings = settings;
    return input;
}

PlotPrintJob makePlotPrintJob(PlotWindowModel& model, ViewMode kind, Size sheet,
                              const frame::GlobalOptions& options) {
    PlotPrintJob job;
    if (kind == ViewMode::IntraDay) {
        IntraDayPageInput input;
        input.record = &model.record();
        input.day = options.dayPrint;
        input.margins = options.mmmPrint;
        job.intraDay = true;
        job.ok = true;
        IntraDayPrintout printout(input);
        job.pages = printout.pageCount();
        // The printout is copied into the function and is mutable because printing advances it.
        // Each call starts a new document of just the one page, so pages can be drawn in any order
        // and repeatedly.
        job.drawPage = [printout](Canvas& canvas, Size device, Size pageSheet, int page) mutable {
            printout.beginDocument(page, page);
            if (printout.hasNextPage()) {
                printout.printPage(canvas, device, pageSheet);
            }
        };
        job.drawPreview = [input](Canvas& canvas, Size client, Size pageSheet, int page) {
            drawIntraDayPreview(canvas, client, pageSheet, page, input);
        };
        return job;
    }
    const MaxMinMeanPageInput input = maxMinMeanPageInputOf(model, options.mmmPrint);
    const MaxMinMeanPageCount count = mmmPageCount(static_cast<int>(model.summaries().size()), sheet.width,
                                                   options.mmmPrint, input.options.fixedXAxis);
    // On failure both functions stay empty, so callers test the job before drawing.
    if (!count) {
        job.error = count.error;
        return job;
    }
    job.ok = true;
    job.pages = count.pages;
    const int pages = count.pages;
    job.drawPage = [input, pages](Canvas& canvas, Size device, Size pageSheet, int page) {
        drawMaxMinMeanPage(canvas, device, pageSheet, input, page, pages);
    };
    job.drawPreview = [input, pages](Canvas& canvas, Size client, Size pageSheet, int page) {
        drawMaxMinMeanPreview(canvas, client, pageSheet, input, page, pages);
    };
    return job;
}

}  // namespace vanto

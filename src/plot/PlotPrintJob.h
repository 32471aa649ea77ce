#pragma once
// What a record plot window prints and previews: the kind of page its view
// calls for (max/min/mean pages in modes 0 and 2, Intra-Day pages in mode
// 4), how many for a sheet, and the one drawing of each page that the
// preview, the printer, PDF files and `vanto print` share.

#include <functional>
#include <string>

#include "frame/GlobalOptions.h"
#include "plot/IntraDayPage.h"
#include "plot/MaxMinMeanPage.h"
#include "plot/PlotWindowModel.h"

namespace vanto {

struct PlotPrintJob {
    bool ok = false;
    std::string error;  // why nothing can be printed
    bool intraDay = false;
    int pages = 0;
    // Draws page `page` (from 1) on paper: `device` pixels for a sheet of `sheet` 0.1 mm.
    std::function<void(Canvas& canvas, Size device, Size sheet, int page)> drawPage;
    // Draws page `page` as the preview shows it in a client area.
    std::function<void(Canvas& canvas, Size client, Size sheet, int page)> drawPreview;
    explicit operator bool() const { return ok; }
};

// The job for the window's pages of `kind` (its mode, or the mode it had
// before the preview) on a sheet of `sheet` 0.1 mm with the program's print
// settings. The functions refer to the window's model, which must outlive them.
PlotPrintJob makePlotPrintJob(PlotWindowModel& model, ViewMode kind, Size sheet,
                              const frame::GlobalOptions& options);

// The max/min/mean page input of a window's model.
MaxMinMeanPageInput maxMinMeanPageInputOf(PlotWindowModel& model, const frame::MmmPrintSettings& settings);

}  // namespace vanto

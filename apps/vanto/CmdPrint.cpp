// vanto print FILE --view solar|interpreted|intraday [--printer QUEUE] [-o OUT.pdf]
// [--paper A4|Letter] [--width-per-day CM] [--margins L,R,T,B] [--panels P] [--days D]:
// the pages the window's print run sends, with its default display toggles,
// as one PDF file or to a printer queue of the system (CUPS).

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QPrinterInfo>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "Cli.h"
#include "DrawingApplication.h"
#include "ViewInput.h"
#include "frame/GlobalOptions.h"
#include "interpretation/DecisionTable.h"
#include "interpretation/MarkerCheck.h"
#include "platform/Prompter.h"
#include "platform/qt/PrintPages.h"
#include "plot/PlotPrintJob.h"
#include "records/RecordFile.h"

namespace vanto::cli {

namespace {

// Turns one command line into a print job. runPrint reads the options, applySettings puts the
// layout ones into a GlobalOptions, and the record is loaded and opened in a PlotWindowModel;
// makePlotPrintJob then lays the window out for the printer's sheet. The job carries a page count
// and a function that draws a page, and printPages takes both to a QPrinter aimed at a PDF file or
// a queue. Arguments are checked before the record is loaded, and the printer is fully set up
// before the job is made, because the layout depends on it. Each failure returns 1.
constexpr const char* kUsage =
    "usage: vanto print FILE --view solar|interpreted|intraday [--printer QUEUE] [-o OUT.pdf]\n"
    "                   [--paper A4|Letter] [--width-per-day 0.5|0.75|1|2] [--margins L,R,T,B]\n"
    "                   [--panels P] [--days D] [--title TEXT]\n";

// Each setting as the set-up dialogs check it: false with the message.
bool applySettings(Arguments& arguments, frame::GlobalOptions& options, std::ostream& err) {
    if (const auto width = arguments.option("--width-per-day")) {
        // The width is matched as text, so "0.50" or "1.0" is refused although the number would
        // fit. The stored unit is a hundredth of a centimetre: "0.75" becomes 75.
        const std::pair<const char*, int> widths[] = {{"0.5", 50}, {"0.75", 75}, {"1", 100}, {"2", 200}};
        bool known = false;
        for (const auto& [text, units] : widths) {
            if (*width == text) {
                options.mmmPrint.widthPerDay = units;
                known = true;
            }
        }
        if (!known) {
            err << "vanto print: --width-per-day takes 0.5, 0.75, 1 or 2 (cm)\n";
            return false;
        }
    }
    if (const auto margins = arguments.option("--margins")) {
        std::vector<std::string_view> parts;
        std::string_view rest = *margins;
        // Cuts at each comma and keeps empty pieces, so the count of parts stays honest: "2,,1,1"
        // gives four parts with an empty second one, while "2,2,2" gives three and fails the size
        // test below.
        for (std::size_t comma = rest.find(','); comma != std::string_view::npos; comma = rest.find(',')) {
            parts.push_back(rest.substr(0, comma));
            rest.remove_prefix(comma + 1);
        }
        parts.push_back(rest);
        int values[4] = {};
        bool valid = parts.size() == 4;
        // Testing valid first in the loop condition does two jobs: it ends the loop at the first
        // bad part, and it keeps parts[i] from being read when there are not four parts.
        for (std::size_t i = 0; valid && i < 4; ++i) {
            const std::optional<int> value = wholeNumber(parts[i]);
            valid = value && *value >= 0 && *value <= 10;
            values[i] = value.value_or(0);
        }
        if (!valid) {
            err << "vanto print: --margins takes L,R,T,B in whole cm, each from 0 to 10\n";
            return false;
        }
        // The fields are written only once all four values have passed, so a bad list leaves every
        // margin at its default. "1,2,3,4" gives left 1, right 2, top 3, bottom 4.
        options.mmmPrint.leftMargin = values[0];
        options.mmmPrint.rightMargin = values[1];
        options.mmmPrint.topMargin = values[2];
        options.mmmPrint.bottomMargin = values[3];
    }
    // Each row joins an option name to the field it sets and its lowest and highest value, both
    // allowed. The pointers lead into the caller's options, so an accepted number lands there
    // directly, and an option that is not given leaves the field's default alone. A further count
    // needs only another row.
    const std::pair<const char*, std::pair<int*, std::pair<int, int>>> counts[] = {
        {"--panels", {&options.dayPrint.panelsPerPage, {1, 5}}},
        {"--days", {&options.dayPrint.daysPerPanel, {1, 7}}}};
    for (const auto& [name, target] : counts) {
        if (const auto text = arguments.option(name)) {
            const std::optional<int> value = wholeNumber(*text);
            // The empty result is tested first, as the two comparisons dereference value.
            if (!value || *value < target.second.first || *value > target.second.second) {
                err << "vanto print: " << name << " takes a whole number from " << target.second.first
                    << " to " << target.second.second << '\n';
                return false;
            }
            *target.first = *value;
        }
    }
    return true;
}

int runPrint(Context& context) {
    Arguments arguments(context.args);
    const std::optional<std::string> view = arguments.option("--view");
    const std::optional<std::string> queue = arguments.option("--printer");
    const std::optional<std::string> output = arguments.option("-o");
    const std::optional<std::string> paper = arguments.option("--paper");
    const std::optional<std::string> title = arguments.option("--title");
    frame::GlobalOptions options;
    // Runs ahead of the unknownOption test so that the options it reads have been asked for by
    // then, like those above.
    if (!applySettings(arguments, options, context.err)) {
        return 1;
    }
    if (auto unknown = arguments.unknownOption()) {
        context.err << "vanto print: unknown option " << *unknown << '\n';
        return 1;
    }
    // Exactly one of output and queue is set after this test. The code below relies on it:
    // wherever queue is empty it dereferences output without asking again.
    if (arguments.positional().size() != 1 || !view || (!output && !queue) || (output && queue)) {
        context.err << kUsage << "Give either -o OUT.pdf or --printer QUEUE.\n";
        return 1;
    }
    const std::optional<ViewMode> parsedView = viewModeNamed(context, "print", *view);
    if (!parsedView) {
        return 1;
    }
    const ViewMode mode = *parsedView;
    // Stands for "no --paper" as well as for A4; whether it is applied at all is decided further
    // down, where the printer is set up. The names are compared with their case, so "letter" is
    // refused.
    QPageSize::PageSizeId paperSize = QPageSize::A4;
    if (paper && *paper == "Letter") {
        paperSize = QPageSize::Letter;
    } else if (paper && *paper != "A4") {
        context.err << "vanto print: --paper takes A4 or Letter\n";
        return 1;
    }

    const std::string path = arguments.positional().front();
    PefRecord record;
    DecisionTable table;
    if (!loadRecordForView(context, "print", path, mode, record, table)) {
        return 1;
    }
    PlotWindowModel window(record, mode);
    ViewPrompter prompter(context.err, "print");
    // The window has to be open before the print job is made from it; a failure here ends the run
    // before any printer is touched.
    if (!openViewWindow(context, window, prompter, table)) {
        return 1;
    }

    // Qt's printer and font classes need an application object. It is declared ahead of the
    // printer so that it exists first and, as locals are destroyed in reverse order, goes last.
    DrawingApplication application;
    QPrinter printer(QPrinter::HighResolution);
    if (queue) {
        // Qt returns a null info object for a name that no queue has, so a mistyped queue ends
        // here with a message and no printer is set.
        const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(*queue));
        if (info.isNull()) {
            context.err << "vanto print: there is no printer queue " << *queue << '\n';
            return 1;
        }
        printer.setPrinterName(info.printerName());
    } else {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(*output));
    }
    // A PDF has no paper of its own and gets A4 or the size asked for. A queue keeps its own size
    // unless --paper was given, so the A4 default is not forced on it.
    if (paper || !queue) {
        printer.setPageSize(QPageSize(paperSize));
    }
    // The window's portrait flag is off until a printer says otherwise: landscape.
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(QString::fromStdString(title.value_or("vanto")));
    // Page size and orientation must be settled by this point, since the sheet is taken from the
    // printer to lay out the pages. Changing either afterwards would leave the job laid out for
    // another sheet.
    const PlotPrintJob job = makePlotPrintJob(window, mode, printerSheet(printer), options);
    if (!job) {
        context.err << "vanto print: " << job.error << '\n';
        return 1;
    }
    // A job can come back without an error and still hold no page; stopping here keeps an empty
    // document from being started.
    if (job.pages <= 0) {
        context.err << "vanto print: the record gives no page\n";
        return 1;
    }
    if (!printPages(printer, job.pages, job.drawPage)) {
        context.err << "vanto print: cannot print to " << (queue ? *queue : *output) << '\n';
        return 1;
    }
    context.out << job.pages << (job.pages == 1 ? " page" : " pages") << '\n';
    return 0;
}

// Built during static initialisation, before main runs. kUsage is a compile-time constant and is
// therefore ready when the help text is put together from it.
const Registration registration({
    "print",
    "print a record plot window's pages (max/min/mean or Intra-Day) to a PDF file or a printer queue",
    std::string(kUsage) +
        "\n"
        "Opens the record as the plot window opens it, with the window's default display\n"
        "toggles, and sends exactly the pages its print run sends, landscape:\n"
        "  solar, interpreted  max/min/mean pages, as many days a page as the width per day\n"
        "                      (default 0.5 cm) lets fit between the margins (default 2 cm each)\n"
        "  intraday            pages of P panels (--panels, 1-5, default 3) of D days each\n"
        "                      (--days, 1-7, default 3) against clock time\n"
        "-o writes the pages as one PDF file; --printer sends them to that queue of the\n"
        "system's printers. The paper is A4 unless --paper Letter (with --printer the\n"
        "queue's own paper unless --paper is given). --title names the document (the\n"
        "printer queue's job; default vanto). Prints the number of pages.\n",
    runPrint,
});

}  // namespace

}  // namespace vanto::cli
